/*
 * Keeps achievement progress per user in memory and in a JSON file, measured against a list of
 * definitions. The constructors settle the definitions before Load, because ParseState needs them
 * to drop unknown ids and limit steps. Sign-in, loading and reports only queue a closure;
 * DeliverAnswers has these delivered and then saves once if a report marked the state dirty.
 * Reports are refused until a sign-in has been delivered, while Lines and State read the memory
 * directly and need none.
 */
#include "platform/services/local_achievements.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/atomic_file.h"
#include "platform/core/log.h"

namespace services {
namespace {

using json = nlohmann::ordered_json;

constexpr std::string_view kChannel = "achievements";
constexpr size_t kMaxUsers = 16;
constexpr size_t kMaxDefinitions = 256;
constexpr size_t kMaxTextBytes = 256;
constexpr int32_t kMaxSteps = 1000000;

// The limit counts bytes, not characters. The type is tested first because get_ref throws on a
// value that is not a string.
bool ShortText(const json& value) { return value.is_string() && value.get_ref<const std::string&>().size() <= kMaxTextBytes; }

}  // namespace

LocalAchievements::LocalAchievements(std::filesystem::path state_file, const std::filesystem::path& definitions_file)
    : state_file_(std::move(state_file)) {
  // This text stands for a file that could not be read; ParseDefinitions replaces it when the
  // content is at fault.
  std::string fault = "nicht lesbar";
  const std::optional<std::string> text = core::ReadWholeFile(definitions_file);
  std::optional<std::vector<AchievementDefinition>> parsed;
  if (text) parsed = ParseDefinitions(*text, &fault);
  if (parsed) {
    definitions_ = std::move(*parsed);
  } else {
    // definitions_ stays empty after this, so Load skips saved entries as unknown and Change
    // refuses every id.
    core::log::Error(kChannel, "Erfolgsdefinitionen " + definitions_file.string() + ": " + fault);
  }
  Load();
}

LocalAchievements::LocalAchievements(std::filesystem::path state_file, std::vector<AchievementDefinition> definitions)
    : state_file_(std::move(state_file)), definitions_(std::move(definitions)) {
  Load();
}

// All or nothing: the first bad entry ends the parse with nullopt and, if fault is given, the
// reason in it.
std::optional<std::vector<AchievementDefinition>> LocalAchievements::ParseDefinitions(std::string_view text,
                                                                                      std::string* fault) {
  // With false as the last argument, malformed text yields a discarded value instead of an
  // exception.
  const json root = json::parse(text, nullptr, false);
  const auto fail = [&](std::string why) {
    if (fault) *fault = std::move(why);
    return std::nullopt;
  };
  if (root.is_discarded() || !root.is_object() || !root.contains("achievements") || !root["achievements"].is_array())
    return fail("no list \"achievements\"");
  const json& list = root["achievements"];
  if (list.size() > kMaxDefinitions) return fail("too many achievements");
  std::vector<AchievementDefinition> out;
  for (const json& item : list) {
    if (!item.is_object() || !item.contains("id") || !ShortText(item["id"])) return fail("an entry without an id");
    AchievementDefinition definition;
    definition.id = item["id"].get<std::string>();
    if (definition.id.empty()) return fail("an empty id");
    if (item.contains("steps")) {
      if (!item["steps"].is_number_integer()) return fail(definition.id + ": steps is not a whole number");
      // Read as 64 bits so that a huge number fails the range test instead of wrapping into it.
      // The lower bound matters to LoadAchievements, which divides by steps.
      const int64_t steps = item["steps"].get<int64_t>();
      if (steps < 1 || steps > kMaxSteps) return fail(definition.id + ": steps out of range");
      definition.steps = static_cast<int32_t>(steps);
    }
    if (item.contains("titles")) {
      if (!item["titles"].is_object()) return fail(definition.id + ": titles is not an object");
      for (const auto& [language, title] : item["titles"].items()) {
        if (!ShortText(title) || language.size() > 8) return fail(definition.id + ": a bad title");
        definition.titles[language] = title.get<std::string>();
      }
    }
    const bool twice = std::any_of(out.begin(), out.end(), [&](const auto& d) { return d.id == definition.id; });
    if (twice) return fail(definition.id + " twice");
    out.push_back(std::move(definition));
  }
  return out;
}

// Wrong types fail the whole text, while excess is tolerated: unknown ids, overlong user names and
// users beyond the limit are skipped, and steps are clamped. The object checks come before the
// skips, so even a skipped user or id must hold an object.
std::optional<AchievementFile> LocalAchievements::ParseState(std::string_view text,
                                                             const std::vector<AchievementDefinition>& definitions,
                                                             std::string* fault) {
  const auto fail = [&](std::string why) {
    if (fault) *fault = std::move(why);
    return std::nullopt;
  };
  if (text.size() > kMaxFileBytes) return fail("too large");
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("users") || !root["users"].is_object())
    return fail("no object \"users\"");
  AchievementFile file;
  for (const auto& [user, entries] : root["users"].items()) {
    if (!entries.is_object()) return fail("user " + user + " has no object");
    if (file.size() == kMaxUsers || user.size() > kMaxTextBytes) continue;
    auto& states = file[user];
    for (const auto& item : entries.items()) {
      const std::string& id = item.key();
      const auto& value = item.value();
      const auto definition =
          std::find_if(definitions.begin(), definitions.end(), [&](const auto& d) { return d.id == id; });
      if (!value.is_object()) return fail(id + " has no object");
      if (definition == definitions.end()) continue;
      AchievementState state;
      if (value.contains("steps")) {
        if (!value["steps"].is_number_integer()) return fail(id + ": steps is not a whole number");
        // Clamped before narrowing: with a total of 10, a stored 15 becomes 10 and -2 becomes 0.
        state.steps = static_cast<int32_t>(std::clamp<int64_t>(value["steps"].get<int64_t>(), 0, definition->steps));
      }
      if (value.contains("unlocked")) {
        if (!value["unlocked"].is_boolean()) return fail(id + ": unlocked is not true or false");
        // Read on its own, not derived from steps, so an achievement stays unlocked when its
        // definition later asks for more steps.
        state.unlocked = value["unlocked"].get<bool>();
      }
      states[id] = state;
    }
  }
  return file;
}

