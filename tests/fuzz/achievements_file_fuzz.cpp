// The desktop achievements service's files as they may be found on disk: the state file
// (damaged or edited by hand) never crashes the reader, and what the service then writes
// reads back to the same state; the definitions file's reader never crashes either.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/services/local_achievements.h"
#include "tests/fuzz/block_round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return SilenceLog(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::vector<services::AchievementDefinition> definitions = {
      {"achievement_first_win", 1, {{"en", "First Win"}}},
      {"achievement_apprentice_of_quintra_bronze", 5, {}},
      {"achievement_straight_roller_diamond", 1000, {}},
  };
  (void)services::LocalAchievements::ParseDefinitions(text, nullptr);
  const auto state = services::LocalAchievements::ParseState(text, definitions, nullptr);
  if (!state) return 0;
  for (const auto& [user, entries] : *state) {
    for (const auto& [id, entry] : entries) {
      if (entry.steps < 0 || entry.steps > 1000) std::abort();
    }
  }
  const auto again = services::LocalAchievements::ParseState(services::LocalAchievements::WriteState(*state), definitions, nullptr);
  if (!again || *again != *state) std::abort();
  return 0;
}
