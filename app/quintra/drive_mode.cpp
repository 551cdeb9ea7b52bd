/*
 * Answers requests from standard input on standard output while driving the game's frames from the
 * same loop. RunDriven fills a set of hooks through which the session reads settings, account
 * values, seats, turns and screenshots, then passes it one line at a time. Beside that, an
 * observer on the simulation runners fills a checksum log, which the checksums hook reads back.
 * The log lives on RunDriven's stack, so the observer is taken off before the function returns.
 */
#include "app/quintra/drive_mode.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "online/account/backend_manager.h"
#include "online/rooms/simulation_runners.h"
#include "platform/drive/line_reader.h"
#include "platform/drive/session.h"
#include "platform/lockstep/checksum.h"
#include "play/screen/turn_report.h"

namespace app {
namespace {

// The checksums of the current run's verified ticks, the newest kept.
class ChecksumLog {
 public:
  static constexpr size_t kMaxTicks = 200000;

  // Without a verified frame nothing is stored. A different runner, or a tick not above the newest
  // one, counts as a new run: after tick 120, a tick 1 empties the log and becomes its first
  // entry.
  void Add(const SimulationRunners::Runner& runner, int32_t tick) {
    const auto* frame = runner.VerifiedFrame();
    if (!frame) return;
    // A new run starts the log again.
    if (&runner != runner_ || (!ticks_.empty() && tick <= ticks_.rbegin()->first)) ticks_.clear();
    runner_ = &runner;
    ticks_[tick] = lockstep::Checksum(*frame);
    // The map is ordered by tick, so its first entry is the oldest; the 200001st tick pushes it
    // out.
    if (ticks_.size() > kMaxTicks) ticks_.erase(ticks_.begin());
  }

  std::vector<drive::TickChecksum> After(int32_t after, size_t max) const {
    std::vector<drive::TickChecksum> out;
    // Strictly later ticks, in rising order: with ticks 4 to 10 stored, After(5, 3) gives 6, 7 and
    // 8. A caller can go on from the last tick it received.
    for (auto it = ticks_.upper_bound(after); it != ticks_.end() && out.size() < max; ++it) out.emplace_back(*it);
    return out;
  }

 private:
  const SimulationRunners::Runner* runner_ = nullptr;
  std::map<int32_t, uint64_t> ticks_;
};

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : "\n") + item;
  return out;
}

// One write may take only part of the text, so the rest is sent until all is out. False means that
// the output failed.
bool WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void RunDriven(const DriveParts& parts) {
  // A driver that went away ends the run at the next answer instead of killing it.
  ::signal(SIGPIPE, SIG_IGN);
  ChecksumLog checksums;
  parts.runners.ObserveVerifiedTicks(
      [&checksums](const SimulationRunners::Runner& runner, int32_t tick) { checksums.Add(runner, tick); });

  drive::SessionHooks hooks;
  hooks.frame = parts.frame;
  // In real time parts.frame sleeps out each frame by itself, so no pause is added.
  if (parts.realtime) hooks.wait_pause = std::chrono::milliseconds(0);
  hooks.settings = &parts.store;
  const BackendLogin& backend = parts.backend;
  // The values are functions, so each request reads the state of that moment and not the state at
  // the start.
  hooks.values = {
      {"backendId", [&backend] { return backend.backendId(); }},
      {"loginOK", [&backend] { return std::string(backend.loginOK() ? "yes" : "no"); }},
      {"loggedIn", [&backend] { return std::string(backend.loggedIn() ? "yes" : "no"); }},
      {"hasInternet", [&backend] { return std::string(backend.HasInternet() ? "yes" : "no"); }},
      {"soll_joinen", [&backend] { return backend.soll_joinen; }},
      {"jump_menu", [&backend] { return backend.jump_menu; }},
      // The running match's seats, one a line: "SEAT WHO NAME".
      {"seats", [] { return play::ReportSeats(); }},
      {"displayName", [] { return BackendManager::Instance() ? BackendManager::Instance()->displayname() : ""; }},
      // One per line; a friend's tags follow his name in brackets.
      {"blocked", [] { return Joined(BackendManager::blocked); }},
      {"friends", [] {
         std::vector<std::string> lines;
         for (const auto& f : BackendManager::friends) {
           std::string line = f.displayName;
           // A friend Ann with the tags a and b becomes "Ann [a,b]"; without tags the name stands
           // alone.
           for (size_t i = 0; i < f.tags.size(); ++i) line += (i == 0 ? " [" : ",") + f.tags[i];
           lines.push_back(f.tags.empty() ? line : line + "]");
         }
         return Joined(lines);
       }},
  };
  hooks.checksums = [&checksums](int32_t after, size_t max) { return checksums.After(after, max); };
  hooks.turn = []() -> std::optional<std::string> {
    const auto report = play::ReportTurn();
    if (!report) return std::nullopt;
    return play::FormatTurnReport(*report);
  };
  hooks.screenshot = [&parts](const std::filesystem::path& file) { return parts.screen.SavePng(file); };
  drive::Person person(parts.game, parts.screen.GetCanvas(), [&parts](int n) {
    for (int i = 0; i < n; ++i) parts.frame();
  });
  drive::Session session(person, std::move(hooks));

  drive::LineReader input(STDIN_FILENO);
  while (!parts.game.quit_requested() && !session.quit_asked()) {
    // In real time the read must not block, or the frames would stop between requests; otherwise
    // it waits for the next line.
    if (auto line = input.Next(parts.realtime ? 0 : -1)) {
      if (!WriteLine(session.Answer(*line))) break;
      // Waiting requests are answered first; an idle frame runs only when no line is ready.
      continue;
    }
    if (input.closed()) break;
    if (parts.realtime) parts.frame();
  }
  // Each way out of the loop comes through here, since the observer refers to the local log.
  parts.runners.ObserveVerifiedTicks(nullptr);
}

}  // namespace app
