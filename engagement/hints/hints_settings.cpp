#include "engagement/hints/hints_settings.h"

#include "engagement/content/bounded_json.h"
#include "engagement/content/plain_name.h"
#include "platform/core/atomic_file.h"
#include "shell/debug.h"

namespace HintsManager {

HintsSettings HintsSettings::Parse(std::string_view json) {
  HintsSettings settings;
  const auto doc = content::ParseBoundedJson(json, 64 * 1024);
  if (!doc) {
    Debug::LogWarning("HintsSettings: the asset is not JSON; the defaults are used.");
    return settings;
  }
  const auto take = [&](const char* key, std::string& field) {
    if (auto text = content::ReadText(content::Member(&*doc, key))) field = *text;
  };
  take("serverAddress", settings.serverAddress);
  std::string header = settings.headerFileName;
  take("headerFileName", header);
  if (content::IsPlainName(header)) {
    settings.headerFileName = header;
  } else {
    Debug::LogWarning("HintsSettings: headerFileName \"" + header + "\" is not a plain file name; the default is used.");
  }
  take("baseServerAddress", settings.baseServerAddress);
  take("serverAppNameFolder", settings.serverAppNameFolder);
  take("serverConfigFileName", settings.serverConfigFileName);
  take("mainLanguageISOCode", settings.mainLanguageISOCode);
  take("defaultBackupLanguageISOCode", settings.defaultBackupLanguageISOCode);
  return settings;
}

HintsSettings HintsSettings::Load(const std::filesystem::path& assets_dir) {
  const auto text = core::ReadWholeFile(assets_dir / "Hints" / "HintsSettings.json");
  if (!text) {
    Debug::LogFremdSDK("HintsSettings: no asset; the defaults are used.");
    return HintsSettings{};
  }
  return Parse(*text);
}

std::string ContentFolder(std::string_view server, std::string_view folder) {
  std::string out(server);
  if (!out.empty() && out.back() != '/') out.push_back('/');
  out += folder;
  return out;
}

}  // namespace HintsManager
