#pragma once
// The match history (scene "UI_Matches"): the last online matches, one row per match
// with its date and up to four seats; another person's seat opens his friend detail.
#include <array>
#include <string>

#include "online/account/match_data.h"
#include "online/screens/list_adapter.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class World;

// Row paths: "Date_Row/Date"; seat k under "Player_RowA/PlayerA" .. "Player_RowD/PlayerD":
// "Button"k, "Player_Icon/ImageMask/Image"k, "Player_Name"k, "Player_Score"k,
// "Player_Icon/Winner"k.
class MatchesAdapter : public online::ListAdapter<online::MatchData> {};

class Matches : public engine::Behaviour {
 public:
  static inline Matches* instance = nullptr;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetActions(bool on);
  void UnloadScene();
  void PrintMatches();
  void onPressed(int code);
  void back();
  void onInvited();
  void SetTouchBlock(int n);
  // A seat button (0 to 3) of a row.
  void OnButtonPressed(engine::Node& row, int seat);

  bool isInvited = false;
  MatchesAdapter matchesAdapter;

 private:
  void FillRow(engine::Node& row, const online::MatchData& record);

  World* W = nullptr;
  engine::NodeRef anim, matchesPanelContent, noGamesPanel;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
