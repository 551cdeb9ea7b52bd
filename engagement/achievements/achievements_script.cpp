/*
 * Sends achievement reports to the platform, or holds them back until the signed-in player's list
 * is known. Creation claims the single instance, restores the saved queue and signs in; a
 * successful sign-in leads to a delayed list load, whose callback marks the list as current and
 * replays the queue through UnlockAchievement. Each achievement id also serves as a settings key,
 * where 1.0 marks it as unlocked for the current player. The platform's answers come in through a
 * frame hook, and the callbacks check a shared flag before they touch this object.
 */
#include "engagement/achievements/achievements_script.h"

#include <algorithm>
#include <cmath>

#include "engagement/achievements/achievement_constants.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "platform/services/platform_achievements.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/shell_context.h"

namespace {

// Names the hook both when it is added and when it is removed, so the two must match.
constexpr std::string_view kAnswersHook = "engagement.achievements";

// std::to_string writes six decimals, which are trimmed for the log: 0.2 goes from "0.200000" to
// "0.2", and 100 from "100.000000" through "100." to "100". The point stops the loop, so zeros
// before it survive.
std::string Number(float value) {
  std::string text = std::to_string(value);
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

AchievementsScript* AchievementsScript::Instance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<AchievementsScript>() : nullptr;
}

// Awake is final, so a derived class joins in by overriding Created and calling CreateReporter
// itself.
void AchievementsScript::Awake() { Created(); }

void AchievementsScript::Created() { CreateReporter(); }

void AchievementsScript::CreateReporter() {
  // A second copy's node is destroyed by the claim.
  if (!engine().ClaimSingle(*this)) return;
  // Set only on the instance that won the claim. The save handlers and OnDestroy test it, so a
  // losing copy neither overwrites the saved queue nor removes the winner's hook.
  claimed_ = true;
  engine().KeepAcrossScenes(node());
  // The hook captures this object and therefore has to be removed in OnDestroy.
  engine().AddHook(engine::HookStage::Services, std::string(kAnswersHook), [this] {
    if (services::PlatformAchievements* p = platform()) p->DeliverAnswers();
  });
  achievementsList.clear();
  achievementsToGrant.clear();
  // The queue is restored before the sign-in starts, so that the replay after the list load finds
  // it.
  LoadPrefsValues();
  ResetUnlockedFlags();
  LogIn();
}

// The queue otherwise lives only in memory, so it is written whenever the app may be about to
// stop: on pause, on loss of focus and on quit.
void AchievementsScript::OnPause(bool paused) {
  if (paused && claimed_) SavePrefsValues();
}

void AchievementsScript::OnFocus(bool focused) {
  if (!focused && claimed_) SavePrefsValues();
}

void AchievementsScript::OnQuit() {
  if (claimed_) SavePrefsValues();
}

// Clearing the shared flag turns platform callbacks that are still outstanding into no-ops; they
// hold their own reference to it, so they can read it after this object is gone.
void AchievementsScript::OnDestroy() {
  *alive_ = false;
  if (claimed_) engine().RemoveHook(kAnswersHook);
}

engine::SettingsStore* AchievementsScript::store() const { return engine().Service<ShellContext>().store; }

services::PlatformAchievements* AchievementsScript::platform() const {
  return engine().Service<ShellContext>().services.achievements;
}

void AchievementsScript::LogIn() {
  if (Globals::IS_AMAZON_VERSION) return;
  Debug::Log("LogIn called in AchievementManager");
  services::PlatformAchievements* p = platform();
  if (!p) return;
  p->SetDebugLog(true);
  p->Activate();
  // The flag is copied into the callback and tested before any member is used.
  p->Authenticate([this, alive = alive_](bool ok, const std::string& error) {
    if (!*alive) return;
    if (!ok) {
      Debug::Log("AchievementsScript Could not authenticate user: " + error);
      return;
    }
    Debug::Log("AchievementsScript Inside callback in AchievementsManager says, login was successful.");
    // Kept so that UnlockAchievement can notice when another player has signed in.
    currentUserId = platform()->UserName();
    GetAchievementsList();
  });
}

// The flag stays set through the delay and the load, so a second request in that time is dropped
// rather than run in parallel.
void AchievementsScript::GetAchievementsList() {
  if (achievementsDuringUpdate) {
    Debug::Log("AchievementsScript: GetAchievementsList aborted because another instance of this is already running.");
    return;
  }
  achievementsDuringUpdate = true;
  StartRoutine(LoadAchievementsListAfterSeconds(kListLoadDelaySeconds));
}

engine::Routine AchievementsScript::LoadAchievementsListAfterSeconds(double seconds) {
  co_await engine::seconds(seconds);
  Debug::Log("AchievementsScript: loading the platform's achievements now");
  services::PlatformAchievements* p = platform();
  // Without a platform no callback will come to clear the flag, so it is cleared here; otherwise
  // later loads would be refused.
  if (!p) {
    achievementsDuringUpdate = false;
    co_return;
  }
  p->LoadAchievements([this, alive = alive_](const std::vector<services::AchievementProgress>& list) {
    if (*alive) GetAchievementsListCallback(list);
  });
}

void AchievementsScript::GetAchievementsListCallback(const std::vector<services::AchievementProgress>& list) {
  achievementsDuringUpdate = false;
  // The marks of the previous list go first, then the completed entries of the new one are set.
  // The other way round would wipe marks just written.
  ResetUnlockedFlags();
  engine::SettingsStore* s = store();
  for (const auto& entry : list) {
    achievementsList.push_back({entry.id, static_cast<float>(entry.percent), false});
    // A completed achievement is marked locally, so later unlocks and steps for it return early.
    if (entry.completed && s) s->SetFloat(entry.id, 1.0f);
  }
  if (services::PlatformAchievements* p = platform()) currentUserId = p->UserName();
  // Has to be set before the replay, or UnlockAchievement would put each report straight back into
  // the queue.
  achievementsListUpToDate = true;
  SubmitStoredAchievements();
}

// The ids come from the list, so the marks must be reset before the list is cleared.
void AchievementsScript::ResetUnlockedFlags() {
  if (engine::SettingsStore* s = store()) {
    for (const auto& entry : achievementsList) s->SetFloat(entry.id, 0.0f);
  }
  achievementsList.clear();
}

std::string AchievementsScript::NameOf(std::string_view id) {
  const auto& all = AchievementConstants::kAll;
  const auto it = std::find(all.begin(), all.end(), id);
  return it == all.end() ? std::string(id) : std::string(*it);
}

// Takes one of three ways: it drops the report if the id is marked as unlocked, sends it if the
// player is signed in and the list is current, and queues it otherwise.
void AchievementsScript::UnlockAchievement(std::string_view id, bool incremental, float amount, int32_t steps,
                                           std::string_view name) {
  if (Globals::IS_AMAZON_VERSION) return;
  if (!incremental || amount > 100.0f) amount = 100.0f;
  const std::string label = name.empty() ? NameOf(id) : std::string(name);
  Debug::Log("UnlockAchievement " + label + " (" + std::string(id) + ") incremental: " + (incremental ? "1" : "0") +
             " amount: " + Number(amount) + " steps: " + std::to_string(steps));
  services::PlatformAchievements* p = platform();
  engine::SettingsStore* s = store();
  // A sign-out counts as a change of player too. The old marks are dropped before the test below,
  // so they don't block the next player, and the report then goes to the queue because the list is
  // no longer current.
  if (achievementsListUpToDate && p && (!p->IsAuthenticated() || p->UserName() != currentUserId)) {
    const std::string now = p->UserName();
    Debug::Log("User has changed from " + currentUserId + " to " + now + ". Setting achievements list as invalid.");
    currentUserId = now;
    ResetUnlockedFlags();
    achievementsListUpToDate = false;
  }
  if (s && s->HasKey(id) && s->GetFloat(id) >= 1.0f) return;
  if (p && p->IsAuthenticated() && achievementsListUpToDate) {
    if (incremental) {
      // A step sets no local mark; a stepped achievement is marked only once a loaded list shows
      // it as completed.
      p->Increment(id, steps, nullptr);
      Debug::Log("IncrementAchievement " + label + " by " + std::to_string(steps));
    } else {
      // The id is copied into the callback because the view may not outlive this call. The mark is
      // written only on success, so a failed report can be made again.
      p->ReportProgress(id, 100.0, [this, alive = alive_, id = std::string(id)](bool ok) {
        if (!*alive || !ok) return;
        if (engine::SettingsStore* st = store()) {
          st->SetFloat(id, 1.0f);
          st->Save();
        }
      });
    }
    return;
  }
  // A queued step carries its steps, so a replayed batch is not cut to one.
  AddToGrantAchievement(id, incremental, incremental ? static_cast<float>(steps) : amount, label);
  Debug::Log("Adding achievement to a list for later. Name: " + label + " id: " + std::string(id) +
             " amount: " + Number(amount));
}

// Keeps one entry per id. Three queued single steps become one entry with progress 3, while two
// queued unlocks stay at 100. For an existing entry its own kind decides, not the one passed in.
void AchievementsScript::AddToGrantAchievement(std::string_view id, bool incremental, float amount,
                                               std::string_view name) {
  const auto it = std::find_if(achievementsToGrant.begin(), achievementsToGrant.end(),
                               [&](const AchievementData& d) { return d.id == id; });
  AchievementData* entry = nullptr;
  if (it != achievementsToGrant.end()) {
    entry = &*it;
    // Steps add up; only an unlock's percent stops at 100.
    entry->progress = entry->incremental ? entry->progress + amount : std::min(entry->progress + amount, 100.0f);
  } else {
    achievementsToGrant.push_back({std::string(id), incremental ? amount : std::min(amount, 100.0f), incremental});
    entry = &achievementsToGrant.back();
  }
  Debug::Log("AddToGrantAchievement id: " + entry->id + " incremental: " + (entry->incremental ? "1" : "0") +
             " progress: " + Number(entry->progress) + " name: " + std::string(name));
}

void AchievementsScript::SubmitStoredAchievements() {
  // Works on a copy and empties the queue first, since UnlockAchievement may queue entries again;
  // those must neither disturb the loop nor be cleared afterwards.
  const std::vector<AchievementData> queued = achievementsToGrant;
  ClearAchievementsToGrantLists();
  for (const AchievementData& entry : queued) {
    // For a stepped entry the progress is the step count, so 3.0 is replayed as one increment by
    // 3.
    const int32_t steps = entry.incremental ? static_cast<int32_t>(std::lround(entry.progress)) : 1;
    UnlockAchievement(entry.id, entry.incremental, entry.progress, steps, "");
  }
}

std::string AchievementsScript::ToGrantKey(size_t index, std::string_view postfix) {
  // Index 0 with the id postfix gives "toGrant_0_id".
  return std::string(ACHIEVEMENTS_TO_GRANT_PREFIX_KEY) + std::to_string(index) + std::string(postfix);
}

void AchievementsScript::ClearAchievementsToGrantLists() {
  achievementsToGrant.clear();
  engine::SettingsStore* s = store();
  if (!s) return;
  // The id key marks whether an index exists, and the scan ends at the first gap. Each turn tests
  // only its own index, so deleting as it goes does not upset the loop.
  for (size_t i = 0; s->HasKey(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_ID_POSTFIX_KEY)); ++i) {
    s->DeleteKey(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_ID_POSTFIX_KEY));
    s->DeleteKey(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_INCREMENTAL_POSTFIX_KEY));
    s->DeleteKey(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_PROGRESS_POSTFIX_KEY));
  }
  s->Save();
}

