/*
 * Settings from text and from the asset folder both arrive as an optional JSON document and pass
 * through one function that lays the fields over the class defaults, so both share the same
 * fallbacks and checks.
 */
#include "engagement/hints/hints_settings.h"

#include "engagement/content/bounded_json.h"
#include "engagement/content/plain_name.h"
#include "shell/debug.h"

namespace HintsManager {
namespace {

HintsSettings FromDocument(const std::optional<nlohmann::json>& doc) {
  HintsSettings settings;
  if (!doc) return settings;
  content::TakeText(*doc, "serverAddress", settings.serverAddress);
  // Read into a copy first, so that a rejected name leaves the default in settings untouched.
  std::string header = settings.headerFileName;
  content::TakeText(*doc, "headerFileName", header);
  if (content::IsPlainName(header)) {
    settings.headerFileName = header;
  } else {
    Debug::LogWarning("HintsSettings: headerFileName \"" + header + "\" is not a plain file name; the default is used.");
  }
  content::TakeText(*doc, "baseServerAddress", settings.baseServerAddress);
  content::TakeText(*doc, "serverAppNameFolder", settings.serverAppNameFolder);
  content::TakeText(*doc, "serverConfigFileName", settings.serverConfigFileName);
  content::TakeText(*doc, "mainLanguageISOCode", settings.mainLanguageISOCode);
  content::TakeText(*doc, "defaultBackupLanguageISOCode", settings.defaultBackupLanguageISOCode);
  return settings;
}

}  // namespace

HintsSettings HintsSettings::Parse(std::string_view json) { return FromDocument(content::ParseJsonAsset(json, "HintsSettings")); }

HintsSettings HintsSettings::Load(const std::filesystem::path& assets_dir) {
  return FromDocument(content::ReadJsonAsset(assets_dir / "Hints" / "HintsSettings.json", "HintsSettings"));
}

std::string ContentFolder(std::string_view server, std::string_view folder) {
  std::string out(server);
  // The slash is added only where it is missing: "host/a" and "host/a/" with "hints/" both give
  // "host/a/hints/". An empty server gets none, so the result is the folder alone.
  if (!out.empty() && out.back() != '/') out.push_back('/');
  out += folder;
  return out;
}

}  // namespace HintsManager
