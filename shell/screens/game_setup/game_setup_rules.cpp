// The game setup's rule mode and the free-rules panel: redraws and option handlers.
#include "platform/ui/toggle.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"
#include "shell/screens/game_setup/game_setup.h"
#include "shell/screens/game_setup/setup_nodes.h"
#include "shell/world.h"

using game_setup::SetInteractable;
using game_setup::SetToggle;
using game_setup::SetToggleWithoutNotify;
using game_setup::ToggleAt;
using shell::SetNodeActive;
using shell::SetNodeText;
using shell::UiText;

namespace {

// The caller supplies the gap: the number is passed with its trailing space, as in "30 ".
std::string Points(std::string_view number) { return std::string(number) + UiText("Settings_Points"); }

}  // namespace

// Entry point whenever the mode changes or the screen opens. A mode outside the known range leaves
// the caption and the free-rules button as they are, yet still passes through SetNewModus.
void GameSetup::UpdateModus() {
  const int32_t m = Prefs::modus;
  if (m >= Prefs::MODUS_CLASSIC && m <= Prefs::MODUS_USER) {
    // Caption keys lie one above the mode's value, so mode 0 reads GameSetup_Modus1.
    SetNodeText(txtmodus, UiText("GameSetup_Modus" + std::to_string(m + 1)));
    SetInteractable(buttonfreesettings, m == Prefs::MODUS_USER);
  }
  // The five-dice preset is reached only through a stored mode: shown then, never chosen.
  if (engine::Node* root = modus.Get()) {
    if (engine::Node* five = root->FindDescendant("Toggle_GameMode_2")) five->SetActive(m == Prefs::MODUS_5);
  }
  // Comes last, so the five-dice toggle is already shown or hidden when the redraw sets the mode
  // toggles.
  SetNewModus();
}

// The mode's values must be in Prefs before drawing; in the reverse order the screen would show
// the rules of the previous mode.
void GameSetup::SetNewModus() {
  Prefs::SetModus(Prefs::modus);
  DrawScreen();
}

// Redraws all rule controls from Prefs. Without noHaptic, each toggle that changes would run its
// handler, play a sound and write to Prefs in the middle of the redraw. SetToggels follows
// PrintSettings because it switches off the six-dice toggles again when five dice are set. The
// flag is cleared at the end whatever it was before.
void GameSetup::DrawScreen() {
  noHaptic = true;
  SetLevel();
  SetModus();
  PrintSettings();
  PrintStreet();
  PrintDiffPairs();
  SetToggels();
  SetTexte();
  noHaptic = false;
}

// Each toggle of the groups is set, so the choice shows even for toggles that were
// hidden (and out of their group) when it changed.
void GameSetup::SetLevel() {
  // A stored level outside 0 to 2 matches no toggle, so the group is left alone instead of being
  // switched off entirely.
  if (Prefs::kiSkill < 0 || Prefs::kiSkill > 2) return;
  for (int k = 0; k < 3; ++k) {
    // Level 1 switches on Toggle_Difficulty_2 and switches the other two off.
    if (ui::Toggle* t = ToggleAt(level, "Toggle_Difficulty_" + std::to_string(k + 1))) t->SetIsOn(k == Prefs::kiSkill);
  }
}

void GameSetup::SetModus() {
  if (Prefs::modus < Prefs::MODUS_CLASSIC || Prefs::modus > Prefs::MODUS_USER) return;
  for (int k = 0; k < 4; ++k) {
    if (ui::Toggle* t = ToggleAt(modus, "Toggle_GameMode_" + std::to_string(k + 1))) t->SetIsOn(k == Prefs::modus);
  }
}

// SetToggle raises the handlers, so this may run only under noHaptic, as in DrawScreen.
void GameSetup::PrintSettings() {
  SetToggle(onepair, Prefs::onepair == 1);
  SetToggle(twopair, Prefs::twopair == 1);
  SetToggle(threepair, Prefs::threepair == 1);
  SetToggle(twotripple, Prefs::twotripple == 1);
  SetToggle(diffpairs, Prefs::settings_diffPairs == 1);
  SetToggle(waterfall, Prefs::settings_waterfall != 0);
  PrintDiceCount();
}

