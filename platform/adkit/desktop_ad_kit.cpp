/*
 * Answers the ad kit's methods by name and runs the life of its placements: created, scheduled,
 * loaded, shown and scheduled again. Call changes placements and opens the dialog, Tick moves time
 * forward and reports loads, and the overlay returns answers, closes and taps. Known consent gates
 * loading, and Counting gates the counted messages. Nothing advances without Tick, since all waits
 * are measured against the now_ it stores.
 */
#include "platform/adkit/desktop_ad_kit.h"

#include <nlohmann/json.hpp>

#include "platform/adkit/ad_kit_overlay.h"
#include "platform/adkit/log_channel.h"
#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/overlay_input.h"

namespace adkit {
namespace {

constexpr int32_t kFullscreenSize = 3;

template <class T>
const T* Arg(const std::vector<services::AdKitArg>& args, size_t i) {
  // A missing argument and one of another type both give nullptr, so callers need one check for
  // either.
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

std::string SizeText(int32_t size) {
  switch (size) {
    case 0: return "320x53";
    case 1: return "768x90";
    case 2: return "300x250";
    case kFullscreenSize: return "1080x1920";
    case 8: return "320x50";
    case 10: return "1080x170";
    default: return "0x0";
  }
}

}  // namespace

DesktopAdKit::DesktopAdKit(std::filesystem::path consent_file, const std::filesystem::path& kit_file, std::string language)
    : consent_file_(std::move(consent_file)), language_(std::move(language)) {
  // This text stays when the file cannot be read; when it can, ParseKitFile replaces it with its
  // own reason. Either way kit_ keeps its empty lists, which later stop loading and showing.
  std::string fault = "nicht lesbar";
  std::optional<KitFile> kit;
  if (const auto text = core::ReadWholeFile(kit_file)) kit = ParseKitFile(*text, &fault);
  if (kit) {
    kit_ = std::move(*kit);
  } else {
    core::log::Error(kLogChannel, "Kit-Datei " + kit_file.string() + ": " + fault + "; keine Werbung");
  }
  consent_ = ReadConsent(consent_file_);
}

void DesktopAdKit::Attach(engine::Engine& engine) {
  engine_ = &engine;
  RegisterOverlay(engine, *this);
}

void DesktopAdKit::Message(std::string method, std::string argument) {
  Send(object_, std::move(method), std::move(argument));
}

void DesktopAdKit::Count(std::string_view message, std::string_view placement) {
  if (!Counting()) return;
  const std::string data = nlohmann::json{{"PlacementName", std::string(placement)}, {"AdNetwork", kHouseNetwork}}.dump();
  // These two messages carry the bare placement name; the others carry a JSON object with the name
  // and the network.
  const bool plain = message == "countedAdSpace" || message == "countedMediationCycle";
  Message(std::string(message), plain ? std::string(placement) : data);
}

bool DesktopAdKit::IsFullscreen(const Placement& p) const { return p.size == kFullscreenSize; }

void DesktopAdKit::Schedule(Placement& p, double delay) {
  if (!Known() || !p.auto_reload || p.loaded || kit_.banners.empty()) return;
  // Only a placement with no load pending adds a request. Calling again during the wait moves the
  // ready time but does not count twice: at now_ 10.0 with 0.5 s delay, ready_at becomes 10.5.
  if (p.ready_at < 0) ++requests_;
  p.ready_at = now_ + delay;
}

void DesktopAdKit::OpenDialog() {
  dialog_ = true;
  Refresh();
}

void DesktopAdKit::Refresh() {
  // Before Attach there is no engine to tell. Afterwards this updates the hold right at the
  // change, without waiting for the overlay's next frame.
  if (engine_) engine_->Service<engine::OverlayInput>().Hold(this, kOverlayOrder, HoldsInput());
}

services::AdKitAnswer DesktopAdKit::Call(std::string_view method, const std::vector<services::AdKitArg>& args) {
  const std::string* name = Arg<std::string>(args, 0);
  // The first argument is looked up as a placement name for every method, though for plexivoInit
  // it is the object that receives the messages. The branches down to the null check on p work
  // without an existing placement; those after it need one.
  const auto placement = name ? placements_.find(*name) : placements_.end();
  Placement* p = placement == placements_.end() ? nullptr : &placement->second;
  if (method == "plexivoInit") {
    object_ = name ? *name : std::string();
    const std::string* configuration = Arg<std::string>(args, 1);
    const auto config = configuration ? nlohmann::json::parse(*configuration, nullptr, false) : nlohmann::json();
    // Consent counts as required unless the configuration holds a boolean false; broken JSON or a
    // value of another type leaves it required.
    const bool required = !config.is_object() || !config.contains("ConsentRequired") ||
                          !config["ConsentRequired"].is_boolean() || config["ConsentRequired"].get<bool>();
    // This default lives in memory and is not written to the file. An answer already stored,
    // Withheld included, is kept.
    if (!required && !Known()) consent_ = Consent::Obtained;
    if (!Known()) Message("OnManagedConsentNeedsUserInterface");
    return {};
  }
  if (method == "plexivoGetVersion") return kit_.version.empty() ? std::string("unknown") : kit_.version;
  if (method == "plexivoCreatePlacement") {
    const int32_t* size = Arg<int32_t>(args, 1);
    if (!name || !size) return std::string("0x0");
    // Creating a name again replaces the old entry, so its view, reload and loaded state start
    // over.
    placements_[*name] = Placement{.size = *size};
    return SizeText(*size);
  }
  if (method == "plexivoShowConsentDialogIfNeeded") {
    // An answer that exists needs no dialog, unlike plexivoEditConsentDialog, which opens it
    // regardless.
    if (Known()) return false;
    OpenDialog();
    return true;
  }
  if (method == "plexivoEditConsentDialog") {
    OpenDialog();
    return {};
  }
  if (method == "plexivoOnPause" || method == "plexivoOnResume") {
    paused_ = method == "plexivoOnPause";
    return {};
  }
  if (!p) return {};
  if (method == "plexivoStartPlacementAutoReload") {
    p->auto_reload = true;
    Schedule(*p, kReadySeconds);
  } else if (method == "plexivoStopPlacementAutoReload") {
    p->auto_reload = false;
  } else if (method == "plexivoAddPlacementToView") {
    p->in_view = true;
  } else if (method == "plexivoRemovePlacementFromView") {
    p->in_view = false;
  } else if (method == "plexivoSetPlacementAlignment") {
    if (const int32_t* alignment = Arg<int32_t>(args, 1)) p->alignment = *alignment;
  } else if (method == "plexivoHasAdForPlacement") {
    return Known() && p->loaded;
  } else if (method == "plexivoShowPlacement") {
    return IsFullscreen(*p) && ShowFullscreen(*name);
  }
  return {};
}

bool DesktopAdKit::ShowFullscreen(const std::string& name) {
  Placement& p = placements_.at(name);
  // One fullscreen advert at a time, and none over the dialog. The check for an empty list also
  // protects the modulo below from dividing by zero.
  if (!Known() || !p.loaded || !showing_.empty() || dialog_ || kit_.fullscreens.empty()) return false;
  p.loaded = false;
  // Moves on before showing: with three pictures, index 0 gives 1, then 2, then 0 again.
  p.picture = (p.picture + 1) % kit_.fullscreens.size();
  showing_ = name;
  shown_at_ = now_;
  Message("OnPauseForAd", name);
  Count("countedImpression", name);
  Count("countedVimpression", name);
  Refresh();
  return true;
}

void DesktopAdKit::Tick(double now) {
  now_ = now;
  if (!Known() || paused_) return;
  for (auto& [name, p] : placements_) {
    // Picks up placements whose reload was requested while consent was unknown, when Schedule had
    // refused them. The one on show waits for CloseFullscreen.
    if (p.auto_reload && !p.loaded && p.ready_at < 0 && showing_ != name) Schedule(p, kReadySeconds);
    if (p.loaded || p.ready_at < 0 || now < p.ready_at) continue;
    p.loaded = true;
    // Back to -1, meaning no load pending, so the arrival is reported once and the next Schedule
    // counts as a new request.
    p.ready_at = -1;
    p.banner_counted = false;
    Count("countedAdSpace", name);
    Count("countedRequest", name);
    Count("countedResponse", name);
    Message("OnHaveAd", name);
    Count("countedMediationCycle", name);
  }
  // A banner's impression needs both a load and a place in view, which may come in either order;
  // banner_counted then limits it to one per load.
  for (auto& [name, p] : placements_) {
    if (IsFullscreen(p) || !p.loaded || !p.in_view || p.banner_counted) continue;
    p.banner_counted = true;
    Count("countedImpression", name);
    Count("countedVimpression", name);
  }
}

void DesktopAdKit::Answer(Consent consent) {
  // Ignores a second tap once the dialog is gone. Below, consent_ is set before Schedule runs,
  // because Schedule refuses placements while it is unknown.
  if (!dialog_) return;
  dialog_ = false;
  consent_ = consent;
  WriteConsent(consent_file_, consent_);
  Message("OnManagedConsentCMPFinished", std::string(ConsentName(consent_)));
  for (auto& [name, p] : placements_) Schedule(p, kReadySeconds);
  Refresh();
}

void DesktopAdKit::CloseFullscreen() {
  // Shown at 12.0, a close at 13.5 does nothing and one at 14.0 succeeds; view() applies the same
  // limit to the close button.
  if (showing_.empty() || now_ - shown_at_ < kCloseAfterSeconds) return;
  // Clears showing_ but keeps the name for the message and the new schedule.
  const std::string name = std::exchange(showing_, std::string());
  Message("OnResumeAfterAd", name);
  Schedule(placements_.at(name), kReadySeconds);
  Refresh();
}

void DesktopAdKit::AdvertTapped(bool fullscreen) {
  if (fullscreen) {
    if (!showing_.empty()) Count("countedClick", showing_);
    return;
  }
  for (const auto& [name, p] : placements_) {
    // The banner slot is shared, so a tap counts for each loaded banner placement in view.
    if (!IsFullscreen(p) && p.in_view && p.loaded) Count("countedClick", name);
  }
}

void DesktopAdKit::BackPressed() {
  // The dialog wants an answer; a fullscreen advert goes once it may be closed.
  if (!showing_.empty()) CloseFullscreen();
}

DesktopAdKit::View DesktopAdKit::view() const {
  View v;
  v.dialog = dialog_;
  if (dialog_) v.texts = kit_.TextsFor(language_);
  // With several banners in view the last one in name order fills the slot, as each match
  // overwrites the one before.
  for (const auto& [name, p] : placements_) {
    if (!IsFullscreen(p) && p.in_view && p.loaded && Known() && !kit_.banners.empty())
      v.banner = kit_.banners[p.picture % kit_.banners.size()];
  }
  if (!showing_.empty()) {
    v.fullscreen = kit_.fullscreens[placements_.at(showing_).picture % kit_.fullscreens.size()];
    v.close_shown = now_ - shown_at_ >= kCloseAfterSeconds;
  }
  return v;
}

}  // namespace adkit
