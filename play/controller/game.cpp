/*
 * Drives a match from the verified simulation frame and sends the local seats' commands back. A
 * send sets pending; the received play or commit event sets working, and Poll then waits each
 * frame for the dice or the score count before SendWorkingDone reports the local seats.
 * OnWorkingDone clears both flags and so lets the next input through. Poll also notices a change
 * of seat, on which it moves the timer, refreshes the score card and saves a local match. GUI may
 * be null throughout, while diceCup points at a cup from Awake on.
 */
#include "play/controller/game.h"

#include <algorithm>

#include "online/rooms/room_manager.h"
#include "platform/engine/engine.h"
#include "platform/view3d/table_view.h"
#include "shell/popups/popup_alert_data.h"
#include "play/controller/viewless_dice_cup.h"
#include "play/state/game_data.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/components.h"
#include "sim/systems/move_checks.h"

namespace {

constexpr float kDiceRayLength = 20.0f;

}  // namespace

Game* Game::getInstance() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindSingle<Game>() : nullptr;
}

void Game::Awake() {
  if (!engine().ClaimSingle(*this)) return;
  claimed_ = true;
  engine().KeepAcrossScenes(node());
  // Set before the subscriptions because the event handlers use diceCup without a null check.
  viewlessCup_ = std::make_unique<ViewlessDiceCup>();
  diceCup = viewlessCup_.get();
  auto& events = engine().Service<SimulationRunners>().events();
  events.Subscribe<Sim::EventPlayCommandReceived>(this, [this](const auto& e) { OnPlayCommandReceived(e); });
  events.Subscribe<Sim::EventCommitCommandReceived>(this, [this](const auto& e) { OnCommitCommandReceived(e); });
  events.Subscribe<Sim::EventOnWorkingDone>(this, [this](const auto&) { OnWorkingDone(); });
  events.Subscribe<Sim::EventTurnEnded>(this, [this](const auto& e) { OnTurnEnded(e); });
}

void Game::Start() {
  Debug::LogAPP("Game Start()");
  W = World::getInstance();
}

void Game::OnDestroy() {
  // A copy that lost the claim has subscribed to nothing, so it leaves the service alone.
  if (!claimed_) return;
  engine().Service<SimulationRunners>().events().Unsubscribe(this);
  if (okToken_) PopupAlertData::okPressed.Unsubscribe(*okToken_);
}

void Game::SetDiceCup(DiceCupInterface* cup) {
  // A continued match loads its dice before the table is up: the table takes them over.
  if (cup && diceCup == viewlessCup_.get()) cup->LoadDices(viewlessCup_->DiceValues());
  diceCup = cup ? cup : viewlessCup_.get();
}

const Sim::Frame* Game::Verified() const {
  const SimulationRunners::Runner* runner = engine().Service<SimulationRunners>().Current();
  return runner ? runner->VerifiedFrame() : nullptr;
}

// Gives the position among this device's players, which is the index the runner's SendCommand
// takes, not the player's slot. It is -1 for a remote player or without a run.
int32_t Game::LocalIndexOf(lockstep::PlayerRef player) const {
  const SimulationRunners::Runner* runner = engine().Service<SimulationRunners>().Current();
  if (!runner) return -1;
  const auto locals = runner->LocalPlayers();
  const auto it = std::find(locals.begin(), locals.end(), player);
  return it == locals.end() ? -1 : static_cast<int32_t>(it - locals.begin());
}

bool Game::IsLocalSlot(lockstep::PlayerRef player) const { return LocalIndexOf(player) >= 0; }

void Game::SendCommand(lockstep::PlayerRef player, const lockstep::CommandBase& command) {
  pending = true;
  SimulationRunners::Runner* runner = engine().Service<SimulationRunners>().Current();
  const int32_t local = LocalIndexOf(player);
  if (!runner || local < 0 || !runner->SendCommand(local, command)) {
    Debug::LogWarning("Befehl für Spieler " + std::to_string(player.Slot()) + " nicht gesendet");
  }
}

void Game::SendWorkingDone(std::string_view from) {
  const Sim::Frame* frame = Verified();
  SimulationRunners::Runner* runner = engine().Service<SimulationRunners>().Current();
  if (!frame || !runner) return;
  // Keeps the shell's roll count in step with the frame before the report goes out.
  Globals::currentRoll = frame->Global().CurrentTurn.RollCount;
  frame->ForEach<Sim::Actor>([&](lockstep::EntityRef entity, const Sim::Actor& actor) {
    const int32_t local = LocalIndexOf(actor.Player);
    if (local < 0) return;
    // Ends the polling of this presentation, so it is reported once; pending then holds input back
    // until OnWorkingDone.
    working = false;
    Sim::StatusCommand report;
    report.Data = Sim::StatusCommandData{entity, false};
    pending = true;
    runner->SendCommand(local, report);
    Debug::LogFlow(">> SendWorkingDone (" + std::to_string(actor.Player.Slot()) + ") : " + std::string(from));
  });
}

