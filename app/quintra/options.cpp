/*
 * Turns the command line into Options, or into an exit code when the program should not run. CLI11
 * checks single values while parsing; rules that join several flags are checked afterwards in the
 * same try block and throw the same kind of error, so all faults leave through one handler. Paths
 * and the size are first read as text and moved into Options only at the end or after their own
 * check.
 */
#include "app/quintra/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <string>

#include "online/rooms/room_service_settings.h"
#include "platform/services/web_requests.h"
#include "play/loader/match_choice.h"

namespace app {
namespace {

constexpr int kMaxSide = 8192;

// The whole text must be one number from 1 to kMaxSide. from_chars stops at the first character it
// cannot use, so "540px" is caught by comparing end with the end of the text; empty text gives an
// error code, and "-5" falls below 1.
std::optional<int> Side(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxSide) return std::nullopt;
  return value;
}

// Splits at the first x: "540x960" gives 540 and 960. In "1x2x3" the second part is "2x3", which
// Side refuses.
std::optional<gfx::Size> ParseSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto w = Side(std::string_view(text).substr(0, x));
  const auto h = Side(std::string_view(text).substr(x + 1));
  if (!w || !h) return std::nullopt;
  return gfx::Size{*w, *h};
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) {
  CLI::App cli("Quintra, a dice game of the five-dice scoring family", "quintra");
  Options options;
  std::string size_text;
  std::string data_dir;
  std::string assets_dir;
  std::string screenshot;
  cli.add_flag("--headless", options.headless, "Run without a window, on a fixed-step clock (needs --frames or --screenshot)");
  cli.add_option("--data-dir", data_dir, "Folder for settings and caches (default: the per-user data folder)")
      ->type_name("DIR");
  cli.add_option("--assets-dir", assets_dir, "Folder of the built assets (default: found beside the executable)")
      ->type_name("DIR");
  cli.add_option("--size", size_text, "Window or offscreen size in pixels (default 540x960)")->type_name("WxH");
  cli.add_option("--screenshot", screenshot, "Save the last frame as a PNG file and exit (after 1 frame unless --frames)")
      ->type_name("FILE");
  // The range starts at 1, so a value of 0 after parsing means that the flag was not given. The
  // checks below rely on this.
  cli.add_option("--frames", options.frames, "Run this many frames, then exit")
      ->type_name("N")
      ->check(CLI::Range(1, 1000000));
  cli.add_option("--lang", options.language, "Language of the texts, e.g. de or pt_BR (default: the desktop's)")
      ->type_name("CODE");
  cli.add_option("--backend", options.backend, "Numeric address of the game backend (default: none, play offline)")
      ->type_name("HOST:PORT");
  cli.add_option("--rooms", options.rooms, "Address of the room service for online matches (default: the app's setting)")
      ->type_name("HOST:PORT");
  cli.add_option("--content-server", options.content_server,
                 "Base address of the hints (URL/hints/) and promotion files (URL/recommend/)")
      ->type_name("URL")
      ->check([](const std::string& url) {
        return services::ParseWebAddress(url) ? std::string() : "expected an http:// or https:// address";
      });
  // The delimiter splits one argument, so "human,bot1" arrives as two seats.
  cli.add_option("--match", options.match, "Start a local match at once: 2 to 4 of human, bot0, bot1, bot2, off")
      ->type_name("SEATS")
      ->delimiter(',');
  cli.add_option("--mode", options.mode, "Rule mode of --match: 0 classic, 1 five dice, 2 six dice, 3 free rules")
      ->type_name("M")
      ->check(CLI::Range(0, 3));
  cli.add_flag("--continue", options.continue_match, "Continue the saved local match at once");
  cli.add_flag("--self-play", options.self_play, "This device's human seats play by themselves");
  cli.add_flag("--quit-after-match", options.quit_after_match, "Exit once the match's result is confirmed");
  cli.add_flag("--no-adverts", options.no_adverts, "Show no adverts and ask for no advert consent");
  cli.add_flag("--drive", options.drive,
               "Headless: act on requests read line by line from standard input, answering each on standard output");
  cli.add_flag("--realtime", options.realtime, "Headless: run frames at the pace and time of the wall clock");
  try {
    cli.parse(argc, argv);
    // Parsed here only to find a fault before a window or data folder is opened; the choice itself
    // is dropped, and MatchFlags parses the words again when it starts the match.
    if (!options.match.empty()) {
      MatchChoice choice;
      if (const std::string fault = MatchChoice::Parse(options.match, options.mode, choice); !fault.empty()) {
        throw CLI::ValidationError("--match", fault);
      }
      if (options.continue_match) throw CLI::ValidationError("--continue", "cannot go with --match");
    }
    const bool starts_match = !options.match.empty() || options.continue_match;
    if (options.quit_after_match && !starts_match) {
      throw CLI::ValidationError("--quit-after-match", "needs --match or --continue");
    }
    // The settings are a throwaway target: the call is made for its fault text, and options.rooms
    // keeps the address as typed.
    if (online::RoomServiceSettings rooms; !options.rooms.empty()) {
      if (const std::string fault = online::ApplyRoomsAddress(options.rooms, rooms); !fault.empty()) {
        throw CLI::ValidationError("--rooms", fault);
      }
    }
    if (!size_text.empty()) {
      const auto size = ParseSize(size_text);
      if (!size) throw CLI::ValidationError("--size", "expected WxH with sides 1 to 8192, got \"" + size_text + "\"");
      options.size = *size;
    }
    if ((options.drive || options.realtime) && !options.headless) {
      // When both flags are given without --headless, the message names --drive.
      throw CLI::ValidationError(options.drive ? "--drive" : "--realtime", "needs --headless");
    }
    if (options.drive && (options.frames > 0 || !screenshot.empty() || options.quit_after_match)) {
      throw CLI::ValidationError("--drive", "the driver decides when to stop: no --frames, --screenshot or --quit-after-match");
    }
    // Must come before the headless check below: --headless with only --screenshot gets one frame
    // here and so passes as a run that ends.
    if (!screenshot.empty() && options.frames == 0) options.frames = 1;
    // Without a window to close, a headless run needs something else that can end it, so one with
    // no frame count, match or driver is refused.
    if (options.headless && options.frames == 0 && !starts_match && !options.drive) {
      throw CLI::ValidationError("--headless",
                                 "needs --frames N, --screenshot FILE, a match or --drive: there is no window to close");
    }
  } catch (const CLI::CallForHelp& e) {
    return {std::nullopt, cli.exit(e)};
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "quintra: %s\nRun with --help for the options.\n", e.what());
    return {std::nullopt, kBadArguments};
  }
  // Reached only when all checks passed; the texts become paths here.
  options.data_dir = data_dir;
  options.assets_dir = assets_dir;
  options.screenshot = screenshot;
  return {options, 0};
}

}  // namespace app
