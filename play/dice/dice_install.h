#pragma once
// What the shell's installation takes from the dice: their behaviours, and the hooks that
// load the recorded throws at start-up.
struct ShellHooks;

namespace engine {
class Registry;
}

namespace dice {

// "Dice", "DiceCup", "DiceStack", "StackPosition", "ShadowPosition".
void Register(engine::Registry& registry);
// Fills loadRecordedThrows and throwsLoaded where nobody else did.
void FillThrowHooks(ShellHooks& hooks);

}  // namespace dice
