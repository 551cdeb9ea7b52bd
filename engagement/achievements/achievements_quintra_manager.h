#pragma once
// The game's achievement rules: told once per finished match and on the special commits,
// it decides which achievements advance, and sends one install-attribution event per
// group that advanced.
#include <cstdint>
#include <span>
#include <string_view>

#include "engagement/achievements/achievements_script.h"

class World;

class AchievementsQuintraManager : public AchievementsScript {
 public:
  // What the rules read of a finished match.
  struct MatchFacts {
    int32_t quintras = 0;       // five-of-a-kind rolls the local seat committed
    bool smallStreet = false;   // the local seat's Small_Street row scored
    bool quintraRow = false;    // the local seat's Quintra row scored
    bool won = false;
    int32_t playerCount = 0;
    bool online = false;
    int32_t level = 0;          // the computer level of a local match
  };

  // One rung of a ladder: its key and the steps N it takes.
  struct Rung {
    std::string_view key;
    int32_t total;
  };

  static AchievementsQuintraManager* Instance();

  void gameEnd();
  void GameEnd(const MatchFacts& facts);
  void specialAchievment(int32_t index);
  void sentEmail();
  void nameChanged();
  void trackAchievement(std::string_view name);
  void pushEnabled() {}

  // The facts of the match that just ended, from the client's game state.
  static MatchFacts CurrentMatch();

  World* W = nullptr;

 protected:
  void Created() override;

 private:
  void Unlock(std::string_view key);
  void Step(std::string_view key, int32_t total);
  void Apprentice();
  void RunLadder(std::span<const Rung> rungs, std::string_view event);
};
