/*
 * Wires the services together and hands them out as bundles of plain pointers into the owning
 * object, which must outlive each bundle.
 */
#include "platform/services/services.h"

namespace services {

// The opener is declared before the two plug-ins that keep a reference to it, so it is built
// before them and destroyed after them.
DesktopServices::DesktopServices(const std::filesystem::path& data_folder, std::string language_override,
                                 const std::filesystem::path& assets, bool window)
    : analytics_(data_folder / "analytics.jsonl"),
      attribution_(data_folder / "attribution.jsonl"),
      device_(std::move(language_override)),
      platform_plugin_(address_opener_, assets, ""),
      achievements_(data_folder / "achievements.json", assets / "config" / "achievements.json"),
      share_mail_(address_opener_),
      window_(window) {}

Services DesktopServices::bundle() {
  Clipboard* clipboard = window_ ? static_cast<Clipboard*>(&sdl_clipboard_) : &own_clipboard_;
  // The values are matched to the fields of Services by position, so both lists must follow its
  // declaration order; nullptr is the place of ad_kit.
  return {&analytics_, &attribution_,     &online_core_, &notification_permission_, &address_opener_, &device_,
          &platform_plugin_, clipboard, &wall_clock_, &achievements_, nullptr, &web_, &share_mail_};
}

Services RecordingServices::bundle() {
  return {&analytics, &attribution, &online_core, &notification_permission, &address_opener, &device, &platform_plugin,
          &clipboard, &wall_clock, &achievements, &ad_kit, &web, &share_mail};
}

}  // namespace services