// Exactly one of the two buttons is visible, and every count other than 5 shows the six-dice one.
void GameSetup::PrintDiceCount() {
  SetNodeActive(button5, Prefs::settings_diceCount == 5);
  SetNodeActive(button6, Prefs::settings_diceCount != 5);
}

void GameSetup::PrintStreet() {
  const bool fixed = Prefs::street_is_1to5 == 1;
  SetNodeText(txtkleineStrasse, UiText("GameSetup_StreetVal") + (fixed ? "1-2-3-4-5" : "1-2-3-4 / 2-3-4-5 / 3-4-5-6"));
  SetNodeText(txtgrosseStrasse, UiText("GameSetup_BigStreetVal") + (fixed ? "2-3-4-5-6" : "1-2-3-4-5 / 2-3-4-5-6"));
}

// The example depends on both the dice count and the rule: six dice show 1-1-2-2-3-3 when the
// pairs must differ and 1-1-2-2-1-1 when they need not. It therefore has to be redrawn after a
// change to either.
void GameSetup::PrintDiffPairs() {
  const bool differ = Prefs::settings_diffPairs == 1;
  const char* example = Prefs::settings_diceCount == 6 ? (differ ? "1-1-2-2-3-3" : "1-1-2-2-1-1")
                                                       : (differ ? "1-1-2-2" : "1-1-1-1");
  SetNodeText(txtdiffpairs, UiText("GameSetup_Exakt") + example);
}

void GameSetup::SetToggels() {
  const bool five = Prefs::settings_diceCount == 5;
  for (const engine::NodeRef* row : {&threepair, &twotripple}) {
    // DiceCountClicked gets here without noHaptic, so a notifying call would run Press3Pair or
    // Press2Tripple, with sound and a write, although nobody tapped them.
    if (five) SetToggleWithoutNotify(*row, false);
    SetNodeActive(*row, !five);
  }
  // Preset modes show their rules but lock the controls; only free rules can be edited.
  const bool free = Prefs::modus == Prefs::MODUS_USER;
  for (const engine::NodeRef* control :
       {&rowbonusbutton, &rowfullhousebutton, &rowquintrabutton, &rowdrillingbutton, &rowvierlingbutton,
        &rowstreetbutton, &rowonepairbutton, &rowtwopairbutton, &rowthreepairbutton, &rowpokerbutton, &waterfall,
        &diffpairs, &onepair, &twopair, &threepair, &twotripple, &dices}) {
    SetInteractable(*control, free);
  }
  // A preset with the fixed streets hides both street rows, while free rules keep them visible so
  // the variant can be changed back.
  const bool streets = free || Prefs::street_is_1to5 == 0;
  SetNodeActive(rowsmallstreet, streets);
  SetNodeActive(rowbigstreet, streets);
  ShowPointRows();
}

// A pair's scoring row is useful only while its category is played, so the pair handlers call this
// after each write. Three pairs also need six dice, whatever the stored flag says.
void GameSetup::ShowPointRows() {
  const bool six = Prefs::settings_diceCount != 5;
  SetNodeActive(rowonepair, Prefs::onepair == 1);
  SetNodeActive(rowtwopair, Prefs::twopair == 1);
  SetNodeActive(rowthreepair, six && Prefs::threepair == 1);
  SetNodeActive(rowpoker, six);
}

