#pragma once
// One die on the table. It never decides its face: it shows the value the simulation
// drew, by replaying its track of a recorded throw with its model turned beforehand so
// that the value lands on top, or (throw animation off) by shaking in the keep row.
// Then it jumps into a keep slot, where a tap keeps or releases it.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/engine/tweens.h"
#include "play/dice/throw_file.h"

class StackPosition;
class DiceStack;
struct RollDice;

class Dice : public engine::Behaviour {
 public:
  int32_t value = 1;
  int32_t diceNumber = 0;
  bool kept = false;
  float dist = 0;
  engine::Sequence seq;
  StackPosition* stackPosition = nullptr;
  bool tweening = false;
  bool help = false;
  double rollStart = 0, rollEnd = 0;
  glm::vec3 orgPos{0.0f};
  glm::quat orgRot{1.0f, 0.0f, 0.0f, 0.0f};
  int32_t sample = 0;
  bool samplePlaying = false;
  // Set by the cup: where a reset die waits in no-animation mode, and the jump's height.
  DiceStack* diceStack = nullptr;
  float jumpHeight = 0;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  engine::Node* model() const { return model_.Get(); }

  // Replays this die's track of the throw so that the roll's face lands on top.
  void Roll(const std::shared_ptr<const DiceData>& throwData, const RollDice& die);
  void RollNoAnim(const RollDice& die);
  void ResetDice(bool forced);
  void Stack(StackPosition* dest, float wait);
  void ShowInStack(StackPosition* dest, float wait);
  // A die lying in a keep slot is kept or released; true when it was.
  bool Toggle();
  void ShowBestAnimation(bool on);
  // The command's entry: minus the face when kept, else any face.
  int32_t Set() const;
  // The face on top as the die is turned now, 0 when it is on an edge.
  int32_t GetValue() const;

 private:
  // Steps shared by both kinds of roll; false when the die stays kept in its slot.
  bool TakeRoll(const RollDice& die);
  void Place(const DiceData::SampleData& s);
  engine::NodeRef model_;
  std::shared_ptr<const DiceData> throw_;
  const std::vector<DiceData::SampleData>* samples_ = nullptr;
  engine::Tween shake_;
};
