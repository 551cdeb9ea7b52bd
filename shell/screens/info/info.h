#pragma once
// The info screen (scene "UI_Info"): the version lines, the maker's pages, the store page
// for a rating and the feedback mail. It leaves at once on any code of the bar.
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class World;

class Info : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  void onPressed(int code);
  void Back();
  void onInvited();
  void VeloragamesLink();
  void FacebookLink();
  void Impressum();
  void AGBLink();
  void DatenschutzLink();
  void Rate();
  void Feedback();
  void DornaviTest();
  void AndroidBack();
  void SetTouchBlock(int n);
  void drawText();

 private:
  void Open(std::string_view address);

  World* W = nullptr;
  engine::NodeRef anim, rate, dornavi, txttechnics1, txttechnics2, txttechnics4;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
