#pragma once
// The platform's question whether the app may show notifications. It stays pending
// until the player answers; the desktop has no such question and grants at once.
namespace services {

class NotificationPermission {
 public:
  virtual ~NotificationPermission() = default;
  virtual void Request() = 0;
  virtual bool IsPending() const = 0;
  virtual bool IsGranted() const = 0;
};

class DesktopNotificationPermission final : public NotificationPermission {
 public:
  void Request() override { granted_ = true; }
  bool IsPending() const override { return false; }
  bool IsGranted() const override { return granted_; }

 private:
  bool granted_ = false;
};

class RecordingNotificationPermission final : public NotificationPermission {
 public:
  void Request() override {
    ++requests;
    pending = true;
  }
  bool IsPending() const override { return pending; }
  bool IsGranted() const override { return granted; }
  void Answer(bool grant) {
    pending = false;
    granted = grant;
  }
  int requests = 0;
  bool pending = false;
  bool granted = false;
};

}  // namespace services
