/*
 * Runs the main menu from start-up until another screen takes over. While the hub's isloading is
 * set, Start chains the routines WaitForDialog, Loading and Promo, and LoadingEnded then shows the
 * buttons; otherwise the parts are left visible from Awake on. Update polls the backend for a
 * pending join and moves the hints. Going online takes a detour: LoadOnline waits for the services
 * and sends code 11 through the bar, which comes back by OnPressed to OnlineClicked. Questions
 * asked after the scene is unloaded are answered by static handlers that find the hub through
 * World::getInstance.
 */
#include "shell/menu/hauptmenu.h"

#include <cmath>

#include "engagement/promotion/rec_games_paths.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/stack_layout.h"
#include "platform/ui/text.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/popups/popup_buttons.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

using shell::SetNodeActive;
using shell::SetNodeText;
using shell::UiText;

namespace {

// Shared by the questions of OfflineClicked and OnlineClicked. It holds one subscription, so one
// such question may be open at a time; its handler unsubscribes with it first.
engine::Event<int>::Token g_answer_token = 0;

ui::Text* TextOf(const engine::NodeRef& node) {
  engine::Node* n = node.Get();
  return n ? n->Get<ui::Text>() : nullptr;
}

engine::Animator* AnimatorOf(const engine::NodeRef& node) {
  engine::Node* n = node.Get();
  return n ? n->Get<engine::Animator>() : nullptr;
}

// The alert's answer goes to a handler that outlives this screen: the menu removes
// itself before it asks.
void AskWithStaticHandler(World& world, std::string_view headline, std::string_view text, int buttons,
                          void (*handler)(int)) {
  g_answer_token = PopupAlertData::okPressed.Subscribe(handler);
  world.makeAlert(0, headline, text, true, buttons);
}

}  // namespace

void Hauptmenu::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  buttonContinue = ref("buttonContinue");
  textNewGame = ref("textNewGame");
  Block = ref("Block");
  Stift = ref("Stift");
  RecPanel = ref("RecPanel");
  HintPanel = ref("HintPanel");
  LoadingPanel = ref("LoadingPanel");
  loadingtxt = ref("loadingtxt");
  versiontxt = ref("versiontxt");
  rec1 = ref("rec1");
  panel = ref("panel");
  text1 = ref("text1");
  anim = ref("anim");
  for (engine::Node* n : params.Nodes("animB")) animB.emplace_back(n);
}

void Hauptmenu::Awake() {
  Debug::Log("Hauptmenu Awake");
  W = World::getInstance();
  if (W) W->hmenu = this;
  textloaded = done = allready = once = false;
  SetAnimationSpeed();
  // The hints start at this x, and InitHint derives the number of copies from it. It stays 0 when
  // text1 or its parent is missing.
  if (engine::Node* t = text1.Get(); t && t->parent()) masklength = t->parent()->ReferenceRect().w;

  // Until the start-up is over these parts stay hidden; ShowLoadedParts brings them back and
  // LoadingEnded fills in the version.
  if (!W || W->isloading) {
    for (const engine::NodeRef* n : {&Block, &Stift, &RecPanel, &HintPanel}) SetNodeActive(*n, false);
    SetNodeText(versiontxt, "");
  } else {
    SetNodeText(versiontxt, "Version: " + W->AppVersion());
    SetNodeActive(LoadingPanel, false);
  }
  if (Globals::IS_AMAZON_VERSION) SetNodeActive(RecPanel, false);
  Debug::Log("Hauptmenu Awake ende");
}

// A saved game adds a fourth button where the promotion box stands: the box then takes the
// room left between that button and the hint ticker, smaller.
void Hauptmenu::FitRecPanelBelowTheButtons() {
  constexpr float kScaleUnderFourButtons = 0.66f;
  constexpr float kShiftUnderFourButtons = 85.0f;  // reference units down
  engine::Node* box = RecPanel.Get();
  if (!box) return;
  const bool four = Prefs::SaveGameAvailable();
  // Both cases are written out, so without a saved game the box goes back to full size and no
  // shift.
  box->transform().scale = glm::vec3(four ? kScaleUnderFourButtons : 1.0f, four ? kScaleUnderFourButtons : 1.0f, 1.0f);
  box->transform().position.y = four ? kShiftUnderFourButtons : 0.0f;
}

