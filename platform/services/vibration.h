#pragma once
// One short device vibration. Desktops have no motor; the desktop form only counts.
namespace services {

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void Vibrate() = 0;
};

class CountingVibration final : public Vibration {
 public:
  void Vibrate() override { ++count; }
  int count = 0;
};

}  // namespace services
