#include "platform/services/services.h"

namespace services {

DesktopServices::DesktopServices(const std::filesystem::path& data_folder, std::string language_override)
    : analytics_(data_folder / "analytics.jsonl"),
      attribution_(data_folder / "attribution.jsonl"),
      device_(std::move(language_override)) {}

Services DesktopServices::bundle() {
  return {&analytics_, &attribution_, &online_core_, &notification_permission_, &address_opener_, &device_};
}

Services RecordingServices::bundle() {
  return {&analytics, &attribution, &online_core, &notification_permission, &address_opener, &device};
}

}  // namespace services
