/*
 * Holds the rate question's counters in memory and mirrors them in the settings store. Setup reads
 * them once, whether Awake or Instance gets there first, and losing focus or quitting writes them
 * back. In between, other code changes the public fields directly, and the Get methods work out
 * from them whether to ask.
 */
#include "engagement/promotion/rec_info_holder_script.h"

#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace RecGamesModule {
namespace {

engine::SettingsStore* Store(const engine::Behaviour& b) {
  const ShellContext* context = b.engine().FindService<ShellContext>();
  return context ? context->store : nullptr;
}

}  // namespace

// Call this only while an engine is current, since the pointer is dereferenced at once.
RecInfoHolderScript& RecInfoHolderScript::Instance() {
  engine::Engine& engine = *engine::Engine::Current();
  if (RecInfoHolderScript* live = engine.FindSingle<RecInfoHolderScript>(); live && live->loaded_) return *live;
  engine::Node& node = engine.CreateNode("RecInfoHolderObj");
  engine.KeepAcrossScenes(node);
  RecInfoHolderScript& holder = node.Add<RecInfoHolderScript>();
  // If adding the component has already run Awake, loaded_ turns this call into a no-op.
  holder.Setup();
  return holder;
}

void RecInfoHolderScript::Awake() {
  // A second holder returns before Setup, so it reads nothing from the store.
  if (!engine().ClaimSingle(*this)) {
    Debug::LogFremdSDK("RecInfoHolderScript: an instance exists already; " + node().name() + " goes.");
    return;
  }
  engine().KeepAcrossScenes(node());
  Setup();
}

void RecInfoHolderScript::Setup() {
  // A second load would overwrite counters changed since the first one with the older stored
  // values.
  if (loaded_) return;
  loaded_ = true;
  engine().ClaimSingle(*this);
  LoadSettingsStoreValues();
}

void RecInfoHolderScript::OnFocus(bool focused) {
  if (!focused) SaveSettingsStoreValues();
}

void RecInfoHolderScript::OnQuit() { SaveSettingsStoreValues(); }

// rtgActive outranks rtgForce: with it off, even a forced question stays hidden.
bool RecInfoHolderScript::GetAreStarsOut() const { return rtgActive && GetAreStarsGonnaBeOut(); }

bool RecInfoHolderScript::GetAreStarsGonnaBeOut() const {
  if (rtgForce || hasRatedThisLaunch) return true;
  // With the defaults this needs the third launch, 30 units of play time and fewer than 400000
  // ignored offers, all at once.
  return launchNr >= rtgMinLaunches && GetCurrentPlaytime() >= rtgMinSecs && ignoredRates < maxIgnoreRatesValue;
}

bool RecInfoHolderScript::GetHasUserRated() const {
  Debug::Log("GetHasUserRated called with _instance = RecInfoHolderObj, ignoredRates = " + std::to_string(ignoredRates) +
             ", maxIgnoreRatesValue = " + std::to_string(maxIgnoreRatesValue));
  // The limit itself belongs to neither side. With a maximum of 3, a count of 2 may still be
  // offered, 3 is no longer offered but not rated, and 4 counts as rated.
  return userRated || ignoredRates > maxIgnoreRatesValue;
}

void RecInfoHolderScript::SetHasUserRated(bool rated, int stars) {
  // Keeps the counter in step with the flag, as GetHasUserRated accepts either. With a maximum of
  // 3 a rating lifts the count to 4; taking the rating back must drop it to 0, or the count alone
  // would still say rated.
  if (rated && ignoredRates <= maxIgnoreRatesValue) ignoredRates = maxIgnoreRatesValue + 1;
  if (!rated && ignoredRates > maxIgnoreRatesValue) ignoredRates = 0;
  userRated = rated;
  lastlyRatedStars = stars;
}

