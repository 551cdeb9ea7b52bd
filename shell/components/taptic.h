#pragma once
// Haptic feedback: a desktop has one kind of vibration (the recording vibrator), so the
// kinds only name the moment.
namespace TapticPlugin {
enum class NotificationFeedback { Success, Warning, Error };
enum class ImpactFeedback { Light, Midium, Heavy };
}  // namespace TapticPlugin

class Taptic {
 public:
  static void Selection() {}
  // One vibration when vibration is switched on.
  static void Notification(TapticPlugin::NotificationFeedback kind);
  static void Impact(TapticPlugin::ImpactFeedback kind);
};