// Writes the shape ParseState reads: users, then ids, then steps and unlocked.
std::string LocalAchievements::WriteState(const AchievementFile& file) {
  json users = json::object();
  for (const auto& [user, entries] : file) {
    json states = json::object();
    for (const auto& [id, state] : entries) states[id] = {{"steps", state.steps}, {"unlocked", state.unlocked}};
    users[user] = std::move(states);
  }
  return json{{"users", std::move(users)}}.dump(1);
}

// A missing file is a normal first start and leaves file_ empty without a message. An unreadable
// or malformed one is set aside, so that the next Save does not replace what might still be
// recovered.
void LocalAchievements::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(state_file_, ec)) return;
  std::string fault = "nicht lesbar";
  const std::optional<std::string> text = core::ReadWholeFile(state_file_);
  std::optional<AchievementFile> parsed;
  if (text) parsed = ParseState(*text, definitions_, &fault);
  if (parsed) {
    file_ = std::move(*parsed);
    return;
  }
  std::filesystem::path aside;
  // An empty problem text means the move worked and aside holds the new name.
  const std::string problem = core::SetFileAside(state_file_, &aside);
  core::log::Warning(kChannel, "Erfolgsdatei " + state_file_.string() + " beschädigt (" + fault + "), " +
                                   (problem.empty() ? "beiseitegelegt als " + aside.string() : "bleibt: " + problem));
}

void LocalAchievements::Save() const {
  if (const std::string problem = core::WriteFileAtomically(state_file_, WriteState(file_)); !problem.empty())
    core::log::Error(kChannel, "Erfolge nicht gespeichert: " + problem);
}

// The pointer leads into definitions_ and holds only while that vector is unchanged; an unknown id
// gives null.
const AchievementDefinition* LocalAchievements::Find(std::string_view id) const {
  const auto it = std::find_if(definitions_.begin(), definitions_.end(), [&](const auto& d) { return d.id == id; });
  return it == definitions_.end() ? nullptr : &*it;
}

// Delivery comes first because the queued reports are what set dirty_. The flag is cleared as it
// is read, so several reports in one delivery cost one write.
void LocalAchievements::DeliverAnswers() {
  answers_.Deliver();
  if (std::exchange(dirty_, false)) Save();
}

void LocalAchievements::Authenticate(SignedIn done) {
  // The outcome is settled at the call, but authenticated_ changes only on delivery. A failed
  // attempt also ends an earlier sign-in.
  const bool ok = active_ && !fail_sign_in_;
  answers_.Push([this, ok, done = std::move(done)] {
    authenticated_ = ok;
    if (done) done(ok, ok ? std::string() : std::string(active_ ? "sign-in refused" : "service not activated"));
  });
}

// Without a sign-in the callback still comes, with an empty list. Otherwise the list follows the
// definitions, so achievements without stored progress appear too.
void LocalAchievements::LoadAchievements(Loaded done) {
  answers_.Push([this, done = std::move(done)] {
    std::vector<AchievementProgress> list;
    if (authenticated_) {
      const auto& states = file_[user_];
      for (const auto& definition : definitions_) {
        const auto it = states.find(definition.id);
        const AchievementState state = it == states.end() ? AchievementState{} : it->second;
        // 100.0 stands first to make the division a floating one: 3 of 8 steps give 37.5.
        list.push_back({definition.id, 100.0 * state.steps / definition.steps, state.unlocked});
      }
    }
    if (done) done(list);
  });
}

