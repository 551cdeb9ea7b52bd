/*
 * Turns the controller's calls into work on the single dice and the keep row. A roll goes through
 * RollDices, which frees the dice and starts their motion; AllDiceLanded, StackDices and
 * StackingReady then cover landing and the jump into the row. The kept flags live in the dice,
 * where ToggleDiceAt changes them and CreatePlayCommand reads them for the next roll. A saved
 * match comes back through LoadDices, which sets the faces, followed by ShowDices, which moves the
 * dice into the row.
 */
#include "play/dice/dice_cup.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/transform.h"
#include "platform/view3d/table_view.h"
#include "play/controller/game.h"
#include "play/dice/dice.h"
#include "play/dice/dice_data_cache.h"
#include "play/dice/dice_stack.h"
#include "play/dice/stack_position.h"
#include "play/dice/start_rotation.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/client/roll.h"

namespace {

// The lengths the motion was tuned in: the jump into the keep row, and the keep row's
// shift with five dice (half a slot).
constexpr float kJumpHeight = 0.2f;
// Scaled by length_scale_ before use, as is the jump height, so a table built in other units needs
// only that parameter.
constexpr float kFiveDiceShift = 0.03f;
// How far a tap reaches into the table.
constexpr float kTapReach = 20.0f;

}  // namespace

void DiceCup::Configure(engine::Params& params) {
  const std::vector<engine::Node*> nodes = params.Nodes("dice");
  if (nodes.size() != kDice) params.Error("dice", "needs exactly six dice");
  // The second bound keeps a list that is too long from writing past dice_.
  for (size_t i = 0; i < nodes.size() && i < dice_.size(); ++i) {
    if (!nodes[i]->Get<::Dice>()) params.Error("dice", "\"" + nodes[i]->name() + "\" has no Dice");
    dice_[i] = engine::NodeRef(nodes[i]);
  }
  engine::Node* stack = params.NodeAt("diceStack");
  if (!stack || !stack->Get<DiceStack>()) params.Error("diceStack", "needs the keep row");
  stack_ = engine::NodeRef(stack);
  length_scale_ = params.Float("length_scale", length_scale_);
}

void DiceCup::Awake() {
  maxSample = Globals::MAX_SAMPLE;
  for (int i = 0; i < kDice; ++i) {
    if (::Dice* d = GetDice(i)) {
      // The dice get the keep row and jump height here because they do not look them up
      // themselves; Stack and ResetDice use them.
      d->diceStack = diceStack();
      d->jumpHeight = kJumpHeight * length_scale_;
    }
  }
}

void DiceCup::Start() {
  Init();
  // While the table is shown the controller drives it in place of its viewless cup.
  if (Game* game = Game::getInstance()) game->SetDiceCup(this);
}

void DiceCup::OnDestroy() {
  // Another cup may have registered in the meantime; only the cup that is still current takes
  // itself out.
  if (Game* game = Game::getInstance(); game && game->diceCup == this) game->SetDiceCup(nullptr);
}

// Any setting other than 6 counts as five dice.
int DiceCup::DiceCount() const { return Prefs::settings_diceCount == 6 ? 6 : 5; }

::Dice* DiceCup::GetDice(int number) const {
  // The loops over DiceCount() use the result without a null test, so those dice have to exist as
  // long as the cup is in use.
  if (number >= 0 && number < kDice) {
    if (engine::Node* n = dice_[static_cast<size_t>(number)].Get()) return n->Get<::Dice>();
  }
  Debug::LogWarning("GetDice: No Dice found. This should not happen.");
  return nullptr;
}

DiceStack* DiceCup::diceStack() const {
  engine::Node* n = stack_.Get();
  return n ? n->Get<DiceStack>() : nullptr;
}

void DiceCup::Init() {
  const int count = DiceCount();
  if (DiceStack* stack = diceStack()) stack->Init(count == 5 ? kFiveDiceShift * length_scale_ : 0.0f);
  if (engine::Node* sixth = dice_[5].Get()) sixth->SetActive(count == 6);
  // Dice in the cup are not seen: each shows once it is thrown or moved into the keep row.
  for (int i = 0; i < count; ++i) {
    // A die that already has a slot stays visible, so Init can be called with dice in the row.
    if (::Dice* d = GetDice(i); d && !d->stackPosition) d->node().SetActive(false);
  }
  clean = true;
}

