#include "shell/hub/play_time.h"

#include <cmath>

#include "platform/engine/settings_store.h"

namespace {

// The stored counters come from a file a person can edit: anything outside one period
// (or not a number) would fire a milestone every frame for ever.
double IntoPeriod(float stored, double period) {
  const double v = stored;
  if (!std::isfinite(v) || v < 0) return 0;
  return v > period ? period : v;
}

// One milestone per call however far the counter ran (a long frame, a clock jump).
bool CountPeriod(double& counter, double period) {
  if (counter < period) return false;
  counter = std::fmod(counter - period, period);
  return true;
}

void Attribute(const services::Services& services, std::string_view name, std::string_view value) {
  if (services.attribution) services.attribution->TrackEvent(name, {{"value", std::string(value)}});
}

}  // namespace

void PlayTime::Load(const engine::SettingsStore& store) {
  played60 = IntoPeriod(store.GetFloat("played60", 0.0f), PLAYED_60);
  played5 = IntoPeriod(store.GetFloat("played5", 0.0f), PLAYED_5);
  played = 0;
}

void PlayTime::Tick(double dt, bool first_session, const services::Services& services) {
  played += dt;
  played60 += dt;
  played5 += dt;
  if (played > PLAYED_MEDIAN && !first_session) {
    if (services.attribution) services.attribution->TrackEvent("above_median_length_session", {{"median", "390"}});
    // Far below zero, so it cannot fire again in this run.
    played = -8640000;
  }
  if (CountPeriod(played60, PLAYED_60)) Attribute(services, "custom_played60min", "1");
  if (CountPeriod(played5, PLAYED_5)) Attribute(services, "custom_played5min", "5");
}

void PlayTime::Save(engine::SettingsStore& store, double now, bool afterstart, const services::Services& services) {
  store.SetFloat("played60", static_cast<float>(played60));
  store.SetFloat("played5", static_cast<float>(played5));
  // Only the time since the last save: adding the whole run at every pause would count
  // the same minutes again and again.
  const double since_last = now > saved_at_ ? now - saved_at_ : 0;
  saved_at_ = now;
  store.SetFloat("played", store.GetFloat("played", 0.0f) + static_cast<float>(since_last));
  if (afterstart) CheckPlayed(store, services);
  store.Save();
}

void PlayTime::CheckPlayed(engine::SettingsStore& store, const services::Services& services) {
  const double total = store.GetFloat("played", 0.0f);
  struct Milestone {
    double threshold;
    const char* flag;
    const char* event;
  };
  for (const Milestone& m : {Milestone{PLAYED_30, "30minplayed", "custom_played30min"},
                             Milestone{PLAYED_10, "10minplayed", "custom_played10min"}}) {
    if (total <= m.threshold || store.GetInt(m.flag, 0) == 1) continue;
    store.SetInt(m.flag, 1);
    Attribute(services, m.event, "1");
    if (services.analytics) services.analytics->LogEvent(m.event, {});
  }
  store.Save();
}
