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

void ParseSeats(const std::vector<std::string>& seats, MatchSpec& spec) {
  if (seats.size() < 2 || seats.size() > kMaxSeats) throw UsageError("--seats takes 2 to 4 seats");
  if (const std::string fault = Sim::Headless::ParseSeatWords(seats, spec); !fault.empty()) throw UsageError(fault);
}

void ParseDelay(const std::string& text, Sim::Headless::PeerOptions& peers) {
  const size_t dash = text.find('-');
  const auto number = [&](std::string_view part, int32_t& value) {
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() && !part.empty();
  };
  const std::string_view all(text);
  if (dash == std::string::npos || !number(all.substr(0, dash), peers.delayMinMs) ||
      !number(all.substr(dash + 1), peers.delayMaxMs) || peers.delayMinMs < 0 ||
      peers.delayMaxMs < peers.delayMinMs || peers.delayMaxMs > kMaxDelayMs) {
    throw UsageError("--delay-ms takes A-B with 0 <= A <= B <= 10000, not \"" + text + "\"");
  }
}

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
    for (uint64_t checksum : result.peerChecksums) checksums.push_back(Hex(checksum));
    line["peerChecksums"] = checksums;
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
  } else if (args.delayMs != "0-0") {
    throw UsageError("--delay-ms needs --peers");
  }

  int exitCode = 0;
  for (int32_t game = 0; game < args.games; ++game) {
    spec.seed = static_cast<int32_t>(static_cast<int64_t>(args.seed) + game);
    peers.networkSeed = static_cast<uint64_t>(static_cast<uint32_t>(spec.seed));
    const MatchResult result = args.peers > 0 ? PlayOnPeers(spec, peers) : PlayLocal(spec);
    if (!result.error.empty()) {
      err << "seed " << spec.seed << ": " << result.error << "\n";
      exitCode = 1;
    }
    if (!result.finished) {
      err << "seed " << spec.seed << ": the match did not reach its end\n";
      exitCode = 1;
      continue;
    }
    for (uint64_t checksum : result.peerChecksums) {
      if (checksum != result.checksum) {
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
