#pragma once
// The result screen (scene "UI_Game_Result"), after the game-over popup's OK: the
// outcome, every seat's total, the games played and won, and the ways on: match
// history, leaderboard, statistics, the play screen's button panel, the main menu.
// A way whose screen this build lacks leaves as the back key does here.
#include <array>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"

class Game;
class GameUIInterface;
class World;

class GameResult : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;

  void Historie();
  void Highscore();
  void Statistik();
  void OKPressed();
  void UnloadAndBeenden();

  // The title's text key, by the own seat's end state; "Result_Spielende" when the
  // match had no winner of this device (no own seat, end state None).
  static const char* TitleKey(bool multiplayer, int32_t modus, int seats);

 private:
  void ShowGamesPlayed(bool multiplayer, int seats);
  // Leaves for another screen, or, when this build has none, as the back key does here.
  void LeaveFor(std::string_view scene);
  void LeaveLikeBack();
  // Closes this screen and hands over to the play screen; without one, leaves as Back.
  void HandOver(void (*step)(GameUIInterface&));

  World* W = nullptr;
  Game* G = nullptr;
  engine::NodeRef txtTitle, txtgameswin, txtgamestotal, txtoffline, playedgames, wongames, buttonHistorie,
      buttonHighscore, buttonStatistik, anim;
  std::array<engine::NodeRef, 4> player, playerImage, txtName, txtPointsGain, playercrown;
  bool left_ = false;
};
