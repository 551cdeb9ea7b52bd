/*
 * Answers one protocol line at a time by acting on the game through a Person and the hooks. Answer
 * parses the line, looks the verb up in kVerbs and checks the argument count; only then does Act
 * run the matching branch, which may run frames before it returns. A bad line yields an error
 * answer and leaves the session open, while quit sets quit_ and still gets an ok.
 */
#include "platform/drive/session.h"

#include <cinttypes>
#include <cstdio>
#include <thread>

namespace drive {
namespace {

struct Verb {
  std::string_view name;
  size_t min_arguments;
  size_t max_arguments;
};

// The counts here are what lets Act index its arguments unchecked. A new verb needs a branch in
// Act as well: without one it would fall through to the end and quit.
constexpr Verb kVerbs[] = {
    {"tap", 1, 1},       {"tabletap", 1, 1}, {"type", 2, 2},       {"typeover", 2, 2},  {"back", 0, 0},    {"frames", 1, 1},
    {"wait", 1, 2},      {"waittap", 1, 2},  {"waittext", 2, 3},   {"text", 1, 1},    {"shown", 1, 1},
    {"setting", 1, 1},   {"value", 1, 1},    {"checksums", 1, 2},  {"screenshot", 1, 1}, {"turn", 0, 0},
    {"quit", 0, 0},
};

const Verb* FindVerb(std::string_view name) {
  for (const Verb& verb : kVerbs) {
    if (verb.name == name) return &verb;
  }
  return nullptr;
}

std::string Done(const Outcome& outcome) { return outcome ? FormatOk() : FormatError(outcome.failure); }

}  // namespace

Session::Session(Person& person, SessionHooks hooks) : person_(person), hooks_(std::move(hooks)) {}

std::string Session::Answer(std::string_view line) {
  const auto parsed = ParseRequest(line);
  if (const auto* error = std::get_if<std::string>(&parsed)) return FormatError("bad request: " + *error);
  const Request& request = std::get<Request>(parsed);
  const Verb* verb = FindVerb(request.verb);
  if (!verb) return FormatError("unknown verb \"" + request.verb + "\"");
  const size_t n = request.arguments.size();
  if (n < verb->min_arguments || n > verb->max_arguments) {
    return FormatError(request.verb + " takes " + std::to_string(verb->min_arguments) +
                       (verb->max_arguments > verb->min_arguments ? " to " + std::to_string(verb->max_arguments) : "") +
                       " arguments, got " + std::to_string(n));
  }
  return Act(request);
}

// The condition is tested before the clock, so 0 seconds still gives one test, and a condition met
// by the last frame counts even if the deadline has passed. The steady clock keeps changes of the
// system time out of the wait.
bool Session::WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    hooks_.frame();
    if (hooks_.wait_pause.count() > 0) std::this_thread::sleep_for(hooks_.wait_pause);
  }
  return true;
}

