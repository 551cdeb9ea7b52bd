/*
 * Turns the current turn's tick count into a countdown. Update hands the controller's frame to
 * Follow, which caps the ticks at maxTime and lets Set redraw the number and the fill and raise
 * the warnings. Update reads nothing until update(true) sets active, and stop clears it again,
 * also when the time has run out.
 */
#include "play/card/timer.h"

#include <cmath>

#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "play/card/own_person.h"
#include "play/controller/game.h"
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/node_helpers.h"
#include "shell/hub/world.h"
#include "sim/game.h"

namespace {


constexpr double kWarnAt[] = {0.3, 0.2, 0.1};

}  // namespace

void Timer::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  available = ref("available");
  text = ref("text");
  textSec = ref("textSec");
  shadow = ref("shadow");
  background = ref("background");
  image = ref("image");
}

void Timer::Awake() { maxTime = Globals::TIME_MULTIPLAYER * 60; }

void Timer::Start() {
  time = lastVal = warned = 0;
  Show(false);
}

void Timer::Show(bool on) {
  shell::SetNodeActive(text, on);
  shell::SetNodeActive(background, on);
  shell::SetNodeActive(image, on);
}

void Timer::update(bool on) {
  Show(on);
  active = on;
  if (!on) return;
  time = 0;
  // Forgets the last tick count, so the next Follow redraws even if the turn's ticks have not
  // moved.
  lastTicks_ = -1;
  Set();
}

void Timer::stop() {
  Show(false);
  active = false;
}

void Timer::reset() {
  time = 0;
  Set();
}

void Timer::Update() {
  const Game* game = Game::getInstance();
  if (!active || !game || !game->vFrame) return;
  Follow(*game->vFrame);
}

void Timer::Follow(const Sim::Frame& frame) {
  const int32_t ticks = frame.Global().CurrentTurn.Ticks;
  if (ticks == lastTicks_) return;
  lastTicks_ = ticks;
  time = std::min(ticks, maxTime);
  Set();
  if (time >= maxTime) stop();
}

void Timer::Set() {
  const int32_t remaining = static_cast<int32_t>(std::nearbyint(static_cast<double>(maxTime - time)));
  if (remaining != lastVal && card::CurrentIsOwnPerson() && warned < 3) {
    // The test on warned keeps this index inside kWarnAt. With a maxTime of 1800 the limits are
    // 540, 360 and 180, so the first warning can come at 539. A call raises one warning at most,
    // even if the time has jumped past two limits.
    const double limit = Globals::TIME_MULTIPLAYER * 60 * kWarnAt[warned];
    if (remaining < limit) {
      lastVal = remaining;
      ++warned;
      if (World* w = World::getInstance()) {
        w->playSound(Sounds::Warn);
        w->Vibrate();
      }
    }
  }
  shell::SetNodeText(text, std::to_string(remaining));
  if (engine::Node* n = image.Get()) {
    // At 450 of 1800 ticks the fill is 0.75; a maxTime of 0 gives an empty image instead of a
    // division by zero.
    if (auto* fill = n->Get<ui::Image>()) fill->SetFillAmount(maxTime > 0 ? 1.0f - static_cast<float>(time) / maxTime : 0.f);
  }
  shell::SetNodeActive(shadow, true);
  shell::SetNodeActive(textSec, false);
}
