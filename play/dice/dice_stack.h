#pragma once
// The keep row: six slots, left to right.
#include <array>

#include <glm/glm.hpp>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

class StackPosition;

class DiceStack : public engine::Behaviour {
 public:
  static constexpr int kSlots = 6;

  // The keep row of the loaded scenes, or null.
  static DiceStack* Instance();

  glm::vec3 orgPosition{0.0f};

  void Configure(engine::Params& params) override;
  void Awake() override;

  // Clears the row and puts it back where the scene has it, shifted right by `shift`
  // (five dice: half a slot, so the five stand centred).
  void Init(float shift);
  // Every slot free, markers hidden.
  void Clear();
  // Claims the first free slot from the left; null (logged) when all are taken.
  StackPosition* GetFreeStack();
  bool HasFreeStack() const;
  StackPosition* GetStack(int index) const;
  glm::vec3 GetStackPosition(int index) const;

 private:
  std::array<engine::NodeRef, kSlots> stack_;
};
