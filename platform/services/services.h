#pragma once
// The outside services the game reaches, as one bundle handed to the game at start.
// The bundle does not own them; DesktopServices and RecordingServices do.
#include <filesystem>
#include <string>

#include "platform/services/address_opener.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/services/device_info.h"
#include "platform/services/event_log_file.h"
#include "platform/services/notification_permission.h"
#include "platform/services/online_services_core.h"

namespace services {

struct Services {
  Analytics* analytics = nullptr;
  Attribution* attribution = nullptr;
  OnlineServicesCore* online_core = nullptr;
  NotificationPermission* notification_permission = nullptr;
  AddressOpener* address_opener = nullptr;
  DeviceInfo* device = nullptr;
};

// The desktop forms; the event logs go to "analytics.jsonl" and "attribution.jsonl" in
// the data folder.
class DesktopServices {
 public:
  DesktopServices(const std::filesystem::path& data_folder, std::string language_override);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;
  Services bundle();

 private:
  DesktopAnalytics analytics_;
  DesktopAttribution attribution_;
  DesktopOnlineServicesCore online_core_;
  DesktopNotificationPermission notification_permission_;
  DesktopAddressOpener address_opener_;
  DesktopDeviceInfo device_;
};

// Fakes that remember every call, for tests.
struct RecordingServices {
  RecordingServices() = default;
  RecordingServices(const RecordingServices&) = delete;
  RecordingServices& operator=(const RecordingServices&) = delete;
  Services bundle();

  RecordingAnalytics analytics;
  RecordingAttribution attribution;
  RecordingOnlineServicesCore online_core;
  RecordingNotificationPermission notification_permission;
  RecordingAddressOpener address_opener;
  FixedDeviceInfo device;
};

}  // namespace services
