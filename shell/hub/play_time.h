#pragma once
// Play-time counters and their milestone events: every 5 and 60 minutes of play, once
// per run after a median session length (never in the first run after installation),
// and once per installation after 10 and 30 minutes in total.
#include <string_view>

#include "platform/services/services.h"

namespace engine {
class SettingsStore;
}

class PlayTime {
 public:
  static constexpr double PLAYED_30 = 1800;
  static constexpr double PLAYED_10 = 600;
  static constexpr double PLAYED_60 = 3600;
  static constexpr double PLAYED_5 = 300;
  static constexpr double PLAYED_MEDIAN = 390;

  // "played60" and "played5" carry over between runs, clamped into their period (0 for
  // what is not a number); this run's time starts at 0.
  void Load(const engine::SettingsStore& store);
  // Each frame: dt seconds more of play.
  void Tick(double dt, bool first_session, const services::Services& services);
  // On pause and quit: stores the counters and adds the time played since the last save
  // (now: seconds since the process started) to the stored total; after start-up also
  // sends the one-time total milestones.
  void Save(engine::SettingsStore& store, double now, bool afterstart, const services::Services& services);

  double played60 = 0;
  double played5 = 0;
  double played = 0;

 private:
  void CheckPlayed(engine::SettingsStore& store, const services::Services& services);
  double saved_at_ = 0;
};
