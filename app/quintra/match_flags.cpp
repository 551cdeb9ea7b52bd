/*
 * Starts the match asked for once the world has loaded, then watches for its end. AfterFrame goes
 * through these stages one call at a time, remembering them in started_ and loading_seen_.
 */
#include "app/quintra/match_flags.h"

#include "play/controller/game.h"
#include "play/loader/game_loader.h"
#include "play/loader/match_choice.h"
#include "shell/globals.h"
#include "shell/world.h"

namespace app {

MatchFlags::MatchFlags(engine::Engine& engine, const Options& options) : engine_(engine), options_(options) {
  if (options_.self_play) Globals::SELFPLAY = 1;
}

void MatchFlags::AfterFrame() {
  const bool wanted = !options_.match.empty() || options_.continue_match;
  if (!wanted) return;
  World* world = World::getInstance();
  if (!started_) {
    if (!world || world->isloading) return;
    started_ = true;
    if (!options_.match.empty()) {
      MatchChoice choice;
      // ParseOptions has already accepted the same words and mode, so the returned fault is not
      // looked at.
      MatchChoice::Parse(options_.match, options_.mode, choice);
      choice.Store();
    }
    StartLocalMatch(options_.continue_match);
    return;
  }
  if (!options_.quit_after_match) return;
  const Game* game = Game::getInstance();
  const GameLoader* loader = GameLoader::Instance();
  // Remembered because a loader that is not running means failure only after it has been seen
  // running; before that it simply has not begun.
  if (loader && loader->Running) loading_seen_ = true;
  if (game && game->MatchesConfirmed() > 0) {
    engine_.Quit();
    return;
  }
  // The loader gave up: back in the main menu without a match.
  if (loading_seen_ && loader && !loader->Running && game && game->SetupStatus != SetupStatus::SetupComplete) {
    exit_code_ = 1;
    engine_.Quit();
  }
}

}  // namespace app