// Rewrites every label that depends on a rule value. It sets texts and raises no toggle handler,
// so handlers can call it without noHaptic.
void GameSetup::SetTexte() {
  SetNodeText(toggletext[0], UiText(Prefs::settings_waterfall != 0 ? "GameSetup_AnyOrder" : "GameSetup_FromTop"));
  const std::pair<std::string_view, int32_t> rows[] = {{"GameSetup_1Pair", Prefs::onepair},
                                                       {"GameSetup_2Pair", Prefs::twopair},
                                                       {"GameSetup_3Pair", Prefs::threepair},
                                                       {"GameSetup_2Tripple", Prefs::twotripple}};
  for (size_t i = 0; i < 4; ++i) {
    const auto& [key, on] = rows[i];
    // Slot 0 holds the order of filling, so the categories start at slot 1; two pairs, at index 1,
    // lands in slot 2.
    SetNodeText(toggletext[i + 1], UiText("GameSetup_Category") + " \"" + UiText(key) + "\" " +
                                       UiText(on == 1 ? "GameSetup_Active" : "GameSetup_Inactive"));
  }
  const bool five = Prefs::settings_diceCount == 5;
  SetNodeText(row1pairbuttext, Prefs::settings_1pair == 1 ? "10" : UiText("GameSetup_Pair"));
  SetNodeText(row2pairbuttext, Prefs::settings_2pair == 1 ? "20" : UiText("GameSetup_Pairs"));
  SetNodeText(row3pairbuttext, Prefs::settings_3pair == 1 ? "40" : UiText("GameSetup_Pairs"));
  const bool normal = Prefs::street_is_1to5 == 0;
  SetNodeText(rowstreetbuttext, UiText(normal ? "GameSetup_StreetsNormal" : "GameSetup_StreetsAlternativ"));
  SetNodeText(rowsmallbuttext, Points(normal ? "30 " : "15 "));
  SetNodeText(rowbigbuttext, Points(normal ? "40 " : "20 "));
  SetNodeText(rowpokerbuttext, Prefs::settings_poker == 1 ? "21" : (Prefs::settings_poker == 2 ? "30" : "45"));
  // The second variant depends on the dice: 35 with five, 100 with six. The quintra label below
  // does the same with 50 and 100, which is why a change of the dice count must also refresh the
  // texts.
  SetNodeText(rowbonusbuttext, Prefs::settings_bonus == 1 ? "50" : (five ? "35" : "100"));
  SetNodeText(rowfullhousebuttext, Prefs::settings_fullhouse == 1 ? "25" : UiText("Settings_Sum"));
  SetNodeText(rowquintrabuttext, Prefs::settings_quintra == 1 ? "50+" + UiText("Settings_Sum") : (five ? "50" : "100"));
  SetNodeText(rowdrillingbuttext, UiText(Prefs::settings_drilling == 1 ? "Settings_Sum" : "Settings_3Sum"));
  SetNodeText(rowvierlingbuttext, UiText(Prefs::settings_vierling == 1 ? "Settings_Sum" : "Settings_4Sum"));
  SetNodeActive(rowpoker, !five);
}

// Handlers

bool GameSetup::RuleToggleFeedback(bool on) {
  // Serves as the gate for the rule toggles as well as their sound: on false the handlers return
  // before writing, so a redraw cannot change a rule.
  if (noHaptic) return false;
  if (W) W->playSound(on ? Sounds::Switch_On : Sounds::Switch_Off);
  return true;
}

// Outside free rules the copy stays untouched, so values written under a preset do not replace the
// player's own set.
void GameSetup::WriteRule(int32_t& field, int32_t& copy, int32_t value) {
  field = value;
  if (Prefs::modus == Prefs::MODUS_USER) copy = value;
}

// Variants are shown as button texts, not as toggles, so the labels must be rewritten after the
// value.
void GameSetup::WriteVariant(int32_t& field, int32_t& copy, int32_t value) {
  WriteRule(field, copy, value);
  SetTexte();
}

void GameSetup::PressWaterfall(bool on) {
  if (!RuleToggleFeedback(on)) return;
  WriteRule(Prefs::settings_waterfall, Prefs::usersettings_waterfall, on ? 1 : 0);
  SetTexte();
}

void GameSetup::Press1Pair(bool on) {
  if (!RuleToggleFeedback(on)) return;
  WriteRule(Prefs::onepair, Prefs::useronepair, on ? 1 : 0);
  SetTexte();
  // Shows or hides the matching scoring row at once; the two- and three-pair handlers do the same.
  ShowPointRows();
}

void GameSetup::Press2Pair(bool on) {
  if (!RuleToggleFeedback(on)) return;
  WriteRule(Prefs::twopair, Prefs::usertwopair, on ? 1 : 0);
  SetTexte();
  ShowPointRows();
}

void GameSetup::Press3Pair(bool on) {
  if (!RuleToggleFeedback(on)) return;
  WriteRule(Prefs::threepair, Prefs::userthreepair, on ? 1 : 0);
  SetTexte();
  ShowPointRows();
}

