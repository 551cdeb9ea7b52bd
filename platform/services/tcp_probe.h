#pragma once
// Whether a TCP service answers at host:port, found out without blocking the frame:
// the connection is started once and polled each frame until it is made, refused or
// past its deadline. Numeric addresses only, so no name lookup can stall the frame.
#include <string>
#include <string_view>

namespace services {

class TcpProbe {
 public:
  enum class State { Idle, Pending, Reached, Failed };

  TcpProbe() = default;
  ~TcpProbe();
  TcpProbe(const TcpProbe&) = delete;
  TcpProbe& operator=(const TcpProbe&) = delete;

  // "127.0.0.1:7070" or "[::1]:7070"; anything else fails at once. The deadline is in
  // the caller's clock, compared in Poll.
  void Start(std::string_view address, double deadline);
  State Poll(double now);
  State state() const { return state_; }

 private:
  void Finish(State state);
  int socket_ = -1;
  double deadline_ = 0;
  State state_ = State::Idle;
};

}  // namespace services
