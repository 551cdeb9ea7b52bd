#pragma once
// The game setup (scene "UI_Game_Setup"): the four seats, their names, the computer
// level, the rule mode and, on the free-rules panel, every scoring option. It keeps no
// rules of its own: every value lives in Prefs, the presets come from Prefs::SetModus,
// and the match is started through the hub's loadGame hook.
//
// Setting a toggle from code raises its handler as a tap does, so every redraw sets
// noHaptic (rule and level handlers) or noToggleEvent (seats) while it fills controls.
#include <array>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"

class World;

namespace ui {
class Toggle;
}

class GameSetup : public engine::Behaviour {
 public:
  // The open screen; cleared when it goes, so nothing reaches a destroyed one.
  static inline GameSetup* instance = nullptr;
  static GameSetup* getInstance();

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnQuit() override;

  // The bar's action codes: 7 starts, anything else closes the panel or leaves.
  void onPressed(int code);
  void onInvited();
  void Starten();
  // The end of the leaving animation.
  void Abbrechen();
  // The free-rules button: opens the panel; the bar's Back then reaches this screen at
  // once and closes it.
  void Freepressed();
  bool IsFreeMode() const { return panelOpen; }
  void SaveOptions();
  void SetTouchBlock(int n);

  // Seats
  void PlayersChanged(bool on);
  void EndInput1(const std::string& text) { EndInput(0, text); }
  void EndInput2(const std::string& text) { EndInput(1, text); }
  void EndInput3(const std::string& text) { EndInput(2, text); }
  void EndInput4(const std::string& text) { EndInput(3, text); }

  // Level and mode
  void LevelEasyClicked(bool on) { LevelClicked(on, 0); }
  void LevelMediumClicked(bool on) { LevelClicked(on, 1); }
  void LevelHardClicked(bool on) { LevelClicked(on, 2); }
  void ModusClassicClicked(bool on);
  void Modus6Clicked(bool on);
  void ModusUserClicked(bool on);

  // Rule toggles (rows on the card, order of filling, different pairs)
  void PressWaterfall(bool on);
  void Press1Pair(bool on);
  void Press2Pair(bool on);
  void Press3Pair(bool on);
  void Press2Tripple(bool on);
  void PressDiffPairsVal(bool on);
  // Scoring variants: each tap steps to the next variant.
  void Press1PairVariant();
  void Press2PairVariant();
  void Press3PairVariant();
  void PressBonus();
  void PressSmall();
  void PressPoker();
  void PressFullhouse();
  void PressQuintra();
  void PressDrilling();
  void PressVierling();
  void DiceCountClicked();

  // Display state, read by tests.
  bool noHaptic = false;
  bool noToggleEvent = false;
  // Set with the trigger that slides the panel in or out.
  bool panelOpen = false;
  bool started = false;

 private:
  void UpdateModus();
  void SetNewModus();
  void DrawScreen();
  void SetLevel();
  void SetModus();
  void PrintSettings();
  void PrintDiceCount();
  void PrintStreet();
  void PrintDiffPairs();
  void SetToggels();
  void ShowPointRows();
  void SetTexte();
  void PrintGegner();
  void ReadGegnerArt();
  void SetNames();
  void PrintSpieler();
  void EndInput(int seat, const std::string& text);
  void LevelClicked(bool on, int level);
  void ModusClicked(bool on, int modus);
  void ClosePanel();
  void Trigger(std::string_view trigger);
  // Sound and haptic of a rule toggle; false while a redraw runs.
  bool RuleToggleFeedback(bool on);
  // Writes a rule field and, in free rules, its free-rules copy.
  void WriteRule(int32_t& field, int32_t& copy, int32_t value);
  // A scoring variant's step: the write, then its label.
  void WriteVariant(int32_t& field, int32_t& copy, int32_t value);

  World* W = nullptr;
  std::array<std::string, 4> KIdefault;
  std::array<engine::NodeRef, 4> group, txtOpp;
  engine::NodeRef txtspieler, buttonStarten, solotext, difficultypanel, level, modus, txtmodus, buttonfreesettings,
      panel, anim;
  engine::NodeRef onepair, twopair, threepair, twotripple, diffpairs, waterfall, dices, button5, button6;
  engine::NodeRef rowbonusbutton, rowfullhousebutton, rowquintrabutton, rowdrillingbutton, rowvierlingbutton,
      rowstreetbutton, rowonepairbutton, rowtwopairbutton, rowthreepairbutton, rowpokerbutton;
  engine::NodeRef rowonepair, rowtwopair, rowthreepair, rowsmallstreet, rowbigstreet, rowpoker;
  std::array<engine::NodeRef, 5> toggletext;
  engine::NodeRef row1pairbuttext, row2pairbuttext, row3pairbuttext, rowsmallbuttext, rowbigbuttext, rowpokerbuttext,
      rowbonusbuttext, rowfullhousebuttext, rowquintrabuttext, rowdrillingbuttext, rowvierlingbuttext,
      rowstreetbuttext;
  std::array<engine::NodeRef, 5> pointcaptions;  // row1pairtext, row2pairtext, row3pairtext, rowsmalltext, rowbigtext
  engine::NodeRef txtkleineStrasse, txtgrosseStrasse, txtdiffpairs;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
};
