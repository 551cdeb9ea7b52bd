#pragma once
// The command line of the game.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/canvas.h"

namespace app {

struct Options {
  bool headless = false;
  std::filesystem::path data_dir;    // empty: the per-user folder of the platform
  std::filesystem::path assets_dir;  // empty: found beside the executable
  gfx::Size size{540, 960};
  std::filesystem::path screenshot;  // empty: none
  int frames = 0;                    // 0: run until the window is closed
  std::string language;              // empty: the desktop's language
  std::string backend;               // "host:port" of the backend; empty: none (offline)
  std::string rooms;                 // "host:port" of the room service; empty: the settings asset's
  std::string content_server;        // base address of the hints and promotion files; empty: the assets'
  // A local match started once the main menu is up: seat words (empty: none) and mode.
  std::vector<std::string> match;
  int mode = 0;
  bool continue_match = false;  // the saved local match instead
  bool self_play = false;       // this device's human seats play themselves
  bool quit_after_match = false;
  bool no_adverts = false;  // no advert and no consent dialog: tests and demos
  // Headless: act on the driver's requests read from standard input (see drive_mode.h).
  bool drive = false;
  // Headless: frames at the wall clock's pace and time, as a window runs.
  bool realtime = false;
};

struct ParsedOptions {
  std::optional<Options> options;  // empty: exit with exit_code
  int exit_code = 0;
};

inline constexpr int kBadArguments = 2;

// Prints --help, or the error and a hint, itself; bad arguments answer kBadArguments.
ParsedOptions ParseOptions(int argc, const char* const* argv);

}  // namespace app
