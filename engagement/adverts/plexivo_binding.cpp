/*
 * Connects the game to the ad kit in both directions. Outgoing requests are sent by method name
 * through Call, which logs them and copes with a missing kit, while CallBool reduces an answer to
 * yes or no. Incoming messages are drained by a frame hook, checked against this node's name and
 * passed by Route to a delegate, a placement's statistics listener or its impression action. Init
 * gives the kit the name of the node that messages should be addressed to, so the binding should
 * be awake before Init is called.
 */
#include "engagement/adverts/plexivo_binding.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace {

// Used both to add and to remove the hook, so the two calls must agree on it.
constexpr std::string_view kMessagesHook = "engagement.adkit";

using Args = std::vector<services::AdKitArg>;

// Copies the text, so the argument does not depend on the caller's view staying valid.
services::AdKitArg Text(std::string_view text) { return std::string(text); }
services::AdKitArg Number(int32_t n) { return n; }
template <class E>
services::AdKitArg Enum(E e) {
  // The kit receives the bare number, so the numeric values of these enums are part of the
  // interface with it.
  return static_cast<int32_t>(e);
}

// "320x50" -> {320, 50}; nothing when it has another form.
std::optional<std::pair<int32_t, int32_t>> ParseSize(std::string_view text) {
  // For "320x50" the x is at position 3, so the width is read from the first three characters and
  // the height from the rest.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int32_t w = 0, h = 0;
  const auto [we, wr] = std::from_chars(text.data(), text.data() + x, w);
  const auto [he, hr] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  // from_chars stops at the first character that doesn't fit, so both reads must also have reached
  // their ends: "320x50px" is refused because the height stops before "px". An empty side, as in
  // "x50" or "320x", fails as well.
  if (wr != std::errc() || hr != std::errc() || we != text.data() + x || he != text.data() + text.size() || x == 0)
    return std::nullopt;
  return std::pair{w, h};
}

}  // namespace

void PlexivoBinding::Awake() {
  // A second copy's node is destroyed by the claim.
  if (!engine().ClaimSingle(*this)) return;
  // Only the copy that won the claim gets this far; the other handlers test the flag, so a losing
  // copy sends nothing to the kit.
  claimed_ = true;
  _instance = this;
  engine().KeepAcrossScenes(node());
  // The hook captures this object, so OnDestroy has to remove it.
  engine().AddHook(engine::HookStage::Services, std::string(kMessagesHook), [this] { DeliverMessages(); });
}

void PlexivoBinding::OnDestroy() {
  if (!claimed_) return;
  engine().RemoveHook(kMessagesHook);
  // Cleared only if it still points here, so that another binding's entry would be left alone.
  if (_instance == this) _instance = nullptr;
}

// Pause and focus changes map to the same two kit calls. If both events arrive for one switch, the
// kit is told twice.
void PlexivoBinding::OnPause(bool paused) {
  if (claimed_) Call(paused ? "plexivoOnPause" : "plexivoOnResume", {});
}

void PlexivoBinding::OnFocus(bool focused) {
  if (claimed_) Call(focused ? "plexivoOnResume" : "plexivoOnPause", {});
}

void PlexivoBinding::OnQuit() {
  if (claimed_) Call("plexivoOnDestroy", {});
}

void PlexivoBinding::DeliverMessages() {
  services::AdKit* kit = Kit();
  if (!kit) return;
  for (const services::AdKitMessage& m : kit->DrainMessages()) {
    // A message addressed to another object is logged and dropped. The name compared is the node's
    // current one, so renaming the node after Init would cause the kit's messages to be discarded.
    if (m.object != node().name()) {
      Debug::LogWarning(std::string(LogPrefix) + "Nachricht " + m.method + " an " + m.object + " verworfen");
      continue;
    }
    Route(m.method, m.argument);
  }
}

// Looked up afresh on each use, so no pointer to the kit is kept here; the result is null when
// there is no engine or no kit.
services::AdKit* PlexivoBinding::Kit() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->Service<ShellContext>().services.ad_kit : nullptr;
}

void PlexivoBinding::Log(std::string_view text) {
  // The switch silences only these trace lines; warnings and exceptions are logged directly and
  // still appear.
  if (ScriptLogEnabled) Debug::Log(std::string(LogPrefix) + std::string(text));
}

