#pragma once
// Makes the engagement services' behaviours known to an engine and fills the shell's
// hooks that lead to them (each only when the program left it empty).
struct ShellHooks;

namespace engine {
class Registry;
}

namespace engagement {

void Register(engine::Registry& registry);
void FillHooks(ShellHooks& hooks);

}  // namespace engagement
