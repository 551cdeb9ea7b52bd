/*
 * Registers the dice behaviours under their names and supplies default hooks that start loading
 * the recorded throws and tell whether they are loaded.
 */
#include "play/dice/dice_install.h"

#include "platform/engine/registry.h"
#include "play/dice/dice.h"
#include "play/dice/dice_cup.h"
#include "play/dice/dice_data_cache.h"
#include "play/dice/dice_stack.h"
#include "play/dice/shadow_position.h"
#include "play/dice/stack_position.h"
#include "shell/shell_context.h"

namespace dice {

void Register(engine::Registry& r) {
  r.Register<Dice>("Dice");
  r.Register<DiceCup>("DiceCup");
  r.Register<DiceStack>("DiceStack");
  r.Register<StackPosition>("StackPosition");
  r.Register<ShadowPosition>("ShadowPosition");
}

void FillThrowHooks(ShellHooks& hooks) {
  if (!hooks.loadRecordedThrows) {
    hooks.loadRecordedThrows = [] {
      if (DiceDataCache* cache = DiceDataCache::Instance()) cache->Load();
    };
  }
  // Reads DDC rather than Instance(), so asking does not create the cache; with no cache yet the
  // answer is false.
  if (!hooks.throwsLoaded) hooks.throwsLoaded = [] { return DiceDataCache::DDC && DiceDataCache::DDC->IsLoaded; };
}

}  // namespace dice
