#pragma once
// The whole game in a headless engine with its lobby on a real room service and backend
// (in-process, loopback), logged in as one player; the other members are raw clients.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "online/lobby/match_making.h"
#include "online/rooms/room_manager.h"
#include "platform/engine/animator.h"
#include "shell/hub/world.h"
#include "shell/popups/popup_alert_data.h"
#include "tests/rooms/room_fixture.h"
#include "tests/shell/shell_app.h"

namespace lobby_test {

using room_test::Json;
using room_test::RawRoomClient;
using namespace std::chrono_literals;

class LobbyApp {
 public:
  // With a language the screen is drawn offscreen in it, for screenshots.
  explicit LobbyApp(const std::string& name, server::rooms::RoomLimits limits = {}, const std::string& drawn_in = "")
      : rooms(limits), app(Options(rooms.port(), drawn_in)) {
    app.backend.name = name;
    app.backend.token = rooms.Session(name);
    app.backend.logged_in = true;
    app.backend.internet = true;
  }
  // A run still waiting on the relay shuts down through the room client: stop the runs
  // while the engine and the client stand; the client goes after the engine (`client_last`).
  ~LobbyApp() {
    if (engine::Engine::Current()) RoomManager::Runners().StopAll();
  }

  static shell_test::AppOptions Options(int port, const std::string& drawn_in) {
    shell_test::AppOptions options;
    if (!drawn_in.empty()) {
      options.language = drawn_in;
      options.drawing = testkit::DriverOptions::Drawing::Offscreen;
    }
    options.prepare = [port](ShellContext& context, engine::SettingsStore&) {
      context.rooms = "127.0.0.1:" + std::to_string(port);
    };
    return options;
  }

  // Frames paced to the wall clock (the service's clock is the wall's, and the game's
  // bounds count engine time), until done, at most `within`. Raw members answer the
  // service's pings meanwhile.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds within = 5000ms) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + within;
    const double engine_start = app.Now();
    auto next_pong = start + 1s;
    while (std::chrono::steady_clock::now() < end) {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (app.Now() - engine_start <= wall) {
        app.driver().Frames(1);
        if (done()) return true;
      } else {
        std::this_thread::sleep_for(1ms);
      }
      if (std::chrono::steady_clock::now() > next_pong) {
        for (RawRoomClient* member : members) member->Send({{"op", "pong"}});
        next_pong += 1s;
      }
    }
    return false;
  }

  // The main menu, then the lobby as its online button opens it, until the phone sits
  // in a room.
  bool Open() {
    if (!app.WaitForMainMenu()) return false;
    app.services.online_core.Finish(true);
    if (!app.TapWhenReady("ButtonOnline")) return false;
    return Seated();
  }
  // Invited into the room: the main menu takes the lobby's road itself.
  bool OpenInvited(const std::string& room) {
    if (!app.WaitForMainMenu()) return false;
    app.services.online_core.Finish(true);
    app.backend.soll_joinen = room;
    return Until([&] { return SeatedNow() || (lobby() && !Alert().empty()); });
  }
  bool Seated() { return Until([&] { return SeatedNow(); }); }
  // In a room, with the lobby's entrance over (its end lowers the blocker).
  bool SeatedNow() {
    const engine::Node* root = app.driver().Find("UI_MatchMaking");
    const auto* animator = root ? root->Get<engine::Animator>() : nullptr;
    return lobby() && RoomManager::InRoom() && !World::getInstance()->TouchBlockShown() && animator &&
           !animator->IsPlaying();
  }

  MatchMaking* lobby() { return app.driver().engine().FindComponent<MatchMaking>(); }
  const net::RoomInfo* room() { return RoomManager::Room(); }
  bool InfoShown() { return app.driver().IsActive("InfoPanel"); }
  std::string Info() { return app.Text("InfoText").value_or(""); }
  std::string Button() { return app.Text("ButtonStartAbbruchText").value_or(""); }
  // The alert shown now, "" when none.
  std::string Alert() { return app.SceneLoaded("UI_PopupAlert") ? PopupAlertData::text : std::string(); }

  // A raw member of this name, connected, in the named room, seated with an avatar.
  RawRoomClient Guest(const std::string& name, const std::string& room) {
    RawRoomClient guest = rooms.Player(name);
    guest.Send({{"op", "join"}, {"name", room}});
    if (!guest.WaitFor("joined")) throw std::runtime_error(name + " could not join " + room);
    guest.Send({{"op", "setPlayerProps"}, {"props", {{"avatar", 3}}}});
    return guest;
  }

  room_test::RoomFixture rooms;
  // Destroyed after the app, before the service.
  struct ClientLast {
    ~ClientLast() { RoomManager::Client.reset(); }
  } client_last;
  shell_test::ShellApp app;
  // Raw members kept alive over long waits.
  std::vector<RawRoomClient*> members;
};

}  // namespace lobby_test
