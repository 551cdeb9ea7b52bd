// The play screen's life and the view halves of the match handlers.
#include "play/screen/game_ui.h"
#include "play/screen/widget_on.h"

#include "online/rooms/room_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/card/row.h"
#include "play/card/throw_info.h"
#include "play/card/timer.h"
#include "play/controller/game.h"
#include "play/hints/hint_manager.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/client/eva.h"
#include "sim/components.h"
#include "sim/score_card.h"

using play::On;

namespace {

// The dimmed caption has the same white at alpha 110 of 255, about 43 percent.
constexpr gfx::Color kCaptionOn{255, 255, 255, 255};
constexpr gfx::Color kCaptionOff{255, 255, 255, 110};

// Null while no match runs or no frame is verified yet, so callers have to check before reading
// turn or seat data.
const Sim::Frame* VerifiedFrame() {
  const SimulationRunners::Runner* runner = RoomManager::Runners().Current();
  return runner ? runner->VerifiedFrame() : nullptr;
}

}  // namespace

void GameUI::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  paper = ref("paper");
  playername = ref("playername");
  playerimage = ref("playerimage");
  throwInfo = ref("throwInfo");
  timer = ref("timer");
  rollButton = ref("rollButton");
  rollCaption = ref("rollCaption");
  waitingText = ref("waitingText");
  diceAnimButton = ref("diceAnimButton");
  backButton = ref("backButton");
  infoButton = ref("infoButton");
  switchButton = ref("switchButton");
  waitIndicator = ref("waitIndicator");
  buttonPanel = ref("buttonPanel");
  modeBadge = ref("modeBadge");
  gameInterface = ref("gameInterface");
  playerPanelRoot = ref("playerPanelRoot");
  animatorNode = ref("animator");
  shell::NodesAt(params, "playerPanel", playerPanel);
  shell::NodesAt(params, "busyMarker", busyMarker);
}

Sim::RuleOptions GameUI::MatchOptions() {
  // The running match's own rules win; the client's current rules serve only while there is no
  // verified frame.
  if (const Sim::Frame* frame = VerifiedFrame()) return Sim::ScoreCard::Options(*frame);
  return ClientRules::Current();
}

void GameUI::Awake() {
  W = World::getInstance();
  G = Game::getInstance();
  // The controller and GameLoader reach the screen through this pointer; GameLoader reads it two
  // frames after allowing activation.
  if (G) G->GUI = this;
  shell::SetNodeActive(buttonPanel, false);
  for (const engine::NodeRef* b : {&backButton, &infoButton, &switchButton, &diceAnimButton}) shell::SetNodeActive(*b, true);
  SetDiceAnimPicture();
  // Nothing is offered before the first verified frame says so.
  SetRollButton(false);
  // The controller's dispatcher outlives the runner a restart replaces.
  auto& events = engine().Service<SimulationRunners>().events();
  events.Subscribe<Sim::EventOnPlayerLeftGame>(this, [this](const auto& e) { OnPlayerLeftGame(e.id); });
  // The two room signals are released by token, so the tokens are kept for OnDestroy; the
  // simulation events are released by owner instead.
  checksumToken_ = RoomManager::onChecksumError.Subscribe([this] { OnChecksumError(); });
  brokenToken_ = RoomManager::onRunBroken.Subscribe([this] { ConnectionLost(); });
  events.Subscribe<Sim::EventOnPlayerWorkingDone>(this, [this](const auto& e) {
    if (W && W->multiplayer && Globals::ZZZ) {
      Debug::LogFlow(">> OnPlayerWorkingDone: " + std::to_string(e.id));
      // The id comes from the event and indexes four markers, so anything outside 0 to 3 is
      // ignored.
      if (e.id >= 0 && e.id < 4) shell::SetNodeActive(busyMarker[static_cast<size_t>(e.id)], false);
    }
  });
}

void GameUI::Start() {
  if (auto* animator = On<engine::Animator>(animatorNode)) animator->SetSpeed(Prefs::GetAnimSpeed());
  if (W) {
    W->context().hooks.showBanner();
    W->backToMainmenuMP = false;
  }
  // A leave request must not carry over into the new screen, where Update would carry it out at
  // the first chance to act.
  backToMainmenuRequested_ = false;
  playernr = -1;
  shell::SetNodeActive(backButton, true);
  shell::SetNodeActive(waitIndicator, false);
  SetModeBadge();
  if (G) G->diceCup->Init();
  // Covers the fresh load only: a restart inside the play screen does not run Start again, and
  // GameLoader rebuilds the card itself.
  CreateScoreCard();
  if (MenuManager* bar = MenuManager::instance) bar->ShowGame();
  Debug::Log("GameUI +onPressed");
  RoomManager::AddTarget(&roomLink_);
}

