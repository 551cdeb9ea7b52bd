// The hints service's costs: a 1000-hint body parsed with its viable list built (goal
// under 5 ms), and one translated text (goal under 20 us).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engagement/hints/hints_body_reader.h"
#include "engagement/hints/hints_script.h"
#include "engagement/hints/viable_hints.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace {

// Builds the JSON body both benchmarks read. The remainders of the hint number spread the optional
// fields, so the list has many combinations and is the same on every run.
std::string ThousandHints() {
  nlohmann::json hints = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) {
    nlohmann::json message;
    for (const char* code : {"en", "de", "fr", "it", "es", "pt", "nl", "ru"}) {
      message[code] = std::string("Hint number ") + std::to_string(i) + " in " + code + ": keep the dice you need.";
    }
    nlohmann::json hint = {{"message", message}};
    // Every third hint takes its values from a preset, the others carry a priority of their own.
    // Hint 9 names p9, hint 10 has priority 1.
    if (i % 3 == 0) hint["preset"] = "p" + std::to_string(i % 10);
    if (i % 3 != 0) hint["priority"] = 1;
    // The minimum lies above the maximum here, and the launch number 3 used by the benchmarks
    // falls between the two. The comma keeps both assignments under the one condition.
    if (i % 7 == 0) hint["minLaunchNr"] = 5, hint["maxLaunchNr"] = 2;
    if (i % 11 == 0) hint["minDate"] = "12.20", hint["maxDate"] = "1.6";
    if (i % 13 == 0) hint["minGameVersion"] = "1.2.3";
    hints.push_back(hint);
  }
  nlohmann::json presets;
  // Ten presets, p0 to p9, one for each i % 10 a hint can name.
  for (int p = 0; p < 10; ++p) presets["p" + std::to_string(p)] = {{"priority", 1}, {"minHour", 6}, {"maxHour", 23}};
  return nlohmann::json{{"HintsSettings", {{"active", true}, {"presets", presets}}}, {"Hints", hints}}.dump();
}

void BM_ParseThousandHintsWithViableList(benchmark::State& state) {
  // An empty sink, so writing log lines is not part of the measured time.
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  const std::string body = ThousandHints();
  for (auto _ : state) {
    const auto read = HintsManager::ReadHintsBody(body, 1 << 20);
    auto viable = HintsManager::BuildViableList(read->set.hints, {3, "1.4.0", 12, "3.7"});
    benchmark::DoNotOptimize(viable.data());
  }
  state.SetLabel(std::to_string(body.size() / 1024) + " KiB");
}
BENCHMARK(BM_ParseThousandHintsWithViableList)->Unit(benchmark::kMillisecond);

void BM_GetHintsTranslatedText(benchmark::State& state) {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  engine::Engine engine({.assets_dir = "no-assets"});
  auto& service = engine.CreateNode("HintsManager").Add<HintsManager::HintsScript>();
  const std::string body = ThousandHints();
  // The set is put into the service by hand and marked as ready, which has to happen before the
  // viable list is built from it.
  service.settingsSet = HintsManager::ReadHintsBody(body, 1 << 20)->set;
  service.settingsSetInited = true;
  service.launchesNumber = 3;
  service.UpdateViableHintsList();
  int n = 0;
  for (auto _ : state) {
    // Walks through the numbers 0 to 499 and starts again, so the same text is not asked for each
    // time.
    std::string text = service.GetHintsTranslatedText(n++ % 500, "de");
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_GetHintsTranslatedText)->Unit(benchmark::kMicrosecond);

}  // namespace
