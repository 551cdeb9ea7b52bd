#pragma once
// The whole shell headless through testkit::Driver with the account layer logged in to
// a real quintra-server on loopback (the hub's hooks bound to the running game).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "online/account/backend_manager.h"
#include "online/account/hub_hooks.h"
#include "tests/server/test_server.h"
#include "tests/shell/shell_app.h"

namespace online_test {

struct OnlineApp {
  // rooms: "host:port" of a room service; empty: the settings asset's.
  explicit OnlineApp(const test_server::TestServer& server, bool drawn = false,
                     std::shared_ptr<TempFolder> data = nullptr, std::string rooms = "") {
    shell_test::AppOptions options;
    if (drawn) options.drawing = testkit::DriverOptions::Drawing::Offscreen;
    options.prepare = [this, &server, rooms](ShellContext& context, engine::SettingsStore& store) {
      context.rooms = rooms;
      BackendManagerSetup setup;
      setup.store = &store;
      setup.data_dir = app_data->path;
      setup.address = server.address();
      setup.app_version = "0.1.0";
      setup.hooks = online::HubHooks();
      manager = std::make_unique<BackendManager>(setup);
      context.backend = manager.get();
    };
    app_data = data ? std::move(data) : std::make_shared<TempFolder>();
    app = std::make_unique<shell_test::ShellApp>(options, app_data);
  }
  ~OnlineApp() {
    app.reset();
    manager.reset();
  }
  // Frames (with a little real time for the network) until done, at most 10 s.
  bool Until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app->driver().Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Logged in, every request answered, the main menu's buttons shown.
  bool Ready() {
    return Until([&] { return manager->loginOK() && manager->client()->Pending() == 0; }) && app->WaitForMainMenu();
  }
  // Frames with real time between them until no request is open.
  bool Settled() {
    return Until([&] { return manager->client()->Pending() == 0; });
  }

  std::shared_ptr<TempFolder> app_data;
  std::unique_ptr<BackendManager> manager;
  std::unique_ptr<shell_test::ShellApp> app;
};

}  // namespace online_test
