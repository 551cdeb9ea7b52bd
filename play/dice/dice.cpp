/*
 * Moves one die between the cup, the board and a keep slot. A roll comes in through Roll or
 * RollNoAnim, which both let TakeRoll store the face and settle the slot before anything moves.
 * After Roll, Update steps through the recorded track frame by frame; after RollNoAnim a shake
 * tween runs instead. The cup reads samplePlaying, tweening and seq to tell whether the die is at
 * rest. The link in stackPosition decides whether the die can be toggled and which slot a reset
 * gives back.
 */
#include "play/dice/dice.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/engine/transform.h"
#include "play/dice/dice_stack.h"
#include "play/dice/stack_position.h"
#include "play/dice/start_rotation.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "sim/client/roll_dice.h"

namespace {

void PlaySound(Sounds sound) {
  if (World* w = World::getInstance()) w->playSound(sound);
}

}  // namespace

void Dice::Configure(engine::Params& params) {
  diceNumber = params.Int("number", diceNumber);
  model_ = engine::NodeRef(params.NodeAt("model"));
  if (!model_.Get()) params.Error("model", "a die needs its model node");
}

void Dice::Awake() {
  // The scene pose is the resting place in the cup that ResetDice returns to.
  orgPos = node().WorldPosition();
  orgRot = node().WorldRotation();
}

void Dice::OnDestroy() {
  seq.Kill();
  shake_.Kill();
}

// A kept die that has a slot ends here, so the caller must not move it. A free die gives its slot
// back before it is thrown, which makes the slot available when the dice are stacked again.
bool Dice::TakeRoll(const RollDice& die) {
  value = die.value;
  kept = die.kept;
  if (stackPosition) {
    stackPosition->ShowAdvice(false);
    if (kept) {
      stackPosition->occupied = true;
      stackPosition->ShowMarker(true);
      return false;
    }
    stackPosition->occupied = false;
    stackPosition->ShowMarker(false);
    stackPosition = nullptr;
  }
  return true;
}

void Dice::Roll(const std::shared_ptr<const DiceData>& throwData, const RollDice& die) {
  if (!TakeRoll(die)) return;
  node().SetActive(true);
  // samples_ is a bare pointer obtained from throw_, so the shared throw is held for as long as
  // the replay needs it.
  throw_ = throwData;
  samples_ = throw_ ? &throw_->GetSampleData(diceNumber) : nullptr;
  engine::Node* m = model();
  if (!samples_ || samples_->empty()) {
    // No throw to replay: the die stays at its start pose with its face on top.
    samples_ = nullptr;
    if (m) m->transform().SetEuler(GetStartRotation(value, FaceUp(node().WorldRotation())));
    samplePlaying = false;
    return;
  }
  // top holds the face this die ends on in the recording. If that is 2 and the roll says 5, the
  // model is turned once inside its node so that the 5 sits where the 2 would land; the track
  // itself is replayed unchanged.
  const int landed = throw_->top[static_cast<size_t>(diceNumber < DiceData::kDice ? diceNumber : 0)];
  if (m) m->transform().SetEuler(GetStartRotation(value, landed));
  sample = 0;
  samplePlaying = true;
  rollStart = engine().clock().time();
  // The recording plays at 4/3 speed.
  rollEnd = rollStart + 0.75 * static_cast<double>(throw_->time);
  Place((*samples_)[0]);
}

void Dice::Update() {
  if (!samplePlaying || !samples_) return;
  const std::vector<DiceData::SampleData>& track = *samples_;
  const double span = rollEnd - rollStart;
  const double count = static_cast<double>(track.size());
  // Time is mapped to a sample by its share of the span: with 60 samples over 1.5 s, 0.5 s after
  // the start gives sample 20. A span of 0 goes straight to the end.
  const double index = span > 0 ? std::nearbyint((engine().clock().time() - rollStart) / span * count) : count;
  if (index < count) {
    sample = static_cast<int32_t>(std::max(0.0, index));
    Place(track[static_cast<size_t>(sample)]);
  } else {
    // The last sample is placed explicitly, so the die ends in its recorded resting pose even when
    // a slow frame skips the samples before it.
    sample = static_cast<int32_t>(track.size()) - 1;
    Place(track.back());
    samplePlaying = false;
  }
}

void Dice::Place(const DiceData::SampleData& s) {
  node().SetWorldPosition(s.Position());
  node().SetWorldRotation(s.Rotation());
}

