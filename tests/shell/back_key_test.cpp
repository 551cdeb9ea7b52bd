/*
 * Feeds DecideBack lists of loaded scenes plus a touch-block flag and compares its answer with the
 * decision the back key should take. The cases form one table, so a new screen or popup needs only
 * a row with its scene list and its expected kind and number.
 */
#include "shell/hub/back_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

using Kind = BackDecision::Kind;

struct BackCase {
  std::string name;
  // The order matters as much as the names, since popups and screens are ranked by when they were
  // loaded.
  std::vector<std::string> scenes;  // in load order
  bool blocked;
  BackDecision expected;
};

TEST(BackKey, DecidesFromTheLoadedScenes) {
  const std::vector<std::string> menu = {"Main", "UI_Menu", "UI_Hauptmenu"};
  // Copies the main menu's list and appends to it, so menu itself stays as it is for the next row.
  // with({"UI_PopupAlert"}) gives Main, UI_Menu, UI_Hauptmenu, UI_PopupAlert.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> scenes = menu;
    scenes.insert(scenes.end(), more.begin(), more.end());
    return scenes;
  };
  // The blocker outranks an open popup, and a popup outranks the screen below it. Of two popups
  // the first loaded wins, but of two screens the last: UI_Statistic followed by UI_Highscore
  // jumps to 13.
  const std::vector<BackCase> cases = {
      {"main menu quits", menu, false, {Kind::Quit}},
      {"touch blocker up", menu, true, {Kind::Blocked}},
      {"touch blocker over a popup", with({"UI_PopupAlert"}), true, {Kind::Blocked}},
      {"alert over the main menu", with({"UI_PopupAlert"}), false, {Kind::CancelAlert}},
      {"input popup over the account screen", {"Main", "UI_Menu", "UI_PlayerProfile", "UI_PopupInput"}, false,
       {Kind::CancelInput}},
      {"of two popups the one loaded first", with({"UI_PopupInput", "UI_PopupAlert"}), false, {Kind::CancelInput}},
      {"alert loaded before input", with({"UI_PopupAlert", "UI_PopupInput"}), false, {Kind::CancelAlert}},
      {"settings", {"Main", "UI_Menu", "UI_Settings"}, false, {Kind::JumpMenu, 2}},
      {"the screen loaded last decides", {"Main", "UI_Menu", "UI_Statistic", "UI_Highscore"}, false,
       {Kind::JumpMenu, 13}},
      {"the lobby", {"Main", "UI_Menu", "UI_MatchMaking"}, false, {Kind::JumpMenu, 17}},
      {"result screen over the play screen", {"Main", "UI_Menu", "UI_Game", "UI_Game_Result"}, false,
       {Kind::JumpMenu, 9}},
      {"rules overlay over the play screen", {"Main", "UI_Menu", "UI_Game", "UI_Game_Info"}, false,
       {Kind::JumpMenu, 10}},
      {"play screen", {"Main", "UI_Menu", "UI_Game"}, false, {Kind::JumpMenu, 7}},
      {"game over popup open", {"Main", "UI_Menu", "UI_Game", "UI_PopupGameover"}, false, {Kind::ConfirmGameOver}},
      {"a screen over the main menu", with({"UI_Info"}), false, {Kind::JumpMenu, 6}},
      {"nothing known", {"Main", "UI_Menu"}, false, {Kind::Nothing}},
      {"no scenes", {}, false, {Kind::Nothing}},
  };
  for (const BackCase& c : cases) EXPECT_EQ(DecideBack(c.scenes, c.blocked), c.expected) << c.name;
}

}  // namespace
}  // namespace shell