// Builds a log line such as "plexivoSetPlacementPosition banner 10 20" and then forwards the call.
// Text, numbers and booleans are written out; any other kind of argument, such as targeting info,
// adds only its space.
services::AdKitAnswer PlexivoBinding::Call(std::string_view method, std::vector<services::AdKitArg> args) {
  std::string line(method);
  for (const auto& a : args) {
    line += " ";
    if (const auto* t = std::get_if<std::string>(&a)) line += *t;
    if (const auto* n = std::get_if<int32_t>(&a)) line += std::to_string(*n);
    if (const auto* b = std::get_if<bool>(&a)) line += *b ? "true" : "false";
  }
  Log(line);
  services::AdKit* kit = Kit();
  // Without a kit the caller gets a default answer instead of an error, so callers must check the
  // type of what they receive.
  return kit ? kit->Call(method, args) : services::AdKitAnswer{};
}

// False can mean that the kit said no, that it gave an answer of another type or that there is no
// kit; callers cannot tell these apart.
bool PlexivoBinding::CallBool(std::string_view method, std::vector<services::AdKitArg> args) {
  const services::AdKitAnswer answer = Call(method, std::move(args));
  const bool* b = std::get_if<bool>(&answer);
  return b && *b;
}

// Drops the registered listeners, actions and delegates and turns the trace log back on. The kit
// is not told and the hook stays, so messages that still arrive are routed but find no receiver.
void PlexivoBinding::Reset() {
  statisticsListeners.clear();
  impressionActions.clear();
  OnHaveAdDelegate = OnHaveAdOnMultiSizeBannerDelegate = OnNoAdDelegate = nullptr;
  OnPauseForAdDelegate = OnResumeAfterAdDelegate = OnShowingEmptyDelegate = nullptr;
  OnUserEarnedIncentiveDelegate = nullptr;
  OnObtainedAdRulesDelegate = nullptr;
  OnManagedConsentNeedsUserInterfaceDelegate = nullptr;
  OnManagedConsentCMPFinishedDelegate = nullptr;
  OnManagedConsentCMPFailedToLoadDelegate = OnManagedConsentCMPFailedToShowDelegate = onReportsSentDelegate = nullptr;
  ScriptLogEnabled = true;
}

void PlexivoBinding::Init(const Plexivo::PlexivoConfiguration& configuration) {
  // Before a binding is awake the fixed name is sent instead; messages addressed to it are then
  // accepted only by a node with exactly that name.
  const std::string object = _instance ? _instance->node().name() : std::string("PlexivoBinding");
  Call("plexivoInit", {Text(object), Text(configuration.ToJson())});
}

void PlexivoBinding::SetDebugShakeEnabled(bool enabled) { Call("plexivoSetDebugShakeEnabled", {enabled}); }

std::string PlexivoBinding::GetVersion() {
  // Anything but a text answer is reported as "unknown", so the result can always be displayed.
  const services::AdKitAnswer answer = Call("plexivoGetVersion", {});
  const auto* text = std::get_if<std::string>(&answer);
  return text ? *text : std::string("unknown");
}

std::pair<int32_t, int32_t> PlexivoBinding::CreatePlacement(std::string_view name, PlacementSize size,
                                                           std::shared_ptr<IPlexivoStatisticsListener> listener) {
  // Registered before the kit is called, so the listener is in place by the time counts for the
  // placement are delivered. A second call with the same name replaces the listener, and a null
  // one is allowed because Counted checks for it.
  statisticsListeners[std::string(name)] = std::move(listener);
  const services::AdKitAnswer answer = Call("plexivoCreatePlacement", {Text(name), Enum(size)});
  const auto* text = std::get_if<std::string>(&answer);
  // The size comes back as text such as "320x50", which becomes {320, 50}. The pair {0, 0} stands
  // for no usable size.
  if (!text) return {0, 0};
  if (const auto parsed = ParseSize(*text)) return *parsed;
  // The exception object is only logged, not thrown, so an unreadable size does not interrupt the
  // caller.
  Debug::LogException(std::runtime_error(std::string(LogPrefix) + "Größe \"" + *text + "\" nicht lesbar"));
  return {0, 0};
}

void PlexivoBinding::AddPlacementToView(std::string_view name) { Call("plexivoAddPlacementToView", {Text(name)}); }
void PlexivoBinding::RemovePlacementFromView(std::string_view name) { Call("plexivoRemovePlacementFromView", {Text(name)}); }
void PlexivoBinding::StartPlacementAutoReload(std::string_view name) { Call("plexivoStartPlacementAutoReload", {Text(name)}); }
void PlexivoBinding::SetPlacementAlignment(std::string_view name, BannerAlignment alignment) {
  Call("plexivoSetPlacementAlignment", {Text(name), Enum(alignment)});
}
bool PlexivoBinding::ShowPlacement(std::string_view name) { return CallBool("plexivoShowPlacement", {Text(name)}); }
bool PlexivoBinding::ShowConsentDialogIfNeeded() { return CallBool("plexivoShowConsentDialogIfNeeded", {}); }
void PlexivoBinding::EditConsent() { Call("plexivoEditConsentDialog", {}); }

