#pragma once
// One launch of the game with the hints service downloading from a loopback server (or
// from nowhere) into a data folder that later launches may reuse.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engagement/hints/hints_script.h"
#include "platform/services/web_requests.h"
#include "platform/testing/file_server.h"
#include "shell_app.h"

namespace hints_test {

inline const std::filesystem::path kServerFiles = std::filesystem::path(QUINTRA_ENGAGEMENT_FIXTURES) / "hints_server";

inline bool IsServerHint(const std::string& text) {
  return text.rfind("Server hint", 0) == 0 && text.find("low") == std::string::npos;
}

// One launch of the game against the server (or none), on the given data folder.
struct Launch {
  explicit Launch(const std::string& server_url, std::shared_ptr<TempFolder> folder = nullptr,
                  testkit::DriverOptions::Drawing drawing = testkit::DriverOptions::Drawing::Recording)
      : data(folder ? std::move(folder) : std::make_shared<TempFolder>()), app(Options(server_url, drawing), data) {}
  // The run ends as the program ends it, so what is saved on quitting is saved.
  ~Launch() { app.driver().engine().Quit(); }

  shell_test::AppOptions Options(const std::string& server_url, testkit::DriverOptions::Drawing drawing) {
    shell_test::AppOptions options;
    options.drawing = drawing;
    options.prepare = [this, server_url](ShellContext& context, engine::SettingsStore&) {
      context.services.web = &web;
      context.data_dir = data->path;
      context.content_server = server_url;
    };
    return options;
  }

  services::HttpWebRequests web{{.connect_seconds = 1, .read_seconds = 2, .total_seconds = 5}};
  std::shared_ptr<TempFolder> data;
  shell_test::ShellApp app;
  int loaded_events = 0;

  // Boots, counts the load events, and runs until the service settles (loaded, or its
  // routine over).
  void Run() {
    Boot();
    Settle();
  }
  void Boot() {
    app.driver().Frames(2);
    HintsManager::HintsScript* service = HintsManager::HintsScript::instance();
    ASSERT_NE(service, nullptr);
    service->onJsonLoaded.Subscribe([this] { ++loaded_events; });
    ASSERT_TRUE(app.WaitForMainMenu());
  }
  void Settle() {
    HintsManager::HintsScript* service = HintsManager::HintsScript::instance();
    app.driver().Seconds(2.5);
    // Downloads take real time; the virtual clock does not wait for them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(service->settingsSetInited && !app.Text("HintText").value_or("").empty()) &&
           std::chrono::steady_clock::now() < deadline) {
      app.driver().Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    app.driver().Frames(5);
  }
  std::string Ticker() const { return app.Text("HintText").value_or(""); }
};

}  // namespace hints_test
