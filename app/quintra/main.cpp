// The game: a desktop window, or with --headless an offscreen surface on a fixed step.
// The engine runs the boot scene "Main", whose hub starts everything else.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/quintra/options.h"
#include "platform/audio/mixer_audio.h"
#include "platform/audio/silent_audio.h"
#include "platform/audio/vibrator.h"
#include "platform/core/asset_root.h"
#include "platform/core/log.h"
#include "platform/engine/data_folder.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/engine/window_input.h"
#include "platform/gfx/offscreen_screen.h"
#include "platform/gfx/window.h"
#include "platform/services/services.h"
#include "shell/backend_login.h"
#include "shell/shell_install.h"

namespace {

namespace fs = std::filesystem;

fs::path ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  fs::path dir = fs::path(base).lexically_normal();
  SDL_free(base);
  // SDL ends the folder with a separator.
  return dir.has_filename() ? dir : dir.parent_path();
}

std::unique_ptr<gfx::Screen> OpenScreen(const app::Options& options, const fs::path& assets, std::string* error) {
  if (options.headless) return gfx::OffscreenScreen::Create(options.size, assets, error);
  gfx::WindowOptions window;
  window.size = options.size;
  return gfx::Window::Open(window, assets, error);
}

std::unique_ptr<audio::AudioPlayer> OpenAudio(const app::Options& options, const fs::path& assets) {
  if (options.headless) return std::make_unique<audio::SilentAudio>();
  std::string error;
  if (auto mixer = audio::MixerAudio::Open(assets, &error)) return mixer;
  core::log::Warning("audio", "no sound: " + error);
  return std::make_unique<audio::SilentAudio>();
}

}  // namespace

int main(int argc, char** argv) {
  const app::ParsedOptions parsed = app::ParseOptions(argc, argv);
  if (!parsed.options) return parsed.exit_code;
  const app::Options& options = *parsed.options;

  const fs::path assets = core::FindAssetsRoot(options.assets_dir, ExecutableDir());
  std::error_code ec;
  if (assets.empty() || !fs::is_directory(assets, ec)) {
    std::fprintf(stderr, "quintra: no assets folder found; build the project, pass --assets-dir DIR or set %s\n",
                 core::kAssetsEnvVar);
    return 1;
  }
  const fs::path data_dir =
      engine::ResolveDataFolder(options.data_dir.empty() ? std::nullopt : std::optional<fs::path>(options.data_dir));
  if (const std::string problem = engine::EnsureFolder(data_dir); !problem.empty()) {
    std::fprintf(stderr, "quintra: cannot use the data folder %s: %s\n", data_dir.string().c_str(), problem.c_str());
    return 1;
  }

  std::string error;
  std::unique_ptr<gfx::Screen> screen = OpenScreen(options, assets, &error);
  if (!screen) {
    std::fprintf(stderr, "quintra: %s%s\n", error.c_str(), options.headless ? "" : " (try --headless)");
    return 1;
  }
  std::unique_ptr<audio::AudioPlayer> sound = OpenAudio(options, assets);
  audio::RecordingVibrator vibrator;
  engine::SettingsStore store = engine::SettingsStore::OpenFile(engine::SettingsFile(data_dir));
  services::DesktopServices desktop(data_dir, options.language);
  DesktopBackendLogin backend(options.backend);

  engine::EngineOptions engine_options;
  engine_options.assets_dir = assets;
  engine_options.fixed_step = options.headless;
  engine::Engine engine(engine_options);
  engine.SetCanvas(&screen->GetCanvas());
  ShellContext context;
  context.services = desktop.bundle();
  context.audio = sound.get();
  context.vibrator = &vibrator;
  context.store = &store;
  context.backend = &backend;
  shell::Install(engine, std::move(context));
  engine.scenes().Load("Main");

  engine::WindowInput input(engine);
  const Uint64 frame_ms = 1000 / 60;
  for (int frame = 0; !engine.quit_requested(); ++frame) {
    const Uint64 started = SDL_GetTicks64();
    screen->PollEvents(input);
    engine.Frame();
    const bool last = options.frames > 0 && frame + 1 >= options.frames;
    if (last && !options.screenshot.empty() && !screen->SavePng(options.screenshot)) return 1;
    screen->Present();
    if (last) break;
    if (!options.headless) {
      const Uint64 spent = SDL_GetTicks64() - started;
      if (spent < frame_ms) SDL_Delay(static_cast<Uint32>(frame_ms - spent));
    }
  }
  // The hub stores the play time when the run ends, however it ends.
  if (!engine.quit_requested()) engine.Quit();
  engine.Shutdown();
  return 0;
}