// Undoes what Awake and Start registered. The callbacks capture this, so one left behind would run
// on a destroyed screen.
void GameUI::OnDestroy() {
  if (W) W->context().hooks.killHintToasts();
  engine().Service<SimulationRunners>().events().Unsubscribe(this);
  RoomManager::RemoveTarget(&roomLink_);
  RoomManager::onChecksumError.Unsubscribe(checksumToken_);
  RoomManager::onRunBroken.Unsubscribe(brokenToken_);
  // The alert subscription is optional, and its token is empty unless one was made.
  if (alertToken_) PopupAlertData::okPressed.Unsubscribe(*alertToken_);
  alertToken_.reset();
  // Cleared only if it still points here, since a newer play screen may already have registered
  // itself.
  if (G && G->GUI == this) G->GUI = nullptr;
  Debug::Log("GameUI -onPressed");
}

// Runs every frame but can only withdraw the roll button; UpdateButtonStatus is what offers it.
void GameUI::Update() {
  if (!G) return;
  // Whatever the poll saw last, nothing is offered that the verified frame does not allow.
  const bool mayAct = G->PersonMayAct();
  if (!mayAct) SetRollButton(false);
  if (backToMainmenuRequested_) {
    const auto* roll = On<ui::Button>(rollButton);
    // A requested leave waits until a person here could act, by rolling or by keeping dice, and is
    // tried again each frame until then.
    if ((roll && roll->interactable()) || (G->BubblesInteractable && mayAct)) CarryOutLeave();
  }
}

void GameUI::SetRollButton(bool allowed) {
  // Update may call this each frame; without the early return an allowed button would restart its
  // pulse on every repeated call.
  if (rollAllowed_ == allowed) return;
  rollAllowed_ = allowed;
  if (auto* button = On<ui::Button>(rollButton)) button->SetInteractable(allowed);
  // A button without its caption reads as an empty pill: the caption stays, dimmed.
  if (auto* caption = On<ui::Text>(rollCaption)) caption->SetTint(allowed ? kCaptionOn : kCaptionOff);
  if (auto* animator = On<engine::Animator>(rollButton)) {
    if (allowed) {
      animator->SetTrigger("Pulse");
    } else {
      animator->Stop();
    }
  }
}

// Derives what the player may do from the given turn. All flags start off, so a turn that is not
// in play offers nothing and shows no waiting text. The return value is whether a roll is allowed.
bool GameUI::UpdateButtonStatus(const Sim::TurnData& turn) {
  if (!G) return false;
  G->keepingAllowed = false;
  bool allowed = false;
  bool waiting = false;
  bool animButton = false;
  if (turn.Type == Sim::TurnType::Play) {
    const Sim::Frame* frame = VerifiedFrame();
    const Sim::Actor* seat = frame ? frame->Get<Sim::Actor>(turn.Entity) : nullptr;
    // True only for a person's seat on this device. A missing frame or seat counts as somebody
    // else's turn and shows the waiting text.
    const bool here = seat && GameData::GetPlayerWithID(seat->id) && GameData::GetPlayerWithID(seat->id)->me &&
                      !seat->IsBot;
    if (!here) {
      waiting = true;
    } else {
      const int32_t r = turn.RollCount;
      const bool w = static_cast<bool>(turn.Working);
      // With the person free to act and no work pending: after 0 rolls only rolling is open, after
      // 1 or 2 both rolling and keeping, after 3 only keeping.
      G->keepingAllowed = r > 0 && G->PersonMayAct();
      allowed = r < 3 && !w && G->PersonMayAct();
      // Open after the third roll, or before the first when autoRoll is 0; with 1 or 2 rolls made
      // it stays off.
      animButton = !w && (r == 3 || (Prefs::autoRoll == 0 && r == 0));
    }
  }
  shell::SetNodeActive(waitingText, waiting);
  // Touches the button only when its state changes, as SetRollButton does.
  if (auto* button = On<ui::Button>(diceAnimButton); button && button->interactable() != animButton) {
    button->SetInteractable(animButton);
  }
  SetRollButton(allowed);
  return allowed;
}

void GameUI::ShowThrowInfo(int32_t rollCount) {
  if (auto* info = On<ThrowInfo>(throwInfo)) info->UpdateRoll(rollCount);
}

// The argument is unused: whether the timer runs depends on an online match, self-play or the
// timer switch alone.
void GameUI::updateTimer(int32_t) {
  const bool on = (W && W->multiplayer) || Globals::SELFPLAY > 0 || Globals::MIT_TIMER;
  if (auto* t = On<Timer>(timer)) t->update(on);
}