void Dice::RollNoAnim(const RollDice& die) {
  if (!TakeRoll(die)) return;
  node().SetWorldRotation(engine::QuatFromEuler(GetStartRotation(value, 1)));
  // Stays true until the shake completes; AllDiceLanded waits on it when throws are not animated.
  tweening = true;
  node().SetActive(true);
  shake_.Kill();
  shake_ = engine().tweens().ShakeRotation(node(), glm::vec3(360), Prefs::animSpeed == 1 ? 0.5f : 1.0f);
  shake_.OnComplete([this] { tweening = false; });
}

// Unforced, a kept die is left untouched. Forced, it loses its kept flag and goes back like the
// others. The value is not changed in either case, so a restored face survives the reset.
void Dice::ResetDice(bool forced) {
  if (forced) {
    kept = false;
  } else if (kept) {
    return;
  }
  if (stackPosition) {
    stackPosition->occupied = false;
    stackPosition->ShowMarker(false);
    stackPosition->ShowAdvice(false);
    stackPosition = nullptr;
  }
  if (Prefs::layout != 1) {
    if (Prefs::diceanimation == 1) {
      // Back in the cup: hidden until it is thrown (the table draws the dice above the card).
      node().SetWorldPosition(orgPos);
      node().SetWorldRotation(orgRot);
      node().SetActive(false);
    } else {
      node().SetWorldPosition(diceStack ? diceStack->GetStackPosition(diceNumber) : orgPos);
      node().SetWorldRotation(orgRot);
      node().SetActive(false);
    }
  }
  if (engine::Node* m = model()) m->transform().rotation = glm::quat(1, 0, 0, 0);
  samplePlaying = false;
  samples_ = nullptr;
  throw_.reset();
  // A jump still running would otherwise carry the die on to the slot it has just given up.
  seq.Kill();
  shake_.Kill();
  tweening = false;
}

void Dice::Stack(StackPosition* dest, float wait) {
  stackPosition = dest;
  const glm::vec3 e = node().WorldEuler();
  const glm::vec3 target(GetBestRot(e.x), GetBestRot(e.y), GetBestRot(e.z));
  const float time = Prefs::GetDiceSpeed() * 0.4f;
  engine::Tweens& tweens = engine().tweens();
  seq.Kill();
  seq = tweens.NewSequence();
  // Moving to the place where it already lies holds the die still for the wait, so that several
  // dice can leave one after another.
  seq.Append(tweens.MoveTo(node(), node().WorldPosition(), wait).SetEase(Globals::Ease_Stacking));
  seq.Append(tweens.Jump(node(), dest->node().WorldPosition(), jumpHeight, 1, time).SetEase(Globals::Ease_Stacking));
  // Joined to the jump, so the die turns in flight and not after it.
  seq.Join(tweens.RotateTo(node(), target, time).SetEase(Globals::Ease_Stacking));
}

void Dice::ShowInStack(StackPosition* dest, float wait) {
  engine::Tweens& tweens = engine().tweens();
  seq.Kill();
  seq = tweens.NewSequence();
  // The wait is used twice, as pause and as travel time: with 1.0 the die arrives after 2.0 s.
  seq.AppendInterval(wait);
  seq.Append(tweens.MoveTo(node(), dest->node().WorldPosition(), wait).SetEase(Globals::Ease_Stacking));
  stackPosition = dest;
}

bool Dice::Toggle() {
  // Only a die that lies in its slot: not on the board, not on its way.
  if (!stackPosition || seq.IsPlaying() || samplePlaying) return false;
  kept = !kept;
  PlaySound(kept ? Sounds::BubbleOn : Sounds::BubbleOff);
  stackPosition->ShowMarker(kept);
  return true;
}

void Dice::ShowBestAnimation(bool on) {
  help = on;
  if (stackPosition) stackPosition->ShowAdvice(on);
}

// The sign carries the kept state: a kept 4 is sent as -4, a free die as a positive number.
int32_t Dice::Set() const { return kept ? -value : Globals::random2(1, 6); }

int32_t Dice::GetValue() const {
  // The model's world rotation contains both the node's pose and the turn made before the throw,
  // so it gives the visible face.
  const engine::Node* m = model();
  return FaceUp(m ? m->WorldRotation() : node().WorldRotation());
}
