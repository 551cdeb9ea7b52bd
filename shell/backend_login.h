#pragma once
// What the shell needs of the backend account layer before that layer exists: the login
// attempt at start-up (the main menu waits until it is over, failed or not), whether the
// device can reach the service, the player's backend id, and the two requests an
// accepted invitation leaves for the main menu. The account layer implements this.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/tcp_probe.h"
#include "shell/hub/statistics_screen.h"


class BackendLogin {
 public:
  virtual ~BackendLogin() = default;
  // Each frame; the login starts once the texts are ready. now: the frame clock.
  virtual void Update(bool texts_ready, double now) = 0;
  // The login attempt is over, whether it succeeded or not.
  virtual bool loginOK() const = 0;
  virtual bool loggedIn() const = 0;
  virtual bool HasInternet() const = 0;
  // Empty before a login succeeded.
  virtual std::string backendId() const = 0;
  // The account's display name and the session the room service checks; empty before
  // a login succeeded. The session is a secret: never logged.
  virtual std::string displayName() const { return {}; }
  virtual std::string session() const { return {}; }
  // The analytics service may take events.
  virtual bool analyticsReady() const = 0;
  // A statistics request's answer arrived (the layer's busy flag); nothing to clear here.
  virtual void ClearBusy() {}

  // The player's statistics, asked only while logged in. One of the two answers comes
  // later, in the frame loop (error: the service's report, "" without network).
  using StatisticsOk = std::function<void(const BackendStatistics&)>;
  using StatisticsError = std::function<void(const std::string&)>;
  // Without an account layer nobody is logged in and nothing is asked: no answer comes
  // and the online tab stays hidden, as after an error.
  virtual void GetStatistics(StatisticsOk, StatisticsError) {}

  // The room of an accepted invitation, and a room to jump to from a push; empty when
  // none. The main menu reads and clears them.
  std::string soll_joinen;
  std::string jump_menu;
};

// The desktop's stand-in: with no address the login fails at once; with one ("host:port",
// numeric) it tries to reach it for `timeout` seconds. Either way the attempt ends as
// not logged in: this build speaks no account protocol yet.
class DesktopBackendLogin final : public BackendLogin {
 public:
  explicit DesktopBackendLogin(std::string address, double timeout = 3.0)
      : address_(std::move(address)), timeout_(timeout) {}
  void Update(bool texts_ready, double now) override;
  bool loginOK() const override { return finished_; }
  bool loggedIn() const override { return false; }
  bool HasInternet() const override { return reached_; }
  std::string backendId() const override { return ""; }
  // The desktop's event log needs no start-up.
  bool analyticsReady() const override { return true; }

 private:
  std::string address_;
  double timeout_;
  services::TcpProbe probe_;
  bool started_ = false;
  bool finished_ = false;
  bool reached_ = false;
};
