/*
 * Runs the setup screen from its scene wiring to the hand-over to the match or the main menu, and
 * edits the four seats. Seat data flows both ways: PrintGegner pushes the stored kinds from Prefs
 * into the toggles, ReadGegnerArt pulls them back after a tap and before a save, and SetNames
 * derives the shown names from them. Bar codes arrive in onPressed, where started and panelOpen
 * decide what they mean. Leaving takes two steps, the animation trigger first and then Abbrechen,
 * which saves and changes scenes.
 */
#include "shell/screens/game_setup/game_setup.h"

#include "platform/core/utf8.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popup_buttons.h"
#include "shell/prefs.h"
#include "shell/screens/game_setup/setup_nodes.h"
#include "shell/world.h"

using shell::SetNodeActive;
using shell::SetNodeText;
using shell::UiText;
using game_setup::ToggleAt;

// Returns the cached screen or searches the running engine for one. The result is null when there
// is no engine or no such component, and a failed search is repeated on the next call because null
// is not treated as cached.
GameSetup* GameSetup::getInstance() {
  if (instance) return instance;
  if (engine::Engine* e = engine::Engine::Current()) instance = e->FindComponent<GameSetup>(true);
  return instance;
}

// Binds the scene's nodes by parameter key, so each string has to match the key used in the scene
// data. The references are resolved later with Get() at each use, and a null result there skips
// that control.
void GameSetup::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  shell::NodesAt(params, "group", group);
  shell::NodesAt(params, "txtOpp", txtOpp);
  shell::NodesAt(params, "toggletext", toggletext);
  shell::NodesAt(params, "pointcaptions", pointcaptions);
  txtspieler = ref("txtspieler");
  buttonStarten = ref("buttonStarten");
  solotext = ref("solotext");
  difficultypanel = ref("difficultypanel");
  level = ref("level");
  modus = ref("modus");
  txtmodus = ref("txtmodus");
  buttonfreesettings = ref("buttonfreesettings");
  panel = ref("panel");
  anim = ref("anim");
  onepair = ref("onepair");
  twopair = ref("twopair");
  threepair = ref("threepair");
  twotripple = ref("twotripple");
  diffpairs = ref("diffpairs");
  waterfall = ref("waterfall");
  dices = ref("dices");
  button5 = ref("button5");
  button6 = ref("button6");
  rowbonusbutton = ref("rowbonusbutton");
  rowfullhousebutton = ref("rowfullhousebutton");
  rowquintrabutton = ref("rowquintrabutton");
  rowdrillingbutton = ref("rowdrillingbutton");
  rowvierlingbutton = ref("rowvierlingbutton");
  rowstreetbutton = ref("rowstreetbutton");
  rowonepairbutton = ref("rowonepairbutton");
  rowtwopairbutton = ref("rowtwopairbutton");
  rowthreepairbutton = ref("rowthreepairbutton");
  rowpokerbutton = ref("rowpokerbutton");
  rowonepair = ref("rowonepair");
  rowtwopair = ref("rowtwopair");
  rowthreepair = ref("rowthreepair");
  rowsmallstreet = ref("rowsmallstreet");
  rowbigstreet = ref("rowbigstreet");
  rowpoker = ref("rowpoker");
  row1pairbuttext = ref("row1pairbuttext");
  row2pairbuttext = ref("row2pairbuttext");
  row3pairbuttext = ref("row3pairbuttext");
  rowsmallbuttext = ref("rowsmallbuttext");
  rowbigbuttext = ref("rowbigbuttext");
  rowpokerbuttext = ref("rowpokerbuttext");
  rowbonusbuttext = ref("rowbonusbuttext");
  rowfullhousebuttext = ref("rowfullhousebuttext");
  rowquintrabuttext = ref("rowquintrabuttext");
  rowdrillingbuttext = ref("rowdrillingbuttext");
  rowvierlingbuttext = ref("rowvierlingbuttext");
  rowstreetbuttext = ref("rowstreetbuttext");
  txtkleineStrasse = ref("txtkleineStrasse");
  txtgrosseStrasse = ref("txtgrosseStrasse");
  txtdiffpairs = ref("txtdiffpairs");
}

void GameSetup::Awake() {
  instance = this;
  W = World::getInstance();
  if (W) W->hintspaused = true;
  // Keys count from 1 and the array from 0, so KIdefault[0] holds Opponent_Name1. SetNames shows
  // these as placeholders on computer seats.
  for (size_t i = 0; i < KIdefault.size(); ++i) KIdefault[i] = UiText("Opponent_Name" + std::to_string(i + 1));
  if (engine::Node* a = anim.Get()) {
    if (auto* animator = a->Get<engine::Animator>()) animator->SetSpeed(Prefs::GetAnimSpeed());
  }
  if (W) W->context().hooks.showBanner();
}

