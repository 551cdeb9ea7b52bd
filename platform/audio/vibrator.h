#pragma once
// The device's vibration motor. A desktop has none: the call is recorded and logged.
namespace audio {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void Vibrate() = 0;
};

class RecordingVibrator final : public Vibrator {
 public:
  void Vibrate() override;
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace audio
