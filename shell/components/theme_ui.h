#pragma once
// Gives an interface element the look of the table theme: at creation its animator plays
// the clip "Theme1", "Theme2" or "Theme3" (theme 3, 2, any other number). Elements
// already shown keep theirs until they are made again.
#include <string>

#include "platform/engine/behaviour.h"

class ThemeUI : public engine::Behaviour {
 public:
  static std::string ClipOf(int theme);
  void Awake() override;
};
