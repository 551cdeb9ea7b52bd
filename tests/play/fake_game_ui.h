/*
 * Four of the overrides record their calls in public fields, which a test reads after pointing the
 * game's GUI at an instance; the rest do nothing or answer false. Calls that carry a flag keep it
 * in call order, so a test can check how often a call came and with which value. Nothing resets
 * the fields, so a test that reuses one instance has to clear what it compares.
 */
#pragma once
// A play screen that only counts what the overlays ask of it.
#include <vector>

#include "play/controller/game_ui_interface.h"

namespace play_test {

struct FakeGameUI final : GameUIInterface {
  void SetPlayerInfos() override {}
  void UpdateScoreCard(bool, bool) override {}
  void DeleteScoreCard() override {}
  void CreateScoreCard() override {}
  void updateTimer(int32_t) override {}
  void stopTimer(int32_t) override {}
  bool UpdateButtonStatus(const Sim::TurnData&) override { return false; }
  void RollDices() override {}
  void ShowBestMove() override {}
  void SetPlayerBusy(bool, int32_t) override {}
  bool backToMainmenuRequested() const override { return false; }
  void ShowThrowInfo(int32_t) override {}
  void HideGameInterface() override {}
  void SetScreenShown(bool) override {}
  void PlayEntrance() override {}
  void OnPlayCommandReceived(const Sim::EventPlayCommandReceived&) override {}
  void OnCommitCommandReceived(const Sim::EventCommitCommandReceived&) override {}
  void OnWorkingDone() override {}
  void OnTurnEnded(const Sim::EventTurnEnded&) override {}

  void ActivateButtons(bool on) override { activated.push_back(on); }
  void ShowButtonPanel() override { ++buttonPanels; }
  void Beenden(bool ask) override { leaves.push_back(ask); }
  void PlayIn() override { ++ins; }

  std::vector<bool> activated;
  int buttonPanels = 0;
  std::vector<bool> leaves;
  int ins = 0;
};

}  // namespace play_test
