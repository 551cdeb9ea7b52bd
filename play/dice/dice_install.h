#pragma once
// Makes the dice's behaviours known to an engine and hands the shell the hooks that
// load the recorded throws at start-up.
struct ShellHooks;

namespace engine {
class Engine;
}

namespace dice {

// Registers "Dice", "DiceCup", "DiceStack", "StackPosition", "ShadowPosition" and
// fills loadRecordedThrows / throwsLoaded. Call before shell::Install takes the hooks.
void Install(engine::Engine& engine, ShellHooks& hooks);

}  // namespace dice
