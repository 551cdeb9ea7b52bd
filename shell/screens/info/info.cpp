/*
 * Awake looks up the hub, fills the text nodes once and subscribes to the menu bar and to
 * invitations; OnDestroy ends both subscriptions with the tokens kept from Awake. Each link button
 * picks one address from the current link set and hands it to Open. A bar press leaves directly
 * through Back, which switches the scenes and then shows the main menu, whereas AndroidBack only
 * fires the BACK trigger of the animation.
 */
#include "shell/screens/info/info.h"

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "shell/bridge/platform_helper.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_buttons.h"
#include "shell/prefs.h"
#include "shell/screens/info/versions_file.h"
#include "shell/hub/world.h"

namespace {

// Without a platform helper the default-constructed links stand in. They are static because the
// function returns a reference, which has to outlive the call.
const shell::Links& CurrentLinks() {
  static const shell::Links kBuiltIn;
  return PlatformHelper::instance ? PlatformHelper::instance->links() : kBuiltIn;
}

}  // namespace

void Info::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  anim = ref("anim");
  rate = ref("rate");
  dornavi = ref("dornavi");
  txttechnics1 = ref("txttechnics1");
  txttechnics2 = ref("txttechnics2");
  txttechnics4 = ref("txttechnics4");
}

void Info::Awake() {
  W = World::getInstance();
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  if (Globals::IS_AMAZON_VERSION) shell::SetNodeActive(rate, false);
#ifdef NDEBUG
  // The advert test is for developers' builds only.
  shell::SetNodeActive(dornavi, false);
#endif
  // Needs W from above: drawText leaves the app version and the ad kit version empty when there is
  // no hub.
  drawText();
  if (MenuManager* bar = MenuManager::instance) bar->ShowInfo();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Info::onPressed);
  invited_token_ = World::onInvited.Subscribe(this, &Info::onInvited);
}

void Info::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
}

void Info::drawText() {
  const shell::BuildVersions versions = shell::ReadVersionsFile(engine().options().assets_dir / "versions.txt");
  const std::string app_version = W ? W->AppVersion() : std::string();
  shell::SetNodeText(txttechnics1, "Quintra_v: " + app_version + " , " + versions.date);
  shell::SetNodeText(txttechnics2, shell::UiText("Info_EngineVersion") + versions.engine);
  const std::string ad_kit = W ? W->context().hooks.adKitVersion() : std::string();
  // The line appears only when the flag is set and the hook names a version; otherwise an empty
  // string replaces whatever text the node held.
  shell::SetNodeText(txttechnics4, Globals::PLEXIVO_AN && !ad_kit.empty() ? "Plexivo_v: " + ad_kit : std::string());
}

void Info::onPressed(int) { Back(); }

void Info::Back() {
  if (!W) return;
  W->SwitchScreen("UI_Info", "UI_Hauptmenu");
  W->ShowHauptmenu();
}

// An invitation becomes a click on bar code 4, so the bar decides what follows; without a bar it
// is dropped here.
void Info::onInvited() {
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

// Both the hub and its address opener may be absent; the request is then dropped without a
// message.
void Info::Open(std::string_view address) {
  if (W && W->context().services.address_opener) W->context().services.address_opener->Open(address);
}

void Info::VeloragamesLink() {
  Debug::Log("Link pressed");
  Open(CurrentLinks().maker_site);
}

void Info::FacebookLink() {
  Debug::Log("FB-Link pressed");
  Open(CurrentLinks().maker_social);
}

void Info::Impressum() {
  Debug::Log("Impressum pressed");
  Open(CurrentLinks().imprint);
}

void Info::AGBLink() {
  Debug::Log("AGB-Link pressed");
  Open(CurrentLinks().terms);
}

void Info::DatenschutzLink() {
  Debug::Log("Daten-Link pressed");
  Open(CurrentLinks().privacy);
}

// The desktop opens the store's web page: the opener takes no store scheme.
void Info::Rate() { Open(CurrentLinks().store_page); }

// The hook is told first, then the mailbox opens. Without a hub neither happens, even if a
// platform helper exists.
void Info::Feedback() {
  Debug::Log("Feedback pressed");
  if (!W) return;
  W->context().hooks.sentEmail();
  if (PlatformHelper::instance) PlatformHelper::instance->OpenMailbox();
}

void Info::DornaviTest() {
  Debug::Log("Werbetest gedrückt");
#ifndef NDEBUG
  if (W) W->context().hooks.showInterstitial();
#endif
}

void Info::AndroidBack() {
  shell::TriggerAnimation(anim, "BACK");
}

void Info::SetTouchBlock(int n) { block_.FromAnimation(n); }