// Sends the whole configuration again as JSON, but unlike Init it passes no object name.
void PlexivoBinding::ReconfigureUsingConfiguration(const Plexivo::PlexivoConfiguration& configuration) {
  Call("plexivoReconfigureUsingConfiguration", {Text(configuration.ToJson())});
}
void PlexivoBinding::SetDebugEnabled() { Call("plexivoSetDebugEnabled", {}); }
std::string PlexivoBinding::GetDebugInfo() {
  const services::AdKitAnswer answer = Call("plexivoGetDebugInfo", {});
  const auto* text = std::get_if<std::string>(&answer);
  return text ? *text : std::string("unknown");
}
bool PlexivoBinding::IsNetworkEnabled(int32_t network) { return CallBool("plexivoIsNetworkEnable", {Number(network)}); }
void PlexivoBinding::SetNetworkEnabled(int32_t network, bool enabled) {
  Call("plexivoSetNetworkEnabled", {Number(network), enabled});
}
void PlexivoBinding::SetIsChildDirected(bool enabled) { Call("plexivoSetIsChildDirected", {enabled}); }
void PlexivoBinding::StopPlacementAutoReload(std::string_view name) { Call("plexivoStopPlacementAutoReload", {Text(name)}); }
bool PlexivoBinding::ReloadPlacement(std::string_view name) { return CallBool("plexivoReloadPlacement", {Text(name)}); }
bool PlexivoBinding::ReloadPlacementForced(std::string_view name, bool forced) {
  return CallBool("plexivoReloadPlacementForced", {Text(name), forced});
}
bool PlexivoBinding::HasAdForPlacement(std::string_view name) { return CallBool("plexivoHasAdForPlacement", {Text(name)}); }
void PlexivoBinding::CreateAppOpenAdPlacement(std::string_view name) { Call("plexivoCreateAppOpenAdPlacement", {Text(name)}); }
void PlexivoBinding::SetImpressionAction(std::string_view name,
                                         std::function<void(const Plexivo::PlexivoImpression&)> action) {
  // Stored before the kit is asked to report, so the action is there when the first
  // didCountImpression message is routed. There is one action per placement name; a later one
  // replaces it.
  impressionActions[std::string(name)] = std::move(action);
  Call("plexivoSetImpressionListener", {Text(name)});
}
void PlexivoBinding::StartPlacementAutoReloadWithSeconds(std::string_view name, int32_t seconds) {
  Call("plexivoStartPlacementAutoReloadWithSeconds", {Text(name), Number(seconds)});
}
void PlexivoBinding::SetMultiSizeAlignment(std::string_view name, BannerAlignment alignment) {
  Call("plexivoSetMultiSizeAlignment", {Text(name), Enum(alignment)});
}
void PlexivoBinding::SetMultiSizeAlignmentWithOffset(std::string_view name, BannerAlignment alignment, int32_t x, int32_t y) {
  Call("plexivoSetMultiSizeAlignmentWithOffset", {Text(name), Enum(alignment), Number(x), Number(y)});
}
void PlexivoBinding::SetPlacementAlignmentWithOffset(std::string_view name, BannerAlignment alignment, int32_t x, int32_t y) {
  Call("plexivoSetPlacementAlignmentWithOffset", {Text(name), Enum(alignment), Number(x), Number(y)});
}
void PlexivoBinding::SetPlacementAlignmentWithOffsetInPixels(std::string_view name, BannerAlignment alignment, int32_t x,
                                                             int32_t y) {
  Call("plexivoSetPlacementAlignmentWithOffsetInPixels", {Text(name), Enum(alignment), Number(x), Number(y)});
}
void PlexivoBinding::SetPlacementPosition(std::string_view name, int32_t x, int32_t y) {
  Call("plexivoSetPlacementPosition", {Text(name), Number(x), Number(y)});
}
void PlexivoBinding::SetPlacementPositionInPixels(std::string_view name, int32_t x, int32_t y) {
  Call("plexivoSetPlacementPositionInPixels", {Text(name), Number(x), Number(y)});
}
void PlexivoBinding::SetMultiSizePosition(std::string_view name, int32_t x, int32_t y) {
  Call("plexivoSetMultiSizePosition", {Text(name), Number(x), Number(y)});
}
bool PlexivoBinding::IsFrequencyCapReachedForPlacement(std::string_view name) {
  return CallBool("plexivoIsFrequencyCapReachedForPlacement", {Text(name)});
}
void PlexivoBinding::AddAdNetworkForKeywordTargeting(int32_t network) {
  Call("plexivoAddAdNetworkForKeywordTargeting", {Number(network)});
}
void PlexivoBinding::RemoveAdNetworkForKeywordTargeting(int32_t network) {
  Call("plexivoRemoveAdNetworkForKeywordTargeting", {Number(network)});
}
void PlexivoBinding::SetTargetingInfo(const services::AdTargeting& info) { Call("plexivoSetTargetingInfo", {info}); }
// Calls the same kit method as the overload above, with the placement name placed in front of the
// targeting info.
void PlexivoBinding::SetTargetingInfo(std::string_view name, const services::AdTargeting& info) {
  Call("plexivoSetTargetingInfo", {Text(name), info});
}
void PlexivoBinding::SetContentTargetingUrl(std::string_view url) { Call("plexivoSetContentTargetingUrl", {Text(url)}); }
// As with the targeting info, the leading placement name is the only difference from the overload
// without one.
void PlexivoBinding::SetContentTargetingUrl(std::string_view name, std::string_view url) {
  Call("plexivoSetContentTargetingUrl", {Text(name), Text(url)});
}
void PlexivoBinding::SetPlacementContentGravity(std::string_view name, Plexivo::PlacementContentGravity gravity) {
  Call("plexivoSetPlacementContentGravity", {Text(name), Enum(gravity)});
}
bool PlexivoBinding::IsConsentOptIn() { return CallBool("plexivoIsConsentOptIn", {}); }
void PlexivoBinding::ReloadConsent() { Call("plexivoReloadConsent", {}); }
void PlexivoBinding::MuteVideoAds(bool enabled) { Call("plexivoMuteVideoAds", {enabled}); }
void PlexivoBinding::SetPublisherProvidedId(std::string_view id) { Call("plexivoSetPublisherProvidedId", {Text(id)}); }
void PlexivoBinding::GetScale() { Log("GetScale"); }
void PlexivoBinding::GetNativeScale() { Log("GetNativeScale"); }

