/*
 * Runs the profile hub: a code from the bar either starts a clip or leaves for another scene.
 * Destinations that need the network go through Leave, which unloads the hub first and then opens
 * the scene or an alert whose OK loads the hub again. Statistics, settings and manual switch
 * directly, without a check. An invitation is turned into a click on the bar.
 */
#include "online/screens/profil/profil.h"

#include "online/screens/screen_alerts.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/routine.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/hub/world.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"

namespace {

constexpr std::string_view kProfilScene = "UI_Profil";

}  // namespace

void Profil::Configure(engine::Params& params) {
  anim = engine::NodeRef(params.NodeAt("anim"));
  erfolge = engine::NodeRef(params.NodeAt("erfolge"));
  shell::NodesAt(params, "animb", animb);
}

void Profil::Start() {
  W = World::getInstance();
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  for (const engine::NodeRef& b : animb) shell::SetAnimationSpeed(b, Prefs::GetAnimSpeed());
  if (W) {
    W->hintspaused = false;
    // The shared screens (settings, manual) return here.
    W->oldscreen = Globals::Old_Profil;
  }
  if (MenuManager* bar = MenuManager::instance) bar->ShowProfil();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Profil::OnPressed);
  if (Globals::IS_AMAZON_VERSION) shell::SetNodeActive(erfolge, false);
  if (W) W->context().hooks.showBanner();
  invited_token_ = World::onInvited.Subscribe(this, &Profil::onInvited);
}

void Profil::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
}

void Profil::OnPressed(int code) {
  switch (code) {
    case 1: shell::TriggerAnimation(anim, "SETTINGS"); break;
    case 3: shell::TriggerAnimation(anim, "MANUAL"); break;
    case 4: shell::TriggerAnimation(anim, "BACK"); break;
    // The value left in MenuManager::pressed is not always the code: 5 leaves 6 and 6 leaves 4,
    // while 7, 8 and 10 leave themselves. It is written after the call, so it also stands when
    // Leave ended in an alert.
    case 5: StatsPressed(); MenuManager::pressed = 6; break;
    case 6: FriendsPressed(); MenuManager::pressed = 4; break;
    case 7: ProfilPressed(); MenuManager::pressed = 7; break;
    case 8: MatchesPressed(); MenuManager::pressed = 8; break;
    case 10: HighscorePressed(); MenuManager::pressed = 10; break;
    default: break;
  }
}

void Profil::Leave(std::string_view scene, bool needs_login) {
  if (!W) return;
  // The hub goes before the checks. That is why both alerts need ok_nointernet to bring it back,
  // and why SwitchScreen below is not given the hub's name.
  W->UnloadScene(kProfilScene);
  const BackendLogin* backend = W->context().backend;
  if (!backend || !backend->HasInternet()) {
    W->SetTouchBlock(false);
    online::AlertKey("BACKEND_NOINTERNET", &Profil::ok_nointernet);
  } else if (needs_login && !backend->loggedIn()) {
    W->SetTouchBlock(false);
    online::AlertKey("BACKEND_ERROR", &Profil::ok_nointernet);
  } else {
    W->SwitchScreen("", scene);
  }
}

// Needs no login, since the account screen is where a player logs in.
void Profil::ProfilPressed() { Leave("UI_PlayerProfile", false); }
void Profil::MatchesPressed() { Leave("UI_Matches", true); }
void Profil::HighscorePressed() { Leave("UI_Highscore", true); }
void Profil::FriendsPressed() { Leave("UI_Friends", true); }
void Profil::StatsPressed() {
  if (W) W->SwitchScreen(kProfilScene, "UI_Statistic");
}
void Profil::Settings() {
  if (W) W->SwitchScreen(kProfilScene, "UI_Settings");
}
void Profil::Manual() {
  if (W) W->SwitchScreen(kProfilScene, "UI_Manual");
}

void Profil::back() {
  if (!W) return;
  W->SwitchScreen(kProfilScene, "UI_Hauptmenu");
  W->ShowHauptmenu();
}

// Static, because the hub that opened the alert has been unloaded when OK is pressed.
void Profil::ok_nointernet(int) {
  if (World* w = World::getInstance()) w->LoadScene(kProfilScene);
}

void Profil::Erfolge() {
  if (!W) return;
  const BackendLogin* backend = W->context().backend;
  if (!backend || !backend->HasInternet()) {
    W->SetTouchBlock(false);
    // The hub is still loaded here, so unlike in Leave the alert needs no handler to restore it.
    online::AlertKey("BACKEND_NOINTERNET");
    return;
  }
  W->SetTouchBlock(true);
  Debug::LogAPP("Erfolge anzeigen");
  W->playSound(Sounds::Button);
  StartRoutine(ShowAchievements());
}

// Erfolge has blocked touch; the block lasts for the half second of waiting and is lifted before
// the hook is called, also when no hook is set.
engine::Routine Profil::ShowAchievements() {
  co_await engine::seconds(0.5);
  if (!W) co_return;
  W->SetTouchBlock(false);
  if (const auto& show = W->context().hooks.showAchievements) show();
}

void Profil::SetTouchBlock(int n) { block_.FromAnimation(n); }

void Profil::onInvited() {
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}
