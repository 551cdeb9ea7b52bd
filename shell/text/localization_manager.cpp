/*
 * Loads two text tables from the text folder and answers key lookups from them. The folder has to
 * be set before loading, since file names are joined to it at that moment; before the first load
 * each lookup gives the missing-text message.
 */
#include "shell/text/localization_manager.h"

#include "platform/core/atomic_file.h"
#include "shell/debug.h"
#include "sim/client/text_lookup.h"

LocalizationManager& LocalizationManager::instance() {
  static LocalizationManager manager;
  return manager;
}

void LocalizationManager::LoadLocalizedText(std::string_view interface_file, std::string_view share_file) {
  localizedText = Load(interface_file);
  localizedSocialText = Load(share_file);
  isReady = true;
}

shell::TextTable LocalizationManager::Load(std::string_view file_name) const {
  const std::filesystem::path path = folder_ / std::filesystem::path(std::string(file_name));
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // The size is checked before the file is read into memory. If the size cannot be determined, the
  // read below decides and logs the failure.
  if (!error && size > shell::kMaxTextFileBytes) {
    Debug::LogError("Text file " + path.string() + " is too large, not read");
    return {};
  }
  const std::optional<std::string> content = core::ReadWholeFile(path);
  if (!content) {
    Debug::LogError("Cannot find file: " + path.string());
    return {};
  }
  return shell::ParseTextTable(*content, path.string());
}

std::string LocalizationManager::Lookup(const shell::TextTable& table, std::string_view key) {
  const auto it = table.find(key);
  if (it != table.end()) return it->second;
  return std::string(missingTextString) + std::string(key);
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const { return Lookup(localizedText, key); }

std::string LocalizationManager::GetLocalizedSocialValue(std::string_view key) const {
  return Lookup(localizedSocialText, key);
}

void LocalizationManager::RegisterAsTextLookup() {
  // The lambda keeps this object's address, so the manager must outlive the registration. Texts
  // loaded later are found without registering again.
  TextLookup::Register([this](std::string_view key) { return GetLocalizedValue(key); });
}
