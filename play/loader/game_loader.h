#pragma once
// Starts every match: unloads the calling screen, loads the play scene held before
// activation, has the hub create the match, fills the seat table while the simulation
// seats its players, and hands over to the match controller once seating is complete.
#include <memory>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/node.h"
#include "platform/engine/scene_manager.h"
#include "sim/events.h"

class Game;
class World;

class GameLoader : public engine::Behaviour {
 public:
  // How long after the run's start seating may take before the load is given up.
  static constexpr double kSetupLimitSeconds = 10.0;

  static GameLoader* Instance();

  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  // Callers: game setup (false, false, false), continue (false, true, false), online
  // lobby (true, false, false), restart inside the play screen (false, false, true).
  void Load(bool multiplayer, bool cont, bool ingame);
  void Stop();
  bool IsRunning() const;

  void OnSetupComplete(const Sim::EventSetupComplete& event);
  void OnCreatePlayer(const Sim::EventOnCreatePlayer& event);

  bool InGame = false;
  bool Running = false;
  World* W = nullptr;
  Game* G = nullptr;
  std::shared_ptr<engine::SceneOperation> asyncOperation;

 private:
  engine::Routine Loading();
  // Gives the load up: log, the run stopped, blocker lifted, main menu.
  void Abandon(const std::string& why);
  void ShowLoadingText(bool shown);

  engine::RoutineHandle routine_{};
  engine::NodeRef loadingText_;
  // The one instance; a second copy destroys itself and touches nothing.
  bool claimed_ = false;
};
