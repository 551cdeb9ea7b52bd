/*
 * Turns the kit's JSON text into a KitFile, or into nothing plus a reason at the first rule it
 * breaks. Each value is checked for presence, type and size before it is taken, and a partly
 * filled KitFile never leaves the parser. A parsed file therefore has pictures for both slots and
 * English texts to fall back on.
 */
#include "platform/adkit/kit_file.h"

#include <nlohmann/json.hpp>

namespace adkit {
namespace {

using json = nlohmann::json;
constexpr size_t kMaxEntries = 64;
constexpr size_t kMaxText = 2000;

bool Text(const json& object, const char* key, std::string& out) {
  // The presence test must come first: reading a missing key from a const JSON object is
  // undefined. A false result may still have changed out, so callers must drop it.
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return false;
  out = object[key].get<std::string>();
  return !out.empty() && out.size() <= kMaxText;
}

bool Pictures(const json& root, const char* key, std::vector<std::string>& out) {
  // An empty array is refused too, so a parsed kit's picture count can be used as a divisor.
  if (!root.contains(key) || !root[key].is_array() || root[key].empty() || root[key].size() > kMaxEntries) return false;
  // One bad entry rejects the whole list: "ads/a.png" passes, while "/a.png" or "ads/../a.png"
  // does not.
  for (const json& item : root[key]) {
    if (!item.is_string()) return false;
    const std::string path = item.get<std::string>();
    // Resource paths stay inside the assets.
    if (path.empty() || path.size() > 200 || path.front() == '/' || path.find("..") != std::string::npos) return false;
    out.push_back(path);
  }
  return true;
}

}  // namespace

ConsentTexts KitFile::TextsFor(std::string_view language) const {
  if (const auto it = consent_texts.find(std::string(language)); it != consent_texts.end()) return it->second;
  if (const auto it = consent_texts.find("en"); it != consent_texts.end()) return it->second;
  // Reached when the kit has no English texts, as in a default KitFile whose file failed to load.
  return {};
}

std::optional<KitFile> ParseKitFile(std::string_view text, std::string* fault) {
  const auto fail = [&](const char* why) {
    // A caller that needs no reason may pass nullptr for fault.
    if (fault) *fault = why;
    return std::nullopt;
  };
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  KitFile kit;
  if (!Text(root, "version", kit.version)) return fail("no version");
  if (!Pictures(root, "banner", kit.banners)) return fail("no banner pictures");
  if (!Pictures(root, "fullscreen", kit.fullscreens)) return fail("no fullscreen pictures");
  if (!root.contains("consent_texts") || !root["consent_texts"].is_object() || root["consent_texts"].size() > kMaxEntries)
    return fail("no consent texts");
  for (const auto& [language, item] : root["consent_texts"].items()) {
    ConsentTexts t;
    // A language key may have up to 8 bytes, and all four texts must be there; one gap rejects the
    // file, not just that language.
    if (language.size() > 8 || !Text(item, "title", t.title) || !Text(item, "body", t.body) ||
        !Text(item, "accept", t.accept) || !Text(item, "decline", t.decline))
      return fail("incomplete consent texts");
    kit.consent_texts[language] = std::move(t);
  }
  // Checked after the loop, as English may stand anywhere among the languages.
  if (!kit.consent_texts.count("en")) return fail("no English consent texts");
  return kit;
}

}  // namespace adkit
