/*
 * Builds the settings in layers: the struct's own defaults, then the texts of a JSON document,
 * then, in Load only, the content server. Parse and Load differ in where the document comes from
 * and share FromDocument.
 */
#include "engagement/promotion/rec_games_settings.h"

#include "engagement/content/bounded_json.h"
#include "engagement/hints/hints_settings.h"

namespace RecGamesModule {
namespace {

RecGamesSettings FromDocument(const std::optional<nlohmann::json>& doc) {
  RecGamesSettings s;
  // Without a document the defaults come back whole, so callers get no sign of the failure in the
  // result.
  if (!doc) return s;
  content::TakeText(*doc, "baseServerAddress", s.baseServerAddress);
  content::TakeText(*doc, "serverAppNameFolder", s.serverAppNameFolder);
  content::TakeText(*doc, "serverConfigFileName", s.serverConfigFileName);
  content::TakeText(*doc, "mainLanguageISOCode", s.mainLanguageISOCode);
  content::TakeText(*doc, "defaultBackupLanguageISOCode", s.defaultBackupLanguageISOCode);
  return s;
}

}  // namespace

RecGamesSettings RecGamesSettings::Parse(std::string_view json) {
  return FromDocument(content::ParseJsonAsset(json, "RecGamesSettings"));
}

RecGamesSettings RecGamesSettings::Load(const std::filesystem::path& assets_dir, std::string_view content_server) {
  RecGamesSettings s = FromDocument(content::ReadJsonAsset(assets_dir / "RecGames" / "RecGamesSettings.json", "RecGamesSettings"));
  // This has to follow the document, so that a given server wins over the file's
  // baseServerAddress.
  if (!content_server.empty()) s.baseServerAddress = HintsManager::ContentFolder(content_server, "recommend/");
  return s;
}

}  // namespace RecGamesModule
