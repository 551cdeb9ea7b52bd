/*
 * Runs many matches through RunPlay, each with arguments drawn from its own seed, and sums them up
 * in one JSON line. RunSoak captures RunPlay's output in string streams and the log in a sink; a
 * failed match has its problems, log and replay command written to err, while a good one just adds
 * to the counts. Reproducing a failure depends on SoakScenario giving the same arguments for the
 * same seed.
 */
#include "app/quintra_sim/soak_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/quintra_sim/usage_error.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace quintra_sim {
namespace {

constexpr int32_t kMaxMatches = 1'000'000;
// Steps a seat's share of a match takes at the least (a four-seat match runs about 10 000).
constexpr int32_t kStepsPerSeat = 1'200;

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ",") + word;
  return text;
}

}  // namespace

PlayArgs SoakScenario(int32_t seed) {
  // The order and number of draws define what a seed means: adding or moving one changes the
  // scenarios of existing seeds. Next leaves out its upper bound, so the preset is 0 to 2.
  auto random = core::Random::FromSeed(static_cast<uint64_t>(static_cast<uint32_t>(seed)), 0x50a4);
  PlayArgs args;
  args.seed = seed;
  args.preset = random.Next(0, 3);
  const int32_t seats = random.Next(0, 2) == 0 ? 2 : 4;
  args.peers = seats == 2 ? 2 : random.Next(2, 5);
  // Every peer plays at least one human seat; the others are computer seats.
  const int32_t humans = random.Next(args.peers, seats + 1);
  const std::string bot = "bot" + std::to_string(random.Next(0, 3));
  std::vector<std::string> words(static_cast<size_t>(seats), bot);
  for (int32_t h = 0; h < humans; ++h) words[static_cast<size_t>(h)] = "human";
  // A Fisher-Yates shuffle: the humans were put in the first seats, and this spreads them over the
  // table.
  for (int32_t i = seats - 1; i > 0; --i) std::swap(words[static_cast<size_t>(i)], words[static_cast<size_t>(random.Next(0, i + 1))]);
  args.seats = words;
  const int32_t delayMin = random.Next(0, 101);
  const int32_t delayMax = random.Next(delayMin, 151);
  args.delayMs = std::to_string(delayMin) + "-" + std::to_string(delayMax);
  // One match in ten drops a peer, one in ten stalls one, inside the match's first half.
  const int32_t fault = random.Next(0, 10);
  const int32_t peer = random.Next(0, args.peers);
  // Gives 120 to 2399 for two seats and 120 to 4799 for four. Peer and step are drawn even when no
  // fault uses them.
  const int32_t step = random.Next(120, kStepsPerSeat * seats);
  if (fault == 0) args.drop = std::to_string(peer) + "@" + std::to_string(step);
  // Draws 30 to 420 steps; 420 is the most ParseFault accepts.
  if (fault == 1) args.stall = std::to_string(peer) + "@" + std::to_string(step) + "+" + std::to_string(random.Next(30, 421));
  return args;
}

// Leaves out --games, whose default of 1 makes the command replay just this match.
std::string ReplayCommand(const PlayArgs& args) {
  std::string command = "quintra-sim play --seed " + std::to_string(args.seed) + " --seats " + Joined(args.seats) +
                        " --preset " + std::to_string(args.preset);
  for (const std::string& set : args.sets) command += " --set " + set;
  if (args.peers > 0) command += " --peers " + std::to_string(args.peers) + " --delay-ms " + args.delayMs;
  if (!args.drop.empty()) command += " --drop " + args.drop;
  if (!args.stall.empty()) command += " --stall " + args.stall;
  return command;
}

int RunSoak(const SoakArgs& args, std::ostream& out, std::ostream& err) {
  if (args.matches < 1 || args.matches > kMaxMatches) throw UsageError("--matches takes 1 to 1000000");
  const auto started = std::chrono::steady_clock::now();
  int32_t failed = 0;
  int32_t dropped = 0;
  int32_t stalled = 0;
  int64_t ticks = 0;
  // A match's log lines (a dropped peer's runner says its link closed) matter only when it fails.
  std::string matchLog;
  core::log::SetSink([&matchLog](core::log::Level, std::string_view, std::string_view text) {
    matchLog.append(text);
    matchLog += '\n';
  });
  for (int32_t m = 0; m < args.matches; ++m) {
    matchLog.clear();
    const PlayArgs play = SoakScenario(static_cast<int32_t>(static_cast<int64_t>(args.seed) + m));
    std::ostringstream line;
    std::ostringstream problems;
    const int code = RunPlay(play, line, problems);
    // Parses without exceptions: empty or malformed output yields a value that is not an object,
    // so it counts as a failure below.
    const auto result = nlohmann::json::parse(line.str(), nullptr, false);
    if (code != 0 || !result.is_object()) {
      ++failed;
      err << problems.str() << matchLog << "replay: " << ReplayCommand(play) << "\n";
      // Failed matches add nothing to the dropped, stalled and ticks sums.
      continue;
    }
    dropped += result.contains("droppedPeer") ? 1 : 0;
    stalled += play.stall.empty() ? 0 : 1;
    ticks += result.value("ticks", 0);
  }
  // The sink refers to the local matchLog, so it is taken out before that goes out of scope.
  core::log::SetSink({});
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  nlohmann::ordered_json summary;
  summary["seed"] = args.seed;
  summary["matches"] = args.matches;
  summary["failed"] = failed;
  summary["dropped"] = dropped;
  summary["stalled"] = stalled;
  summary["ticks"] = ticks;
  summary["seconds"] = std::round(seconds * 10) / 10;
  out << summary.dump() << "\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace quintra_sim
