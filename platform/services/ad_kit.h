#pragma once
// The ad-mediation kit as the game reaches it: methods of the kit's native object called
// by name with their arguments in order, answered with nothing, a flag or a text; and
// named messages the kit sends back to the scene object it was told at initialisation.
// Messages wait in the kit's outbox until the frame loop drains it, never inside a call.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

// Targeting information: keys to lists of texts.
using AdTargeting = std::map<std::string, std::vector<std::string>>;
using AdKitArg = std::variant<bool, int32_t, std::string, AdTargeting>;
using AdKitAnswer = std::variant<std::monostate, bool, std::string>;

struct AdKitMessage {
  std::string object;
  std::string method;
  std::string argument;
  bool operator==(const AdKitMessage&) const = default;
};

class AdKit {
 public:
  virtual ~AdKit() = default;
  // `method` is the native method's name ("plexivoShowPlacement"); an unknown method
  // answers nothing.
  virtual AdKitAnswer Call(std::string_view method, const std::vector<AdKitArg>& args) = 0;

  // The messages sent since the last drain, in the order they were sent.
  std::vector<AdKitMessage> DrainMessages() {
    std::vector<AdKitMessage> out(outbox_.begin(), outbox_.end());
    outbox_.clear();
    return out;
  }

 protected:
  void Send(std::string object, std::string method, std::string argument) {
    outbox_.push_back({std::move(object), std::move(method), std::move(argument)});
  }

 private:
  std::deque<AdKitMessage> outbox_;
};

// Remembers every call in order, answers per method and placement as the test sets, and
// sends any message the test gives.
class RecordingAdKit final : public AdKit {
 public:
  struct CallRecord {
    std::string method;
    std::vector<AdKitArg> args;
  };

  AdKitAnswer Call(std::string_view method, const std::vector<AdKitArg>& args) override {
    calls.push_back({std::string(method), args});
    std::string key(method);
    if (!args.empty()) {
      if (const auto* name = std::get_if<std::string>(&args.front())) {
        const auto it = answers.find(key + ":" + *name);
        if (it != answers.end()) return it->second;
      }
    }
    const auto it = answers.find(key);
    return it == answers.end() ? AdKitAnswer{} : it->second;
  }
  // As the kit would: to the object named at the last "plexivoInit".
  void SendMessage(std::string method, std::string argument = "") { Send(object(), std::move(method), std::move(argument)); }
  std::string object() const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->method == "plexivoInit" && !it->args.empty()) {
        if (const auto* name = std::get_if<std::string>(&it->args.front())) return *name;
      }
    }
    return {};
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.method);
    return out;
  }

  std::vector<CallRecord> calls;
  // "method" or "method:placement" -> answer.
  std::map<std::string, AdKitAnswer> answers;
};

}  // namespace services
