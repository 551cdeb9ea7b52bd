/*
 * Connects the engagement behaviours to the engine and the shell, which reach them by registered
 * name and by hook. Register ties each class to its name and some methods to theirs. FillHooks
 * stores small closures that look up their manager when called, not when installed, so hooks may
 * be filled before any manager exists, and a call without one does nothing or returns false.
 */
#include "engagement/engagement_install.h"

#include "engagement/achievements/achievements_quintra_manager.h"
#include "engagement/achievements/achievements_script.h"
#include "engagement/adverts/plexivo_binding.h"
#include "engagement/adverts/plexivo_manager.h"
#include "engagement/attribution/attribution_manager.h"
#include "engagement/promotion/box/app_icon_btn.h"
#include "engagement/promotion/box/rec_app_panel.h"
#include "engagement/promotion/box/rec_games_panel.h"
#include "platform/engine/registry.h"
#include "shell/shell_context.h"

namespace engagement {

void Register(engine::Registry& registry) {
  registry.Register<AchievementsQuintraManager>("AchievementsQuintraManager");
  registry.Register<AttributionManager>("AttributionManager");
  registry.Register<PlexivoBinding>("PlexivoBinding");
  registry.Register<PlexivoManager>("PlexivoManager");
  using namespace RecGamesModule;
  // These strings are the names the methods are looked up by, so renaming a C++ method must leave
  // its string alone.
  registry.Register<RecGamesPanel>("RecGamesPanel")
      .Method("OnRateStarClick", &RecGamesPanel::OnRateStarClick)
      .Method("OnRateAcceptClick", &RecGamesPanel::OnRateAcceptClick)
      .Method("SetRecommendedPanelVisible", &RecGamesPanel::SetRecommendedPanelVisible)
      .Method("SetRatePanelEnabled", &RecGamesPanel::SetRatePanelEnabled)
      .Method("SetThankPanelEnabled", &RecGamesPanel::SetThankPanelEnabled)
      .Method("ShowRecGames", &RecGamesPanel::ShowRecGames)
      .Method("ShowNativeRateThisGame", &RecGamesPanel::ShowNativeRateThisGame);
  registry.Register<RecAppPanel>("RecAppPanel");
  registry.Register<AppIconBtn>("AppIconBtn").Method("GoToRecommendedApp", &AppIconBtn::GoToRecommendedApp);
}

void FillHooks(ShellHooks& hooks) {
  // Wraps an action on the manager into a hook without arguments. The action is captured by value
  // because the closure outlives this call.
  const auto achievements = [](auto act) {
    return [act] {
      if (AchievementsQuintraManager* manager = AchievementsQuintraManager::Instance()) act(*manager);
    };
  };
  if (!hooks.achievementsGameEnd) hooks.achievementsGameEnd = achievements([](auto& m) { m.gameEnd(); });
  if (!hooks.sentEmail) hooks.sentEmail = achievements([](auto& m) { m.sentEmail(); });
  if (!hooks.displayNameChanged) hooks.displayNameChanged = achievements([](auto& m) { m.nameChanged(); });
  if (!hooks.showAchievements) {
    hooks.showAchievements = [] {
      if (AchievementsScript* script = AchievementsScript::Instance()) script->ShowAchievementsList();
    };
  }
  // Same wrapping as above, but here Instance is a static pointer that is read at each call, not a
  // function.
  const auto adverts = [](auto act) {
    return [act] {
      if (PlexivoManager* manager = PlexivoManager::Instance) act(*manager);
    };
  };
  if (!hooks.showBanner) hooks.showBanner = adverts([](auto& m) { m.ShowPlexivo(); });
  if (!hooks.editConsent) hooks.editConsent = adverts([](auto& m) { m.EditConsent(); });
  if (!hooks.showStartAd) {
    // This hook and the interstitial one return a result, so they cannot use the wrapper; without
    // a manager the answer is false.
    hooks.showStartAd = [] { return PlexivoManager::Instance && PlexivoManager::Instance->ShowStartAd(); };
  }
  if (!hooks.showInterstitial) {
    hooks.showInterstitial = [] { return PlexivoManager::Instance && PlexivoManager::Instance->ShowInterstitial(); };
  }
  // A static call, so it needs no manager.
  if (!hooks.adKitVersion) hooks.adKitVersion = [] { return PlexivoBinding::GetVersion(); };
  if (!hooks.retentionEvents) {
    // May run before the manager's own Start, which CheckRetention allows for by starting the
    // service itself.
    hooks.retentionEvents = [] {
      if (AttributionManager* manager = AttributionManager::Instance()) manager->CheckRetention();
    };
  }
  if (!hooks.specialAchievement) {
    // Written out because it must pass on an index, which the wrapper's closures do not take.
    hooks.specialAchievement = [](int32_t index) {
      if (AchievementsQuintraManager* manager = AchievementsQuintraManager::Instance()) manager->specialAchievment(index);
    };
  }
}

}  // namespace engagement
