#pragma once
// The dice cup of the play table: six dice, the keep row, and the cup's place on the
// board. The match controller drives it through DiceCupInterface; it registers itself
// with the controller while its scene is loaded. With five dice the sixth die is
// hidden and every loop runs over the first five.
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "play/controller/dice_cup_interface.h"
#include "play/dice/throw_file.h"

class Dice;
class DiceStack;

class DiceCup : public engine::Behaviour, public DiceCupInterface {
 public:
  // The restored dice's extra waits, die by die.
  static constexpr std::array<float, 5> kShowDelays5{0, 0.1f, 0.2f, 0.1f, 0};
  static constexpr std::array<float, 6> kShowDelays6{0, 0.1f, 0.2f, 0.2f, 0.1f, 0};

  int32_t maxSample = 0;
  std::shared_ptr<const DiceData> diceData;  // the throw being replayed
  std::vector<::Dice*> sort;                 // the dice to stack, nearest the cup first
  bool clean = true;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init() override;
  void RollDices(const Roll& roll) override;
  bool AllDiceLanded() const override;
  bool HasFreeKeepSlot() const override;
  bool AllDicesKept() const override;
  void StackDices() override;
  bool StackingReady() const override;
  void SetStackPositions() override;
  void ResetDices(const Roll* roll) override;
  void ShowDices() override;
  void ShowBestAnimation(int32_t die, bool on) override;
  bool ToggleDiceAt(engine::Node& hit) override;
  Sim::PlayCommand CreatePlayCommand() override;
  Dice GetRuntimeConfig() const override;
  Dice DiceValues() const override;
  void LoadDices(const Dice& faces) override;

  // 5 or 6, as the match is set.
  int DiceCount() const;
  ::Dice* GetDice(int number) const;
  DiceStack* diceStack() const;
  // Scene units per unit of the lengths the presentation is tuned in (jump, row shift).
  float lengthScale() const { return length_scale_; }

 private:
  std::array<engine::NodeRef, kDice> dice_;
  engine::NodeRef stack_;
  float length_scale_ = 1;
};

// The die a tap at a window pixel hits on the play table: the nearest collider on the
// dice layer within 20 units, tagged "dice", with a Dice on it or above it; the sixth
// die of a five-dice match never. Null when none.
::Dice* FindTappedDice(const engine::Engine& engine, glm::vec2 pixel, uint32_t diceLayerMask);
