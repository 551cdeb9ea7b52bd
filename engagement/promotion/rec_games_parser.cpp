/*
 * Turns the apps-info JSON, downloaded or default, into a RecommendedGames set with decoded
 * pictures. GetRecommendedGames picks the file by version type, reads it within the size limit and
 * hands the document to Parse with the language from Language. Parse fills gaps with an empty text
 * or a default instead of failing, so callers must validate the set. Pictures pass through
 * LoadImage, which pairs each one with the path it can be drawn by. The language, folder and
 * version fields must be set before the first call.
 */
#include "engagement/promotion/rec_games_parser.h"

#include "engagement/content/bounded_json.h"
#include "engagement/content/plain_name.h"
#include "engagement/hints/hints_language.h"
#include "platform/core/atomic_file.h"
#include "shell/debug.h"

namespace RecGamesModule {
namespace {

using content::Member;

std::string Text(const nlohmann::json* node) { return content::ReadText(node).value_or(""); }

const nlohmann::json* Path(const nlohmann::json* node, std::initializer_list<std::string_view> keys) {
  // A missing key makes node null and the loop goes on, so Member is relied on to answer null for
  // null. Callers then get an empty string from Text.
  for (std::string_view key : keys) node = Member(node, key);
  return node;
}

}  // namespace

std::string RecGamesParser::Language() const {
  // A language fixed in the settings wins; the device language counts only when none is set.
  return rgMainLanguage.empty() ? HintsManager::GetLangCodeFromIso(deviceLanguage) : rgMainLanguage;
}

std::optional<gfx::Picture> RecGamesParser::GetAppTexture2D(const std::string& file_name, VersionType type, bool icon) const {
  // Names come from JSON and are joined to a folder, so anything but a plain file name is refused
  // before a path is built.
  if (!content::IsPlainName(file_name)) {
    if (!file_name.empty()) Debug::LogWarning("RecGames: the image name \"" + file_name + "\" is not a plain file name.");
    return std::nullopt;
  }
  const gfx::PictureLimits limits{kMaxImageBytes, kMaxImageSide};
  if (type == VersionType::DEFAULT_REC_GAMES) {
    const size_t dot = file_name.rfind('.');
    // Default pictures are loaded as PNG files whatever extension the JSON gives: "a.b.jpg" has
    // the stem "a.b" and loads "a.b.png".
    const std::string stem = dot == std::string::npos ? file_name : file_name.substr(0, dot);
    const std::string_view folder = icon ? DEFAULT_REC_GAMES_ICONS_FOLDER_PATH : DEFAULT_REC_GAMES_FOLDER_PATH;
    return gfx::LoadPng(assetsDir / folder / (stem + ".png"), limits);
  }
  if (type == VersionType::REMOTE_REC_GAMES && !folders.assets.empty()) {
    const std::filesystem::path file = folders.assets / file_name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return gfx::LoadPng(file, limits);
    Debug::LogFormat("File: {} wrong file", file.string());
  }
  return std::nullopt;
}

std::optional<gfx::Picture> RecGamesParser::LoadImage(const std::string& file_name, VersionType type, bool icon,
                                                      std::string& path) const {
  std::optional<gfx::Picture> picture = GetAppTexture2D(file_name, type, icon);
  // Cleared before the picture is checked, so a non-empty path means a picture was loaded with it.
  path.clear();
  if (!picture) return picture;
  if (type == VersionType::REMOTE_REC_GAMES) {
    path = std::string(DOWNLOADED_IMAGE_PATH) + file_name;
  } else {
    // For an icon named "x.png" the default path ends in "x", without extension, while the
    // downloaded path above keeps "x.png".
    const size_t dot = file_name.rfind('.');
    path = std::string(icon ? DEFAULT_REC_GAMES_ICONS_FOLDER_PATH : DEFAULT_REC_GAMES_FOLDER_PATH) +
           (dot == std::string::npos ? file_name : file_name.substr(0, dot));
  }
  return picture;
}

std::optional<RecommendedGames> RecGamesParser::GetRecommendedGames(VersionType type) const {
  std::optional<std::string> text;
  if (type == VersionType::DEFAULT_REC_GAMES) {
    text = core::ReadWholeFile(assetsDir / DEFAULT_REC_GAMES_CONFIG_FILE_PATH);
  } else if (type == VersionType::REMOTE_REC_GAMES && !folders.assets.empty()) {
    std::error_code ec;
    // The size is checked before the file is read into memory. If file_size fails it returns the
    // largest value and sets ec, so a missing file leaves text empty.
    if (std::filesystem::file_size(folders.appsInfo(), ec) <= kMaxAppsInfoBytes && !ec) text = core::ReadWholeFile(folders.appsInfo());
  }
  if (!text) return std::nullopt;
  const auto document = content::ParseBoundedJson(*text, kMaxAppsInfoBytes);
  if (!document || !document->is_object()) return std::nullopt;
  return Parse(*document, type, Language());
}

RecommendedGames RecGamesParser::Parse(const nlohmann::json& document, VersionType type, const std::string& lang) const {
  RecommendedGames set;
  set.versionType = type;
  set.version = type == VersionType::DEFAULT_REC_GAMES ? "default" : localVersion;
  const std::string& backup = rgDefaultBackupLangauge;
  const nlohmann::json* games = Member(&document, "RecommendedGames");

  set.title = Text(Path(games, {"title", lang}));
  // Only the title and the game names fall back to the backup language; the rating texts further
  // down stay empty when lang is missing.
  if (set.title.empty()) {
    Debug::LogFormat("Title RG for lang: {} not found. try to load default({}) lang", lang, backup);
    set.title = Text(Path(games, {"title", backup}));
  }
  std::string keys[3] = {Text(Path(games, {"appsAndroid", "app1"})), Text(Path(games, {"appsAndroid", "app2"})),
                         Text(Path(games, {"appsAndroid", "app3"}))};
  // The first key decides for all three: without an app1 entry in appsAndroid, the games are
  // looked up under app1, app2 and app3.
  if (keys[0].empty()) keys[0] = "app1", keys[1] = "app2", keys[2] = "app3";
  RecommendedGames::RecommendedGame* apps[3] = {&set.app1, &set.app2, &set.app3};
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json* app = Member(games, keys[i]);
    RecommendedGames::RecommendedGame& game = *apps[i];
    game.appName = Text(Path(app, {"appName", lang}));
    game.defaultAppName = Text(Path(app, {"appName", backup}));
    if (game.appName.empty()) {
      Debug::LogFormat("{} for lang: {} not found. try to load default({}) lang", keys[i], lang, backup);
      game.appName = game.defaultAppName;
    }
    game.storeUrl = Text(Member(app, "androidStoreUrl"));
    if (!IsStoreAddress(game.storeUrl)) {
      if (app) Debug::LogWarning("RecGames: " + keys[i] + " has no https store address; it is not shown.");
      // Skipping here leaves both pictures and their paths unset, which is what keeps the game off
      // the panel.
      continue;
    }
    game.imageNormal = LoadImage(Text(Member(app, "imgFileNameNormal")), type, true, game.imagePathNormal);
    game.imageSelected = LoadImage(Text(Member(app, "imgFileNameSelected")), type, true, game.imagePathSelected);
  }

