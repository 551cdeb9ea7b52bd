/*
 * Start subscribes to the node's button and OnDestroy hands the token back; the hub is looked up
 * at each click, so a missing one means silence.
 */
#include "shell/menu/button_click_sound.h"

#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "shell/hub/world.h"

void ButtonClickSound::Start() {
  if (auto* button = node().Get<ui::Button>()) {
    token_ = button->clicked.Subscribe([] {
      if (World* world = World::getInstance()) world->playSound(Sounds::Button);
    });
  }
}

void ButtonClickSound::OnDestroy() {
  if (auto* button = node().Get<ui::Button>()) button->clicked.Unsubscribe(token_);
}
