#pragma once
// The match flags of the command line: once the main menu is up, the chosen local match
// (or the saved one) starts as the game setup would start it; with --quit-after-match the
// program ends when its result is confirmed, or when the match could not start.
#include "app/quintra/options.h"
#include "platform/engine/engine.h"

namespace app {

class MatchFlags {
 public:
  MatchFlags(engine::Engine& engine, const Options& options);
  // After each frame.
  void AfterFrame();
  // The exit code: 0, or 1 when a match was asked for and did not start.
  int exit_code() const { return exit_code_; }

 private:
  engine::Engine& engine_;
  const Options& options_;
  bool started_ = false;
  bool loading_seen_ = false;
  int exit_code_ = 0;
};

}  // namespace app
