#pragma once
// The turn timer: the ticks left of the current turn, read from the verified frame, with
// at most three warnings over the screen's life.
#include <cstdint>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "sim/frame_fwd.h"

class Timer : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void update(bool on);
  void stop();
  void reset();
  // One step of the per-frame read, from a frame (tests pass their own).
  void Follow(const Sim::Frame& frame);

  engine::NodeRef available, text, textSec, shadow, background, image;
  bool active = false;
  int32_t maxTime = 0;
  int32_t time = 0;
  int32_t lastVal = 0;
  int32_t warned = 0;

 private:
  void Set();
  void Show(bool on);
  int32_t lastTicks_ = -1;
};
