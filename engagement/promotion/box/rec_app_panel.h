#pragma once
// One game of the promotion panel: its icon button and its name; hidden when the game
// lacks either picture.
#include <vector>

#include "engagement/promotion/recommended_games.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/call.h"
#include "platform/engine/node.h"

namespace RecGamesModule {

class RecAppPanel : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;

  void OnLoaded(const RecommendedGames::RecommendedGame& app);
  static bool Validate(const RecommendedGames::RecommendedGame& app) { return app.validate(); }

  engine::NodeRef appIconBtn;
  engine::NodeRef appNameLabel;
  std::vector<engine::Call> additionalOnClick;
};

}  // namespace RecGamesModule
