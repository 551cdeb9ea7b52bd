#pragma once
// One tip of the hints ticker with the windows in which it may show, and a parsed hints
// definition. Unset bounds are -1 (hours: -1 or less) or empty texts.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HintsManager {

// The language keys read from a hint's "message" object, in this order.
inline constexpr std::array<std::string_view, 17> LANG_CODES = {"en", "de", "pl", "fr", "it", "es", "pt", "nl", "jp",
                                                               "kr", "zh", "ru", "ar", "tr", "hu", "ko", "ja"};

// Messages by language code, kept in LANG_CODES order.
using Messages = std::vector<std::pair<std::string, std::string>>;

struct Hint {
  std::string name;
  bool activeAndroid = true;
  bool activeiOS = true;
  std::string presetName;
  int32_t priority = -1;
  int32_t minLaunchNr = -1;
  int32_t maxLaunchNr = -1;
  std::string minGameVer;
  std::string maxGameVer;
  float minHour = -1;
  float maxHour = -1;
  std::string minDate;
  std::string maxDate;
  // Absent: the hint had no "message" object.
  std::optional<Messages> messages;

  const std::string* Message(std::string_view code) const;
};

struct HintsSettingsSet {
  bool active = false;
  bool randomizeOrder = false;
  // Absent: the definition had no "presets" object.
  std::optional<std::vector<Hint>> presets;
  std::vector<Hint> hints;
};

}  // namespace HintsManager
