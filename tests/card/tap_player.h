#pragma once
// Plays the person's seat of a local match by taps alone, as a person would: the roll
// button, the dice of the keep row (keeping the most frequent face), and on the third
// roll the bubble with the most points. Every frame it checks that whatever the screen
// offers passes the simulation's own checks, and that computer turns offer nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../play/match_app.h"
#include "play/screen/game_ui.h"

namespace card_test {

constexpr int kFrames = play_test::kMatchFrames;

class TapPlayer {
 public:
  explicit TapPlayer(play_test::MatchApp& m);
  ~TapPlayer();

  // One step: the checks, then at most one action. False once the match is over.
  bool Step();
  // Steps until the match is over or the frames run out.
  bool PlayToGameOver(int max_frames = kFrames);
  // The checks alone (no action), for frames a test drives itself.
  void CheckOffers();

  int rollTaps = 0, commitTaps = 0, rollsReceived = 0, commitsReceived = 0;
  int computerTurnsChecked = 0;
  std::vector<std::string> faults;

  // The bubbles the card shows: row type and whether it is the right one.
  std::vector<std::pair<Sim::CategoryType, bool>> ShownBubbles() const;

 private:
  bool PersonActs();
  void CheckComputerTurn(const Sim::Frame& frame);
  play_test::MatchApp& m_;
  int lastComputerSeat_ = -1;
  int steps_ = 0;
  int token_ = 0;
};

// Frames without drawing while it lives: what the driver checks of a tap (shown,
// interactable, uncovered) needs no canvas, and drawing is what makes long runs slow.
class Undrawn {
 public:
  explicit Undrawn(testkit::Driver& d) : engine_(d.engine()), canvas_(engine_.canvas()) { engine_.SetCanvas(nullptr); }
  ~Undrawn() { engine_.SetCanvas(canvas_); }
  Undrawn(const Undrawn&) = delete;
  Undrawn& operator=(const Undrawn&) = delete;

 private:
  engine::Engine& engine_;
  gfx::Canvas* canvas_;
};

// Every cell's text against the verified frame's card: "" open, "---" struck, else the
// points (sums included). Empty when all match.
std::vector<std::string> CardMismatches(testkit::Driver& d, const Sim::Frame& frame);

}  // namespace card_test