void Game::SendRoll() {
  const Sim::Frame* frame = Verified();
  if (!frame || pending || !diceCup->AllDiceLanded()) return;
  Sim::PlayCommand command = diceCup->CreatePlayCommand();
  // Only the dice of the rules travel; a shorter list would draw the rest.
  const int32_t count = Sim::Roll::ClampCount(Prefs::settings_diceCount);
  Sim::PlayCommand trimmed;
  trimmed.Data.sample = command.Data.sample;
  // The order is kept: with a count of 5, dice 0 to 4 go out and die 5 is dropped.
  for (int32_t i = 0; i < count && i < command.Data.dice.size(); ++i) trimmed.Data.dice.push_back(command.Data.dice[i]);
  // Checked before anything changes, so a refused roll leaves pending and the busy marks as they
  // were.
  if (const auto refused = Sim::CheckRoll(*frame, trimmed.Data)) {
    Debug::LogError("Wurf nicht gesendet: " + *refused);
    return;
  }
  ActivateZZZ();
  SendCommand(frame->Global().CurrentTurn.Player, trimmed);
}

void Game::SendCommit(Sim::CategoryType type, int32_t points) {
  const Sim::Frame* frame = Verified();
  if (!frame || pending) return;
  Sim::CommitCommand command;
  command.Data = Sim::CommitCommandData{static_cast<int32_t>(type), points};
  if (const auto refused = Sim::CheckCommit(*frame, frame->Global().CurrentTurn.Player, command.Data)) {
    Debug::LogError("Eintrag nicht gesendet: " + *refused);
    return;
  }
  // Set here already, ahead of the commit event, so dice clicks stay blocked. PollWorking does
  // nothing with it until the turn is Resolving or Rolling.
  working = true;
  ActivateZZZ();
  SendCommand(frame->Global().CurrentTurn.Player, command);
}

bool Game::PersonMayAct() const {
  const Sim::Frame* frame = Verified();
  if (!frame || pending || SetupStatus != ::SetupStatus::SetupComplete) return false;
  const Sim::TurnData& turn = frame->Global().CurrentTurn;
  if (frame->Global().GameOver || turn.Type != Sim::TurnType::Play || turn.Status != Sim::TurnStatus::Active ||
      static_cast<bool>(turn.Working) || !IsLocalSlot(turn.Player)) {
    return false;
  }
  // The turn's entity may have no actor in this frame; that counts as nobody able to act.
  const Sim::Actor* seat = frame->Get<Sim::Actor>(turn.Entity);
  return seat && !seat->IsBot;
}

void Game::SaveGame(const Sim::Frame& frame) {
  // Only local matches are saved. Without a World the match counts as local.
  if (W && W->multiplayer) return;
  Prefs::saveGame = GameData::SaveToJSON(frame, diceCup->DiceValues()).dump();
  Prefs::SavePrefs();
}

void Game::Update() {
  // A selfPlayOkAt_ of -1 means no confirmation is due. GameOverOK clears ended and the time, so
  // this fires once per game over.
  if (ended && selfPlayOkAt_ >= 0 && engine().clock().time() >= selfPlayOkAt_) GameOverOK(1);
  Poll();
}

void Game::Poll() {
  if (SetupStatus != ::SetupStatus::SetupComplete || shuttingDown || paused) return;
  const Sim::Frame* frame = Verified();
  if (!frame) return;
  // Stored before the exit for the throw recorder, so the turn timer, which reads vFrame, still
  // gets its frame.
  vFrame = frame;
  if (Globals::CREATE_SAMPLES) return;  // the throw recorder polls instead
  const Sim::Globals& g = frame->Global();
  const Sim::TurnData& turn = g.CurrentTurn;
  const Sim::Actor* seat = frame->Get<Sim::Actor>(turn.Entity);
  if (g.GameOver || !seat) return;
  // True on the first poll that sees a new seat, so the timer, the card and the save follow once
  // per change and not every frame.
  if (seat->id >= 0 && seat->id != Globals::currentPlayer) {
    Globals::currentPlayer = seat->id;
    updateTimer(seat->id);
    if (GUI) GUI->UpdateScoreCard(false, false);
    SaveGame(*frame);
  }
  const bool currentIsBot = static_cast<bool>(seat->IsBot);
  // Runs before the click check: when it reports a local seat it clears working but sets pending,
  // so a tap in this same frame still toggles nothing.
  if (working) PollWorking(turn, currentIsBot);
  if (!working && keepingAllowed && !pending) CheckDiceClick();
  if (GUI) {
    const bool mayRoll = GUI->UpdateButtonStatus(turn);
    // Automatic rolling covers only the first roll of a turn; after it the person chooses which
    // dice to keep.
    if (mayRoll && !pending && !GUI->backToMainmenuRequested() && Prefs::autoRoll == 1 && turn.RollCount == 0) {
      GUI->RollDices();
    }
  }
  if (Globals::SELFPLAY > 0) SelfPlay(*frame);
}

