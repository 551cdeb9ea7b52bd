/*
 * Plays a run of seeded matches and prints the finished ones as JSON lines. RunPlay turns the text
 * arguments into a MatchSpec and, with --peers, PeerOptions, rejecting bad ones before the first
 * match starts; the games then reuse both with only the seeds changed. PlayLocal or PlayOnPeers
 * does the playing, and Line formats the result by listed seat. Problems with a match go to err
 * and set the exit code without stopping the games that follow.
 */
#include "app/quintra_sim/play_command.h"

#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/quintra_sim/rule_settings.h"
#include "app/quintra_sim/usage_error.h"
#include "sim/headless/match_play.h"

namespace quintra_sim {
namespace {

using Sim::Headless::MatchResult;
using Sim::Headless::MatchSpec;

constexpr int32_t kMaxSeats = 4;
constexpr int32_t kMaxPeers = 4;
constexpr int32_t kMaxDelayMs = 10'000;
constexpr int32_t kMaxGames = 100'000;
constexpr int32_t kMaxFaultStep = 500'000;
// A stall stays below the room service's silence bound (8 s), past which it is a drop.
constexpr int32_t kMaxStallSteps = 7 * 60;

void ParseSeats(const std::vector<std::string>& seats, MatchSpec& spec) {
  if (seats.size() < 2 || seats.size() > kMaxSeats) throw UsageError("--seats takes 2 to 4 seats");
  if (const std::string fault = Sim::Headless::ParseSeatWords(seats, spec); !fault.empty()) throw UsageError(fault);
}

// Accepts a number only if it fills the whole part, so "12x", " 12" and "+12" fail, as does a
// value outside 32 bits. A leading minus passes, which is why the callers test the range
// themselves.
bool ReadNumber(std::string_view part, int32_t& value) {
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  return error == std::errc() && end == part.data() + part.size() && !part.empty();
}

// Splits at the first dash: "20-80" gives 20 and 80. In "-5-10" the part before that dash is
// empty, so the text is refused.
void ParseDelay(const std::string& text, Sim::Headless::PeerOptions& peers) {
  const size_t dash = text.find('-');
  const std::string_view all(text);
  if (dash == std::string::npos || !ReadNumber(all.substr(0, dash), peers.delayMinMs) ||
      !ReadNumber(all.substr(dash + 1), peers.delayMaxMs) || peers.delayMinMs < 0 ||
      peers.delayMaxMs < peers.delayMinMs || peers.delayMaxMs > kMaxDelayMs) {
    throw UsageError("--delay-ms takes A-B with 0 <= A <= B <= 10000, not \"" + text + "\"");
  }
}

// PEER@STEP, and for a stall +STEPS: which peer, at which step of the frame loop, how long.
Sim::Headless::PeerFault ParseFault(const std::string& text, Sim::Headless::PeerFault::Kind kind, int32_t peers) {
  const bool stall = kind == Sim::Headless::PeerFault::Kind::Stall;
  const std::string_view all(text);
  const size_t at = all.find('@');
  const size_t plus = all.find('+');
  Sim::Headless::PeerFault fault;
  fault.kind = kind;
  // A stall needs a plus after the @, a drop must have none. For "1@600+120" at is 1 and plus is
  // 5, so step is the three characters "600", and "120" is left after the plus.
  const bool shaped = at != std::string_view::npos && (stall ? plus != std::string_view::npos && plus > at : plus == std::string_view::npos);
  const std::string_view step = shaped ? all.substr(at + 1, stall ? plus - at - 1 : std::string_view::npos) : std::string_view();
  if (!shaped || !ReadNumber(all.substr(0, at), fault.peer) || !ReadNumber(step, fault.atStep) ||
      (stall && !ReadNumber(all.substr(plus + 1), fault.steps)) || fault.peer < 0 || fault.peer >= peers ||
      fault.atStep < 0 || fault.atStep > kMaxFaultStep || fault.steps < 0 || fault.steps > kMaxStallSteps) {
    throw UsageError(stall ? "--stall takes PEER@STEP+STEPS (a peer below --peers, at most " + std::to_string(kMaxStallSteps) +
                                 " steps), not \"" + text + "\""
                           : "--drop takes PEER@STEP (a peer below --peers), not \"" + text + "\"");
  }
  return fault;
}

// Sixteen digits and the terminator fill the buffer exactly. As text, a 64-bit checksum survives
// readers that hold JSON numbers as doubles, which are exact only up to 2^53.
std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

nlohmann::ordered_json Line(const PlayArgs& args, const MatchSpec& spec, const MatchResult& result) {
  nlohmann::ordered_json line;
  line["seed"] = spec.seed;
  line["preset"] = args.preset;
  line["seats"] = args.seats;
  // Per listed seat; an Off seat has no column.
  const auto perSeat = [&](auto value) {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (size_t seat = 0; seat < spec.seats.size(); ++seat) {
      const int32_t column = Sim::Headless::ColumnOfSeat(spec, static_cast<int32_t>(seat));
      // Keeps the list aligned with --seats: for human,off,bot1 the middle entry is null.
      values.push_back(column < 0 ? nlohmann::ordered_json(nullptr) : value(static_cast<size_t>(column)));
    }
    return values;
  };
  line["totals"] = perSeat([&](size_t c) { return nlohmann::ordered_json(result.totals[c]); });
  line["endStates"] = perSeat([&](size_t c) { return nlohmann::ordered_json(Sim::EndStateName(result.endStates[c])); });
  nlohmann::ordered_json rows = nlohmann::ordered_json::object();
  for (const Sim::Category& row : result.rows) {
    rows[Sim::CategoryTypeName(row.Type)] =
        perSeat([&](size_t c) { return nlohmann::ordered_json(row.GetScoreRTC(static_cast<int32_t>(c))); });
  }
  line["rows"] = rows;
  line["ticks"] = result.ticks;
  line["checksum"] = Hex(result.checksum);
  if (args.peers > 0) {
    nlohmann::ordered_json checksums = nlohmann::ordered_json::array();
    for (size_t p = 0; p < result.peerChecksums.size(); ++p) {
      const bool dropped = static_cast<int32_t>(p) == result.droppedPeer;
      // A dropped peer keeps its place as null, so an index in this list is still the peer's
      // number.
      checksums.push_back(dropped ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Hex(result.peerChecksums[p])));
    }
    line["peerChecksums"] = checksums;
    // Present only when a peer dropped; RunSoak counts drops by this key.
    if (result.droppedPeer >= 0) line["droppedPeer"] = result.droppedPeer;
  }
  return line;
}

}  // namespace

