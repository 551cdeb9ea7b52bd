#pragma once
// A die's shadow on the floor: follows its object over the table, stays on the floor,
// fades as the die rises, and is not drawn while the object is hidden.
#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

class ShadowPosition : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Start() override { Follow(); }
  void LateUpdate() override { Follow(); }

  engine::Node* schattenObject() const { return object_.Get(); }

 private:
  void Follow();
  engine::NodeRef object_;
  float rest_height_ = 0;  // the object's height when it lies on the floor
  bool measured_ = false;
};
