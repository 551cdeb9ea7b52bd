/*
 * A static front to the ad kit: callers pass placement names as text, and no instance is needed to
 * call an operation or set a callback. Traffic back from the kit enters Route as a method name
 * plus one text argument. Listeners and impression actions are kept per placement name, while each
 * delegate is one slot for the whole process. All of this is static and outlives any single object
 * until Reset forgets it, which PlexivoManager asks for in its OnDestroy. The manager fills the
 * consent delegates first, then calls Init, then creates placements, and only then starts their
 * reloads.
 */
#pragma once
// The game's binding to the ad-mediation kit: each operation calls one method of the
// kit's native object by name (on the desktop the kit stand-in of the services), and the
// kit answers with named messages to this object's scene-object name, routed here to the
// delegates and the placements' statistics listeners. One instance in the boot scene,
// kept across scenes. Without a kit every operation answers its default.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engagement/adverts/ad_statistics.h"
#include "engagement/adverts/plexivo_records.h"
#include "platform/engine/behaviour.h"
#include "platform/services/ad_kit.h"

class PlexivoBinding : public engine::Behaviour {
 public:
  using PlacementSize = Plexivo::PlacementSize;
  using BannerAlignment = Plexivo::BannerAlignment;
  using ManagedConsentState = Plexivo::ManagedConsentState;
  using PlacementAction = std::function<void(const std::string& placement)>;

  static constexpr std::string_view version = "3.3.2";
  static constexpr std::string_view LogPrefix = "[PlexivoBinding] ";
  static constexpr std::string_view CSVSeparator = ";";
  static constexpr std::string_view NewLine = "\n";

  // A plain pointer that owns nothing. Being inline static, it is one variable shared by every
  // source file that includes this header.
  static inline PlexivoBinding* _instance = nullptr;
  // Starts on; PlexivoManager switches it off once Init has returned, so the initialisation itself
  // runs with it on.
  static inline bool ScriptLogEnabled = true;
  // Shared ownership lets one listener stand under several names, as the manager's interstitial
  // statistics do for both fullscreen placements. std::less<> allows a lookup by string_view
  // without building a temporary string.
  static inline std::map<std::string, std::shared_ptr<IPlexivoStatisticsListener>, std::less<>> statisticsListeners;
  // At most one action per placement name, because the name is the map key. The action sees the
  // impression by const reference and must copy what it wants to keep.
  static inline std::map<std::string, std::function<void(const Plexivo::PlexivoImpression&)>, std::less<>> impressionActions;
  // Each slot holds one callable, so a second assignment replaces the first rather than adding to
  // it. A slot nobody has set is empty, and calling an empty std::function throws
  // std::bad_function_call, so it has to be tested first.
  static inline PlacementAction OnHaveAdDelegate, OnHaveAdOnMultiSizeBannerDelegate, OnNoAdDelegate,
      OnPauseForAdDelegate, OnResumeAfterAdDelegate, OnShowingEmptyDelegate;
  // Reward inside the data is optional: a handler must test it before reading Name or Value.
  static inline std::function<void(const Plexivo::PlexivoIncentiveData&)> OnUserEarnedIncentiveDelegate;
  static inline std::function<void(bool)> OnObtainedAdRulesDelegate;
  static inline std::function<void()> OnManagedConsentNeedsUserInterfaceDelegate;
  // Handlers need to cope with Unknown too, since ManagedConsentStateOf gives that for any text it
  // does not recognise.
  static inline std::function<void(ManagedConsentState)> OnManagedConsentCMPFinishedDelegate;
  static inline std::function<void(const std::string&)> OnManagedConsentCMPFailedToLoadDelegate,
      OnManagedConsentCMPFailedToShowDelegate, onReportsSentDelegate;

  void Awake() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;
  void OnDestroy() override;

