#pragma once
// A room-service client with nothing of the game's: a blocking loopback socket that
// sends any bytes and reads notices, for tests that speak the protocol by hand.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/room_frame.h"

namespace room_test {

using Json = nlohmann::json;
using namespace std::chrono_literals;

class RawRoomClient {
 public:
  explicit RawRoomClient(int port);
  ~RawRoomClient();
  RawRoomClient(const RawRoomClient&) = delete;
  RawRoomClient& operator=(const RawRoomClient&) = delete;
  RawRoomClient(RawRoomClient&& other) noexcept;

  bool SendBytes(const std::vector<uint8_t>& bytes);
  bool Send(const Json& request) { return SendBytes(net::EncodeRoomFrame(net::RoomChannel::Room, request.dump())); }
  bool SendRelay(const std::vector<uint8_t>& message) {
    return SendBytes(net::EncodeRoomFrame(net::RoomChannel::Relay, message));
  }

  // The next room notice other than a ping, within the time.
  std::optional<Json> Next(std::chrono::milliseconds within = 2000ms);
  // The next notice with this "ev", skipping others; nothing when it does not come.
  std::optional<Json> WaitFor(const std::string& ev, std::chrono::milliseconds within = 2000ms);
  // Every notice that arrives within the time.
  std::vector<Json> Drain(std::chrono::milliseconds within = 150ms);
  std::optional<std::vector<uint8_t>> NextRelay(std::chrono::milliseconds within = 2000ms);
  // Ends the link from this side, as a crashed phone would.
  void Close();
  // True when the server closed the link within the time.
  bool ClosedWithin(std::chrono::milliseconds within);

 private:
  bool Pump(std::chrono::milliseconds within);

  int fd_ = -1;
  bool closed_ = false;
  net::RoomFrameReader reader_;
  std::deque<Json> notices_;
  std::deque<std::vector<uint8_t>> relay_;
};

}  // namespace room_test
