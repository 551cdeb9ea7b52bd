/*
 * Turns an achievements message into records and raises them to the subscribers of one event.
 * PrintAchievements joins the two steps, and PrintTestAchievements sends a fixed message down the
 * same path after making its callback the sole subscriber. The calls that would need the native
 * plug-in log a line and deliver no data.
 */
#include "engagement/social/tarvel_social_manager.h"

#include "engagement/content/bounded_json.h"
#include "shell/debug.h"

namespace TarvelSocial {

// Built on the first call and kept until the program ends, so subscribers stay on the event
// between calls.
TarvelSocialManager& TarvelSocialManager::GetInstance() {
  static TarvelSocialManager instance;
  return instance;
}

std::optional<TarvelSocialManager::Achievements> TarvelSocialManager::ParseJsonWithAchievements(std::string_view json) {
  const auto document = content::ParseBoundedJson(json, kMaxMessageBytes);
  if (!document || !document->is_array()) {
    Debug::LogWarning("TarvelSocialManager: the achievements array is null.");
    return std::nullopt;
  }
  Achievements out;
  // A field that cannot be read falls back to its default instead of dropping the element, so the
  // records match the array in number and order.
  for (const nlohmann::json& element : *document) {
    TarvelAchievement a;
    a.tarvelIdentifier = content::ReadText(content::Member(&element, TarvelAchievement::IDENTIFIER_KEY)).value_or("");
    a.tarvelPercentCompleted =
        content::ReadFloat(content::Member(&element, TarvelAchievement::PERCENT_COMPLETE_KEY)).value_or(0);
    a.tarvelCompleted = content::ReadBool(content::Member(&element, TarvelAchievement::COMPLETED_KEY)).value_or(false);
    a.tarvelHidden = content::ReadBool(content::Member(&element, TarvelAchievement::HIDDEN_KEY)).value_or(false);
    out.push_back(std::move(a));
  }
  return out;
}

void TarvelSocialManager::PrintAchievements(std::string_view json) {
  const auto achievements = ParseJsonWithAchievements(json);
  // An empty array is still raised, as an empty list; a failed parse raises nothing.
  if (achievements && EventAchievementCallback.HasSubscribers()) EventAchievementCallback.Raise(*achievements);
}

const char* TarvelSocialManager::TestMessage() {
  return R"([{"identifier":"first_win","percentComplete":100,"completed":true,"hidden":false},)"
         R"({"identifier":"hundred_games","percentComplete":71,"completed":false,"hidden":true}])";
}

void TarvelSocialManager::PrintTestAchievements(Callback callback) {
  // Earlier subscribers are dropped for good. The new callback stays subscribed afterwards, so
  // later PrintAchievements messages reach it too.
  EventAchievementCallback.Clear();
  if (callback) EventAchievementCallback.Subscribe(std::move(callback));
  Debug::LogFormat("TarvelSocialManager:PrintTestAchievements: {}", TestMessage());
  PrintAchievements(TestMessage());
}

void TarvelSocialManager::LoadAchievementsWithCallback(const Callback&) {
  Debug::LogWarning("Not working on platform different than iOS");
}

std::optional<std::string> TarvelSocialManager::TarvelAchievement::LastReportedDate() const {
  Debug::LogError("TarvelAchievement: the last report date is not supported by the plugin.");
  return std::nullopt;
}

bool TarvelSocialManager::TarvelAchievement::ReportProgress(const std::function<void(bool)>& done) const {
  Debug::LogError("TarvelAchievement: reporting progress is not supported by the plugin.");
  // The callback runs before this returns and gets the same false as the caller.
  if (done) done(false);
  return false;
}

}  // namespace TarvelSocial
