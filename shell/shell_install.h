#pragma once
// Makes the shell's behaviours known to an engine and hands it the program's services.
// Call once per engine, before the boot scene "Main" loads (it becomes build scene 0).
#include "shell/shell_context.h"

namespace engine {
class Engine;
class Registry;
}

namespace shell {

void Install(engine::Engine& engine, ShellContext context);
// The menu screens behind the main menu and the bar, and their small components.
void RegisterMenuScreens(engine::Registry& registry);

}  // namespace shell
