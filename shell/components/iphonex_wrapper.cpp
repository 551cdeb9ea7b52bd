/*
 * Fits a node's rectangle to the screen. One behaviour insets the anchors and compares active with
 * applied_ in Update, so the layout is rewritten only after a change; the other stretches the
 * offsets when asked.
 */
#include "shell/components/iphonex_wrapper.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/params.h"

void iPhoneX_Wrapper::Configure(engine::Params& params) {
  active = params.Bool("active", true);
  deviceIsIphoneX = params.Bool("deviceIsIphoneX", false);
}

void iPhoneX_Wrapper::Awake() {
  if (deviceIsIphoneX) {
    Apply();
  } else {
    // Equal flags keep Update from touching the rectangle until something sets active.
    active = false;
    applied_ = false;
  }
}

void iPhoneX_Wrapper::Update() {
  if (active != applied_) Apply();
}

void iPhoneX_Wrapper::Apply() {
  engine::RectLayout& rect = node().rect();
  const float low = active ? 0.04f : 0.0f;
  rect.anchor_min = {low, low};
  rect.anchor_max = {1 - low, 1 - low};
  applied_ = active;
}

void Resolution_Wrapper::wrapScreen() {
  if (!Widens(engine().screen().width)) return;
  engine::RectLayout& rect = node().rect();
  const glm::vec2 size = rect.offset_max - rect.offset_min;
  // The growth is split by the pivot: width 100 and pivot 0.25 move the left edge by 5 and the
  // right edge by 15. A further call widens the new size again.
  const float grow = size.x * 0.2f;
  rect.offset_min.x -= grow * rect.pivot.x;
  rect.offset_max.x += grow * (1 - rect.pivot.x);
}