void Hauptmenu::Start() {
  Debug::Log("Hauptmenu Start");
  // The routines and the button handlers use W unchecked, so without a hub nothing is subscribed
  // or started.
  if (!W) return;
  W->oldscreen = 1;
  if (MenuManager* bar = MenuManager::instance) bar->ShowHauptmenu();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Hauptmenu::OnPressed);

  SetNodeActive(buttonContinue, Prefs::SaveGameAvailable());
  FitRecPanelBelowTheButtons();
  if (ui::Text* label = TextOf(textNewGame)) {
    label->SetKey(Prefs::SaveGameAvailable() ? "Mainmenu_NewGame" : "Mainmenu_PlayOffline");
  }

  if (W->isloading) {
    bool advert = true;
    // The first start with a store finds plx_first at 0, saves 1 and goes without the advert.
    // Later starts, and those without a store, keep advert true.
    if (engine::SettingsStore* store = W->context().store; store && store->GetInt("plx_first", 0) == 0) {
      store->SetInt("plx_first", 1);
      store->Save();
      advert = false;
    }
    StartRoutine(WaitForDialog(advert));
  } else {
    W->context().hooks.showBanner();
    SetNodeActive(rec1, true);
  }
  invited_token_ = World::onInvited.Subscribe(this, &Hauptmenu::onInvited);

  if (W->startNewMultiplayerGame) {
    // Cleared before the start, so the request is used up once and a later menu does not go online
    // by itself.
    W->startNewMultiplayerGame = false;
    StartLoadOnline();
  }
  Debug::Log("Hauptmenu Start ende");
}

void Hauptmenu::OnDestroy() {
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
  // The rating handlers are bound to this object and must go with it. The static handlers are left
  // subscribed, because their answers arrive after the screen has gone.
  PopupAlertData::okPressed.Unsubscribe(this, &Hauptmenu::lowOKPressed);
  PopupAlertData::okPressed.Unsubscribe(this, &Hauptmenu::highOKPressed);
  // Clears the hub's pointer only while it still names this menu; a newer one that registered in
  // its Awake keeps its place.
  if (W && W->hmenu == this) W->hmenu = nullptr;
  block_.Release();
}

void Hauptmenu::SetAnimationSpeed() {
  const float speed = Prefs::GetAnimSpeed();
  if (engine::Animator* a = AnimatorOf(anim)) a->SetSpeed(speed);
  for (const engine::NodeRef& b : animB) {
    if (engine::Animator* a = AnimatorOf(b)) a->SetSpeed(speed);
  }
}

void Hauptmenu::SetTouchBlock(int n) { block_.FromAnimation(n); }

// Loading phase

engine::Routine Hauptmenu::WaitForDialog(bool advert) {
  co_await engine::endOfFrame();
  StartRoutine(Loading(advert));
}

void Hauptmenu::SetLoadingText(const std::string& text) {
  if (ui::Text* t = TextOf(loadingtxt)) t->SetText(text);
}

engine::Routine Hauptmenu::Loading(bool advert) {
  BackendLogin* backend = W->context().backend;
  for (;;) {
    // Checked once per round of three dots, so the end of the login attempt is noticed up to 1.2
    // seconds late (3 x 0.4). Without a backend there is nothing to wait for.
    if (!backend || backend->loginOK()) {
      StartRoutine(Promo(advert));
      co_return;
    }
    const std::string loading = UiText("Hauptmenu_Loading");
    for (const char* dots : {".", "..", "..."}) {
      SetLoadingText(loading + dots);
      co_await engine::seconds(0.4);
    }
  }
}

engine::Routine Hauptmenu::Promo(bool advert) {
  if (advert) SetNodeActive(rec1, true);
  BackendLogin* backend = W->context().backend;
  bool ended = false;
  // At most four rounds: 1.6 seconds without an advert (4 x 0.4), 2 seconds when showStartAd keeps
  // returning false (4 x 0.5). A filled jump_menu or a cleared isloading ends the wait early.
  for (int attempt = 0; attempt < 4 && W->isloading && (!backend || backend->jump_menu.empty()); ++attempt) {
    if (!advert) {
      co_await engine::seconds(0.4);
      continue;
    }
    if (W->context().hooks.showStartAd()) {
      Debug::LogAPP("Startwerbung musste warten, Versuch " + std::to_string(attempt));
      co_await engine::seconds(0.2);
      LoadingEnded();
      ended = true;
      break;
    }
    co_await engine::seconds(0.5);
  }
  // The advert branch has already called LoadingEnded before its break; the flag keeps it from
  // running twice.
  if (!ended) LoadingEnded();
  co_await engine::nextFrame();
}

