#pragma once
// The table picture of the boot scene in one of three themes. The hub finds it through
// its "table" node, applies the stored theme at start-up; the settings screen switches it.
#include <string>

#include "platform/engine/behaviour.h"

class ThemeTable : public engine::Behaviour {
 public:
  // The picture of a theme: 3 and 2 their own, any other number theme 1's.
  static std::string PictureOf(int theme);

  void OnDestroy() override;
  // Prefs::theme = n and the table's picture.
  void SetTheme(int n);
};
