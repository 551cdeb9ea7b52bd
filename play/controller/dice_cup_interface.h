#pragma once
// What the match controller asks of the dice cup: its poll, the match set-up and the
// saved game go through this and nothing else, so a cup with a 3D table and one without
// a view are interchangeable. All calls come from the main thread.
#include <array>
#include <cstdint>

#include "sim/commands.h"

class Roll;

namespace engine {
class Node;
}

class DiceCupInterface {
 public:
  static constexpr int32_t kDice = 6;
  using Dice = std::array<int32_t, kDice>;

  virtual ~DiceCupInterface() = default;

  // Prepares the keep row (when the play screen starts).
  virtual void Init() = 0;
  // Shows a roll the simulation decided: faces, kept flags, the recorded throw's number.
  virtual void RollDices(const Roll& roll) = 0;
  // Every die has landed (throw animation on) or stopped shaking (off).
  virtual bool AllDiceLanded() const = 0;
  // A keep slot is free for a landed die.
  virtual bool HasFreeKeepSlot() const = 0;
  virtual bool AllDicesKept() const = 0;
  // Moves the landed dice into the keep row; StackingReady once none is moving.
  virtual void StackDices() = 0;
  virtual bool StackingReady() const = 0;
  // Throw animation off: die i takes keep slot i.
  virtual void SetStackPositions() = 0;
  // With a roll: puts back the dice the roll does not keep. Without: every die, forced,
  // and the keep row is cleared.
  virtual void ResetDices(const Roll* roll) = 0;
  // A continued game in the middle of a turn: the restored faces into the keep row, none kept.
  virtual void ShowDices() = 0;
  // The best-move marker of one die (0..5).
  virtual void ShowBestAnimation(int32_t die, bool on) = 0;
  // A tap hit this node: toggles the die on it or on one of its parents; false when none.
  virtual bool ToggleDiceAt(engine::Node& hit) = 0;
  // The roll command: the recorded throw's number and the kept dice negated.
  virtual Sim::PlayCommand CreatePlayCommand() = 0;
  // Per die, die 0 first: minus the face when kept, else the face (the match settings' dice).
  virtual Dice GetRuntimeConfig() const = 0;
  // The face of each die (the saved game's "dices"), and setting them, none kept.
  virtual Dice DiceValues() const = 0;
  virtual void LoadDices(const Dice& faces) = 0;
};
