/*
 * Shows how a match ended and leads on from there. Awake caches the hub and the controller, and
 * Start fills the texts, seats and crowns from GameData and Prefs, then hides what does not apply
 * to the mode or the login. The buttons leave through LeaveFor, to another menu screen, or
 * HandOver, back to the play screen. Both share left_, so only the first press counts.
 */
#include "play/result/game_result.h"

#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "play/controller/game.h"
#include "play/state/game_data.h"
#include "shell/backend_login.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "shell/world.h"

using shell::SetNodeActive;
using shell::SetNodeText;
using shell::UiText;

namespace {

int ActiveSeats() {
  int n = 0;
  for (const Player& p : GameData::player) n += p.active ? 1 : 0;
  return n;
}

}  // namespace

void GameResult::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  txtTitle = ref("txtTitle");
  shell::NodesAt(params, "player", player);
  shell::NodesAt(params, "playerImage", playerImage);
  shell::NodesAt(params, "txtName", txtName);
  shell::NodesAt(params, "txtPointsGain", txtPointsGain);
  shell::NodesAt(params, "playercrown", playercrown);
  txtgameswin = ref("txtgameswin");
  txtgamestotal = ref("txtgamestotal");
  txtoffline = ref("txtoffline");
  playedgames = ref("playedgames");
  wongames = ref("wongames");
  buttonHistorie = ref("buttonHistorie");
  buttonHighscore = ref("buttonHighscore");
  buttonStatistik = ref("buttonStatistik");
  anim = ref("anim");
}

void GameResult::Awake() {
  W = World::getInstance();
  G = Game::getInstance();
  if (W) W->hintspaused = true;
  if (engine::Node* a = anim.Get()) {
    // Applies the player's animation speed to this screen, as GameUI::Start does for the play
    // screen.
    if (auto* animator = a->Get<engine::Animator>()) animator->SetSpeed(Prefs::GetAnimSpeed());
  }
}

const char* GameResult::TitleKey(bool multiplayer, int32_t modus, int seats) {
  // Comes before the end state: a local match under user rules, or one with a single seat, gets
  // the neutral title even if that seat is marked Win.
  if ((!multiplayer && modus == Prefs::MODUS_USER) || seats == 1) return "Result_Spielende";
  const Player* me = GameData::GetMe();
  switch (me ? me->endState : Sim::EndState::None) {
    case Sim::EndState::Win: return "Result_Won";
    case Sim::EndState::Lost: return "Result_Lost";
    case Sim::EndState::Draw: return "Result_Draw";
    default: return "Result_Spielende";
  }
}

void GameResult::ShowGamesPlayed(bool multiplayer, int seats) {
  // Counters need an opponent and, offline, a mode other than the user's own: one active seat
  // hides all four nodes.
  const bool shown = seats >= 2 && (multiplayer || Prefs::modus != Prefs::MODUS_USER);
  // The backend's wins, ties and losses come with the account layer; until then an
  // online result shows no counters.
  const bool counted = shown && !multiplayer && Prefs::modus >= 0 && Prefs::modus < Prefs::kStatsSlots;
  for (const engine::NodeRef* n : {&playedgames, &wongames, &txtgamestotal, &txtgameswin}) SetNodeActive(*n, counted);
  if (!counted) return;
  const auto slot = static_cast<size_t>(Prefs::modus);
  SetNodeText(txtgamestotal, std::to_string(Prefs::stats_games[slot]));
  SetNodeText(txtgameswin, std::to_string(Prefs::stats_gameswon[slot]));
}

