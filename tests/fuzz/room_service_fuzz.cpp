// The room service's frame and request reading: three live connections take turns
// feeding chunks of the input through the frame reader into the service, with the clock
// moving. Nothing may crash, and everything the service sends must be a whole frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "server/rooms/room_service.h"

namespace {

struct CheckingSink final : server::rooms::RoomSink {
  // Whole frames only, at least one; every room notice is JSON.
  void Send(server::rooms::ConnectionId, std::span<const uint8_t> frames) override {
    net::RoomFrameReader reader;
    reader.Feed(frames);
    bool any = false;
    while (auto whole = reader.NextView()) {
      any = true;
      if (whole->channel == net::RoomChannel::Room && !nlohmann::json::accept(whole->payload.begin(), whole->payload.end())) std::abort();
    }
    if (!any || reader.Failed() || reader.Pending() != 0) std::abort();
  }
  void Close(server::rooms::ConnectionId connection) override { closed[connection] = true; }
  std::map<server::rooms::ConnectionId, bool> closed;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckingSink sink;
  server::rooms::RoomLimits limits;
  limits.relay_join_deadline_seconds = 0.05;
  auto sessions = [](std::string_view token) -> std::optional<server::rooms::Identity> {
    if (token.rfind("live-", 0) != 0) return std::nullopt;
    return server::rooms::Identity{std::string(token), "Name" + std::string(token.substr(5))};
  };
  auto names = [](std::string_view name) -> std::optional<std::string> {
    if (name == "Name1") return std::string("live-1");
    return std::nullopt;
  };
  server::rooms::RoomService service(limits, sessions, names, sink);
  uint32_t now = 1;
  std::map<server::rooms::ConnectionId, net::RoomFrameReader> readers;
  for (server::rooms::ConnectionId id = 1; id <= 3; ++id) {
    service.Accept(id, now);
    const std::string connect =
        R"({"op":"connect","app":"quintra","version":"1.1","token":"live-)" + std::to_string(id) + R"("})";
    service.Receive(id, net::RoomFrame{net::RoomChannel::Room, std::vector<uint8_t>(connect.begin(), connect.end())}, now);
    readers.emplace(id, net::RoomFrameReader());
  }
  size_t at = 0;
  while (at + 2 <= size) {
    const server::rooms::ConnectionId id = 1 + data[at] % 3;
    now += data[at] / 3;
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    at += 2;
    if (sink.closed[id]) {
      at += length;
      continue;
    }
    net::RoomFrameReader& reader = readers.at(id);
    reader.Feed(std::span(data + at, length));
    at += length;
    while (auto frame = reader.Next()) {
      service.Receive(id, std::move(*frame), now);
      if (sink.closed[id]) break;
    }
    if (reader.Failed() && !sink.closed[id]) {
      sink.closed[id] = true;
      service.Closed(id, now);
    }
    service.Tick(now);
  }
  return 0;
}
