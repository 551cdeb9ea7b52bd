#pragma once
// The desktop's achievements service: each user's steps and unlocked state per
// achievement in one file of the data folder, written atomically after each frame's
// changes.
// Which achievements exist and how many steps each rung takes comes from a definitions
// file in the assets, with the titles in the game's languages; percent = steps / N.
//
// A damaged state file is set aside (".damaged") and the service starts empty. For tests
// it can fail the sign-in, switch to another user or refuse reports on demand.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/pending_answers.h"
#include "platform/services/platform_achievements.h"

namespace services {

struct AchievementDefinition {
  std::string id;
  int32_t steps = 1;                            // N: 1 for a plain unlock
  std::map<std::string, std::string> titles;    // language code -> title
};

struct AchievementState {
  int32_t steps = 0;
  bool unlocked = false;
  bool operator==(const AchievementState&) const = default;
};

// user -> id -> state
using AchievementFile = std::map<std::string, std::map<std::string, AchievementState>>;

// One line of the list screen.
struct AchievementLine {
  std::string title;
  int32_t steps = 0;
  int32_t total = 1;
  bool unlocked = false;
};

class LocalAchievements final : public PlatformAchievements {
 public:
  static constexpr uintmax_t kMaxFileBytes = 1 << 20;
  static constexpr std::string_view kDefaultUser = "Local player";

  // Reads the definitions (an unreadable file means no achievements, logged) and the
  // state file.
  LocalAchievements(std::filesystem::path state_file, const std::filesystem::path& definitions_file);
  LocalAchievements(std::filesystem::path state_file, std::vector<AchievementDefinition> definitions);

  static std::optional<std::vector<AchievementDefinition>> ParseDefinitions(std::string_view text, std::string* fault);
  // The state file's text, checked against the definitions: unknown ids and users beyond
  // the limit are dropped, steps are clamped to 0..N. Nothing on a damaged text.
  static std::optional<AchievementFile> ParseState(std::string_view text,
                                                   const std::vector<AchievementDefinition>& definitions,
                                                   std::string* fault);
  static std::string WriteState(const AchievementFile& file);

  void SetDebugLog(bool on) override { debug_log_ = on; }
  void Activate() override { active_ = true; }
  void Authenticate(SignedIn done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  std::string UserName() const override { return authenticated_ ? user_ : std::string(); }
  void LoadAchievements(Loaded done) override;
  void LoadDescriptions(Described done) override;
  void Increment(std::string_view id, int32_t steps, Reported done) override;
  void ReportProgress(std::string_view id, double percent, Reported done) override;
  void ShowAchievementsScreen() override;
  // Runs the waiting answers; the changes they made are written once, together.
  void DeliverAnswers() override;

  // The list screen's lines in `language` (English, then the id, when it has no title).
  std::vector<AchievementLine> Lines(std::string_view language) const;
  // Who draws the list screen; without one the screen request is only logged.
  void SetScreenOpener(std::function<void()> opener) { screen_opener_ = std::move(opener); }

  // What a test asks of the platform.
  void FailSignIn(bool fail) { fail_sign_in_ = fail; }
  void SwitchUser(std::string name);
  void SignOut() { authenticated_ = false; }
  void RefuseReports(bool refuse) { refuse_reports_ = refuse; }
  std::optional<AchievementState> State(std::string_view id) const;
  const std::vector<AchievementDefinition>& definitions() const { return definitions_; }

 private:
  const AchievementDefinition* Find(std::string_view id) const;
  void Load();
  void Save() const;
  // Applies a change to the signed-in user's entry of `id`; false when refused.
  bool Change(std::string_view id, const std::function<void(AchievementState&, int32_t total)>& change);

  std::filesystem::path state_file_;
  std::vector<AchievementDefinition> definitions_;
  AchievementFile file_;
  std::string user_ = std::string(kDefaultUser);
  PendingAnswers answers_;
  std::function<void()> screen_opener_;
  bool debug_log_ = false;
  bool active_ = false;
  bool authenticated_ = false;
  bool fail_sign_in_ = false;
  bool refuse_reports_ = false;
  bool dirty_ = false;
};

}  // namespace services