void GameUI::stopTimer(int32_t) {
  const bool on = (W && W->multiplayer) || Globals::SELFPLAY > 0 || Globals::MIT_TIMER;
  // Uses the same condition as updateTimer, so a timer that is not in use is not stopped either.
  if (auto* t = On<Timer>(timer); t && on) t->stop();
}

// Shows or clears the busy markers of all seats but notHim, whose marker stays as it is; -1
// matches no seat, so every seat is covered.
void GameUI::SetPlayerBusy(bool value, int32_t notHim) {
  if (!Globals::ZZZ) return;
  for (int32_t id = 0; id < Globals::playerCount && id < 4; ++id) {
    if (id == notHim) continue;
    const Player* seat = GameData::GetPlayerWithID(id);
    // Bots and players who have left never show as busy, even when value is true.
    const bool shown = seat && !seat->removed && !seat->bot && value;
    shell::SetNodeActive(busyMarker[static_cast<size_t>(id)], shown);
  }
}

void GameUI::HideGameInterface() {
  shell::SetNodeActive(gameInterface, false);
  shell::SetNodeActive(playerPanelRoot, false);
}

void GameUI::SetScreenShown(bool shown) { shell::SetNodeActive(paper, shown); }

// GameLoader calls this after a fresh load. The touch block is lifted here, since the loader lifts
// it itself only for a restart or when there is no play screen.
void GameUI::PlayEntrance() {
  if (W) W->SetTouchBlock(false);
  PlayIn();
}

void GameUI::PlayIn() {
  if (auto* animator = On<engine::Animator>(animatorNode)) animator->SetTrigger("IN");
}

void GameUI::ActivateButtons(bool on) {
  shell::SetNodeActive(gameInterface, on);
  for (const engine::NodeRef* b : {&backButton, &infoButton, &switchButton, &diceAnimButton}) shell::SetNodeActive(*b, on);
}

// Hides the play controls first, so the panel does not share the screen with them. The result
// screen's OK leads here.
void GameUI::ShowButtonPanel() {
  ActivateButtons(false);
  shell::SetNodeActive(buttonPanel, true);
}

// Takes the roll from the verified frame rather than from the event, so without such a frame
// nothing is updated.
void GameUI::OnPlayCommandReceived(const Sim::EventPlayCommandReceived&) {
  const Sim::Frame* frame = VerifiedFrame();
  if (!frame) return;
  const Sim::TurnData& turn = frame->Global().CurrentTurn;
  ShowThrowInfo(turn.RollCount);
  UpdateScoreCard(false, false);
  // Kept dice are negative: a roll that kept every die makes no sound.
  const int rolled = turn.Roll.GetRolledDiceCount(Prefs::settings_diceCount);
  if (W && rolled > 0) W->PlayDiceSounds(rolled);
}

void GameUI::OnCommitCommandReceived(const Sim::EventCommitCommandReceived& event) {
  const auto type = static_cast<Sim::CategoryType>(event.Data.category);
  // The committed row is updated for the current player before the whole card is refreshed; a
  // category without a row on this card is skipped.
  if (Row* row = GetRow(type)) row->UpdateCurrentScore(Globals::currentPlayer, Globals::SELFPLAY < 2);
  UpdateScoreCard(false, false);
  if (G) G->BestDicesAnimation(nullptr);
  ShowThrowInfo(0);
  // bonusSigh makes this happen once per seat: the first commit that puts the bonus out of reach
  // sets it, and later commits skip the check.
  if (Player* seat = GameData::GetPlayerWithID(Globals::currentPlayer); seat && !seat->bonusSigh) {
    if (!Eva::BonusPossible5(GameData::GetCategoryList(), Globals::currentPlayer)) {
      seat->bonusSigh = true;
      if (W) W->playSound(Sounds::Sigh);
    }
  }
}

void GameUI::OnWorkingDone() {}

void GameUI::OnTurnEnded(const Sim::EventTurnEnded& event) {
  if (!event.GameOver) {
    // -1 spares no seat, so all markers go off between turns; at the end of the game only the card
    // is refreshed.
    SetPlayerBusy(false, -1);
    return;
  }
  UpdateScoreCard(false, false);
}

void GameUI::OnPlayerLeftGame(int32_t id) {
  Player* seat = GameData::GetPlayerWithID(id);
  if (!seat) return;
  // From here on SetPlayerBusy keeps this seat's marker off.
  seat->removed = true;
  // The name is an argument of the text, never its format.
  std::string text = shell::UiText("ALERT_PLAYER_LEFT_ROOM");
  // Replaces the first {0} only, three characters long: "{0} left" with the name "Ana" becomes
  // "Ana left". A text without it is shown unchanged, and a name containing {0} is not expanded
  // again.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, seat->playername);
  if (HintManager* toasts = HintManager::Instance()) toasts->Add(text, Hint::Type::Urgent, false);
  ColorizeScoreCard(id);
}
