/*
 * Puts the kit's state on screen and passes the player's taps back to it. RegisterOverlay stores
 * the kit in an engine-wide host and adds a hook that places the overlay; from then on each Update
 * ticks the kit, offers it the back key and redraws from a fresh view. The overlay keeps no state
 * of its own, so the kit alone decides what is visible.
 */
#include "platform/adkit/ad_kit_overlay.h"

#include "platform/adkit/desktop_ad_kit.h"
#include "platform/engine/engine.h"
#include "platform/engine/overlay_input.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace adkit {
namespace {

constexpr std::string_view kPlaceHook = "adkit.overlay";

struct OverlayHost {
  DesktopAdKit* kit = nullptr;
  bool placed = false;
};

void SetText(engine::Node* node, const std::string& text) {
  if (ui::Text* t = node ? node->Get<ui::Text>() : nullptr) t->SetText(text);
}

}  // namespace

void RegisterOverlay(engine::Engine& engine, DesktopAdKit& kit) {
  engine.Service<OverlayHost>().kit = &kit;
  engine.registry()
      .Register<AdKitOverlay>("AdKitOverlay")
      .Method("Accept", &AdKitOverlay::Accept)
      .Method("Decline", &AdKitOverlay::Decline)
      .Method("Close", &AdKitOverlay::Close)
      .Method("BannerTapped", &AdKitOverlay::BannerTapped)
      .Method("FullscreenTapped", &AdKitOverlay::FullscreenTapped);
  engine.AddHook(engine::HookStage::Input, std::string(kPlaceHook), [&engine] {
    OverlayHost& host = engine.Service<OverlayHost>();
    // The hook goes on running after its work is done; placed makes the later runs return at once.
    // It waits for a loaded scene before it creates the node.
    if (host.placed || engine.scenes().Loaded().empty()) return;
    // Set before the attempt, so the template is instantiated at most once.
    host.placed = true;
    if (engine::Node* overlay = engine.Instantiate("adkit/overlay")) engine.KeepAcrossScenes(*overlay);
  });
}

DesktopAdKit* AdKitOverlay::kit() const { return engine().Service<OverlayHost>().kit; }

void AdKitOverlay::Awake() { Show(); }

void AdKitOverlay::Update() {
  DesktopAdKit* k = kit();
  if (!k) return;
  // The tick comes first, so an advert that becomes ready or a close button that falls due appears
  // in this same frame. Unscaled time keeps the waits independent of the game's time scale.
  k->Tick(engine().clock().unscaled_time());
  // Without a dialog or fullscreen advert the back key is left to the game.
  if (engine().input().back_pressed() && k->HoldsInput()) k->BackPressed();
  Show();
}

// Safe to repeat: it sets every slot from the view and tolerates a template that lacks a part. An
// empty picture name switches its slot off.
void AdKitOverlay::Show() {
  DesktopAdKit* k = kit();
  if (!k) return;
  const DesktopAdKit::View v = k->view();
  engine::Node& root = node();
  engine::Node* banner = root.FindChild("AdKitBanner");
  engine::Node* fullscreen = root.FindChild("AdKitFullscreen");
  engine::Node* consent = root.FindChild("AdKitConsent");
  if (banner) {
    banner->SetActive(!v.banner.empty());
    if (auto* image = banner->Get<ui::Image>()) image->SetSprite(v.banner);
  }
  if (fullscreen) {
    fullscreen->SetActive(!v.fullscreen.empty());
    if (engine::Node* picture = fullscreen->FindChild("AdKitFullscreenPicture")) {
      if (auto* image = picture->Get<ui::Image>()) image->SetSprite(v.fullscreen);
    }
    if (engine::Node* close = fullscreen->FindChild("AdKitClose")) close->SetActive(v.close_shown);
  }
  if (consent) {
    consent->SetActive(v.dialog);
    if (v.dialog) {
      SetText(consent->FindDescendant("AdKitConsentTitle"), v.texts.title);
      SetText(consent->FindDescendant("AdKitConsentBody"), v.texts.body);
      SetText(consent->FindDescendant("AdKitAcceptText"), v.texts.accept);
      SetText(consent->FindDescendant("AdKitDeclineText"), v.texts.decline);
    }
  }
  // Uses the kit, not this component, as the owner, the same one DesktopAdKit::Refresh passes, so
  // both calls govern a single hold.
  engine().Service<engine::OverlayInput>().Hold(k, DesktopAdKit::kOverlayOrder, k->HoldsInput());
}

void AdKitOverlay::Accept() {
  if (DesktopAdKit* k = kit()) k->Answer(Consent::Obtained);
  // Redraws at once instead of waiting for the next Update, so the answered dialog disappears
  // without delay.
  Show();
}

void AdKitOverlay::Decline() {
  if (DesktopAdKit* k = kit()) k->Answer(Consent::Withheld);
  Show();
}

void AdKitOverlay::Close() {
  if (DesktopAdKit* k = kit()) k->CloseFullscreen();
  Show();
}

// No redraw here or in FullscreenTapped, as a tap is merely counted and changes nothing in the
// view.
void AdKitOverlay::BannerTapped() {
  if (DesktopAdKit* k = kit()) k->AdvertTapped(false);
}

void AdKitOverlay::FullscreenTapped() {
  if (DesktopAdKit* k = kit()) k->AdvertTapped(true);
}

}  // namespace adkit
