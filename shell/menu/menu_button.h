#pragma once
// Sits on each top-bar button and on the root of screens whose closing animation hands
// an action to the bar; the animations call it by name, and it acts by the name of its
// node ("ButtonMenu Profil", "UI_Hauptmenu", ...).
#include "platform/engine/behaviour.h"

class MenuButton : public engine::Behaviour {
 public:
  // End of a bar button's "Fade_Out_Click" or of Back's "Pressed": raises the code.
  void Pressed();
  // End of a bar button's tap animation or of a screen's closing animation.
  void PressedAnimEnd();
  // End of a screen's closing animation that names its action.
  void PressedAnimEndParam(int param);
};
