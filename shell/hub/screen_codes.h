#pragma once
// The screens the back key knows, by code and scene name. The hub carries the codes as
// World::SCREEN_STATS and so on.
#include <optional>
#include <string_view>

struct ScreenCodes {
  static constexpr int SCREEN_STATS = 1;
  static constexpr int SCREEN_SETTINGS = 2;
  static constexpr int SCREEN_PROFIL = 3;
  static constexpr int SCREEN_MANUAL = 4;
  static constexpr int SCREEN_INVITE = 5;
  static constexpr int SCREEN_INFO = 6;
  static constexpr int SCREEN_INGAME = 7;
  static constexpr int SCREEN_GAME_SETUP = 8;
  static constexpr int SCREEN_GAMERESULT = 9;
  static constexpr int SCREEN_GAMEINFO = 10;
  static constexpr int SCREEN_PLAYERPROFIL = 12;
  static constexpr int SCREEN_HIGHSCORE = 13;
  static constexpr int SCREEN_MATCHES = 14;
  static constexpr int SCREEN_FRIENDS = 15;
  static constexpr int SCREEN_FRIENDSINFO = 16;
  static constexpr int SCREEN_MATCHMAKING = 17;
};

namespace shell {

// The scene of a screen code ("UI_Statistic" for 1), nothing for a code without one.
std::optional<std::string_view> SceneOfScreen(int code);
// The code of a screen scene, nothing for any other scene.
std::optional<int> ScreenOfScene(std::string_view scene);

}  // namespace shell
