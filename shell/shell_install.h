#pragma once
// Makes the shell's behaviours known to an engine and hands it the program's services.
// Call once per engine, before the boot scene "Main" loads (it becomes build scene 0).
#include "shell/shell_context.h"

namespace engine {
class Engine;
}

namespace shell {

void Install(engine::Engine& engine, ShellContext context);

}  // namespace shell
