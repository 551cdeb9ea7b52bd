#pragma once
// One keep slot of the keep row: its marker (shown while the die in it is kept), its
// best-move marker, and whether a die has claimed it.
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

class StackPosition : public engine::Behaviour {
 public:
  bool occupied = false;

  void Configure(engine::Params& params) override;
  void ShowMarker(bool on);
  void ShowAdvice(bool on);
  bool MarkerShown() const;
  bool AdviceShown() const;

 private:
  engine::NodeRef marker_;
  engine::NodeRef advice_;
};
