#pragma once
// Insets a rectangle on devices with a notch: anchors 0.04..0.96 while `active`, 0..1
// otherwise, applied again whenever `active` changes. No desktop is such a device, so
// there `active` is cleared at creation.
#include "platform/engine/behaviour.h"

class iPhoneX_Wrapper : public engine::Behaviour {
 public:
  bool active = true;
  bool deviceIsIphoneX = false;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Update() override;

 private:
  void Apply();
  bool applied_ = false;
};

// Widens a rectangle by 1.2 on screens exactly 640, 750 or 1080 pixels wide.
class Resolution_Wrapper : public engine::Behaviour {
 public:
  static bool Widens(int screen_width) { return screen_width == 640 || screen_width == 750 || screen_width == 1080; }
  void wrapScreen();
};