void DiceCup::RollDices(const Roll& roll) {
  const int count = std::min(DiceCount(), static_cast<int>(roll.dice.size()));
  diceData.reset();
  for (int i = 0; i < count; ++i) {
    // ResetDice(false) still skips a die whose own flag says kept. If it is thrown after all,
    // TakeRoll takes the flag from the roll and frees the slot.
    if (!roll.dice[static_cast<size_t>(i)].kept) GetDice(i)->ResetDice(false);
  }
  if (Prefs::layout == 1) return;
  if (Prefs::diceanimation == 1) {
    // All dice share one recorded throw, so their tracks fit together. Without a cache diceData
    // stays null and each die shows its face at once, without a replay.
    if (DiceDataCache* cache = DiceDataCache::Instance()) diceData = cache->GetData(DiceCount(), roll.sample);
    for (int i = 0; i < count; ++i) GetDice(i)->Roll(diceData, roll.dice[static_cast<size_t>(i)]);
  } else {
    for (int i = 0; i < count; ++i) GetDice(i)->RollNoAnim(roll.dice[static_cast<size_t>(i)]);
  }
}

bool DiceCup::AllDiceLanded() const {
  for (int i = 0; i < DiceCount(); ++i) {
    const ::Dice* d = GetDice(i);
    // Each mode has its own flag: the replay uses samplePlaying, the shake uses tweening.
    if (Prefs::diceanimation == 1 ? d->samplePlaying : d->tweening) return false;
  }
  return true;
}

bool DiceCup::HasFreeKeepSlot() const {
  const DiceStack* stack = diceStack();
  return stack && stack->HasFreeStack();
}

bool DiceCup::AllDicesKept() const {
  for (int i = 0; i < DiceCount(); ++i) {
    if (!GetDice(i)->kept) return false;
  }
  return true;
}

// Sends the free dice into the row, nearest the cup first, while kept dice stay in their slots.
// sort is rebuilt on each call and holds plain pointers to the dice.
void DiceCup::StackDices() {
  clean = false;
  const glm::vec3 cup = node().WorldPosition();
  sort.clear();
  for (int i = 0; i < DiceCount(); ++i) {
    ::Dice* d = GetDice(i);
    if (d->kept) continue;
    d->dist = glm::distance(d->node().WorldPosition(), cup);
    sort.push_back(d);
  }
  // Stable, so dice at equal distance keep the order of their numbers.
  std::stable_sort(sort.begin(), sort.end(), [](const ::Dice* a, const ::Dice* b) { return a->dist < b->dist; });
  // With a dice speed of 1 the first die leaves after 0.2 s, the next after 0.25 s and the third
  // after 0.3 s. Each jump takes 0.4 s, so the jumps overlap.
  float delay = Prefs::GetDiceSpeed() * 0.2f;
  for (::Dice* d : sort) {
    StackPosition* slot = diceStack() ? diceStack()->GetFreeStack() : nullptr;
    if (!slot) {
      // It stays where it landed; the turn goes on.
      Debug::LogWarning("Wuerfel " + std::to_string(d->diceNumber) + " findet keinen Platz in der Reihe");
      // The delay does not grow for a die without a slot, so no gap appears in the sequence.
      continue;
    }
    d->Stack(slot, delay);
    if (World* w = World::getInstance()) w->playSound(Sounds::Whoosh);
    delay += Prefs::GetDiceSpeed() * 0.05f;
  }
}

bool DiceCup::StackingReady() const {
  for (int i = 0; i < DiceCount(); ++i) {
    if (GetDice(i)->seq.IsPlaying()) return false;
  }
  return true;
}

// Links die i to slot i without moving it, so the dice should already lie in that order. The row
// needs a slot for each die in play.
void DiceCup::SetStackPositions() {
  DiceStack* stack = diceStack();
  if (!stack) return;
  for (int i = 0; i < DiceCount(); ++i) {
    ::Dice* d = GetDice(i);
    StackPosition* slot = stack->GetStack(i);
    d->stackPosition = slot;
    slot->occupied = true;
    slot->ShowMarker(d->kept);
  }
}

// Without a roll every die goes back, kept ones too, and the row is cleared. With a roll only its
// free dice are reset; a die beyond the end of the roll's list counts as free.
void DiceCup::ResetDices(const Roll* roll) {
  const int count = DiceCount();
  for (int i = 0; i < count; ++i) {
    const bool keep = roll && i < static_cast<int>(roll->dice.size()) && roll->dice[static_cast<size_t>(i)].kept;
    if (!roll) GetDice(i)->ResetDice(true);
    else if (!keep) GetDice(i)->ResetDice(false);
  }
  if (!roll && diceStack()) diceStack()->Clear();
}

