/*
 * Turns the display's density into a drag threshold in pixels and hands it to the engine's input.
 * Awake computes it once from the configured values, so later changes to the fields take effect
 * only through another call of Apply. With runOnAwake off, the threshold stays as it is until
 * Apply is called.
 */
#include "shell/components/eventsystem_drag.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

std::optional<int> EventsystemDrag::ThresholdFor(float reference_pixel_drag, float reference_dpi, float dpi) {
  if (!std::isfinite(dpi) || dpi <= 0 || !(reference_dpi > 0)) return std::nullopt;
  // With the defaults, 160 dpi gives 8 * 160 / 100 = 12.8, so 13 pixels; 106.25 dpi gives 8.5,
  // which goes to 8.
  const double pixels = static_cast<double>(reference_pixel_drag) * dpi / reference_dpi;
  // nearbyint in the default rounding mode takes halves to the even neighbour.
  return static_cast<int>(std::nearbyint(pixels));
}

void EventsystemDrag::Configure(engine::Params& params) {
  referenceDPI = params.Float("referenceDPI", 100);
  referencePixelDrag = params.Float("referencePixelDrag", 8);
  runOnAwake = params.Bool("runOnAwake", true);
}

void EventsystemDrag::Awake() {
  if (!runOnAwake) return;
  auto* context = engine().FindService<ShellContext>();
  // 0 counts as an unknown density, so Apply then keeps the current threshold.
  Apply(context && context->services.device ? context->services.device->DisplayDpi() : 0.0f);
}

void EventsystemDrag::Apply(float dpi) {
  if (const std::optional<int> threshold = ThresholdFor(referencePixelDrag, referenceDPI, dpi)) {
    engine().input().SetDragThreshold(static_cast<float>(*threshold));
    return;
  }
  // Shared by all instances, so the warning appears once per run.
  static bool logged = false;
  if (!logged) {
    logged = true;
    Debug::LogWarning("Bildschirm-dpi unbekannt, die Zieh-Schwelle bleibt bei " +
                      std::to_string(static_cast<int>(engine().input().drag_threshold())) + " Pixeln");
  }
}
