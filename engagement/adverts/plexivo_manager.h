#pragma once
// The game's ad manager: sets the kit up with consent management and three placements
// (the banner, the after-game and the start fullscreen adverts) and offers what the
// screens call. Adverts show only while Globals::PLEXIVO_AN is on.
#include <string_view>

#include "platform/engine/behaviour.h"

class PlexivoManager : public engine::Behaviour {
 public:
  static constexpr std::string_view kBanner = "Quintra_Banner";
  static constexpr std::string_view kFullscreen = "Quintra_Fullscreen";
  static constexpr std::string_view kFullscreenStart = "Quintra_Fullscreen_Start";
  static constexpr std::string_view kFirstTimeKey = "PLXFirsttime";
  static constexpr double kConsentDelaySeconds = 0.2;

  static inline PlexivoManager* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void ShowPlexivo();
  void HidePlexivo();
  bool ShowInterstitial();
  bool ShowStartAd();
  void EditConsent();
  void ShowConsentDialogIfNeeded();

  // A consent dialog request is under way.
  bool consentShown = false;

 private:
  void InitPlexivo();
  engine::Routine ShowConsent();
  bool claimed_ = false;
};