std::string Session::Act(const Request& request) {
  const std::string& verb = request.verb;
  const std::vector<std::string>& a = request.arguments;
  // The optional last argument of the waits.
  const auto wait_seconds = [&](size_t index) -> std::optional<double> {
    // An absent argument gives the default, while an unreadable or out-of-range one gives nothing
    // and so an error.
    if (a.size() <= index) return kDefaultWaitSeconds;
    return ReadSeconds(a[index], 0, kMaxWaitSeconds);
  };
  const std::string bad_seconds = "the seconds must be a number from 0 to " + std::to_string(static_cast<int>(kMaxWaitSeconds));

  if (verb == "tap") return Done(person_.Tap(a[0]));
  if (verb == "tabletap") return Done(person_.TapOnTable(a[0]));
  if (verb == "type") return Done(person_.Type(a[0], a[1]));
  if (verb == "typeover") return Done(person_.TypeOver(a[0], a[1]));
  if (verb == "back") {
    person_.Back();
    return FormatOk();
  }
  if (verb == "frames") {
    const auto count = ReadInteger(a[0], 1, kMaxFrames);
    if (!count) return FormatError("frames takes a count from 1 to " + std::to_string(kMaxFrames));
    for (long long i = 0; i < *count; ++i) hooks_.frame();
    return FormatOk();
  }
  if (verb == "wait") {
    const auto seconds = wait_seconds(1);
    if (!seconds) return FormatError(bad_seconds);
    if (WaitUntil([&] { return person_.IsActive(a[0]); }, *seconds)) return FormatOk();
    return FormatError("\"" + a[0] + "\" was not shown in time");
  }
  if (verb == "waittap") {
    const auto seconds = wait_seconds(1);
    if (!seconds) return FormatError(bad_seconds);
    // No frame runs between the last test and the refusal or the tap below, so both meet the state
    // that was tested.
    if (!WaitUntil([&] { return static_cast<bool>(person_.CanTap(a[0])); }, *seconds)) {
      return FormatError("not tappable in time: " + person_.CanTap(a[0]).failure);
    }
    return Done(person_.Tap(a[0]));
  }
  if (verb == "waittext") {
    const auto seconds = wait_seconds(2);
    if (!seconds) return FormatError(bad_seconds);
    // A missing node compares unequal to any text, so waiting for an empty text still needs the
    // node to exist.
    if (WaitUntil([&] { return person_.Text(a[0]) == a[1]; }, *seconds)) return FormatOk();
    const auto shown = person_.Text(a[0]);
    return FormatError("\"" + a[0] + "\" reads " + (shown ? Quote(*shown) : std::string("no text")) + ", not " + Quote(a[1]));
  }
  if (verb == "text") {
    const auto text = person_.Text(a[0]);
    return text ? FormatOk(*text) : FormatError("\"" + a[0] + "\" holds no text (or is missing)");
  }
  // A missing node also answers no.
  if (verb == "shown") return FormatOk(person_.IsActive(a[0]) ? "yes" : "no");
  if (verb == "setting") return Setting(a[0]);
  if (verb == "value") {
    const auto it = hooks_.values.find(a[0]);
    if (it == hooks_.values.end()) return FormatError("no value called \"" + a[0] + "\"");
    return FormatOk(it->second());
  }
  if (verb == "checksums") return Checksums(a);
  if (verb == "screenshot") {
    const std::filesystem::path file(a[0]);
    // The comparison is exact: .PNG is refused.
    if (file.extension() != ".png") return FormatError("a screenshot is a .png file");
    if (!hooks_.screenshot || !hooks_.screenshot(file)) return FormatError("cannot write the screenshot " + a[0]);
    return FormatOk();
  }
  if (verb == "turn") {
    if (!hooks_.turn) return FormatError("this program plays no turns");
    return FormatOk(hooks_.turn().value_or("none"));
  }
  // Only quit gets here, as the other verbs in kVerbs have returned above.
  quit_ = true;
  return FormatOk();
}

std::string Session::Setting(std::string_view key) const {
  const engine::SettingsStore* store = hooks_.settings;
  // Having no store is reported like a missing key.
  if (!store || !store->HasKey(key)) return FormatError("no setting \"" + std::string(key) + "\"");
  // A key holding another kind of value reads as the default, so two defaults tell the kind.
  if (store->GetInt(key, 0) == store->GetInt(key, 1)) return FormatOk(std::to_string(store->GetInt(key)));
  // A text key gives back the differing defaults 0 and 1, so it falls through to GetString. A
  // float is written with six decimals: 0.5 becomes 0.500000.
  if (store->GetFloat(key, 0) == store->GetFloat(key, 1)) return FormatOk(std::to_string(store->GetFloat(key)));
  const std::string text = store->GetString(key);
  // FormatOk writes an empty value as the bare "ok".
  return FormatOk(text);
}

std::string Session::Checksums(const std::vector<std::string>& a) {
  // The upper bound keeps the later cast to int32_t lossless.
  const auto after = ReadInteger(a[0], -1, INT32_MAX);
  if (!after) return FormatError("checksums takes the tick after which to list, from -1");
  size_t max = kDefaultChecksums;
  if (a.size() > 1) {
    const auto n = ReadInteger(a[1], 1, static_cast<long long>(kMaxChecksums));
    if (!n) return FormatError("checksums lists 1 to " + std::to_string(kMaxChecksums) + " ticks");
    max = static_cast<size_t>(*n);
  }
  if (!hooks_.checksums) return FormatError("this program keeps no checksums");
  std::string list;
  for (const auto& [tick, checksum] : hooks_.checksums(static_cast<int32_t>(*after), max)) {
    // The longest entry is a space, 11 characters of tick, a colon and 16 hex digits, 29 in all,
    // so the closing zero fits too. Tick 12 with checksum 0xab gives 12:00000000000000ab.
    char entry[40];
    std::snprintf(entry, sizeof entry, "%s%" PRId32 ":%016" PRIx64, list.empty() ? "" : " ", tick, checksum);
    list += entry;
  }
  // Two or more entries are parted by spaces, so the list goes out quoted; no entries give the
  // bare ok.
  return FormatOk(list);
}

}  // namespace drive
