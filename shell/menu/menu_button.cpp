/*
 * Turns the end of an animation into an action code, picked by the node's name or by the clip's
 * parameter. Pressed raises a code on onPressed directly, while the two PressedAnimEnd methods go
 * through Relay, which runs the bar's transition and leaves a code in MenuManager::pressed.
 */
#include "shell/menu/menu_button.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/node.h"
#include "shell/debug.h"
#include "shell/menu/menu_manager.h"

namespace {

constexpr std::array<std::pair<std::string_view, int>, 5> kBarButtons = {{
    {"ButtonMenu Profil", 0},
    {"ButtonMenu Settings", 1},
    {"ButtonMenu Info", 2},
    {"ButtonMenu Manual", 3},
    {"ButtonMenu Back", 4},
}};

std::optional<int> BarCode(std::string_view name) {
  for (const auto& [button, code] : kBarButtons) {
    if (button == name) return code;
  }
  return std::nullopt;
}

// Clicked(code), then the code Back raises afterwards.
void Relay(int code, int then_pressed) {
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(code);
  MenuManager::pressed = then_pressed;
}

}  // namespace

void MenuButton::Pressed() {
  const std::string& name = node().name();
  Debug::Log("Pressed:" + name);
  const std::optional<int> code = BarCode(name);
  if (!code) return;
  // Back has no fixed action: it raises the code stored last. After Relay(4, 6) its clip therefore
  // ends in code 6.
  MenuManager::Pressed(*code == 4 ? MenuManager::pressed : *code);
}

void MenuButton::PressedAnimEnd() {
  const std::string& name = node().name();
  if (const std::optional<int> code = BarCode(name)) {
    Relay(*code, *code);
  } else if (name == "UI_Hauptmenu") {
    Relay(4, 6);
  } else if (name == "Game_Setup_UI") {
    Relay(4, 7);
  } else if (name == "UI_Profil") {
    Relay(4, 5);
  }
}

void MenuButton::PressedAnimEndParam(int param) {
  Debug::Log("PressedAnimEndParam:" + std::to_string(param));
  switch (param) {
    case 0:
    case 1:
    // Params 0, 1 and 2 become codes 6, 7 and 8, raised after a Back click.
    case 2: Relay(4, 6 + param); break;
    case 6:
    case 7:
    case 8:
    case 10:
    case 11: Relay(param, param); break;
    default: break;
  }
}
