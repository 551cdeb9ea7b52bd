#pragma once
// The rules manual (scene "UI_Manual"): its pages live in the scene. It reports one
// attribution event per opening and returns to the screen that opened it.
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class World;

class Manual : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  void OnPressed(int code);
  void back();
  void onInvited();
  void AndroidBack();
  void SetTouchBlock(int n);

 private:
  World* W = nullptr;
  bool leaving_ = false;
  engine::NodeRef anim;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
