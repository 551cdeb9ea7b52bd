#pragma once
// The hints service and its widgets join the game: their behaviours, and the main
// menu's ticker hooks answered by its hint panel.
struct ShellHooks;

namespace engine {
class Registry;
}

namespace HintsManager {

void Register(engine::Registry& registry);
// Fills hintsLoaded and hintText when the app left them empty.
void FillHooks(ShellHooks& hooks);

}  // namespace HintsManager
