/*
 * Checks an address against a short list of schemes and, if it passes, starts xdg-open with it as
 * a single argument. Open runs the check first, so a refused address does not reach the launcher,
 * a stored function that is SpawnDetached unless the constructor was given another. Pids of
 * started programs go into one list for the whole process, and each later spawn collects those
 * that have ended.
 */
#include "platform/services/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"

extern char** environ;

namespace services {
namespace {

constexpr size_t kMaxAddressLength = 8 * 1024;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// With WNOHANG, waitpid gives 0 only for a child still running, which stays in the list. A pid
// means it was collected now, -1 that it cannot be waited for; both drop out.
void ReapFinishedChildren(std::vector<pid_t>& children) {
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
  if (address.size() > kMaxAddressLength) return false;
  const bool control = std::any_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  if (control) return false;
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    // The size test refuses a bare scheme: "mailto:" has 7 characters and fails, "mailto:a"
    // passes.
    if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
  }
  return false;
}

DesktopAddressOpener::DesktopAddressOpener() : launcher_(SpawnDetached) {}

bool DesktopAddressOpener::Open(std::string_view address) {
  if (!IsOpenableAddress(address)) {
    // The address may be long or hostile: its length and a few printable characters do.
    std::string shown(address.substr(0, std::min<size_t>(address.size(), 40)));
    for (char& c : shown) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == 0x7f) c = '?';
    }
    core::log::Warning("services", "Refused to open an address (" + std::to_string(address.size()) +
                                       " characters, starting \"" + shown + "\")");
    return false;
  }
  return launcher_({"xdg-open", std::string(address)});
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  static std::vector<pid_t> children;
  ReapFinishedChildren(children);
  if (argv.empty()) return false;
  // These pointers borrow the characters of argv, which outlives the spawn call; the closing null
  // marks the end of the list.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (error != 0) {
    core::log::Warning("services", "Cannot start " + argv[0] + ": error " + std::to_string(error));
    return false;
  }
  children.push_back(pid);
  return true;
}

}  // namespace services
