/*
 * Reads the web addresses and the support mail address from JSON and lays the valid entries over
 * the compiled-in defaults. LoadLinks hands the file's text to ParseLinks, which starts from a
 * default Links and overwrites a field only once its check passes. A file that can't be read or
 * parsed ends in a log line and a complete set of defaults, so callers have no error to handle.
 */
#include "shell/bridge/links.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/services/address_opener.h"
#include "shell/config_file.h"
#include "shell/debug.h"

namespace shell {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

bool IsWebAddress(std::string_view address) {
  return services::IsOpenableAddress(address) && (address.starts_with("http://") || address.starts_with("https://"));
}

bool IsMailAddress(std::string_view address) {
  // At most 254 characters. Something like "a@b?cc=c" is refused, because in a mailto address the
  // ? and & would begin extra header fields.
  return !address.empty() && address.size() < 255 && address.find('@') != std::string_view::npos &&
         services::IsOpenableAddress("mailto:" + std::string(address)) &&
         address.find_first_of("?&# /") == std::string_view::npos;
}

}  // namespace

Links ParseLinks(std::string_view text) {
  Links links;
  // With exceptions off, malformed text gives a discarded value, which is no object and so takes
  // the same exit as a JSON array.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) {
    Debug::LogWarning("Links: the file is no JSON object, the built-in addresses stay");
    return links;
  }
  const std::pair<std::string_view, std::string*> web[] = {
      {"maker_site", &links.maker_site}, {"maker_social", &links.maker_social}, {"studio_site", &links.studio_site},
      {"imprint", &links.imprint},       {"terms", &links.terms},               {"privacy", &links.privacy},
      {"store_page", &links.store_page}, {"more_games", &links.more_games},     {"more_games_amazon", &links.more_games_amazon},
      {"game_site", &links.game_site},   {"short_link", &links.short_link},
  };
  auto take = [&](std::string_view key, std::string* field, bool (*valid)(std::string_view)) {
    const auto it = json.find(key);
    // is_string has to come before get_ref, which throws on a value of another type.
    if (it == json.end() || !it->is_string() || !valid(it->get_ref<const std::string&>())) {
      Debug::LogWarning("Links: " + std::string(key) + " missing or invalid, the built-in address stays");
      return;
    }
    *field = it->get<std::string>();
  };
  for (const auto& [key, field] : web) take(key, field, IsWebAddress);
  take("support_mail", &links.support_mail, IsMailAddress);
  return links;
}

Links LoadLinks(const std::filesystem::path& assets_dir) {
  const ConfigText file = ReadConfigFile(assets_dir / "config" / "links.json", kMaxFileBytes);
  if (!file.text) {
    Debug::LogWarning("Links: " + file.problem + ", the built-in addresses stay");
    return {};
  }
  return ParseLinks(*file.text);
}

}  // namespace shell