void Hauptmenu::ShowLoadedParts() {
  SetNodeActive(Block, true);
  // Placed now, not in the next frame's layout pass, so no frame shows the buttons piled up.
  if (engine::Node* block = Block.Get()) {
    if (auto* stack = block->Get<ui::StackLayout>()) stack->Arrange();
  }
  SetNodeActive(Stift, true);
  if (!Globals::IS_AMAZON_VERSION) SetNodeActive(RecPanel, true);
  SetNodeActive(HintPanel, true);
  SetNodeActive(LoadingPanel, false);
}

void Hauptmenu::LoadingEnded() {
  ShowLoadedParts();
  if (!W) return;
  SetNodeText(versiontxt, "Version: " + W->AppVersion());
  if (MenuManager* bar = MenuManager::instance) bar->ShowCanvas(true);
  // Opens the rest of Update. While it stays false, a menu created later skips the loading phase
  // in Awake and Start.
  W->isloading = false;
  W->context().hooks.showBanner();
}

// Each frame

void Hauptmenu::Update() {
  PlayInvitation();
  if (!W || W->isloading) return;
  BackendLogin* backend = W->context().backend;
  // This branch and the next share once, so one of them starts the online lobby during this
  // screen's life. If both strings are filled, soll_joinen wins and jump_menu stays untouched.
  if (backend && !backend->soll_joinen.empty() && !once) {
    Debug::Log("Soll joinen ausgeführt");
    Globals::currentRoll = 0;
    once = true;
    W->continueGame = false;
    StartLoadOnline();
  }
  if (backend && !backend->jump_menu.empty() && !once) {
    Debug::Log("jump_menu jetzt ausgeführt");
    once = true;
    Globals::currentRoll = 0;
    W->continueGame = false;
    StartLoadOnline();
    // The target moves over to soll_joinen before jump_menu is emptied. The branch above does not
    // fire on it in the next frame, because once is already set.
    backend->soll_joinen = backend->jump_menu;
    backend->jump_menu.clear();
  }
  if (!done && W->context().hooks.hintsLoaded()) {
    // Set before the call, so InitHint is tried once even if it returns early for a missing node.
    done = true;
    InitHint();
  }
  if (textloaded && !W->hintspaused) Ticker(static_cast<float>(engine().clock().delta()));
}

// The hints ticker: copies of one text that scroll left and wrap around.

void Hauptmenu::InitHint() {
  ui::Text* first = TextOf(text1);
  engine::Node* parent = panel.Get();
  if (!first || !parent) return;
  textloaded = true;
  first->SetText(W->context().hooks.hintText());
  first->SetAlpha(1);
  const float width = first->PreferredWidth() + HINT_SPACE;
  engine::Node& node = first->node();
  const glm::vec2 parent_size{parent->ReferenceRect().w, parent->ReferenceRect().h};
  node.rect().SetSize({width, node.rect().Size(parent_size).y}, parent_size);
  node.transform().position.x = masklength;
  // Enough copies are made for the row to outlast the parent's width. With masklength 500 and a
  // text of 130, width is 150 and the test values 151, 301 and 451 lie below 500, so 4 copies join
  // the original, at x 650, 800, 950 and 1100. HINT_SPACE keeps width above zero for an empty
  // text, so the loop ends.
  int copies = 1;
  while (1 + static_cast<float>(copies) * width < masklength) ++copies;
  // Index 0 has to be the original: Ticker copies its text to the others and treats the list as a
  // ring.
  texts.assign(1, text1);
  for (int k = 1; k <= copies; ++k) {
    engine::Node& copy = engine().Clone(node, parent);
    copy.transform().position.x = masklength + static_cast<float>(k) * width;
    texts.emplace_back(&copy);
  }
}

void Hauptmenu::Ticker(float dt) {
  ui::Text* first = TextOf(text1);
  if (!first) return;
  const float w = first->PreferredWidth();
  for (size_t i = 0; i < texts.size(); ++i) {
    engine::Node* copy = texts[i].Get();
    if (!copy) continue;
    if (i > 0) {
      // Taken over in every frame, so a text changed on the first one also reaches the copies.
      if (ui::Text* t = copy->Get<ui::Text>()) t->SetText(first->text());
    }
    float& x = copy->transform().position.x;
    x -= dt * HINT_SPEED;
    // A text that has left by its full width and gap goes behind its predecessor in the ring, the
    // first one behind the last. With w 130, a text at -150 whose predecessor stands at 400 moves
    // to 550.
    if (x <= -(w + HINT_SPACE)) {
      engine::Node* before = texts[i == 0 ? texts.size() - 1 : i - 1].Get();
      if (before) x = before->transform().position.x + w + HINT_SPACE;
    }
  }
}

