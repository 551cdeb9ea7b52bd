#pragma once
// The outside services the game reaches, as one bundle handed to the game at start.
// The bundle does not own them; DesktopServices and RecordingServices do.
#include <filesystem>
#include <string>

#include "platform/services/ad_kit.h"
#include "platform/services/address_opener.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/services/clipboard.h"
#include "platform/services/device_info.h"
#include "platform/services/event_log_file.h"
#include "platform/services/notification_permission.h"
#include "platform/services/online_services_core.h"
#include "platform/services/local_achievements.h"
#include "platform/services/platform_plugin.h"
#include "platform/services/recording_achievements.h"
#include "platform/services/share_mail_plugin.h"
#include "platform/services/wall_clock.h"
#include "platform/services/web_requests.h"

namespace services {

struct Services {
  Analytics* analytics = nullptr;
  Attribution* attribution = nullptr;
  OnlineServicesCore* online_core = nullptr;
  NotificationPermission* notification_permission = nullptr;
  AddressOpener* address_opener = nullptr;
  DeviceInfo* device = nullptr;
  PlatformPlugin* platform_plugin = nullptr;
  Clipboard* clipboard = nullptr;
  WallClock* wall_clock = nullptr;
  PlatformAchievements* achievements = nullptr;
  // The desktop kit needs the engine; the program makes it and sets it here.
  AdKit* ad_kit = nullptr;
  WebRequests* web = nullptr;
  ShareMailPlugin* share_mail = nullptr;
};

// The desktop forms; the event logs go to "analytics.jsonl" and "attribution.jsonl" in
// the data folder, achievements to "achievements.json" there (their definitions are the
// assets' config/achievements.json). The plug-in reads its mail templates from the assets; a window uses
// the desktop's clipboard, a headless run one of its own.
class DesktopServices {
 public:
  DesktopServices(const std::filesystem::path& data_folder, std::string language_override,
                  const std::filesystem::path& assets = {}, bool window = false);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;
  Services bundle();
  DesktopPlatformPlugin& platform_plugin() { return platform_plugin_; }
  LocalAchievements& achievements() { return achievements_; }

 private:
  DesktopAnalytics analytics_;
  DesktopAttribution attribution_;
  DesktopOnlineServicesCore online_core_;
  DesktopNotificationPermission notification_permission_;
  DesktopAddressOpener address_opener_;
  DesktopDeviceInfo device_;
  DesktopPlatformPlugin platform_plugin_;
  SdlClipboard sdl_clipboard_;
  InProcessClipboard own_clipboard_;
  SystemWallClock wall_clock_;
  LocalAchievements achievements_;
  HttpWebRequests web_;
  DesktopShareMailPlugin share_mail_;
  bool window_;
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
  RecordingPlatformPlugin platform_plugin;
  RecordingClipboard clipboard;
  FakeWallClock wall_clock;
  RecordingAchievements achievements;
  RecordingAdKit ad_kit;
  RecordingWebRequests web;
  RecordingShareMailPlugin share_mail;
};

}  // namespace services