// The toggles join their groups when they are switched on, so the controls are filled
// once every node of the scene is up.
void GameSetup::Start() {
  for (const engine::NodeRef& caption : pointcaptions) {
    if (engine::Node* n = caption.Get()) {
      if (auto* text = n->Get<ui::Text>()) text->SetKey("Settings_Points");
    }
  }
  // Goes first because it applies the stored mode to the rule values in Prefs before anything is
  // drawn from them.
  UpdateModus();
  PrintSpieler();
  PrintGegner();
  // Runs after PrintGegner, which shows the names as stored; this derives them again from each
  // seat's kind and overwrites the fields.
  SetNames();
  if (MenuManager* bar = MenuManager::instance) bar->ShowGameSetup();
  // The tokens are kept because OnDestroy needs them to unsubscribe; otherwise the events would go
  // on calling a destroyed screen.
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &GameSetup::onPressed);
  invited_token_ = World::onInvited.Subscribe(this, &GameSetup::onInvited);
}

void GameSetup::OnDestroy() {
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
  // An open panel made the bar's Back immediate; the next screen wants it animated.
  MenuManager::keepback = false;
  // Another instance may already have put itself here in its Awake, and that one must stay.
  if (instance == this) instance = nullptr;
}

void GameSetup::OnQuit() { SaveOptions(); }

void GameSetup::Trigger(std::string_view trigger) {
  if (engine::Node* a = anim.Get()) {
    if (auto* animator = a->Get<engine::Animator>()) animator->SetTrigger(trigger);
  }
}

void GameSetup::SetTouchBlock(int n) { shell::TouchBlockFromAnimation(n); }

// Leaving and starting

void GameSetup::onPressed(int code) {
  // The match is on its way: a second start or a late back would act on a screen that
  // is about to go.
  if (started) {
    Debug::LogAPP("GameSetup: Code " + std::to_string(code) + " nach dem Start ignoriert");
    return;
  }
  // Checked before the panel, so code 7 starts the match even while the free-rules panel is open.
  if (code == 7) {
    Starten();
    return;
  }
  if (IsFreeMode()) {
    ClosePanel();
    return;
  }
  // Only the animation begins here. Saving and the scene change wait for Abbrechen at its end.
  Trigger("BACK");
  MenuManager::pressed = 4;
}

