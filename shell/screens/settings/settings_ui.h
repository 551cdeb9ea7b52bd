#pragma once
// The settings screen (scene "UI_Settings"): seven options, the table theme and the
// advert consent. Every change is stored at once; leaving through Back reports which
// options changed during the visit. Back returns to the screen that opened it (main
// menu or profile hub), also after a visit to the manual.
#include <array>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class World;

class SettingsUI : public engine::Behaviour {
 public:
  enum Option { AutoRoll, Bestmove, Help, Sound, Vibrationen, Speed, DiceAnims, kOptions };

  bool noHaptic = true;
  int old_sofort = 0, old_bestenzug = 0, old_visuelle = 0, old_sfx = 0, old_vibrationen = 0, old_animspeed = 0,
      old_theme = 0;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void onPressed(int code);
  void Profil();
  void Manual();
  void Back();
  void AndroidBack() { Trigger("BACK"); }
  void onInvited();
  void SetTouchBlock(int n);

  void PressAutoRoll(bool on) { PressOption(AutoRoll, on); }
  void PressBestmove(bool on) { PressOption(Bestmove, on); }
  void PressHelp(bool on) { PressOption(Help, on); }
  void PressSound(bool on) { PressOption(Sound, on); }
  void PressVibrationen(bool on) { PressOption(Vibrationen, on); }
  void PressSpeed(bool on) { PressOption(Speed, on); }
  void PressDiceAnims(bool on) { PressOption(DiceAnims, on); }
  void Theme1(bool on) { PressTheme(1, on); }
  void Theme2(bool on) { PressTheme(2, on); }
  void Theme3(bool on) { PressTheme(3, on); }
  void PressGDPROptions();
  void PressAd(bool) {}

  void ShowEinstellungen();
  void ReportSettings();

 private:
  void PressOption(Option option, bool on);
  void PressTheme(int theme, bool on);
  void ShowIcon(Option option, bool on);
  void Trigger(std::string_view trigger);

  World* W = nullptr;
  std::array<engine::NodeRef, kOptions> toggles_, icons_;
  // Per option the pictures for off [0] and on [1].
  std::array<std::array<std::string, 2>, kOptions> pictures_;
  std::array<engine::NodeRef, 3> theme;
  engine::NodeRef panelAd, anim;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
