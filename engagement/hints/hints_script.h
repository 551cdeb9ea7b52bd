#pragma once
// The hints service (boot scene, kept across scenes): counts the launch, then a routine
// fetches the hints header from the server, fetches the body only when the server's
// version is newer than the local one, keeps both in a cache in the data folder, and
// falls back to the cached body, then to the built-in one. From the definition it keeps
// the viable list that the hint widgets read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engagement/hints/hint.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"

struct ShellContext;

namespace HintsManager {

class HintsScript : public engine::Behaviour {
 public:
  static constexpr std::string_view VERSION_KEY = "version";
  static constexpr std::string_view HINTS_FILE_NAME_KEY = "hintsFile";
  static constexpr std::string_view LAUNCHES_NUMBER_KEY = "HintsManagerLaunchesNumber";
  // Caps on what is read, downloaded or cached.
  static constexpr size_t kMaxHeaderBytes = 16 * 1024;
  static constexpr size_t kMaxBodyBytes = 512 * 1024;

  // The live service of the current engine, or null.
  static HintsScript* instance();

  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnFocus(bool focused) override;
  void OnQuit() override;

  engine::Routine UpdateConfigData();
  void UpdateViableHintsList();
  void UpdateViableHintsListIfNeeded();
  bool IsTimeToUpdateViableHints() const;
  void RandomizeViableHintsList();
  // The message of viable hint hintNr (clamped) in langCode ("": the device's language).
  std::string GetHintsTranslatedText(int hintNr, std::string_view langCode);
  std::string GetHintsTranslatedText(const Hint& hint, std::string_view langCode);
  // The code of an English language name ("": the device's language).
  std::string GetLangCode(std::string_view language_name = "") const;
  engine::Routine WaitTillFileIsReadable(std::filesystem::path path);
  bool AreSettingsInited() const { return settingsSetInited; }
  static bool DoesFileExist(const std::filesystem::path& path);
  void LoadPrefsValues();
  void SavePrefsValues();
  void InitEditorConfig();

  size_t ViableCount() const { return viableHints ? viableHints->size() : 0; }

  engine::Event<> onJsonLoaded;

  // Set with the scene object: built-in files among the assets (empty: none).
  std::string headerFileDefault;
  std::string bodyFileDefault;
  float hintsUpdateInterval = 1200;
  int32_t launchesNumber = 0;
  double lastHintsUpdateTime = -1;
  std::string headerFileLink;
  std::string headerFileName = "hintsHeader.json";
  std::string bodyFileName = "hintsFile.json";
  std::string downloadFolderName = "hintsDownload";
  std::string usedFolderName = "hints";
  std::filesystem::path headerFolderDownloadPath, bodyFolderDownloadPath, headerFileDownloadPath, bodyFileDownloadPath;
  std::filesystem::path headerFolderPath, bodyFolderPath, headerFilePath, bodyFilePath;
  std::string serverAddress;
  HintsSettingsSet tempSettingsSet;
  HintsSettingsSet settingsSet;
  std::optional<std::vector<Hint>> viableHints;
  bool settingsSetInited = false;

 private:
  ShellContext* context() const;
  // The version of a stored or built-in header; nothing when there is no such file.
  std::optional<std::string> HeaderVersion(const std::filesystem::path& file) const;
  bool TakeFromFile(const std::filesystem::path& file);
  void Take(HintsSettingsSet set);
  void Shuffle();
  bool Store(const std::filesystem::path& file, std::string_view text) const;
  std::filesystem::path Asset(const std::string& name) const;
};

}  // namespace HintsManager