  // The operations the game uses.
  static void Init(const Plexivo::PlexivoConfiguration& configuration);
  static void SetDebugShakeEnabled(bool enabled);
  static std::string GetVersion();
  // The listener comes by shared_ptr, so the caller may drop its own reference or reuse the object
  // for another placement. The manager ignores the returned pair.
  static std::pair<int32_t, int32_t> CreatePlacement(std::string_view name, PlacementSize size,
                                                     std::shared_ptr<IPlexivoStatisticsListener> listener);
  static void AddPlacementToView(std::string_view name);
  static void RemovePlacementFromView(std::string_view name);
  static void StartPlacementAutoReload(std::string_view name);
  static void SetPlacementAlignment(std::string_view name, BannerAlignment alignment);
  static bool ShowPlacement(std::string_view name);
  // The manager calls this from its consent routine after a short wait and does not use the
  // result.
  static bool ShowConsentDialogIfNeeded();
  static void EditConsent();

  // Plain forwards the game does not call.
  static void ReconfigureUsingConfiguration(const Plexivo::PlexivoConfiguration& configuration);
  static void SetDebugEnabled();
  static std::string GetDebugInfo();
  static bool IsNetworkEnabled(int32_t network);
  static void SetNetworkEnabled(int32_t network, bool enabled);
  static void SetIsChildDirected(bool enabled);
  static void StopPlacementAutoReload(std::string_view name);
  static bool ReloadPlacement(std::string_view name);
  static bool ReloadPlacementForced(std::string_view name, bool forced);
  static bool HasAdForPlacement(std::string_view name);
  static void CreateAppOpenAdPlacement(std::string_view name);
  static void SetImpressionAction(std::string_view name, std::function<void(const Plexivo::PlexivoImpression&)> action);
  static void StartPlacementAutoReloadWithSeconds(std::string_view name, int32_t seconds);
  static void SetMultiSizeAlignment(std::string_view name, BannerAlignment alignment);
  static void SetMultiSizeAlignmentWithOffset(std::string_view name, BannerAlignment alignment, int32_t x, int32_t y);
  static void SetPlacementAlignmentWithOffset(std::string_view name, BannerAlignment alignment, int32_t x, int32_t y);
  static void SetPlacementAlignmentWithOffsetInPixels(std::string_view name, BannerAlignment alignment, int32_t x, int32_t y);
  static void SetPlacementPosition(std::string_view name, int32_t x, int32_t y);
  static void SetPlacementPositionInPixels(std::string_view name, int32_t x, int32_t y);
  static void SetMultiSizePosition(std::string_view name, int32_t x, int32_t y);
  static bool IsFrequencyCapReachedForPlacement(std::string_view name);
  static void AddAdNetworkForKeywordTargeting(int32_t network);
  static void RemoveAdNetworkForKeywordTargeting(int32_t network);
  static void SetTargetingInfo(const services::AdTargeting& info);
  static void SetTargetingInfo(std::string_view name, const services::AdTargeting& info);
  static void SetContentTargetingUrl(std::string_view url);
  // Both parameters are string_views, so swapped arguments still compile: the placement name goes
  // first, the url second.
  static void SetContentTargetingUrl(std::string_view name, std::string_view url);
  static void SetPlacementContentGravity(std::string_view name, Plexivo::PlacementContentGravity gravity);
  static bool IsConsentOptIn();
  static void ReloadConsent();
  static void MuteVideoAds(bool enabled);
  static void SetPublisherProvidedId(std::string_view id);
  static void GetScale();
  static void GetNativeScale();

  // One message of the kit; an unknown method or a record that does not parse is logged
  // and dropped.
  static void Route(std::string_view method, std::string_view argument);
  // The listeners and delegates of a run, forgotten.
  static void Reset();

 private:
  static services::AdKit* Kit();
  // The method is picked by its name at run time, so the compiler cannot check the name, nor the
  // number, order or types of the arguments. A change to an operation has to be matched by hand
  // with the kit's method.
  static services::AdKitAnswer Call(std::string_view method, std::vector<services::AdKitArg> args);
  static bool CallBool(std::string_view method, std::vector<services::AdKitArg> args);
  static void Log(std::string_view text);
  static void Delegate(std::string_view message, std::string_view placement, const PlacementAction& action);
  static void Counted(std::string_view method, std::string_view argument);
  // Not static, unlike Route, so it needs a live object.
  void DeliverMessages();
  // Kept per object, unlike the static state above. PlexivoManager uses a flag of the same name to
  // stop a rejected copy from clearing the shared state when it is destroyed.
  bool claimed_ = false;
};
