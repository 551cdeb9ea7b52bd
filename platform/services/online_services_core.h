#pragma once
// The engine vendor's online-services core: started once with an environment name,
// answering once when it is ready (or failed). On the desktop there is nothing to
// start, so it is ready at once.
#include <functional>
#include <string>
#include <string_view>

namespace services {

class OnlineServicesCore {
 public:
  using Done = std::function<void(bool started)>;
  virtual ~OnlineServicesCore() = default;
  virtual void Initialize(std::string_view environment, Done done) = 0;
};

class DesktopOnlineServicesCore final : public OnlineServicesCore {
 public:
  void Initialize(std::string_view, Done done) override {
    if (done) done(true);
  }
};

// Holds the answer until the test gives it.
class RecordingOnlineServicesCore final : public OnlineServicesCore {
 public:
  void Initialize(std::string_view environment, Done done) override {
    this->environment = std::string(environment);
    pending = std::move(done);
    ++initialize_calls;
  }
  void Finish(bool started) {
    if (auto done = std::move(pending)) done(started);
  }
  std::string environment;
  Done pending;
  int initialize_calls = 0;
};

}  // namespace services
