// The built-in promotion set: its apps-info read with six 256 x 256 icons and two star
// images decoded (goal under 20 ms).
#include <benchmark/benchmark.h>

#include "engagement/promotion/rec_games_parser.h"
#include "platform/core/log.h"

namespace {

void BM_ParseBuiltInSetWithIcons(benchmark::State& state) {
  core::log::SetSink([](core::log::Level, std::string_view, std::string_view) {});
  RecGamesModule::RecGamesParser parser;
  parser.assetsDir = QUINTRA_ASSETS_DIR;
  parser.deviceLanguage = "de";
  for (auto _ : state) {
    auto set = parser.GetRecommendedGames(RecGamesModule::RecommendedGames::versionTypeRecGames::DEFAULT_REC_GAMES);
    if (!set || !set->app3.validate()) state.SkipWithError("the built-in set did not load");
    benchmark::DoNotOptimize(set);
  }
}
BENCHMARK(BM_ParseBuiltInSetWithIcons)->Unit(benchmark::kMillisecond);

}  // namespace
