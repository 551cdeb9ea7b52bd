#pragma once
// The statistics screen (scene "UI_Statistic"): the three offline statistics slots
// (classic, five dice and online, six dice) with their top six, and the online totals
// of the backend account when the player is logged in. The offline slots can be reset.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"
#include "shell/hub/statistics_screen.h"

class World;

class Statistiken : public engine::Behaviour, public StatisticsScreen {
 public:
  // The open screen, for the backend's answers; null once it is gone.
  static inline Statistiken* instance = nullptr;
  static constexpr int kOnlineTab = 3;

  int modus = 0;
  bool ignore = false;
  bool isInvited = false;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The backend's answers, through World::StatsOk and World::StatsError.
  void StatsOk(const BackendStatistics& result);
  void StatsError(const std::string& error);
  void ShowStatistics(const BackendStatistics& result) override { StatsOk(result); }
  void ShowStatisticsError(const std::string& error) override { StatsError(error); }
  void onPressed(int code);
  void Back();
  void onInvited();
  void ModusClassicPressed(bool on) { SlotPressed(0, on); }
  void Modus5Pressed(bool on) { SlotPressed(1, on); }
  void Modus6Pressed(bool on) { SlotPressed(2, on); }
  void OnlinePressed(bool on);
  void HighscorePressed();
  void DeleteStats();
  void DeleteStatsSure(int answer);
  void SetTouchBlock(int n);

  void PrintStats();
  void PrintHighscore();
  void PrintOnline();

 private:
  void SlotPressed(int slot, bool on);
  void ShowOffline(bool offline);

  World* W = nullptr;
  std::array<engine::NodeRef, 4> toggle;
  engine::NodeRef stats_games, stats_gameswon, stats_quintra, stats_bonus;
  std::vector<engine::NodeRef> nametxt, punktetxt, prozenttxt;
  engine::NodeRef online_games, online_gameswon, stats_online_games, stats_online_gameswon;
  engine::NodeRef paneloffline, panelonline, butdelete, anim;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