void PlexivoBinding::Delegate(std::string_view message, std::string_view placement, const PlacementAction& action) {
  Log(std::string(message) + " " + std::string(placement));
  // A delegate that isn't set is a normal case: the message is noted in the log and has no further
  // effect.
  if (!action) {
    Log("Not calling delegate. Delegate is null.");
    return;
  }
  Log("Calling delegate.");
  // The action gets its own string, so it may keep the name after the message is gone.
  action(std::string(placement));
}

// Finds the listener by placement name and calls the one method that matches the message. A new
// kind of count needs an entry in Route's table as well as a line here, because Route lets only
// listed names through.
void PlexivoBinding::Counted(std::string_view method, std::string_view argument) {
  Log(std::string(method) + " " + std::string(argument));
  // These two messages carry the bare placement name as their argument. The others carry JSON that
  // holds both the placement and the network.
  const bool plain = method == "countedAdSpace" || method == "countedMediationCycle";
  std::string placement(argument);
  // Stays at -1 only for the two plain counts, whose listener methods take no network.
  int32_t network = -1;
  if (!plain) {
    const auto data = Plexivo::PlexivoStatisticsData::FromJson(argument);
    // Unreadable data names no placement, so there is no listener to look for and the message ends
    // here with a warning.
    if (!data) {
      Debug::LogWarning(std::string(LogPrefix) + std::string(method) + ": Daten nicht lesbar, verworfen");
      return;
    }
    placement = data->PlacementName;
    network = data->AdNetwork;
  }
  const auto it = statisticsListeners.find(placement);
  // A placement without a listener is normal, so its counts are dropped without a warning.
  if (it == statisticsListeners.end() || !it->second) return;
  Log("Calling StatisticsListener's method.");
  IPlexivoStatisticsListener& l = *it->second;
  if (method == "countedAdSpace") l.CountedAdSpace();
  if (method == "countedMediationCycle") l.CountedMediationCycle();
  if (method == "countedRequest") l.CountedRequest(network);
  if (method == "countedResponse") l.CountedResponse(network);
  if (method == "countedImpression") l.CountedImpression(network);
  if (method == "countedVimpression") l.CountedVimpression(network);
  if (method == "countedNimpression") l.CountedNimpression(network);
  if (method == "countedDirectDealImpression") l.CountedDirectDealImpression(network);
  if (method == "countedClick") l.CountedClick(network);
}

