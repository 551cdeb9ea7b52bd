#pragma once
// The play table in a headless engine: the shell booted as the program boots it (so
// the recorded throws load through its hooks), then the play scene with its 3D table,
// with the dice count and animation mode set first. Tests drive the cup directly.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/settings_store.h"
#include "platform/services/services.h"
#include "platform/testing/driver.h"
#include "play/dice/dice.h"
#include "play/dice/dice_cup.h"
#include "play/dice/dice_stack.h"
#include "play/dice/stack_position.h"
#include "tests/shell/temp_folder.h"

namespace dice_test {

struct TableOptions {
  int dice = 6;
  bool animation = true;
  int animSpeed = 1;  // 1 fast
  testkit::DriverOptions::Drawing drawing = testkit::DriverOptions::Drawing::Recording;
  double step_seconds = 1.0 / 60.0;
};

class DiceTable {
 public:
  explicit DiceTable(TableOptions options = {});
  ~DiceTable();

  testkit::Driver& driver() { return *driver_; }
  engine::Engine& engine() { return driver_->engine(); }
  DiceCup& cup() const { return *cup_; }
  ::Dice& die(int i) const { return *cup_->GetDice(i); }
  StackPosition& slot(int i) const { return *cup_->diceStack()->GetStack(i); }
  double Now() { return engine().clock().time(); }

  // Shows a roll as the simulation would hand it over: faces, a kept die negated.
  void Roll(const std::vector<int>& signedValues, int sample);
  // Frames until every die has landed / the stacking has ended; false when not in time.
  bool Land(int max_frames = 600);
  bool StackAll(int max_frames = 600);
  // The face each die's model shows on top now.
  std::vector<int> FacesUp() const;

  TempFolder data;
  engine::SettingsStore store;
  services::RecordingServices services;

 private:
  TableOptions options_;
  std::unique_ptr<testkit::Driver> driver_;
  DiceCup* cup_ = nullptr;
};

}  // namespace dice_test
