#pragma once
// The social bridge: turns the native social plug-in's achievements message (a JSON
// array) into achievement records. On this platform there is no plug-in to ask; the
// parser and the test message are what works.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"

namespace TarvelSocial {

class TarvelSocialManager {
 public:
  struct TarvelAchievement {
    static constexpr std::string_view IDENTIFIER_KEY = "identifier";
    static constexpr std::string_view PERCENT_COMPLETE_KEY = "percentComplete";
    static constexpr std::string_view COMPLETED_KEY = "completed";
    static constexpr std::string_view HIDDEN_KEY = "hidden";

    std::string tarvelIdentifier;
    double tarvelPercentCompleted = 0;
    bool tarvelCompleted = false;
    bool tarvelHidden = false;

    // The plug-in keeps no report dates and takes no progress: both fail, logged.
    std::optional<std::string> LastReportedDate() const;
    bool ReportProgress(const std::function<void(bool)>& done) const;
    bool operator==(const TarvelAchievement&) const = default;
  };
  using Achievements = std::vector<TarvelAchievement>;
  using Callback = std::function<void(const Achievements&)>;

  // At most this many bytes are read.
  static constexpr size_t kMaxMessageBytes = 256 * 1024;

  static TarvelSocialManager& GetInstance();

  // Nothing (logged) when the text is no JSON array.
  static std::optional<Achievements> ParseJsonWithAchievements(std::string_view json);
  void PrintAchievements(std::string_view json);
  void PrintTestAchievements(Callback callback);
  void LoadAchievementsWithCallback(const Callback& callback);

  // The fixed message PrintTestAchievements delivers.
  static const char* TestMessage();

  engine::Event<const Achievements&> EventAchievementCallback;
};

}  // namespace TarvelSocial
