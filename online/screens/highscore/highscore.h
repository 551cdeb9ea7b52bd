#pragma once
// The leaderboards (scene "UI_Highscore"): week, month and all time, the top of the
// list or the part around the player, with rows that slide in from both sides.
#include <array>

#include "online/screens/list_adapter.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "platform/engine/tweens.h"
#include "platform/net/backend_wire.h"
#include "shell/popups/popup_buttons.h"

namespace net {
struct BackendError;
}
class World;

// Row paths: "Player_Rank", "Button", "Player_Icon/ImageMask/Image", "Player_Name",
// "Player_Score".
class HighscoreAdapter : public online::ListAdapter<net::wire::LeaderboardEntry> {
 public:
  bool myRank = false;
};

class Highscore : public engine::Behaviour {
 public:
  static constexpr int MAX_AROUND = 15;
  static constexpr int MAX_TOTAL = 100;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void WeekPressed(bool on);
  void MonthPressed(bool on);
  void AlltimePressed(bool on);
  void MyRankPressed(bool pressed);
  void LoadData();
  void OnBackendReady(int code, const net::BackendError* error);
  void onPressed(int code);
  void back();
  void onInvited();
  void SetTouchBlock(int n);

  int tab = 0;
  bool around = false;
  bool isInvited = false;
  std::array<HighscoreAdapter, 3> adapters;

 private:
  void TabPressed(int which, bool on);
  engine::Routine ShowRanking();
  void FillRow(engine::Node& row, const net::wire::LeaderboardEntry& entry, bool myRank);
  void CompleteSlides();

  World* W = nullptr;
  engine::NodeRef anim;
  std::array<engine::NodeRef, 3> panels, contents;
  engine::Sequence slides_;
  HighscoreAdapter* merke = nullptr;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
  engine::Event<int, const net::BackendError*>::Token ready_token_ = 0;
};
