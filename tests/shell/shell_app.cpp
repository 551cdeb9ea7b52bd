/*
 * Builds one headless run of the shell for a test and drives it. The constructor passes the
 * options to the recording services and the login, clears the popup state that the whole process
 * shares, and gives the driver a setup callback that installs the shell and loads the first scene.
 * The waiting helpers step frames until a condition holds or the frame budget is spent; the others
 * read the engine's scenes, its devices and the settings store.
 */
#include "shell_app.h"

#include "platform/audio/devices.h"
#include "platform/engine/engine.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/prefs.h"
#include "shell/shell_install.h"
#include "shell/hub/world.h"

namespace shell_test {

// `data` is declared before `store`, so the folder exists when the settings file inside it is
// opened.
ShellApp::ShellApp(AppOptions options, std::shared_ptr<TempFolder> folder)
    : data(folder ? std::move(folder) : std::make_shared<TempFolder>()),
      store(engine::SettingsStore::OpenFile(data->path / "settings.json")) {
  services.device.language = options.language;
  services.device.version = "1.2.3";
  backend.finished = options.login_finished;
  // Every test starts with a clean mailbox and no listeners left by an earlier one.
  PopupAlertData::DeleteDelegates();
  PopupAlertData::ignorePressed.Clear();
  PopupAlertData::password = false;

  testkit::DriverOptions driver_options;
  driver_options.assets_dir = options.assets_dir.empty() ? std::filesystem::path(QUINTRA_TEST_ASSETS) : options.assets_dir;
  driver_options.drawing = options.drawing;
  driver_options.size = {540, 960};
  // The shell gets pointers to `store` and `backend`, so both must outlive the driver. `prepare`
  // runs after the context is filled and can still replace what is in it.
  driver_options.setup = [this, prepare = options.prepare, attach = options.attach,
                          first = options.first_scene](engine::Engine& e) {
    if (attach) attach(e);
    ShellContext context;
    context.services = services.bundle();
    context.store = &store;
    context.backend = &backend;
    if (prepare) prepare(context, store);
    shell::Install(e, std::move(context));
    e.scenes().Load(first);
  };
  driver_ = std::make_unique<testkit::Driver>(std::move(driver_options));
}

// The engine goes first, while the members it points to still exist.
ShellApp::~ShellApp() { driver_.reset(); }

audio::SilentAudio& ShellApp::audio() {
  return static_cast<audio::SilentAudio&>(*driver_->engine().Service<audio::Devices>().sound);
}

audio::RecordingVibrator& ShellApp::vibrator() {
  return static_cast<audio::RecordingVibrator&>(*driver_->engine().Service<audio::Devices>().vibrator);
}

bool ShellApp::WaitForMainMenu(int max_frames) {
  return driver_->RunUntil(
      [this] {
        World* world = World::getInstance();
        return world && !world->isloading && driver_->IsActive("ButtonOffline") && !driver_->engine().input().touch_block();
      },
      max_frames);
}

::testing::AssertionResult ShellApp::TapWhenReady(std::string_view node, int max_frames) {
  // The result of the wait is not used: after a timeout the tap is still tried, and its result is
  // what the test sees.
  driver_->RunUntil([&] { return driver_->IsActive(node) && !driver_->engine().input().touch_block(); }, max_frames);
  return driver_->Tap(node);
}

bool ShellApp::WaitForScene(std::string_view name, bool loaded, int max_frames) {
  return driver_->RunUntil([&] { return SceneLoaded(name) == loaded; }, max_frames);
}

std::vector<std::string> ShellApp::LoadedScenes() const {
  std::vector<std::string> names;
  for (const engine::Scene* scene : driver_->engine().scenes().Loaded()) names.push_back(scene->name());
  return names;
}

bool ShellApp::SceneLoaded(std::string_view name) const { return driver_->engine().scenes().IsLoaded(name); }

std::string ShellApp::Stored(std::string_view key) const {
  if (!store.HasKey(key)) return "(missing)";
  // GetString hands back this marker when the value is not text, and the value is then read as a
  // number: a stored integer 3 comes out as "3".
  constexpr std::string_view kNotText = "\x01";
  const std::string text = store.GetString(key, kNotText);
  return text != kNotText ? text : std::to_string(store.GetInt(key));
}

}  // namespace shell_test
