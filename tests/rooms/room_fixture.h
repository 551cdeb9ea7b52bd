#pragma once
// quintra-server's backend and room service inside the test process, on free loopback
// ports, with players logged in by device.
#include <memory>
#include <string>
#include <thread>

#include "server/rooms/room_front.h"
#include "server/rooms/room_identity.h"
#include "tests/rooms/raw_room_client.h"
#include "tests/server/test_server.h"

namespace room_test {

class RoomFixture {
 public:
  explicit RoomFixture(server::rooms::RoomLimits limits = {})
      : front_(limits, server::rooms::BackendSessions(backend_.service(), backend_.service().core().storage),
               server::rooms::DisplayNameOwners(backend_.service().core().storage)) {
    port_ = front_.Bind();
    thread_ = std::thread([this] { front_.Run(); });
  }
  ~RoomFixture() {
    front_.Stop();
    thread_.join();
  }

  int port() const { return port_; }
  test_server::TestServer& backend() { return backend_; }

  // A new account with a display name, and its session.
  std::string Session(const std::string& name) { return backend_.NewPlayer("device-" + name, name); }
  // A raw client connected with a fresh account of that name.
  RawRoomClient Player(const std::string& name, const std::string& app = "quintra", const std::string& version = "1.1") {
    RawRoomClient client(port_);
    client.Send({{"op", "connect"}, {"app", app}, {"version", version}, {"token", Session(name)}});
    if (!client.WaitFor("connected")) throw std::runtime_error(name + " could not connect to the room service");
    return client;
  }

 private:
  test_server::TestServer backend_;
  server::rooms::RoomFront front_;
  std::thread thread_;
  int port_ = -1;
};

}  // namespace room_test
