/*
 * Sets up the ad kit once, from the first manager to wake, and then turns the screens' requests
 * into binding calls with fixed placement names. The consent delegates run outside any manager
 * method, so they reach the current manager through Instance and look up the settings store at
 * call time. A consent request becomes a short routine that lets the ATT step go first and the
 * kit's dialog follow. Globals::PLEXIVO_AN is read again at each show, hide and edit call, but
 * setup reads it only during Awake.
 */
#include "engagement/adverts/plexivo_manager.h"

#include <memory>

#include "engagement/adverts/ad_statistics.h"
#include "engagement/adverts/plexivo_binding.h"
#include "platform/engine/engine.h"
#include "platform/engine/settings_store.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/hub/world.h"

void PlexivoManager::Awake() {
  // A second copy's node is destroyed by the claim.
  if (!engine().ClaimSingle(*this)) return;
  // Set only after the claim succeeds, so the OnDestroy of a rejected copy returns early and
  // leaves the winner's Instance and delegates alone.
  claimed_ = true;
  // Must come before InitPlexivo, because the delegate registered there drops the request while
  // Instance is null.
  Instance = this;
  engine().KeepAcrossScenes(node());
  InitPlexivo();
}

void PlexivoManager::OnDestroy() {
  if (!claimed_) return;
  if (Instance == this) Instance = nullptr;
  // The delegates and listeners sit in static members and would otherwise outlast this object.
  PlexivoBinding::Reset();
}

void PlexivoManager::InitPlexivo() {
  if (!Globals::PLEXIVO_AN) return;
  Debug::Log("InitPlexivo: ");
  Plexivo::PlexivoConfiguration configuration;
  configuration.Consent = Plexivo::PlexivoConsent{};
  configuration.Consent.Type = Plexivo::PlexivoConsent::ConsentTypes::ManagedCMPGoogle;
  PlexivoBinding::OnManagedConsentCMPFinishedDelegate = [](Plexivo::ManagedConsentState state) {
    Debug::Log("OnManagedConsentCMPFinished state: " + std::string(Plexivo::ManagedConsentStateName(state)));
    // Withheld and Unknown are logged and go no further; only Custom and Obtained can set the
    // first-time mark.
    if (state != Plexivo::ManagedConsentState::Custom && state != Plexivo::ManagedConsentState::Obtained) return;
    engine::Engine* e = engine::Engine::Current();
    engine::SettingsStore* store = e ? e->Service<ShellContext>().store : nullptr;
    // A missing key reads as 0 and counts as the first time. Once 1 is stored, later answers
    // return here and write nothing.
    if (!store || store->GetInt(kFirstTimeKey, 0) != 0) return;
    store->SetInt(kFirstTimeKey, 1);
    store->Save();
  };
  PlexivoBinding::OnManagedConsentNeedsUserInterfaceDelegate = [] {
    Debug::Log("OnManagedConsentNeedsUserInterface");
    // Goes through Instance instead of capturing this, so a message that comes after the manager
    // is gone does nothing.
    if (Instance) Instance->ShowConsentDialogIfNeeded();
  };
  PlexivoBinding::OnManagedConsentCMPFailedToLoadDelegate = [](const std::string& reason) {
    Debug::Log("OnManagedConsent failed: " + reason);
  };
  PlexivoBinding::OnManagedConsentCMPFailedToShowDelegate = [](const std::string& reason) {
    Debug::Log("OnManagedConsent failed show: " + reason);
  };
  // The delegates are set before this call, so a message sent during initialisation already finds
  // them.
  PlexivoBinding::Init(configuration);
  if (Globals::IS_LIVE_VERSION) PlexivoBinding::SetDebugShakeEnabled(true);
  PlexivoBinding::ScriptLogEnabled = false;
  const auto banner = std::make_shared<BannerStats>();
  // One object serves both fullscreen placements, so their events reach the same listener.
  const auto interstitial = std::make_shared<InterstitialStats>();
  PlexivoBinding::CreatePlacement(kBanner, PlexivoBinding::PlacementSize::BannerAuto, banner);
  PlexivoBinding::CreatePlacement(kFullscreen, PlexivoBinding::PlacementSize::Fullscreen, interstitial);
  PlexivoBinding::CreatePlacement(kFullscreenStart, PlexivoBinding::PlacementSize::Fullscreen, interstitial);
  for (std::string_view name : {kBanner, kFullscreen, kFullscreenStart}) PlexivoBinding::StartPlacementAutoReload(name);
  PlexivoBinding::SetPlacementAlignment(kBanner, PlexivoBinding::BannerAlignment::BottomCenter);
}

void PlexivoManager::ShowPlexivo() {
  if (Globals::PLEXIVO_AN) {
    PlexivoBinding::AddPlacementToView(kBanner);
  } else {
    // With adverts off, a show request takes away a banner that may have been added while they
    // were on. HidePlexivo does nothing in that state.
    PlexivoBinding::RemovePlacementFromView(kBanner);
  }
}

void PlexivoManager::HidePlexivo() {
  if (Globals::PLEXIVO_AN) PlexivoBinding::RemovePlacementFromView(kBanner);
}

bool PlexivoManager::ShowInterstitial() { return Globals::PLEXIVO_AN && PlexivoBinding::ShowPlacement(kFullscreen); }

bool PlexivoManager::ShowStartAd() { return Globals::PLEXIVO_AN && PlexivoBinding::ShowPlacement(kFullscreenStart); }

void PlexivoManager::EditConsent() {
  if (Globals::PLEXIVO_AN) PlexivoBinding::EditConsent();
}

void PlexivoManager::ShowConsentDialogIfNeeded() {
  Debug::Log("----------------------------------ShowConsentDialogIfNeeded");
  StartRoutine(ShowConsent());
}

engine::Routine PlexivoManager::ShowConsent() {
  // True from the first request until the routine ends, so a second request within the 0.2 second
  // wait is dropped, while one made afterwards runs again.
  if (consentShown) {
    Debug::Log("Consent already shown...");
    co_return;
  }
  consentShown = true;
  if (World* w = World::getInstance()) w->ShowATT();
  co_await engine::seconds(kConsentDelaySeconds);
  // Fetched anew because the world may have been replaced or destroyed during the wait. With no
  // world the consent dialog is still asked for; only a declined ATT skips it.
  const World* w = World::getInstance();
  if (!w || !w->ATTIsDeclined()) PlexivoBinding::ShowConsentDialogIfNeeded();
  consentShown = false;
}
