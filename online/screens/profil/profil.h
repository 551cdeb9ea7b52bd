#pragma once
// The profile hub (scene "UI_Profil"): tiles for the account screen, the match history,
// the leaderboards, the friends, the statistics and the platform's achievements; the
// bar's settings and manual. A tile's press clip hands its code to the bar, which
// raises it here (the statistics tile through the hub's own clip, relayed as 5). The online screens open only with a network, and all but
// the account screen only while logged in.
#include <array>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class World;

class Profil : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Start() override;
  void OnDestroy() override;

  void OnPressed(int code);
  void ProfilPressed();
  void MatchesPressed();
  void HighscorePressed();
  void FriendsPressed();
  void StatsPressed();
  void Settings();
  void Manual();
  void back();
  void Erfolge();
  static void ok_nointernet(int result);
  void SetTouchBlock(int n);
  void onInvited();

 private:
  // Unloads the hub, then opens `scene` when the conditions hold, else the alert.
  void Leave(std::string_view scene, bool needs_login);
  engine::Routine ShowAchievements();

  World* W = nullptr;
  engine::NodeRef anim, erfolge;
  std::array<engine::NodeRef, 6> animb;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