void GameSetup::onInvited() {
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

// The flag drops together with the trigger, not when the slide has finished, so a second Back
// during the slide already leaves the screen.
void GameSetup::ClosePanel() {
  MenuManager::keepback = false;
  panelOpen = false;
  Trigger("SettingsFree_OUT");
}

void GameSetup::Freepressed() {
  MenuManager::keepback = true;
  panelOpen = true;
  Trigger("SettingsFree_IN");
}

void GameSetup::Starten() {
  started = true;
  // Saved before any scene change, because SaveOptions reads the seat toggles and needs their
  // nodes to exist.
  SaveOptions();
  Debug::LogAPP("GameSetup: Spiel wird gestartet");
  if (!W) return;
  if (const auto& load = W->context().hooks.loadGame) {
    load(false, false, false);
    return;
  }
  // Used only when no loadGame hook is installed.
  W->SwitchScreen("UI_Game_Setup", "UI_Game");
}

// With the panel open this only closes it and restores the bar. Otherwise the options are saved
// first, while the seat toggles can still be read, and then the setup scene is exchanged for the
// main menu.
void GameSetup::Abbrechen() {
  if (IsFreeMode()) {
    ClosePanel();
    if (MenuManager* bar = MenuManager::instance) bar->ShowGameSetup();
    return;
  }
  SaveOptions();
  if (!W) return;
  W->UnloadSceneHolding("UI_Game_Setup", node());
  W->LoadScene("UI_Hauptmenu");
  W->ShowHauptmenu();
}

// The toggles are read into Prefs first, which also refreshes the names through SetNames, so both
// saves work on what the screen shows.
void GameSetup::SaveOptions() {
  ReadGegnerArt();
  Prefs::SavePrefs();
  Prefs::SaveGegner();
}

// Seats

void GameSetup::PlayersChanged(bool on) {
  // Moving a seat from one kind to another raises an off and an on event; reacting only to the on
  // event gives one reading and one sound per tap. ReadGegnerArt must precede PrintSpieler, whose
  // counts depend on the new kinds.
  if (noToggleEvent || !on) return;
  ReadGegnerArt();
  PrintSpieler();
  if (W) W->playSound(Sounds::Button);
}

// noToggleEvent stays set until all seats are filled. Without it the first toggle switched on
// would make PlayersChanged read the half-filled groups back over the stored kinds.
void GameSetup::PrintGegner() {
  noToggleEvent = true;
  for (int i = 0; i < Prefs::kSeats; ++i) {
    const auto seat = static_cast<size_t>(i);
    if (engine::Node* n = txtOpp[seat].Get()) {
      if (auto* field = n->Get<ui::InputField>()) field->SetText(Prefs::playerName[seat]);
    }
    for (int kind = Globals::GEGNER_AUS; kind <= Globals::GEGNER_MENSCH; ++kind) {
      if (ui::Toggle* t = ToggleAt(group[seat], game_setup::SeatToggleName(i, kind))) {
        t->SetIsOn(kind == Prefs::gegnerart[seat]);
      }
    }
  }
  PrintSpieler();
  noToggleEvent = false;
}

// The reverse of PrintGegner. A seat keeps its stored kind when its group is absent, no toggle is
// active or the active toggle's name is not recognised.
void GameSetup::ReadGegnerArt() {
  for (int i = 0; i < Prefs::kSeats; ++i) {
    const auto seat = static_cast<size_t>(i);
    engine::Node* g = group[seat].Get();
    auto* toggles = g ? g->Get<ui::ToggleGroup>() : nullptr;
    if (!toggles) continue;
    for (ui::Toggle* t : toggles->ActiveToggles()) {
      if (const std::optional<int> kind = game_setup::SeatKindOfToggle(i, t->node().name())) {
        Prefs::gegnerart[seat] = *kind;
      }
    }
  }
  SetNames();
}

void GameSetup::SetNames() {
  // Counts human seats, not seat positions: with human, computer, human, the third seat is offered
  // the name ending in 2.
  int human = 1;
  for (int i = 0; i < Prefs::kSeats; ++i) {
    const auto seat = static_cast<size_t>(i);
    engine::Node* n = txtOpp[seat].Get();
    auto* field = n ? n->Get<ui::InputField>() : nullptr;
    const int kind = Prefs::gegnerart[seat];
    if (field) field->SetInteractable(kind != Globals::GEGNER_AUS);
    if (kind == Globals::GEGNER_AUS) {
      Prefs::playerName[seat] = " ";
    } else if (kind == Globals::GEGNER_CPU) {
      Prefs::playerName[seat] = Prefs::aiName[seat];
      if (field) field->SetPlaceholder(KIdefault[seat]);
    } else {
      const std::string placeholder = UiText("GameSetup_SpielerName") + std::to_string(human++);
      if (field) field->SetPlaceholder(placeholder);
      const std::string& typed = Prefs::playerNameInput[seat];
      // A typed name needs at least two characters: "Al" is kept, while "A" or an empty one gives
      // way to the placeholder. The typed text itself stays untouched in playerNameInput.
      Prefs::playerName[seat] = core::utf8::Length(typed) >= 2 ? typed : placeholder;
    }
    if (field) field->SetText(Prefs::playerName[seat]);
  }
}

void GameSetup::PrintSpieler() {
  // The player is added to the opponents, so three opponents print 4 and none prints 1.
  SetNodeText(txtspieler, std::to_string(Prefs::CountOpponents() + 1));
  if (engine::Node* b = buttonStarten.Get()) {
    // A match needs at least one human seat before it can be started.
    if (auto* button = b->Get<ui::Selectable>()) button->SetInteractable(Prefs::CountHumans() != 0);
  }
  const bool solo = Prefs::CountOpponents() == 0 && Prefs::CountHumans() == 1;
  SetNodeActive(solotext, solo);
  const bool levels = !solo && Prefs::CountKIs() != 0;
  SetNodeActive(difficultypanel, levels);
  // The panel shows the stored level whenever it appears, not the one of its last showing.
  if (levels) {
    // SetLevel raises the level handlers, so they are muted here. The earlier value is restored,
    // not simply cleared, so that a caller's own mute would survive.
    const bool muted = noHaptic;
    noHaptic = true;
    SetLevel();
    noHaptic = muted;
  }
}

// Stores the shortened text by the seat's kind, as the typed name for a human and as the computer
// name otherwise. playerName is not written here; SetNames rebuilds it from these sources. The
// seat counts from 0, the fallback texts from 1.
void GameSetup::EndInput(int seat, const std::string& text) {
  const auto s = static_cast<size_t>(seat);
  std::string name = Prefs::CutName(text);
  if (Prefs::gegnerart[s] == Globals::GEGNER_MENSCH) {
    if (name.empty()) name = UiText("GameSetup_SpielerName") + std::to_string(seat + 1);
    Prefs::playerNameInput[s] = name;
  } else {
    if (name.empty()) name = UiText("Opponent_Name" + std::to_string(seat + 1));
    Prefs::aiName[s] = name;
  }
  SetNames();
}

// Level and mode

void GameSetup::LevelClicked(bool on, int value) {
  // Drops the off event of the toggle being left, events raised by a redraw, and a choice that is
  // already stored, so none of them makes a sound.
  if (!on || noHaptic || Prefs::kiSkill == value) return;
  if (W) W->playSound(Sounds::Button);
  Prefs::kiSkill = value;
}

// UpdateModus applies the new mode's rules and redraws everything. The mode toggles it sets call
// back into this method, where noHaptic ends the call at once.
void GameSetup::ModusClicked(bool on, int value) {
  if (!on || noHaptic || Prefs::modus == value) return;
  if (W) W->playSound(Sounds::Button);
  Prefs::modus = value;
  UpdateModus();
}

void GameSetup::ModusClassicClicked(bool on) { ModusClicked(on, Prefs::MODUS_CLASSIC); }
void GameSetup::Modus6Clicked(bool on) { ModusClicked(on, Prefs::MODUS_6); }
void GameSetup::ModusUserClicked(bool on) { ModusClicked(on, Prefs::MODUS_USER); }
