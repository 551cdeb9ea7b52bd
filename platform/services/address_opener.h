#pragma once
// Opening an address in another app (browser, store, mail). Only http, https and mailto
// addresses are handed on; anything else is refused and logged, so a text from outside
// can never start some other handler of the system.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // True when the address was handed to the system.
  virtual bool Open(std::string_view address) = 0;
};

// http://, https:// or mailto: (any case), no control characters, at most 8 KiB.
bool IsOpenableAddress(std::string_view address);

class DesktopAddressOpener final : public AddressOpener {
 public:
  // Starts a program from an argument vector without waiting for it; false when it
  // could not be started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  DesktopAddressOpener();
  explicit DesktopAddressOpener(Launcher launcher) : launcher_(std::move(launcher)) {}
  bool Open(std::string_view address) override;

 private:
  Launcher launcher_;
};

// Starts argv[0] (searched on PATH) with posix_spawn: no shell ever sees the arguments.
// Finished children of earlier calls are reaped on each call.
bool SpawnDetached(const std::vector<std::string>& argv);

// Remembers every address; `refuse` makes it answer as a system that has no app for it.
class RecordingAddressOpener final : public AddressOpener {
 public:
  bool Open(std::string_view address) override {
    opened.emplace_back(address);
    return !refuse;
  }
  std::vector<std::string> opened;
  bool refuse = false;
};

}  // namespace services
