/*
 * Reports an installation's starts, version updates and returns to the attribution service,
 * keeping what it has already reported in the settings store. Awake claims the single instance and
 * begins the permission request; Start or CheckRetention, whichever runs first, then starts the
 * service through StartService. The flags claimed_ and started_ hold that to one pass on the
 * claimed copy. CheckRetention compares the stored first day with the clock and leaves one marker
 * per retention event sent.
 */
#include "engagement/attribution/attribution_manager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "engagement/attribution/long_date.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace {

constexpr int kRetentionDays[] = {90, 60, 30, 14, 7, 3, 1};

}  // namespace

AttributionManager* AttributionManager::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<AttributionManager>() : nullptr;
}

// Null and empty settings give an empty key without a warning; only a text of the wrong form is
// logged, and the log leaves the value out.
std::string AttributionManager::DeveloperKey(const char* setting) {
  if (setting == nullptr || *setting == '\0') return {};
  const std::string key = setting;
  const bool ok = key.size() == 22 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
  if (!ok) {
    Debug::LogWarning("Attribution: der Entwicklerschlüssel hat nicht die Form des Dienstes und bleibt ungenutzt");
    return {};
  }
  return key;
}

void AttributionManager::Awake() {
  // A second copy's node is destroyed by the claim.
  if (!engine().ClaimSingle(*this)) return;
  // Set only after the claim succeeds, so Start does nothing on a copy that lost it.
  claimed_ = true;
  engine().KeepAcrossScenes(node());
  Debug::LogFremdSDK("AttributionManager awake");
  StartRoutine(RequestAndroidAuthorization());
}

engine::Routine AttributionManager::RequestAndroidAuthorization() {
  services::NotificationPermission* permission = engine().Service<ShellContext>().services.notification_permission;
  if (!permission) co_return;
  // The routine looks again each frame until the request is settled; its outcome is not used here.
  permission->Request();
  while (permission->IsPending()) co_await engine::nextFrame();
}

void AttributionManager::Track(std::string_view name, std::string_view parameter, std::string_view value) {
  if (services::Attribution* attribution = engine().Service<ShellContext>().services.attribution)
    attribution->TrackEvent(name, {{std::string(parameter), std::string(value)}});
}

void AttributionManager::Start() { StartService(); }

void AttributionManager::StartService() {
  if (!claimed_ || started_) return;
  // Set before any work, so the second of Start and CheckRetention finds it and returns.
  started_ = true;
  ShellContext& context = engine().Service<ShellContext>();
  if (context.services.attribution)
    context.services.attribution->Start(DeveloperKey(std::getenv(kDeveloperKeySetting.data())));
  Track("custom_open", "value_open", "1");
  engine::SettingsStore* store = context.store;
  if (!store) return;
  const std::string version = context.services.device ? context.services.device->AppVersion() : std::string();
  // With no version stored there is nothing to compare, so the first run records one and reports
  // no update.
  if (!store->HasKey(kVersionKey)) {
    store->SetString(kVersionKey, version);
    store->Save();
    return;
  }
  if (store->GetString(kVersionKey) == version) return;
  store->SetString(kVersionKey, version);
  store->Save();
  Track("custom_update", "value_update", version);
}

void AttributionManager::CheckRetention() {
  // The hub's start-up may come before this object's first frame.
  StartService();
  ShellContext& context = engine().Service<ShellContext>();
  engine::SettingsStore* store = context.store;
  services::WallClock* clock = context.services.wall_clock;
  if (!store || !clock) return;
  const auto now = clock->Now();
  const services::CivilTime today = clock->LocalNow();
  services::CivilTime first = today;
  bool write = true;
  if (store->HasKey(kFirstOpenKey)) {
    const std::string text = store->GetString(kFirstOpenKey);
    Debug::LogFremdSDK("Firstopen: " + text);
    if (const auto parsed = engagement::ParseLongDate(text)) {
      first = *parsed;
      // A readable stored date must stay as it is, or the count of days would begin again.
      write = false;
    } else {
      Debug::LogWarning("Firstopen \"" + text + "\" ist kein Datum; heute gilt als erster Start");
    }
  }
  if (write) {
    const std::string text = engagement::FormatLongDate(today);
    store->SetString(kFirstOpenKey, text);
    Debug::LogFremdSDK("Speichere: " + text);
  }
  // The stored day has no time of day: it counts from that day's local midnight.
  first.hour = first.minute = first.second = 0;
  const auto since = now - clock->FromLocal(first);
  const double days = std::chrono::duration<double>(since).count() / 86400.0;
  // Each threshold passed without a marker is reported, largest first. Someone first back after
  // 8.4 days sends RRD7, RRD3 and RRD1 together; exactly 7.0 days does not yet count for RRD7.
  for (const int n : kRetentionDays) {
    const std::string key = "RRD" + std::to_string(n);
    if (days <= n || store->HasKey(key)) continue;
    store->SetInt(key, 1);
    Track(key, key, n == 7 ? "7" : "1");
  }
  store->Save();
}
