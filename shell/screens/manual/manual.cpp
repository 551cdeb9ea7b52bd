/*
 * Leaving starts with the BACK trigger, fired by any bar code or by AndroidBack; back then picks
 * the destination from the hub's oldscreen value. The bar and invitation subscriptions made in
 * Awake last until OnDestroy.
 */
#include "shell/screens/manual/manual.h"

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_buttons.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

void Manual::Configure(engine::Params& params) { anim = engine::NodeRef(params.NodeAt("anim")); }

void Manual::Awake() {
  W = World::getInstance();
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  // The animation speed above needs no hub; everything from here on does, so without one the
  // screen stays unsubscribed.
  if (!W) return;
  W->hintspaused = true;
  W->context().hooks.showBanner();
  if (MenuManager* bar = MenuManager::instance) bar->ShowManual();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Manual::OnPressed);
  // Straight to attribution: the analytics hub is not asked.
  if (services::Attribution* attribution = W->context().services.attribution) {
    attribution->TrackEvent("tutorial_clicked", {{"value_tutorial", "1"}});
  }
  invited_token_ = World::onInvited.Subscribe(this, &Manual::onInvited);
}

void Manual::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
}

void Manual::OnPressed(int) { shell::TriggerAnimation(anim, "BACK"); }

void Manual::back() {
  // Once: the hub may also send the manual away while its Back animation runs.
  if (!W || leaving_) return;
  leaving_ = true;
  // The settings screen writes Old_Settings when it wakes, so a manual opened from there returns
  // there. Any value other than the two named ones leads to the main menu, which also needs
  // ShowHauptmenu after the switch.
  switch (W->oldscreen) {
    case Globals::Old_Profil: W->SwitchScreen("UI_Manual", "UI_Profil"); break;
    case Globals::Old_Settings: W->SwitchScreen("UI_Manual", "UI_Settings"); break;
    default:
      W->SwitchScreen("UI_Manual", "UI_Hauptmenu");
      W->ShowHauptmenu();
      break;
  }
}

void Manual::onInvited() {
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void Manual::AndroidBack() { shell::TriggerAnimation(anim, "BACK"); }

void Manual::SetTouchBlock(int n) { block_.FromAnimation(n); }
