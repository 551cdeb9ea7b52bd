#pragma once
// Scales the touch dispatch's drag threshold with the display's density, so a drag
// needs the same finger travel on every screen.
#include <optional>

#include "platform/engine/behaviour.h"

class EventsystemDrag : public engine::Behaviour {
 public:
  // pixel_drag x dpi / reference_dpi, halves to the even neighbour; nothing when the
  // display's density is unknown (0, negative, NaN: SDL without a display).
  static std::optional<int> ThresholdFor(float reference_pixel_drag, float reference_dpi, float dpi);

  float referenceDPI = 100;
  float referencePixelDrag = 8;
  bool runOnAwake = true;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Apply(float dpi);
};
