/*
 * Reads the hints definition from a parsed JSON tree. ParseSettingsJson() checks the two main
 * parts and the switches, reads the hints, then reads just the presets those hints name, and last
 * fills each hint from its preset. ParseHintJson() serves hints and presets alike, as both have
 * the same fields. Unset values are marked with -1 or an empty string, and Fill() relies on those
 * marks.
 */
#include "engagement/hints/hints_parser.h"

#include <algorithm>

#include "engagement/content/bounded_json.h"
#include "shell/debug.h"

namespace HintsManager {
namespace {

using content::Member;

// A hint's own value wins over the preset's. An hour of 0 counts as set and stays, while -1 takes
// the preset's hour. A hint with even one message keeps its own list and gets no further languages
// from the preset.
void Fill(const Hint& preset, Hint& hint) {
  if (hint.minLaunchNr < 0) hint.minLaunchNr = preset.minLaunchNr;
  if (hint.maxLaunchNr < 0) hint.maxLaunchNr = preset.maxLaunchNr;
  if (hint.priority < 0) hint.priority = preset.priority;
  if (hint.minGameVer.empty()) hint.minGameVer = preset.minGameVer;
  if (hint.maxGameVer.empty()) hint.maxGameVer = preset.maxGameVer;
  if (hint.minDate.empty()) hint.minDate = preset.minDate;
  if (hint.maxDate.empty()) hint.maxDate = preset.maxDate;
  if (hint.minHour <= -1) hint.minHour = preset.minHour;
  if (hint.maxHour <= -1) hint.maxHour = preset.maxHour;
  if ((!hint.messages || hint.messages->empty()) && preset.messages) hint.messages = preset.messages;
}

}  // namespace

const std::string* Hint::Message(std::string_view code) const {
  if (!messages) return nullptr;
  for (const auto& [key, text] : *messages) {
    if (key == code) return &text;
  }
  return nullptr;
}

Hint ParseHintJson(const nlohmann::json& json) {
  Hint hint;
  // A null entry still becomes a record, switched off on both platforms, so the entries after it
  // keep their positions.
  if (json.is_null()) {
    hint.activeAndroid = false;
    hint.activeiOS = false;
    return hint;
  }
  hint.activeAndroid = content::ReadBool(Member(&json, "activeAndroid")).value_or(true);
  hint.activeiOS = content::ReadBool(Member(&json, "activeIOS")).value_or(true);
  hint.presetName = content::ReadText(Member(&json, "preset")).value_or("");
  hint.priority = content::ReadInt(Member(&json, "priority")).value_or(-1);
  hint.minLaunchNr = content::ReadInt(Member(&json, "minLaunchNr")).value_or(-1);
  hint.maxLaunchNr = content::ReadInt(Member(&json, "maxLaunchNr")).value_or(-1);
  hint.minGameVer = content::ReadText(Member(&json, "minGameVersion")).value_or("");
  hint.maxGameVer = content::ReadText(Member(&json, "maxGameVersion")).value_or("");
  hint.minHour = content::ReadFloat(Member(&json, "minHour")).value_or(-1);
  hint.maxHour = content::ReadFloat(Member(&json, "maxHour")).value_or(-1);
  hint.minDate = content::ReadText(Member(&json, "minDate")).value_or("");
  hint.maxDate = content::ReadText(Member(&json, "maxDate")).value_or("");
  if (const nlohmann::json* message = Member(&json, "message")) {
    // A message member leaves the list engaged even when no listed language is found in it; Fill()
    // treats such an empty list like a missing one.
    hint.messages.emplace();
    for (std::string_view code : LANG_CODES) {
      if (auto text = content::ReadText(Member(message, code))) hint.messages->emplace_back(code, std::move(*text));
    }
  }
  return hint;
}

bool GetHintWithName(const std::optional<std::vector<Hint>>& presets, std::string_view name, Hint& out) {
  out = Hint{};
  if (!presets || name.empty()) return false;
  auto it = std::find_if(presets->begin(), presets->end(), [&](const Hint& h) { return h.name == name; });
  if (it == presets->end()) return false;
  out = *it;
  return true;
}

HintsSettingsSet ParseSettingsJson(const nlohmann::json* json, bool& success) {
  success = true;
  HintsSettingsSet set;
  const nlohmann::json* settings = Member(json, "HintsSettings");
  const nlohmann::json* hints = Member(json, "Hints");
  if (settings == nullptr || hints == nullptr) {
    success = false;
    return set;
  }
  set.active = content::ReadBool(Member(settings, "active")).value_or(true);
  // An inactive set returns early with success true, before hints or presets are read.
  if (!set.active) return set;
  if (auto android = content::ReadBool(Member(settings, "activeAndroid"))) {
    set.active = *android;
    if (!set.active) return set;
  }
  set.randomizeOrder = content::ReadBool(Member(settings, "randomOrder")).value_or(false);

  std::vector<std::string> preset_names;
  // A "Hints" value that is no array leaves the list empty, and the call still succeeds.
  if (hints->is_array()) {
    if (hints->size() > kMaxHints) {
      Debug::LogWarning("HintsScript.ParseSettingsJson: only the first " + std::to_string(kMaxHints) + " of " +
                        std::to_string(hints->size()) + " hints are read.");
    }
    for (size_t i = 0; i < hints->size() && i < kMaxHints; ++i) {
      Hint hint = ParseHintJson((*hints)[i]);
      // Each name is kept once, so a preset shared by many hints is parsed a single time.
      if (!hint.presetName.empty() &&
          std::find(preset_names.begin(), preset_names.end(), hint.presetName) == preset_names.end()) {
        preset_names.push_back(hint.presetName);
      }
      set.hints.push_back(std::move(hint));
    }
  }
  if (const nlohmann::json* presets = Member(settings, "presets")) {
    set.presets.emplace();
    for (const std::string& name : preset_names) {
      Hint preset;
      if (const nlohmann::json* node = Member(presets, name)) {
        preset = ParseHintJson(*node);
      } else {
        Debug::LogError("HintsScript.ParseSettingsJson: could not find node HintsSettings / presets / " + name + ".");
      }
      // Set after parsing, because ParseHintJson() replaces the whole record and does not read a
      // name. GetHintWithName() finds the preset by it.
      preset.name = name;
      set.presets->push_back(std::move(preset));
    }
  }
  for (Hint& hint : set.hints) {
    if (hint.presetName.empty()) continue;
    Hint preset;
    if (GetHintWithName(set.presets, hint.presetName, preset)) {
      Fill(preset, hint);
    } else {
      Debug::LogError("HintsScript.ParseSettingsJson: could not find preset with name " + hint.presetName);
    }
    // Reached only by hints that name a preset: if neither hint nor preset gave a priority, it
    // becomes 0.
    if (hint.priority < 0) hint.priority = 0;
  }
  return set;
}

}  // namespace HintsManager
