/*
 * Switches the table picture and records the chosen theme. SetTheme stores n unchanged, so 7 stays
 * 7 in Prefs while the picture shown is table_1.
 */
#include "shell/components/theme_table.h"

#include "platform/engine/node.h"
#include "platform/ui/image.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"

std::string ThemeTable::PictureOf(int theme) {
  return "images/table_" + std::to_string(theme == 3 || theme == 2 ? theme : 1);
}

void ThemeTable::OnDestroy() {
  // Clears the hub's pointer only if it still refers to this table.
  if (World* world = World::W; world && world->themeTable == this) world->themeTable = nullptr;
}

void ThemeTable::SetTheme(int n) {
  Prefs::theme = n;
  if (auto* image = node().Get<ui::Image>()) image->SetSprite(PictureOf(n));
}
