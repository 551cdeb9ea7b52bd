#pragma once
// The interface texts and the share texts of the player's language, loaded once at
// start-up from the text files among the app's assets. A key without a text reads as
// "Localized text not found for key: " and the key, so a gap shows instead of hiding.
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/text/text_table.h"

class LocalizationManager {
 public:
  static constexpr std::string_view missingTextString = "Localized text not found for key: ";

  // The one the game uses.
  static LocalizationManager& instance();

  // Where the text files lie (the assets' text folder).
  void SetTextFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& textFolder() const { return folder_; }

  // Builds both tables anew from the two files of the folder, then marks the texts
  // ready. A file that is missing or unreadable leaves its table empty and is logged;
  // the texts count as ready in every case.
  void LoadLocalizedText(std::string_view interface_file, std::string_view share_file);

  std::string GetLocalizedValue(std::string_view key) const;
  std::string GetLocalizedSocialValue(std::string_view key) const;
  bool GetIsReady() const { return isReady; }

  // Lets the row texts of the client score model come from here.
  void RegisterAsTextLookup();

  bool isReady = false;

 private:
  shell::TextTable Load(std::string_view file_name) const;
  static std::string Lookup(const shell::TextTable& table, std::string_view key);

  std::filesystem::path folder_;
  shell::TextTable localizedText;
  shell::TextTable localizedSocialText;
};