// Actions

void Hauptmenu::OnPressed(int code) {
  // The index is the bar's code: 3 triggers "RULES". Codes 0 to 3 just start a clip, and its end
  // leaves for the screen; the codes in the switch act at once.
  static constexpr const char* kTriggers[] = {"PROFIL", "SETTINGS", "INFO", "RULES"};
  if (code >= 0 && code <= 3) {
    if (engine::Animator* a = AnimatorOf(anim)) a->SetTrigger(kTriggers[code]);
    return;
  }
  switch (code) {
    case 6: InviteClicked(); break;
    case 7: OfflineClicked(); break;
    case 8: ContinueClicked(); break;
    case 11: OnlineClicked(); break;
    default: break;
  }
}

void Hauptmenu::onInvited() {
  // Remembered first, because the call below may return without playing; Update then tries again
  // in every frame.
  invitation_waiting_ = true;
  PlayInvitation();
}

void Hauptmenu::PlayInvitation() {
  // "ONLINE" would cut the clip that runs (the intro, or PROFIL after a tap on the bar),
  // and what that clip's end does (the blocker, AllReady, leaving for a screen) would
  // never come: the invitation waits until the animator is idle.
  engine::Animator* a = AnimatorOf(anim);
  if (!invitation_waiting_ || !allready || (a && (a->IsPlaying() || a->HasPendingTrigger()))) return;
  invitation_waiting_ = false;
  if (a) a->SetTrigger("ONLINE");
}

void Hauptmenu::LeaveFor(std::string_view screen) {
  W->HideHauptmenu();
  W->SwitchScreen("UI_Hauptmenu", screen);
}

void Hauptmenu::ProfilPressed() {
  W->HideHauptmenu();
  W->OpenProfileHub("UI_Hauptmenu");
}
void Hauptmenu::RulesPressed() { LeaveFor("UI_Manual"); }
void Hauptmenu::Info() { LeaveFor("UI_Info"); }
void Hauptmenu::InviteClicked() { LeaveFor("UI_Invite"); }

void Hauptmenu::SettingsPressed() {
  W->oldscreen = 1;
  W->SwitchScreen("UI_Hauptmenu", "UI_Settings");
}

void Hauptmenu::OfflineClicked() {
  W->HideHauptmenu();
  Globals::currentRoll = 0;
  if (Prefs::SaveGameAvailable()) {
    W->UnloadScene("UI_Hauptmenu");
    // Lifts the block that MenuManager::Clicked put up, so the question can be answered.
    W->SetTouchBlock(false);
    W->showAlert = true;
    AskWithStaticHandler(*W, "GameSetup_Popup_Information", "GameSetup_Spiel_Beenden", PopupAlertData::YES_NO_BUTTON,
                         &Hauptmenu::checkSpielBeenden);
    return;
  }
  // Without a saved game nothing can be lost, so the setup opens unasked and keeps the hub's
  // multiplayer setting; checkSpielBeenden turns it off instead.
  Prefs::StartNewGame(W->multiplayer);
  W->SwitchScreen("UI_Hauptmenu", "UI_Game_Setup");
}

void Hauptmenu::checkSpielBeenden(int answer) {
  // Comes before the hub check, so the handler is gone even when there is no hub, and the next
  // alert's answer does not land here.
  PopupAlertData::okPressed.Unsubscribe(g_answer_token);
  World* world = World::getInstance();
  if (!world) return;
  world->showAlert = false;
  // Answer 1 gives up the saved game and opens the setup. Any other answer loads the menu again,
  // since OfflineClicked unloaded it before asking.
  if (answer == 1) {
    world->multiplayer = false;
    world->continueGame = false;
    Prefs::StartNewGame(false);
    world->SwitchScreen("", "UI_Game_Setup");
  } else {
    world->LoadScene("UI_Hauptmenu");
    world->ShowHauptmenu();
  }
}

