#pragma once
// The verbs of the drive mode: each request line of the line protocol is acted on
// through a Person and answered with one line. Waits are bounded by the wall clock,
// since what they wait for (a server's answer) comes in real time.
//
//   tap NODE                 tabletap NODE              type NODE TEXT
//   typeover NODE TEXT (the field's text deleted first)
//   back                     frames N                   wait NODE [SECONDS]
//   waittap NODE [SECONDS]   waittext NODE TEXT [SECONDS]
//   text NODE                shown NODE                 setting KEY
//   value NAME               checksums AFTER [MAX]      screenshot FILE.png
//   turn                     quit
//
// NODE is a name or a path ("Panel/Row#2/Button"). `wait` waits until the node is
// shown, `waittap` until a person could tap it (then taps), `waittext` until its text
// equals TEXT. `checksums` answers "TICK:HEX ..." of the running match's verified ticks
// after AFTER, in order, at most MAX (default 500). `turn` answers what the game says of
// the turn in play: "SEAT WHO ROLLS_LEFT [BUBBLE ...]" (WHO: me, person or computer;
// BUBBLE: the node names of the bubbles shown), or "none" while no turn is in play.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/drive/line_protocol.h"
#include "platform/drive/person.h"
#include "platform/engine/settings_store.h"

namespace drive {

using TickChecksum = std::pair<int32_t, uint64_t>;

struct SessionHooks {
  // One whole frame of the program (paced by the program when it runs in real time).
  std::function<void()> frame;
  // Between the frames of a wait: lets the network threads answer (none when paced).
  std::chrono::milliseconds wait_pause{2};
  const engine::SettingsStore* settings = nullptr;
  // Values of the game that the screen does not show, by name.
  std::map<std::string, std::function<std::string()>, std::less<>> values;
  // Verified ticks after `after`, in order, at most `max`.
  std::function<std::vector<TickChecksum>(int32_t after, size_t max)> checksums;
  std::function<bool(const std::filesystem::path& file)> screenshot;
  // The turn in play as `turn` answers it; nothing while none is.
  std::function<std::optional<std::string>()> turn;
};

class Session {
 public:
  static constexpr double kDefaultWaitSeconds = 10;
  static constexpr double kMaxWaitSeconds = 300;
  static constexpr long long kMaxFrames = 100000;
  static constexpr size_t kDefaultChecksums = 500, kMaxChecksums = 1000;

  Session(Person& person, SessionHooks hooks);

  // The answer to one request line (without its newline).
  std::string Answer(std::string_view line);
  bool quit_asked() const { return quit_; }

 private:
  std::string Act(const Request& request);
  // Runs frames until `done` holds or the seconds of wall time pass.
  bool WaitUntil(const std::function<bool()>& done, double seconds);
  std::string Setting(std::string_view key) const;
  std::string Checksums(const std::vector<std::string>& arguments);

  Person& person_;
  SessionHooks hooks_;
  bool quit_ = false;
};

}  // namespace drive
