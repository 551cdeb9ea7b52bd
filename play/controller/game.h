#pragma once
// The client's match controller: one behaviour of the boot scene, kept for the whole run.
// It is the only place that reads the simulation (its verified frame, once per frame)
// and the only sender of commands. It offers the play screen (Game::GUI) and the dice
// cup (Game::diceCup) their parts through narrow interfaces; with neither a match still
// runs to its end, shows its result and records it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/core/random.h"
#include "platform/lockstep/command.h"
#include "platform/lockstep/player_ref.h"
#include "play/controller/dice_cup_interface.h"
#include "play/controller/game_ui_interface.h"
#include "sim/client/roll.h"
#include "sim/enums.h"
#include "sim/events.h"
#include "sim/game.h"

class World;

enum class SetupStatus { SetupStart = 0, SetupComplete = 1 };

class Game : public engine::Behaviour {
 public:
  static Game* getInstance();
  static inline World* W = nullptr;

  // How long the shut-down waits for the room service to leave and to disconnect.
  static constexpr double kRoomWaitSeconds = 5.0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool pending = false;
  bool working = false;
  bool stacking = false;
  bool keepingAllowed = false;
  bool shuttingDown = false;
  bool countAnimPlaying = false;
  bool paused = false;
  bool ended = false;
  bool BubblesInteractable = false;
  ::SetupStatus SetupStatus = ::SetupStatus::SetupStart;
  // The cup: the registered one, else a cup without a view.
  DiceCupInterface* diceCup = nullptr;
  GameUIInterface* GUI = nullptr;
  std::optional<Roll> roll;
  const Sim::Frame* vFrame = nullptr;
  // The cell that shows the last commit; a restart destroys the rows under it.
  engine::NodeRef oldSelected;

  // Whether a person here may roll, keep or write now: the verified frame shows a play
  // turn, active and not presenting, of a person's slot on this device, and nothing of
  // ours is pending.
  bool PersonMayAct() const;
  // The current run's verified frame; null without a run.
  const Sim::Frame* Verified() const;
  bool IsLocalSlot(lockstep::PlayerRef player) const;

  // Registers a cup with a view (null: back to the one without).
  void SetDiceCup(DiceCupInterface* cup);

  // Sends for a player slot of this device; sets pending.
  void SendCommand(lockstep::PlayerRef player, const lockstep::CommandBase& command);
  // One status report per local seat.
  void SendWorkingDone(std::string_view from);
  // The play screen's sends: the cup's roll, and a row with its points, for the current
  // turn's seat.
  void SendRoll();
  void SendCommit(Sim::CategoryType type, int32_t points);
  void SaveGame(const Sim::Frame& frame);

  void NewGame();
  void DoSetup();
  bool BestDicesAnimation(const std::vector<bool>* keep);
  void ResetDices();
  void OnBackToMainmenu() { ResetDices(); }
  void ReadEndStates(const Sim::Frame& frame);
  // Stops the runs (and online the room); with a reason the game-over popup follows.
  void ShutDownSimulation();
  void ShutDownSimulation(Sim::EndReason reason);
  void ShowGameOverRequester(Sim::EndReason reason);
  void GameOverOK(int result);
  // The back key in a local match with no play screen to ask: the match stops, its save
  // stays for Continue, and the main menu comes back.
  void LeaveLocalMatch();
  void ActivateZZZ();
  void StartShowBestMove();
  void updateTimer(int32_t seat);
  void stopTimer(int32_t seat);
  void Thinking(int32_t) {}
  int32_t CountPlayers(const Sim::Frame& frame) const;

  // State halves of the match handlers; each then calls the play screen's view half.
  void OnPlayCommandReceived(const Sim::EventPlayCommandReceived& event);
  void OnCommitCommandReceived(const Sim::EventCommitCommandReceived& event);
  void OnWorkingDone();
  void OnTurnEnded(const Sim::EventTurnEnded& event);

  // Game-over popups confirmed in this run (the program's --quit-after-match).
  int32_t MatchesConfirmed() const { return matchesConfirmed_; }

 private:
  void Poll();
  void PollWorking(const Sim::TurnData& turn, bool currentIsBot);
  void AfterRoll(const Sim::TurnData& turn, bool currentIsBot);
  void CheckDiceClick();
  void SelfPlay(const Sim::Frame& frame);
  engine::Routine ShutDown(std::optional<Sim::EndReason> reason);
  engine::Routine ShowResultScreen(bool afterAdvert);
  void ReturnToMainMenu();
  int32_t LocalIndexOf(lockstep::PlayerRef player) const;

  std::unique_ptr<DiceCupInterface> viewlessCup_;
  bool gameOverHandled_ = false;
  int32_t matchesConfirmed_ = 0;
  std::optional<uint64_t> okToken_;
  core::Random selfPlayRandom_ = core::Random::FromSeed(1);
  double selfPlayOkAt_ = -1;
  // The one instance; a second copy destroys itself and touches nothing.
  bool claimed_ = false;
};