void GameResult::Start() {
  const bool multiplayer = W && W->multiplayer;
  const int seats = ActiveSeats();
  // Must run before ShowGamesPlayed, which reads the counters from Prefs.
  Prefs::LoadStatistics();
  if (MenuManager* bar = MenuManager::instance) bar->ShowGameResult();
  if (W) W->SetTouchBlock(false);

  ShowGamesPlayed(multiplayer, seats);
  SetNodeText(txtoffline, UiText(multiplayer ? "Statistic_Online" : "Statistic_Offline"));
  if (!multiplayer) {
    SetNodeActive(buttonHistorie, false);
    SetNodeActive(buttonHighscore, false);
  }
  const char* title = TitleKey(multiplayer, Prefs::modus, seats);
  SetNodeText(txtTitle, UiText(title));
  // The same condition as in TitleKey: where the title is neutral for this reason, the statistics
  // button and its caption go too.
  if ((!multiplayer && Prefs::modus == Prefs::MODUS_USER) || seats == 1) {
    SetNodeActive(buttonStatistik, false);
    SetNodeActive(txtoffline, false);
  }
  for (size_t i = 0; i < GameData::player.size(); ++i) {
    const Player& p = GameData::player[i];
    SetNodeActive(player[i], p.active);
    // An unused seat is only hidden; its texts, picture and crown keep their earlier state.
    if (!p.active) continue;
    SetNodeText(txtName[i], p.playername);
    SetNodeText(txtPointsGain[i], std::to_string(GameData::GetScoreForPlayer(static_cast<int32_t>(i))));
    if (engine::Node* picture = playerImage[i].Get()) {
      if (auto* image = picture->Get<ui::Image>(); image && W) image->SetSprite(W->GetAvatarTexture("", p.avatar));
    }
    // Decided seat by seat, so every seat whose end state is Win gets a crown.
    SetNodeActive(playercrown[i], p.endState == Sim::EndState::Win);
  }
  const BackendLogin* backend = W ? W->context().backend : nullptr;
  // Comes after the steps above and only switches nodes off. Without a login the three buttons go;
  // a local match keeps its counters, an online one loses them and the caption too.
  if (!backend || !backend->loggedIn()) {
    for (const engine::NodeRef* n : {&buttonHistorie, &buttonHighscore, &buttonStatistik}) SetNodeActive(*n, false);
    if (multiplayer) {
      for (const engine::NodeRef* n : {&playedgames, &wongames, &txtgamestotal, &txtgameswin, &txtoffline}) {
        SetNodeActive(*n, false);
      }
    }
  }
  if (G && G->GUI) G->GUI->ActivateButtons(false);
}

void GameResult::LeaveLikeBack() {
  if (W) W->JumpMenu(World::SCREEN_GAMERESULT);
}

void GameResult::LeaveFor(std::string_view scene) {
  // Without a hub nothing happens and left_ stays false.
  if (left_ || !W) return;
  left_ = true;
  // left_ is already set here, so falling back to the main menu also uses up the one way out.
  if (!W->SceneExists(scene)) {
    Debug::LogWarning("Szene " + std::string(scene) + " gibt es in diesem Build nicht, zurück zum Hauptmenü");
    LeaveLikeBack();
    return;
  }
  // Set only when the target screen exists, so the fallback above never marks the hub as coming
  // from this screen.
  W->fromResultScreen = true;
  W->UnloadSceneHolding("UI_Game_Result", node());
  W->LoadScene(scene);
}

void GameResult::Historie() { LeaveFor("UI_Matches"); }
void GameResult::Highscore() { LeaveFor("UI_Highscore"); }

void GameResult::Statistik() {
  // LeaveFor makes the same check, but only after the dice were reset; a second press must not
  // reset them again.
  if (left_) return;
  if (G) G->ResetDices();
  LeaveFor("UI_Statistic");
}

// The step is a plain function pointer, so the lambdas passed in cannot capture; they get the play
// screen as their argument.
void GameResult::HandOver(void (*step)(GameUIInterface&)) {
  if (left_ || !W) return;
  left_ = true;
  // With no play screen the step is dropped: neither the button panel nor Beenden is reached, and
  // the result screen leaves as Back does.
  if (!G || !G->GUI) {
    LeaveLikeBack();
    return;
  }
  W->UnloadSceneHolding("UI_Game_Result", node());
  step(*G->GUI);
}

void GameResult::OKPressed() {
  HandOver([](GameUIInterface& screen) { screen.ShowButtonPanel(); });
}

void GameResult::UnloadAndBeenden() {
  HandOver([](GameUIInterface& screen) { screen.Beenden(false); });
}