// Needs no sign-in, as it reads only the definitions. The English title is used, or the id where
// there is none.
void LocalAchievements::LoadDescriptions(Described done) {
  answers_.Push([this, done = std::move(done)] {
    std::vector<AchievementDescription> list;
    for (const auto& definition : definitions_) {
      const auto title = definition.titles.find("en");
      list.push_back({definition.id, title == definition.titles.end() ? definition.id : title->second, ""});
    }
    if (done) done(list);
  });
}

// The common path of Increment and ReportProgress. The checks come before file_ is indexed, so a
// refused report creates no entry. Afterwards steps are held between 0 and the total, and reaching
// the total unlocks; nothing here locks again.
bool LocalAchievements::Change(std::string_view id,
                               const std::function<void(AchievementState&, int32_t total)>& change) {
  const AchievementDefinition* definition = Find(id);
  if (!authenticated_ || refuse_reports_ || definition == nullptr) {
    if (debug_log_)
      core::log::Info(kChannel, "Erfolg " + std::string(id) + (definition ? " abgelehnt" : " unbekannt"));
    return false;
  }
  AchievementState& state = file_[user_][definition->id];
  change(state, definition->steps);
  state.steps = std::clamp(state.steps, 0, definition->steps);
  if (state.steps >= definition->steps) state.unlocked = true;
  dirty_ = true;
  return true;
}

void LocalAchievements::Increment(std::string_view id, int32_t steps, Reported done) {
  answers_.Push([this, id = std::string(id), steps, done = std::move(done)] {
    const bool ok = steps > 0 && Change(id, [steps](AchievementState& state, int32_t total) {
      // The sum is made in 64 bits: 5 steps plus 2147483647 would overflow 32 bits, but here the
      // total of, say, 10 wins.
      state.steps = static_cast<int32_t>(std::min<int64_t>(int64_t{state.steps} + steps, total));
    });
    if (done) done(ok);
  });
}

void LocalAchievements::ReportProgress(std::string_view id, double percent, Reported done) {
  answers_.Push([this, id = std::string(id), percent, done = std::move(done)] {
    // NaN would pass through clamp unchanged and has no meaningful whole number, so non-finite
    // values are refused first.
    const bool ok = std::isfinite(percent) && Change(id, [percent](AchievementState& state, int32_t total) {
      const double share = std::clamp(percent, 0.0, 100.0) / 100.0;
      // The percentage sets a level instead of adding, and max keeps progress from falling. Part
      // steps are cut: 50 percent of 5 is 2. The small addend offsets rounding: 0.29 * 100 comes
      // out just under 29 and would otherwise floor to 28.
      state.steps = std::max(state.steps, static_cast<int32_t>(std::floor(share * total + 1e-9)));
    });
    if (done) done(ok);
  });
}

void LocalAchievements::ShowAchievementsScreen() {
  if (screen_opener_) {
    screen_opener_();
  } else {
    core::log::Info(kChannel, "Erfolgsliste angefragt, keine Anzeige angeschlossen");
  }
}

// Looks users up with find, so asking creates no entry. A title falls back from the asked language
// to English and then to the id; without stored progress the line keeps its default steps and
// unlocked.
std::vector<AchievementLine> LocalAchievements::Lines(std::string_view language) const {
  std::vector<AchievementLine> lines;
  const auto user = file_.find(user_);
  for (const auto& definition : definitions_) {
    AchievementLine line;
    auto title = definition.titles.find(std::string(language));
    if (title == definition.titles.end()) title = definition.titles.find("en");
    line.title = title == definition.titles.end() ? definition.id : title->second;
    line.total = definition.steps;
    if (user != file_.end()) {
      if (const auto it = user->second.find(definition.id); it != user->second.end()) {
        line.steps = it->second.steps;
        line.unlocked = it->second.unlocked;
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Only the name changes; authenticated_ stays as it was. Queued closures read user_ on delivery,
// so reports still waiting count for the new user.
void LocalAchievements::SwitchUser(std::string name) { user_ = std::move(name); }

// nullopt means nothing is stored for this user and id, which differs from a stored entry with 0
// steps.
std::optional<AchievementState> LocalAchievements::State(std::string_view id) const {
  const auto user = file_.find(user_);
  if (user == file_.end()) return std::nullopt;
  const auto it = user->second.find(std::string(id));
  if (it == user->second.end()) return std::nullopt;
  return it->second;
}

}  // namespace services