  const nlohmann::json* rate = Member(&document, "RateThisGame");
  const nlohmann::json* config = Member(rate, "Config");
  if (!rate || !config) {
    // The title and games read so far are still returned; only the rating part is off.
    set.rtgActive = false;
    Debug::Log("RecGamesParser could not find RateThisGame, or Config node in downloaded json file.");
    Debug::LogFormat("RecGames for lang: {}", lang);
    return set;
  }
  const std::string empty_star = Text(Member(config, "imgStarEmptyFileName"));
  const std::string full_star = Text(Member(config, "imgStarFullFileName"));
  set.starEmptyImage = LoadImage(empty_star, type, false, set.starEmptyImagePath);
  set.starFullImage = LoadImage(full_star, type, false, set.starFullImagePath);
  set.rtgActive = content::ReadBool(Member(rate, "active")).value_or(false);
  Debug::LogFremdSDK(std::string("RecGames: rtgActive loaded = ") + (set.rtgActive ? "True" : "False"));
  // The comparison is true only for an explicit false: a missing activeAndroid yields nullopt,
  // which does not equal false, and rating stays on.
  if (set.rtgActive && content::ReadBool(Member(rate, "activeAndroid")) == false) {
    set.rtgActive = false;
    Debug::Log("RecGames: rtgActive changed to false because of platform specific bool.");
  }
  set.rtgIOSNative = content::ReadBool(Path(config, {"IOSSpecific", "nativeDialog"})).value_or(true);
  set.rtgIOSNewVerReset = content::ReadBool(Path(config, {"IOSSpecific", "resetOnNewVer"})).value_or(false);
  set.rtgForce = content::ReadBool(Member(config, "force")).value_or(false);
  // A missing minStars gives 0, and then OnRateAcceptClick treats every accepted rating as high,
  // since it needs at least one star.
  set.rtgMinStars = content::ReadInt(Member(config, "minStars")).value_or(0);
  set.rtgMinLaunches = content::ReadInt(Path(config, {"Conditions", "appOpens"})).value_or(0);
  const float minutes = content::ReadFloat(Path(config, {"Conditions", "activeMins"})).value_or(0);
  // Minutes may be fractional: 1.5 becomes 90 seconds.
  set.rtgMinSecs = minutes * 60;
  set.rtgRetention = content::ReadInt(Path(config, {"Conditions", "retention"})).value_or(0);
  set.rtgUrl = Text(Member(config, "androidStoreUrl"));
  set.rtgThankYouText = Text(Path(rate, {"ThankYou", lang}));
  set.rtgTitleText = Text(Path(rate, {"Title", lang}));
  set.rtgButtonText = Text(Path(rate, {"Rate", lang}));
  set.feedbackTitleText = Text(Path(rate, {"FeedbackPopup", "Question", lang}));
  set.feedbackYesText = Text(Path(rate, {"FeedbackPopup", "Yes", lang}));
  set.feedbackNoText = Text(Path(rate, {"FeedbackPopup", "No", lang}));
  set.rateTitleText = Text(Path(rate, {"RatePopup", "Question", lang}));
  set.rateYesText = Text(Path(rate, {"RatePopup", "Yes", lang}));
  set.rateNoText = Text(Path(rate, {"RatePopup", "No", lang}));
  Debug::LogFremdSDK("Initialized recGames with rtgActive: " + std::string(set.rtgActive ? "True" : "False") +
                     ", rtgMinLaunches: " + std::to_string(set.rtgMinLaunches) + ", thanks txt: " + set.rtgThankYouText);
  Debug::LogFormat("RecGames for lang: {}", lang);
  return set;
}

}  // namespace RecGamesModule