float RecInfoHolderScript::GetCurrentPlaytime() const {
  // The stored total plus this run's clock. previousGamesPlaytime is not advanced on saving, so
  // repeated saves don't add up: with 100 stored, saves at 20 and 50 write 120 and 150. Loading
  // again in mid-run would count the run twice.
  return previousGamesPlaytime + static_cast<float>(attached() ? engine().clock().unscaled_time() : 0.0);
}

void RecInfoHolderScript::ResetHasUserRated() {
  ignoredRates = 0;
  userRated = false;
}

void RecInfoHolderScript::ResetRateParams() {
  launchNr = 1;
  previousGamesPlaytime = 0;
  ignoredRates = 0;
  lastlyRatedStars = 5;
  userRated = false;
}

void RecInfoHolderScript::LoadSettingsStoreValues() {
  if (const engine::SettingsStore* s = Store(*this)) {
    const auto i = [s](const char* key, int32_t& field) {
      // A missing key leaves the member's default in place, so new settings need no migration.
      if (s->HasKey(key)) field = s->GetInt(key, field);
    };
    const auto b = [s](const char* key, bool& field) {
      if (s->HasKey(key)) field = s->GetInt(key, 0) > 0;
    };
    i(KEY_LAUNCH_NR, launchNr);
    if (s->HasKey(KEY_PLAY_TIME)) previousGamesPlaytime = s->GetFloat(KEY_PLAY_TIME, 0);
    i(KEY_IGNORED_RATES, ignoredRates);
    if (s->HasKey(KEY_CURRENT_GAME_VERSION)) currentApiVersion = s->GetString(KEY_CURRENT_GAME_VERSION, currentApiVersion);
    i(KEY_LAST_RATED_STARS, lastlyRatedStars);
    i(KEY_MAX_IGNORE, maxIgnoreRatesValue);
    i(KEY_RTG_MIN_LAUNCHES, rtgMinLaunches);
    if (s->HasKey(KEY_RTG_MIN_SECS)) rtgMinSecs = s->GetFloat(KEY_RTG_MIN_SECS, rtgMinSecs);
    b(KEY_RTG_ACTIVE, rtgActive);
    b(KEY_RTG_FORCE, rtgForce);
    b(KEY_NATIVE_IOS_DIALOG, nativeIOSDialog);
    b(KEY_IOS_NEW_VER_RESET, iOSNewVerReset);
    b(KEY_USER_RATED, userRated);
  }
  Debug::LogFremdSDK("RecInfoHolderScript just loaded launchNr: " + std::to_string(launchNr) + " and playtime: " +
                     std::to_string(previousGamesPlaytime) + " and ignoredRates: " + std::to_string(ignoredRates) +
                     " and maxIgnores: " + std::to_string(maxIgnoreRatesValue));
}

void RecInfoHolderScript::SaveSettingsStoreValues() {
  engine::SettingsStore* s = Store(*this);
  if (!s) return;
  s->SetInt(KEY_LAUNCH_NR, launchNr);
  s->SetFloat(KEY_PLAY_TIME, GetCurrentPlaytime());
  s->SetInt(KEY_IGNORED_RATES, ignoredRates);
  s->SetString(KEY_CURRENT_GAME_VERSION, currentApiVersion);
  s->SetInt(KEY_LAST_RATED_STARS, lastlyRatedStars);
  s->SetInt(KEY_MAX_IGNORE, maxIgnoreRatesValue);
  s->SetInt(KEY_RTG_ACTIVE, rtgActive ? 1 : 0);
  s->SetInt(KEY_RTG_FORCE, rtgForce ? 1 : 0);
  s->SetInt(KEY_RTG_MIN_LAUNCHES, rtgMinLaunches);
  s->SetFloat(KEY_RTG_MIN_SECS, rtgMinSecs);
  s->SetInt(KEY_NATIVE_IOS_DIALOG, nativeIOSDialog ? 1 : 0);
  s->SetInt(KEY_IOS_NEW_VER_RESET, iOSNewVerReset ? 1 : 0);
  s->SetInt(KEY_USER_RATED, userRated ? 1 : 0);
  s->Save();
}

}  // namespace RecGamesModule