void AchievementsScript::LoadPrefsValues() {
  Debug::Log("AchievementsScript LoadTimeValues() called.");
  achievementsToGrant.clear();
  engine::SettingsStore* s = store();
  if (!s) return;
  for (size_t i = 0; s->HasKey(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_ID_POSTFIX_KEY)); ++i) {
    const std::string incremental = ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_INCREMENTAL_POSTFIX_KEY);
    const std::string progress = ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_PROGRESS_POSTFIX_KEY);
    // An entry with a missing part, or with a progress that is negative or not finite, is skipped
    // while the scan goes on to the next index.
    if (!s->HasKey(incremental) || !s->HasKey(progress)) continue;
    const float value = s->GetFloat(progress);
    if (!std::isfinite(value) || value < 0) continue;
    achievementsToGrant.push_back(
        {s->GetString(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_ID_POSTFIX_KEY)), value, s->GetInt(incremental) != 0});
  }
}

void AchievementsScript::SavePrefsValues() {
  engine::SettingsStore* s = store();
  if (!s) return;
  s->SetString(CURRENT_USER_ID_KEY, currentUserId);
  // Entries are numbered from 0 without gaps, as the loading and clearing loops expect.
  for (size_t i = 0; i < achievementsToGrant.size(); ++i) {
    const AchievementData& entry = achievementsToGrant[i];
    s->SetString(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_ID_POSTFIX_KEY), entry.id);
    s->SetInt(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_INCREMENTAL_POSTFIX_KEY), entry.incremental ? 1 : 0);
    s->SetFloat(ToGrantKey(i, ACHIEVEMENTS_TO_GRANT_PROGRESS_POSTFIX_KEY), entry.progress);
  }
  s->Save();
}

void AchievementsScript::ShowAchievementsList() {
  services::PlatformAchievements* p = platform();
  if (!p) return;
  if (!p->IsAuthenticated()) {
    Debug::Log("Not authenticated in ShowAchievementsList");
    // This only starts the sign-in. Its answer arrives later through the hook, and the call below
    // does not wait for it.
    LogIn();
  }
  p->ShowAchievementsScreen();
  Debug::Log("ShowAchievementsList");
}

void AchievementsScript::DebugLogAchievements() {
  services::PlatformAchievements* p = platform();
  if (!p) return;
  p->LoadDescriptions([alive = alive_](const std::vector<services::AchievementDescription>& list) {
    if (!*alive) return;
    if (list.empty()) {
      Debug::Log("Failed to load achievement descriptions");
      return;
    }
    Debug::Log("Got " + std::to_string(list.size()) + " achievement descriptions");
    std::string lines = "Achievement Descriptions:";
    for (const auto& d : list) lines += "\n" + d.id + " " + d.title + " " + d.unachieved_text;
    Debug::Log(lines);
  });
}