void Hauptmenu::ContinueClicked() {
  // When the hook is set it takes over completely, and no screen is switched here.
  if (const auto& load = W->context().hooks.loadGame) {
    load(false, true, false);
    return;
  }
  W->SwitchScreen("UI_Hauptmenu", "UI_Game");
}

void Hauptmenu::OnlineButton() {
  // A second tap during the wait must not trigger the clip again.
  if (IsRoutineRunning(online_)) return;
  if (engine::Animator* a = AnimatorOf(anim)) a->SetTrigger("ONLINE");
  StartLoadOnline();
}

void Hauptmenu::StartLoadOnline() {
  // Start, Update and OnlineButton all come through here; a request made while LoadOnline still
  // waits joins the running one, so code 11 is sent once.
  if (!IsRoutineRunning(online_)) online_ = StartRoutine(LoadOnline());
}

engine::Routine Hauptmenu::LoadOnline() {
  BackendLogin* backend = W->context().backend;
  const ShellHooks& hooks = W->context().hooks;
  const auto throwsReady = [&hooks] { return !hooks.throwsLoaded || hooks.throwsLoaded(); };
  // Polled each frame without a time limit. allready comes from AllReady; a missing backend or an
  // unset throwsLoaded hook counts as ready.
  while (!(allready && W->init_gameServices && (!backend || backend->loginOK()) && throwsReady())) {
    co_await engine::nextFrame();
  }
  if (engine::SettingsStore* store = W->context().store) {
    // "-" stands for no name stored yet, so the first run reports no change. A stored "A" with a
    // current "B" does, and "B" is then stored for the next comparison.
    const std::string old_name = store->GetString("prevs_oldname", "-");
    if (old_name != "-" && old_name != Prefs::backendName) hooks.displayNameChanged();
    store->SetString("prevs_oldname", Prefs::backendName);
  }
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(11);
  // With Back hidden, Clicked starts Back's "Pressed" clip, and the clip's end raises whatever
  // pressed holds by then. Without this line an older code would be raised.
  MenuManager::pressed = 11;
}

void Hauptmenu::OnlineClicked() {
  W->HideHauptmenu();
  W->UnloadScene("UI_Hauptmenu");
  BackendLogin* backend = W->context().backend;
  if (backend && backend->HasInternet()) {
    W->LoadMatchMakingScreen();
    return;
  }
  W->SetTouchBlock(false);
  AskWithStaticHandler(*W, "", "BACKEND_NOINTERNET", PopupAlertData::OK_BUTTON, &Hauptmenu::ok_nointernet);
}

void Hauptmenu::ok_nointernet(int) {
  PopupAlertData::okPressed.Unsubscribe(g_answer_token);
  World* world = World::getInstance();
  if (!world) return;
  world->LoadScene("UI_Hauptmenu");
  world->ShowHauptmenu();
}

// The rate box's answers

void Hauptmenu::onLowRating() {
  PopupAlertData::okPressed.Subscribe(this, &Hauptmenu::lowOKPressed);
  W->makeAlert(0, "RTG_Text", "RTG_Lowrating", true, PopupAlertData::OK_CANCEL_BUTTON);
}

void Hauptmenu::onHighRating(const std::string& store_address) {
  // Kept in a member because the answer comes later, in highOKPressed.
  rateurl = store_address;
  PopupAlertData::okPressed.Subscribe(this, &Hauptmenu::highOKPressed);
  W->makeAlert(0, "RTG_Text", "RTG_Highrating", true, PopupAlertData::OK_BUTTON);
}

void Hauptmenu::lowOKPressed(int answer) {
  // okPressed serves all alerts, so the handler leaves before it acts; otherwise the next alert's
  // answer 1 would open the feedback mail too.
  PopupAlertData::okPressed.Unsubscribe(this, &Hauptmenu::lowOKPressed);
  if (answer == 1) W->OpenFeedbackMail();
}

void Hauptmenu::highOKPressed(int answer) {
  PopupAlertData::okPressed.Unsubscribe(this, &Hauptmenu::highOKPressed);
  if (answer != 1) return;
  // The address comes with the downloaded set: only a plain https page is opened.
  if (!RecGamesModule::IsStoreAddress(rateurl)) {
    Debug::LogWarning("Hauptmenu: the rating address \"" + rateurl + "\" is not an https address; nothing opens.");
    return;
  }
  if (W->context().services.address_opener) W->context().services.address_opener->Open(rateurl);
}