void Game::PollWorking(const Sim::TurnData& turn, bool currentIsBot) {
  if (turn.Status == Sim::TurnStatus::Resolving) {
    // The commit is reported only after the score has finished counting up; the dice go back after
    // that.
    if (countAnimPlaying) return;
    SendWorkingDone("Commit Ready");
    diceCup->ResetDices(nullptr);
    return;
  }
  if (turn.Status != Sim::TurnStatus::Rolling) return;
  if (Prefs::diceanimation == Prefs::ANIMATION_AN) {
    // With the animation on, a roll takes two stages over several polls: wait for the dice to land
    // and start stacking, then wait for the stacking to end and report. The stacking flag tells
    // them apart and keeps StackDices from being called again meanwhile.
    if (stacking) {
      if (!diceCup->StackingReady()) return;
      AfterRoll(turn, currentIsBot);
      stacking = false;
      SendWorkingDone("Stacking Ready");
      return;
    }
    const bool leaving = W && W->backToMainmenuMP;
    // If every die is kept there may be no free slot; without the second test such a roll would
    // never stack and never be reported.
    if (diceCup->AllDiceLanded() && (diceCup->HasFreeKeepSlot() || diceCup->AllDicesKept()) && !leaving) {
      stacking = true;
      diceCup->StackDices();
    }
    return;
  }
  if (!diceCup->AllDiceLanded()) return;
  diceCup->SetStackPositions();
  AfterRoll(turn, currentIsBot);
  SendWorkingDone("NoAnim Roll Ready");
}

void Game::AfterRoll(const Sim::TurnData& turn, bool currentIsBot) {
  if (!GUI) return;
  // The card is refreshed for a person's roll only, while the best move is shown for any seat of
  // this device, a bot's included.
  if (!currentIsBot) GUI->UpdateScoreCard(true, false);
  if (IsLocalSlot(turn.Player)) GUI->ShowBestMove();
}

void Game::CheckDiceClick() {
  const engine::Input& input = engine().input();
  // Only the start of a touch counts, so a finger held down does not toggle the die again every
  // frame.
  if (input.touch_count() == 0 || input.phase() != engine::PointerPhase::Began) return;
  const World* world = World::getInstance();
  const uint32_t dice_layers = world ? world->diceLayerMask : gfx::space3d::kAllLayers;
  const auto hit = view3d::Raycast(engine(), input.pointer_position(), kDiceRayLength, dice_layers);
  if (!hit || !hit->node || hit->node->tag() != "dice") return;
  Debug::Log("Dice click:");
  diceCup->ToggleDiceAt(*hit->node);
}

bool Game::BestDicesAnimation(const std::vector<bool>* keep) {
  bool any = false;
  for (int32_t die = 0; die < DiceCupInterface::kDice; ++die) {
    // A null list turns every marker off, and a short one leaves the rest off: {true, false, true}
    // marks dice 0 and 2 and clears 1, 3, 4 and 5.
    const bool on = keep && static_cast<size_t>(die) < keep->size() && (*keep)[static_cast<size_t>(die)];
    diceCup->ShowBestAnimation(die, on);
    any = any || on;
  }
  return any;
}

void Game::ResetDices() { diceCup->ResetDices(nullptr); }

// Copies the results out of the frame into GameData, where the game-over popup reads them.
// OnTurnEnded calls it before the shut-down stops the runs; ids outside the seat range are
// skipped.
void Game::ReadEndStates(const Sim::Frame& frame) {
  frame.ForEach<Sim::Actor>([](lockstep::EntityRef, const Sim::Actor& actor) {
    if (Player* seat = actor.id >= 0 && actor.id < GameData::kSeats ? &GameData::player[static_cast<size_t>(actor.id)] : nullptr) {
      seat->endState = actor.EndState;
    }
  });
}

int32_t Game::CountPlayers(const Sim::Frame& frame) const {
  int32_t n = 0;
  frame.ForEach<Sim::Actor>([&](lockstep::EntityRef, const Sim::Actor&) { ++n; });
  return n;
}

void Game::ActivateZZZ() {
  // Busy marks exist only online and with a play screen; a local match passes through unchanged.
  if (!GUI || !W || !W->multiplayer) return;
  for (const Player& seat : GameData::player) {
    if (seat.me) GUI->SetPlayerBusy(true, seat.id);
  }
}

void Game::StartShowBestMove() {
  if (GUI) GUI->ShowBestMove();
}

void Game::updateTimer(int32_t seat) {
  if (GUI) GUI->updateTimer(seat);
}

void Game::stopTimer(int32_t seat) {
  if (GUI) GUI->stopTimer(seat);
}
