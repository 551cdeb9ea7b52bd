/*
 * Translates between screen codes and scene names in both directions by walking one constant
 * table, so the two lookups cannot disagree.
 */
#include "shell/hub/screen_codes.h"

#include <array>
#include <utility>

namespace shell {
namespace {

// The codes are not contiguous: 11 has no row, so SceneOfScreen(11) gives nothing. A new screen
// needs a row here and a larger array size.
constexpr std::array<std::pair<int, std::string_view>, 16> kScreens = {{
    {ScreenCodes::SCREEN_STATS, "UI_Statistic"},
    {ScreenCodes::SCREEN_SETTINGS, "UI_Settings"},
    {ScreenCodes::SCREEN_PROFIL, "UI_Profil"},
    {ScreenCodes::SCREEN_MANUAL, "UI_Manual"},
    {ScreenCodes::SCREEN_INVITE, "UI_Invite"},
    {ScreenCodes::SCREEN_INFO, "UI_Info"},
    {ScreenCodes::SCREEN_INGAME, "UI_Game"},
    {ScreenCodes::SCREEN_GAME_SETUP, "UI_Game_Setup"},
    {ScreenCodes::SCREEN_GAMERESULT, "UI_Game_Result"},
    {ScreenCodes::SCREEN_GAMEINFO, "UI_Game_Info"},
    {ScreenCodes::SCREEN_PLAYERPROFIL, "UI_PlayerProfile"},
    {ScreenCodes::SCREEN_HIGHSCORE, "UI_Highscore"},
    {ScreenCodes::SCREEN_MATCHES, "UI_Matches"},
    {ScreenCodes::SCREEN_FRIENDS, "UI_Friends"},
    {ScreenCodes::SCREEN_FRIENDSINFO, "UI_FriendsInfo"},
    {ScreenCodes::SCREEN_MATCHMAKING, "UI_MatchMaking"},
}};

}  // namespace

// The view points into a string literal, so callers may keep it for the whole run.
std::optional<std::string_view> SceneOfScreen(int code) {
  for (const auto& [c, scene] : kScreens) {
    if (c == code) return scene;
  }
  return std::nullopt;
}

// The match is exact and case-sensitive.
std::optional<int> ScreenOfScene(std::string_view scene) {
  for (const auto& [code, s] : kScreens) {
    if (s == scene) return code;
  }
  return std::nullopt;
}

}  // namespace shell