void DiceCup::ShowDices() {
  const int count = DiceCount();
  // All slots are given back before the first one is handed out again; in a single loop a die
  // could find the row still filled by those after it.
  for (int i = 0; i < count; ++i) GetDice(i)->ResetDice(true);
  for (int i = 0; i < count; ++i) {
    ::Dice* d = GetDice(i);
    // ResetDice may have hidden the die, so it is shown again before it slides.
    d->node().SetActive(true);
    if (engine::Node* m = d->model()) m->transform().rotation = glm::quat(1, 0, 0, 0);
    d->node().SetWorldRotation(engine::QuatFromEuler(GetStartRotation(d->value, 1)));
    StackPosition* slot = diceStack() ? diceStack()->GetFreeStack() : nullptr;
    if (!slot) continue;
    const float extra = count == 5 ? kShowDelays5[static_cast<size_t>(i)] : kShowDelays6[static_cast<size_t>(i)];
    // The third die waits 0.8 + 0.2 = 1.0 s and then slides for another 1.0 s, because ShowInStack
    // uses the value for both.
    d->ShowInStack(slot, 0.8f + extra);
  }
}

void DiceCup::ShowBestAnimation(int32_t die, bool on) {
  if (die < 0 || die >= DiceCount()) return;
  GetDice(die)->ShowBestAnimation(on);
}

bool DiceCup::ToggleDiceAt(engine::Node& hit) {
  // The tag sits on the node that was hit, while the Dice may be on a parent.
  if (hit.tag() != "dice") return false;
  ::Dice* d = hit.GetInParent<::Dice>();
  if (!d || d->diceNumber >= DiceCount()) return false;
  Debug::Log("Dice click:");
  return d->Toggle();
}

Sim::PlayCommand DiceCup::CreatePlayCommand() {
  Sim::PlayCommand command;
  // Picks one of the recorded throws, numbered from 1. maxSample is 0 until Awake has run, so no
  // command may be built before that.
  command.Data.sample = Globals::random2(1, maxSample);
  for (int i = 0; i < DiceCount(); ++i) command.Data.dice.push_back(GetDice(i)->Set());
  return command;
}

DiceCupInterface::Dice DiceCup::GetRuntimeConfig() const {
  Dice out{};
  for (int i = 0; i < kDice; ++i) {
    // Goes to the nodes directly, so a missing die gives 0 without the warning from GetDice. All
    // six entries are filled, even in a match with five dice.
    const ::Dice* d = dice_[static_cast<size_t>(i)].Get() ? dice_[static_cast<size_t>(i)].Get()->Get<::Dice>() : nullptr;
    if (d) out[static_cast<size_t>(i)] = d->kept ? -d->value : d->value;
  }
  return out;
}

DiceCupInterface::Dice DiceCup::DiceValues() const {
  Dice out{};
  for (int i = 0; i < kDice; ++i) {
    if (const ::Dice* d = GetDice(i)) out[static_cast<size_t>(i)] = d->value;
  }
  return out;
}

void DiceCup::LoadDices(const Dice& faces) {
  for (int i = 0; i < kDice; ++i) {
    if (::Dice* d = GetDice(i)) {
      // A number outside 1 to 6, such as 0 or -4, leaves the die's earlier value in place.
      if (faces[static_cast<size_t>(i)] >= 1 && faces[static_cast<size_t>(i)] <= 6) d->value = faces[static_cast<size_t>(i)];
      d->kept = false;
    }
  }
}

::Dice* FindTappedDice(const engine::Engine& engine, glm::vec2 pixel, uint32_t diceLayerMask) {
  const std::optional<view3d::Hit> hit = view3d::Raycast(engine, pixel, kTapReach, diceLayerMask);
  if (!hit || hit->node->tag() != "dice") return nullptr;
  ::Dice* d = hit->node->GetInParent<::Dice>();
  const DiceCup* cup = engine.FindComponent<DiceCup>();
  // Without a cup in the scene the number of dice is unknown and the die counts as hit.
  if (!d || (cup && d->diceNumber >= cup->DiceCount())) return nullptr;
  return d;
}
