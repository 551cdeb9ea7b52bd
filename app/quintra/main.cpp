// The game: a desktop window, or with --headless an offscreen surface on a fixed step.
// The engine runs the boot scene "Main", whose hub starts everything else.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/quintra/boot.h"
#include "app/quintra/drive_mode.h"
#include "app/quintra/match_flags.h"
#include "app/quintra/options.h"
#include "platform/achievements_list/achievements_list.h"
#include "platform/adkit/desktop_ad_kit.h"
#include "platform/audio/devices.h"
#include "platform/audio/mixer_audio.h"
#include "platform/core/asset_root.h"
#include "platform/core/log.h"
#include "platform/engine/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/window_input.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/gfx/window.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"
#include "platform/view3d/table_view.h"
#include "online/account/backend_manager.h"
#include "online/account/hub_hooks.h"
#include "online/account/match_statistics.h"
#include "online/rooms/room_manager.h"
#include "shell/bridge/links.h"
#include "shell/globals.h"
#include "shell/shell_install.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;

// The folder of the executable, or an empty path when SDL cannot tell. The string from SDL belongs
// to the caller and is freed once copied.
fs::path ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  // "/opt/quintra/" has no file name after its last separator, so parent_path gives
  // "/opt/quintra".
  fs::path dir = fs::path(base).lexically_normal();
  SDL_free(base);
  // SDL ends the folder with a separator.
  return dir.has_filename() ? dir : dir.parent_path();
}

// Returns null with the reason in error when the surface or window cannot be made.
std::unique_ptr<gfx::Screen> OpenScreen(const app::Options& options, const fs::path& assets, std::string* error) {
  if (options.headless) return gfx::OffscreenScreen::Create(options.size, assets, error);
  gfx::WindowOptions window;
  window.size = options.size;
  return gfx::Window::Open(window, assets, error);
}