int RunPlay(const PlayArgs& args, std::ostream& out, std::ostream& err) {
  MatchSpec spec;
  ParseSeats(args.seats, spec);
  spec.options = PresetOptions(args.preset);
  for (const std::string& assignment : args.sets) SetOption(spec.options, assignment);
  if (args.games < 1 || args.games > kMaxGames) throw UsageError("--games takes 1 to 100000");
  Sim::Headless::PeerOptions peers;
  if (args.peers != 0) {
    if (args.peers < 1 || args.peers > kMaxPeers) throw UsageError("--peers takes 1 to 4");
    peers.peers = args.peers;
    ParseDelay(args.delayMs, peers);
    if (!args.drop.empty() && !args.stall.empty()) throw UsageError("--drop and --stall go one at a time");
    if (!args.drop.empty()) peers.fault = ParseFault(args.drop, Sim::Headless::PeerFault::Kind::Drop, args.peers);
    if (!args.stall.empty()) peers.fault = ParseFault(args.stall, Sim::Headless::PeerFault::Kind::Stall, args.peers);
  } else if (args.delayMs != "0-0" || !args.drop.empty() || !args.stall.empty()) {
    throw UsageError("--delay-ms, --drop and --stall need --peers");
  }

  int exitCode = 0;
  for (int32_t game = 0; game < args.games; ++game) {
    // Summed at 64 bits and then narrowed, so the seed after 2147483647 is -2147483648, with no
    // signed overflow.
    spec.seed = static_cast<int32_t>(static_cast<int64_t>(args.seed) + game);
    // Derived from the match seed, so replaying one seed alone uses the same network seed it had
    // in a longer run.
    peers.networkSeed = static_cast<uint64_t>(static_cast<uint32_t>(spec.seed));
    const MatchResult result = args.peers > 0 ? PlayOnPeers(spec, peers) : PlayLocal(spec);
    // An error marks the run as failed, but a match that still finished also gets its line; one
    // that did not is skipped below.
    if (!result.error.empty()) {
      err << "seed " << spec.seed << ": " << result.error << "\n";
      exitCode = 1;
    }
    if (!result.finished) {
      err << "seed " << spec.seed << ": the match did not reach its end\n";
      exitCode = 1;
      continue;
    }
    for (size_t p = 0; p < result.peerChecksums.size(); ++p) {
      // The remaining peers must agree with result.checksum; the dropped one is exempt. The first
      // mismatch is enough to fail the match, hence the break, and its line is printed all the
      // same.
      if (static_cast<int32_t>(p) != result.droppedPeer && result.peerChecksums[p] != result.checksum) {
        err << "seed " << spec.seed << ": the peers ended in different frames\n";
        exitCode = 1;
        break;
      }
    }
    out << Line(args, spec, result).dump() << "\n";
  }
  return exitCode;
}

}  // namespace quintra_sim