// Compares the method name exactly, including case. Each handled message returns from its branch,
// so only an unknown name reaches the warning at the end.
void PlexivoBinding::Route(std::string_view method, std::string_view argument) {
  // For this group of messages the argument is the plain placement name and needs no parsing.
  if (method == "OnHaveAd") return Delegate(method, argument, OnHaveAdDelegate);
  if (method == "OnHaveAdOnMultiSizeBanner") return Delegate(method, argument, OnHaveAdOnMultiSizeBannerDelegate);
  if (method == "OnNoAd") return Delegate(method, argument, OnNoAdDelegate);
  if (method == "OnPauseForAd") return Delegate(method, argument, OnPauseForAdDelegate);
  if (method == "OnResumeAfterAd") return Delegate(method, argument, OnResumeAfterAdDelegate);
  if (method == "OnShowingEmpty") return Delegate(method, argument, OnShowingEmptyDelegate);
  if (method == "OnUserEarnedIncentive") {
    Log(std::string(method) + " " + std::string(argument));
    const auto data = Plexivo::PlexivoIncentiveData::FromJson(argument);
    // Unreadable data never reaches the delegate, so an incentive is not passed on without its
    // details.
    if (!data) {
      Debug::LogWarning(std::string(LogPrefix) + "OnUserEarnedIncentive: Daten nicht lesbar, verworfen");
      return;
    }
    Log(data->ToString());
    if (OnUserEarnedIncentiveDelegate) OnUserEarnedIncentiveDelegate(*data);
    return;
  }
  if (method == "OnObtainedAdRules") {
    Log(std::string(method) + " " + std::string(argument));
    // Only the exact text "true" counts as true; "True", "1" or an empty argument all give false.
    if (OnObtainedAdRulesDelegate) OnObtainedAdRulesDelegate(argument == "true");
    return;
  }
  if (method == "OnManagedConsentNeedsUserInterface") {
    // The argument is neither logged nor passed on, since the delegate takes none.
    Log(method);
    if (OnManagedConsentNeedsUserInterfaceDelegate) OnManagedConsentNeedsUserInterfaceDelegate();
    return;
  }
  if (method == "OnManagedConsentCMPFinished") {
    // The text is turned into a state first, so the log shows the state the delegate receives and
    // not the raw argument.
    const ManagedConsentState state = Plexivo::ManagedConsentStateOf(argument);
    Log(std::string(method) + " " + std::string(Plexivo::ManagedConsentStateName(state)));
    if (OnManagedConsentCMPFinishedDelegate) OnManagedConsentCMPFinishedDelegate(state);
    return;
  }
  if (method == "OnManagedConsentCMPFailedToLoad" || method == "OnManagedConsentCMPFailedToShow" ||
      method == "onReportsSent") {
    Log(std::string(method) + " " + std::string(argument));
    // The three messages differ only in their receiver, so the delegate is chosen by name and
    // bound by reference, which avoids copying it.
    const auto& delegate = method == "onReportsSent"                     ? onReportsSentDelegate
                           : method == "OnManagedConsentCMPFailedToLoad" ? OnManagedConsentCMPFailedToLoadDelegate
                                                                         : OnManagedConsentCMPFailedToShowDelegate;
    if (delegate) delegate(std::string(argument));
    return;
  }
  // The prefix alone is not enough: a name such as "countedOther" enters this block, matches no
  // entry in the table and falls through to the warning for unknown messages.
  if (method.starts_with("counted")) {
    static constexpr std::string_view kCounted[] = {"countedAdSpace",     "countedMediationCycle", "countedRequest",
                                                    "countedResponse",    "countedImpression",     "countedVimpression",
                                                    "countedNimpression", "countedDirectDealImpression", "countedClick"};
    for (std::string_view known : kCounted) {
      if (method == known) return Counted(method, argument);
    }
  }
  if (method == "didCountImpression") {
    Log(std::string(method) + " " + std::string(argument));
    auto data = Plexivo::PlexivoImpressionData::FromJson(argument);
    if (!data) {
      Debug::LogWarning(std::string(LogPrefix) + "didCountImpression: Daten nicht lesbar, verworfen");
      return;
    }
    // The parsed data is moved into the impression, so from here on the placement name has to be
    // read from the impression and not from data.
    const Plexivo::PlexivoImpression impression(std::move(*data));
    const auto it = impressionActions.find(impression.PlacementName());
    // A placement with no action, or with an empty one, is passed over silently.
    if (it != impressionActions.end() && it->second) it->second(impression);
    return;
  }
  // An unknown message is only logged, so a kit that sends additional messages does not disturb
  // the game.
  Debug::LogWarning(std::string(LogPrefix) + "unbekannte Nachricht " + std::string(method) + ", verworfen");
}