// Headless runs stay silent (and record); a window plays sound when there is a device.
void OpenSound(const app::Options& options, const fs::path& assets, audio::Devices& devices) {
  if (options.headless) return;
  std::string error;
  if (auto mixer = audio::MixerAudio::Open(assets, &error)) {
    devices.sound = std::move(mixer);
  } else {
    // A missing device is no reason to stop: the game goes on with the sound it had before.
    core::log::Warning("audio", "no sound: " + error);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const app::ParsedOptions parsed = app::ParseOptions(argc, argv);
  // No options means that the run ends here: after --help, or with kBadArguments after a fault
  // that is already printed.
  if (!parsed.options) return parsed.exit_code;
  // A reference into parsed, which lives until main returns; MatchFlags keeps it as well.
  const app::Options& options = *parsed.options;

  const fs::path assets = core::FindAssetsRoot(options.assets_dir, ExecutableDir());
  std::error_code ec;
  // The error code overload reports an unreadable path as "not a directory" instead of throwing.
  if (assets.empty() || !fs::is_directory(assets, ec)) {
    std::fprintf(stderr, "quintra: no assets folder found; build the project, pass --assets-dir DIR or set %s\n",
                 core::kAssetsEnvVar);
    return 1;
  }
  const fs::path data_dir =
      engine::ResolveDataFolder(options.data_dir.empty() ? std::nullopt : std::optional(options.data_dir));
  if (const std::string problem = engine::EnsureFolder(data_dir); !problem.empty()) {
    std::fprintf(stderr, "quintra: cannot use the data folder %s: %s\n", data_dir.string().c_str(), problem.c_str());
    return 1;
  }

  std::string error;
  // Declared before the engine, so it is destroyed after it: the engine holds a pointer to this
  // screen's canvas.
  std::unique_ptr<gfx::Screen> screen = OpenScreen(options, assets, &error);
  if (!screen) {
    std::fprintf(stderr, "quintra: %s%s\n", error.c_str(), options.headless ? "" : " (try --headless)");
    return 1;
  }

  // Only a headless run without --realtime uses the fixed step, so its game time depends on the
  // number of frames and not on the speed of the machine: 60 frames make one second.
  engine::Engine game({.assets_dir = assets, .fixed_step = options.headless && !options.realtime, .step_seconds = kFrameSeconds});
  ui::Install(game);
  view3d::Install(game);
  OpenSound(options, assets, game.Service<audio::Devices>());
  game.SetCanvas(&screen->GetCanvas());

  engine::SettingsStore store = engine::SettingsStore::OpenFile(engine::SettingsFile(data_dir));
  services::DesktopServices desktop(data_dir, options.language, assets, !options.headless);
  desktop.platform_plugin().SetSocialPage(shell::LoadLinks(assets).maker_social);
  // The backend keeps a pointer to the store, which is declared above it and so outlives it.
  BackendManager backend({.store = &store,
                          .data_dir = data_dir,
                          .address = options.backend,
                          .app_version = desktop.bundle().device ? desktop.bundle().device->AppVersion() : "",
                          .hooks = online::HubHooks(),
                          .client = {}});
  const services::Services bundle = desktop.bundle();
  adkit::DesktopAdKit ad_kit(data_dir / adkit::DesktopAdKit::kConsentFileName, assets / "adkit" / "kit.json",
                             bundle.device ? bundle.device->SystemLanguage() : std::string());
  ad_kit.Attach(game);
  achievements_list::Attach(game, desktop.achievements(), bundle.device ? bundle.device->SystemLanguage() : std::string());
  ShellContext context;
  context.services = bundle;
  // The ad kit is made here and not by the desktop services, so it is added to the context's own
  // copy of them.
  context.services.ad_kit = &ad_kit;
  context.store = &store;
  context.backend = &backend;
  context.rooms = options.rooms;
  context.data_dir = data_dir;
  context.content_server = options.content_server;
  context.hooks.createStatisticStart = [&backend] { online::CreateStatisticStart(backend); };
  // Set before the shell is installed, so that the shell starts with adverts already off.
  if (options.no_adverts) Globals::PLEXIVO_AN = false;
  shell::Install(game, std::move(context));

  engine::WindowInput input(game);
  app::Boot boot(game);
  app::MatchFlags match_flags(game, options);

  // 16.67 ms is cut to 16, the whole milliseconds SDL's clock and delay work in.
  const auto frame_ms = static_cast<Uint64>(kFrameSeconds * 1000);
  // A window and a --realtime run keep to the wall clock; other headless runs go as fast as they
  // can.
  const bool paced = !options.headless || options.realtime;
  Uint64 frame_started = SDL_GetTicks64();
  // Events come first so that the frame can act on them; boot and match flags come last because
  // they judge the state the frame left behind.
  const auto run_frame = [&] {
    frame_started = SDL_GetTicks64();
    screen->PollEvents(input);
    game.Frame();
    boot.AfterFrame();
    match_flags.AfterFrame();
  };
  // Sleeps for what is left of the frame: after 5 ms of work, 11 ms. A frame that took 16 ms or
  // more does not sleep, and the check also keeps the unsigned subtraction from wrapping.
  const auto pace = [&] {
    if (!paced) return;
    const Uint64 spent = SDL_GetTicks64() - frame_started;
    if (spent < frame_ms) SDL_Delay(static_cast<Uint32>(frame_ms - spent));
  };

  if (options.drive) {
    // The last drawn frame stays on the surface until the next one, for screenshots.
    bool drawn = false;
    app::RunDriven({.game = game,
               .screen = *screen,
               .store = store,
               .backend = backend,
               .runners = RoomManager::Runners(),
               .frame =
                   [&] {
                     // Presenting waits for the start of the next frame; before the first one
                     // there is nothing to present.
                     if (drawn) screen->Present();
                     run_frame();
                     drawn = true;
                     pace();
                   },
               .realtime = options.realtime});
  } else {
    for (int frame = 0; !game.quit_requested(); ++frame) {
      run_frame();
      // The count starts at 0, so with --frames 3 the last frame is number 2. With frames at 0 no
      // frame is the last, and only a quit request ends the loop.
      const bool last = options.frames > 0 && frame + 1 >= options.frames;
      // Saved before Present, while the frame just drawn is still on the surface.
      if (last && !options.screenshot.empty() && !screen->SavePng(options.screenshot)) return 1;
      screen->Present();
      if (last) break;
      pace();
    }
  }
  // The hub stores the play time when the run ends, however it ends.
  if (!game.quit_requested()) game.Quit();
  // Store, backend and ad kit are declared after the engine and so are destroyed before it;
  // shutting down here lets the engine finish while they still exist.
  game.Shutdown();
  return match_flags.exit_code();
}