// No scoring row depends on this category, so only the label is refreshed.
void GameSetup::Press2Tripple(bool on) {
  if (!RuleToggleFeedback(on)) return;
  WriteRule(Prefs::twotripple, Prefs::usertwotripple, on ? 1 : 0);
  SetTexte();
}

void GameSetup::PressDiffPairsVal(bool on) {
  if (!RuleToggleFeedback(on)) return;
  WriteRule(Prefs::settings_diffPairs, Prefs::usersettings_diffPairs, on ? 1 : 0);
  // SetTexte does not cover this rule; only the example text changes.
  PrintDiffPairs();
}

namespace {

// Any value other than 1 becomes 1. A stored 2 thus turns into 1 here, while Alternate turns it
// into 0.
int32_t Flip(int32_t v) { return v == 1 ? 0 : 1; }
// 0 and 1 alternate; anything else becomes 0.
int32_t Alternate(int32_t v) { return v + 1 > 1 ? 0 : v + 1; }

}  // namespace

void GameSetup::Press1PairVariant() {
  WriteVariant(Prefs::settings_1pair, Prefs::usersettings_1pair, Flip(Prefs::settings_1pair));
}

void GameSetup::Press2PairVariant() {
  WriteVariant(Prefs::settings_2pair, Prefs::usersettings_2pair, Flip(Prefs::settings_2pair));
}

void GameSetup::Press3PairVariant() {
  WriteVariant(Prefs::settings_3pair, Prefs::usersettings_3pair, Flip(Prefs::settings_3pair));
}

void GameSetup::PressBonus() {
  WriteVariant(Prefs::settings_bonus, Prefs::usersettings_bonus, Flip(Prefs::settings_bonus));
}

// One field governs both streets, so a tap changes the two sequences in PrintStreet and the two
// point labels in SetTexte, from 30 and 40 to 15 and 20 or back.
void GameSetup::PressSmall() {
  WriteRule(Prefs::street_is_1to5, Prefs::userstreet_is_1to5, Flip(Prefs::street_is_1to5));
  PrintStreet();
  SetTexte();
}

void GameSetup::PressPoker() {
  const int32_t next = Prefs::settings_poker + 1;
  // Steps 1, 2, 3 and back to 1, shown as 21, 30 and 45. From 3 the next value 4 is over the limit
  // and becomes 1; a negative start also ends at 1.
  WriteVariant(Prefs::settings_poker, Prefs::usersettings_poker, next > 3 || next < 1 ? 1 : next);
}

void GameSetup::PressFullhouse() {
  WriteVariant(Prefs::settings_fullhouse, Prefs::usersettings_fullhouse, Alternate(Prefs::settings_fullhouse));
}

void GameSetup::PressQuintra() {
  WriteVariant(Prefs::settings_quintra, Prefs::usersettings_quintra, Alternate(Prefs::settings_quintra));
}

void GameSetup::PressDrilling() {
  WriteVariant(Prefs::settings_drilling, Prefs::usersettings_drilling, Alternate(Prefs::settings_drilling));
}

void GameSetup::PressVierling() {
  WriteVariant(Prefs::settings_vierling, Prefs::usersettings_vierling, Alternate(Prefs::settings_vierling));
}

void GameSetup::DiceCountClicked() {
  if (noHaptic) return;
  // Only a count of exactly 6 goes to five; any other value goes to 6, which also brings a stray
  // one back into range.
  const bool toFive = Prefs::settings_diceCount == 6;
  if (W) W->playSound(toFive ? Sounds::Switch_On : Sounds::Switch_Off);
  WriteRule(Prefs::settings_diceCount, Prefs::usersettings_diceCount, toFive ? 5 : 6);
  if (toFive) {
    // Five dice have no three-pairs or two-triples row.
    WriteRule(Prefs::threepair, Prefs::userthreepair, 0);
    WriteRule(Prefs::twotripple, Prefs::usertwotripple, 0);
  }
  // Runs once all fields are final, because the redraws read the dice count and the two cleared
  // categories.
  SetToggels();
  PrintDiffPairs();
  PrintDiceCount();
  SetTexte();
}
