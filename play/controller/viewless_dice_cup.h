#pragma once
// A cup without a view: it takes each verified roll's faces and has landed at once.
// The controller uses it whenever no cup with a view is registered, so a match runs
// without the 3D table (headless tools, tests, a build without the dice).
#include "play/controller/dice_cup_interface.h"

class ViewlessDiceCup final : public DiceCupInterface {
 public:
  void Init() override {}
  void RollDices(const Roll& roll) override;
  bool AllDiceLanded() const override { return true; }
  bool HasFreeKeepSlot() const override { return true; }
  bool AllDicesKept() const override;
  void StackDices() override {}
  bool StackingReady() const override { return true; }
  void SetStackPositions() override {}
  void ResetDices(const Roll* roll) override;
  void ShowDices() override {}
  void ShowBestAnimation(int32_t die, bool on) override;
  bool ToggleDiceAt(engine::Node&) override { return false; }
  Sim::PlayCommand CreatePlayCommand() override;
  Dice GetRuntimeConfig() const override;
  Dice DiceValues() const override { return faces_; }
  void LoadDices(const Dice& faces) override;

  // Keeping without taps (self-play, tests).
  void SetKept(int32_t die, bool kept);
  bool BestMarker(int32_t die) const;

 private:
  Dice faces_{};
  std::array<bool, kDice> kept_{};
  std::array<bool, kDice> best_{};
  int32_t sample_ = 1;
};
