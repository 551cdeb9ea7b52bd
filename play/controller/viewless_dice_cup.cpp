/*
 * Keeps faces, kept flags and best markers in three arrays indexed by die, with no motion to wait
 * for. RollDices fills faces and kept flags from a roll, SetKept changes the flags between rolls,
 * and CreatePlayCommand turns both into the next command.
 */
#include "play/controller/viewless_dice_cup.h"

#include <algorithm>

#include "sim/client/roll.h"

namespace {

bool ValidDie(int32_t die) { return die >= 0 && die < DiceCupInterface::kDice; }

}  // namespace

void ViewlessDiceCup::RollDices(const Roll& roll) {
  // A shorter roll leaves the entries past its end as they were.
  const size_t n = std::min(roll.dice.size(), faces_.size());
  for (size_t i = 0; i < n; ++i) {
    faces_[i] = roll.dice[i].value;
    kept_[i] = roll.dice[i].kept;
  }
  sample_ = roll.sample;
}

bool ViewlessDiceCup::AllDicesKept() const {
  return std::all_of(kept_.begin(), kept_.end(), [](bool k) { return k; });
}

void ViewlessDiceCup::ResetDices(const Roll* roll) {
  if (roll != nullptr) return;  // only unkept dice go back, and they have no place to go
  kept_.fill(false);
  best_.fill(false);
}

void ViewlessDiceCup::ShowBestAnimation(int32_t die, bool on) {
  if (ValidDie(die)) best_[static_cast<size_t>(die)] = on;
}

Sim::PlayCommand ViewlessDiceCup::CreatePlayCommand() {
  Sim::PlayCommand command;
  command.Data.sample = sample_;
  // A kept 4 goes out as -4. A face of 0 cannot be kept, so it becomes kDraw whatever its flag
  // says.
  for (size_t i = 0; i < faces_.size(); ++i) {
    // A free die only asks for a draw.
    command.Data.dice.push_back(kept_[i] && faces_[i] > 0 ? -faces_[i] : Sim::PlayCommandData::kDraw);
  }
  return command;
}

DiceCupInterface::Dice ViewlessDiceCup::GetRuntimeConfig() const {
  Dice dice{};
  for (size_t i = 0; i < faces_.size(); ++i) dice[i] = kept_[i] ? -faces_[i] : faces_[i];
  return dice;
}

void ViewlessDiceCup::LoadDices(const Dice& faces) {
  faces_ = faces;
  kept_.fill(false);
}

void ViewlessDiceCup::SetKept(int32_t die, bool kept) {
  // Before the first roll the faces are 0, so keeping has no effect.
  if (ValidDie(die)) kept_[static_cast<size_t>(die)] = kept && faces_[static_cast<size_t>(die)] > 0;
}

bool ViewlessDiceCup::BestMarker(int32_t die) const { return ValidDie(die) && best_[static_cast<size_t>(die)]; }
