#pragma once
// What the match controller and the match loader ask of the play screen. The screen
// registers itself in Game::GUI when it starts and leaves it when it goes; with none
// registered a match still runs to its end.
//
// Of the four match handlers (roll, commit, all done, game over) the controller keeps
// the state half (Game::OnPlayCommandReceived ...) and calls the view half here
// afterwards; the screen subscribes to no other copy of those four events.
#include <cstdint>

#include "sim/events.h"
#include "sim/turn_data.h"

class GameUIInterface {
 public:
  virtual ~GameUIInterface() = default;

  // Seat headers: names, avatars, colours.
  virtual void SetPlayerInfos() = 0;
  // Header, active column, bubbles and cells.
  virtual void UpdateScoreCard(bool showBubbles, bool playerIndicatorOnly) = 0;
  // The rows for a new card (a restart inside the screen).
  virtual void DeleteScoreCard() = 0;
  virtual void CreateScoreCard() = 0;
  // Turn timer of a seat (actor id).
  virtual void updateTimer(int32_t seat) = 0;
  virtual void stopTimer(int32_t seat) = 0;
  // Whether this phone may roll now; sets Game::keepingAllowed.
  virtual bool UpdateButtonStatus(const Sim::TurnData& turn) = 0;
  // The roll button's action; auto-roll calls it too.
  virtual void RollDices() = 0;
  virtual void ShowBestMove() = 0;
  // Busy markers of the other human seats; notHim -1 touches every seat.
  virtual void SetPlayerBusy(bool value, int32_t notHim) = 0;
  // The player asked to leave a local match.
  virtual bool backToMainmenuRequested() const = 0;
  // Rolls-left markers for a roll count.
  virtual void ShowThrowInfo(int32_t rollCount) = 0;
  // Game over: hides the game interface and the player panel.
  virtual void HideGameInterface() = 0;
  // The screen's main object (hidden while a restart inside the screen loads).
  virtual void SetScreenShown(bool shown) = 0;
  // The entrance punch once a new match is set up.
  virtual void PlayEntrance() = 0;
  // The game interface and the four top buttons (the result screen hides them).
  virtual void ActivateButtons(bool on) = 0;
  // The panel after a match: a new game or leave.
  virtual void ShowButtonPanel() = 0;
  // Leaves the match to the main menu; with ask, after the player confirms.
  virtual void Beenden(bool ask) = 0;
  // The screen's entrance trigger "IN", when an overlay over it has closed.
  virtual void PlayIn() = 0;

  // View halves of the match handlers, after the controller's state half.
  virtual void OnPlayCommandReceived(const Sim::EventPlayCommandReceived& event) = 0;
  virtual void OnCommitCommandReceived(const Sim::EventCommitCommandReceived& event) = 0;
  virtual void OnWorkingDone() = 0;
  virtual void OnTurnEnded(const Sim::EventTurnEnded& event) = 0;
};
