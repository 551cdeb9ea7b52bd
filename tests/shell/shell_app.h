#pragma once
// The whole shell in a headless engine, started the way the program starts it: a data
// folder, the settings store, recording services, silent sound, a backend login the
// test finishes, and the boot scene "Main".
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/silent_audio.h"
#include "platform/audio/vibrator.h"
#include "platform/engine/settings_store.h"
#include "platform/services/services.h"
#include "platform/testing/driver.h"
#include "shell/backend_login.h"
#include "shell/shell_context.h"
#include "temp_folder.h"

namespace shell_test {

// A login the test ends when it wants.
class ManualBackendLogin final : public BackendLogin {
 public:
  void Update(bool texts_ready, double) override {
    started = started || texts_ready;
    // Answers reach the game in the frame loop, as the service's do.
    if (statistics_answer && statistics_ok) std::exchange(statistics_ok, nullptr)(*std::exchange(statistics_answer, std::nullopt));
    if (statistics_error_answer && statistics_error) {
      std::exchange(statistics_error, nullptr)(*std::exchange(statistics_error_answer, std::nullopt));
    }
  }
  void GetStatistics(StatisticsOk ok, StatisticsError error) override {
    ++statistics_requests;
    statistics_ok = std::move(ok);
    statistics_error = std::move(error);
  }
  bool loginOK() const override { return finished; }
  bool loggedIn() const override { return logged_in; }
  bool HasInternet() const override { return internet; }
  std::string backendId() const override { return id; }
  std::string displayName() const override { return name; }
  std::string session() const override { return token; }
  bool analyticsReady() const override { return true; }

  bool started = false;
  bool finished = false;
  bool internet = false;
  bool logged_in = false;
  std::string id = "B-1";
  // The account's display name and a backend session for the room service.
  std::string name;
  std::string token;
  // The statistics request: the test sets one answer, the next frame delivers it.
  int statistics_requests = 0;
  StatisticsOk statistics_ok;
  StatisticsError statistics_error;
  std::optional<BackendStatistics> statistics_answer;
  std::optional<std::string> statistics_error_answer;
};

struct AppOptions {
  std::string language = "en";
  bool login_finished = true;
  testkit::DriverOptions::Drawing drawing = testkit::DriverOptions::Drawing::Recording;
  // Empty: the build's assets.
  std::filesystem::path assets_dir = {};
  // The scene the launch opens; the program opens the boot scene.
  std::string first_scene = "Main";
  // Runs before the first scene loads, to change hooks or stored values.
  std::function<void(ShellContext&, engine::SettingsStore&)> prepare = nullptr;
  // Runs with the engine before the shell is installed (services that need the engine).
  std::function<void(engine::Engine&)> attach = nullptr;
};

class ShellApp {
 public:
  // A fresh installation unless `data` is handed over from an earlier run.
  explicit ShellApp(AppOptions options = {}, std::shared_ptr<TempFolder> data = nullptr);
  ~ShellApp();

  testkit::Driver& driver() { return *driver_; }
  // Frames until the main menu's buttons show; false when they did not.
  bool WaitForMainMenu(int max_frames = 1200);
  // Frames until a person could tap the node (shown, no touch blocker up), then the tap.
  ::testing::AssertionResult TapWhenReady(std::string_view node, int max_frames = 600);
  // Frames until the scene is loaded (or, with loaded false, gone).
  bool WaitForScene(std::string_view name, bool loaded = true, int max_frames = 600);
  double Now() { return driver_->engine().clock().time(); }
  std::optional<std::string> Text(std::string_view node) const { return driver_->Text(node); }
  std::vector<std::string> LoadedScenes() const;
  bool SceneLoaded(std::string_view name) const;
  // A stored value as text ("3", "Gast"), "(missing)" when the key is absent.
  std::string Stored(std::string_view key) const;

  std::shared_ptr<TempFolder> data;
  engine::SettingsStore store;
  services::RecordingServices services;
  ManualBackendLogin backend;
  // The engine's silent sound and recording vibrator.
  audio::SilentAudio& audio();
  audio::RecordingVibrator& vibrator();

 private:
  std::unique_ptr<testkit::Driver> driver_;
};

}  // namespace shell_test
