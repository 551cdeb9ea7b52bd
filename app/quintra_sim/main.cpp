// quintra-sim: whole matches, single scores and evaluator positions without the window,
// as JSON, for tests, benchmarks and anyone who wants to check the rules.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/quintra_sim/evaluate_command.h"
#include "app/quintra_sim/play_command.h"
#include "app/quintra_sim/rule_settings.h"
#include "app/quintra_sim/score_command.h"
#include "app/quintra_sim/soak_command.h"
#include "app/quintra_sim/usage_error.h"

namespace {

// Shared by command-line errors and UsageError, and apart from the 1 that play and soak return for
// a failed match.
constexpr int kBadUsage = 2;

// Binds preset and sets by reference, so both must outlive app.parse, which fills them. The names
// in the help come from OptionNames, so they follow the table SetOption searches.
void AddRuleOptions(CLI::App& command, int32_t& preset, std::vector<std::string>& sets) {
  command.add_option("--preset", preset, "rule preset: 0 classic, 1 five dice, 2 six dice")->capture_default_str();
  std::string names;
  for (std::string_view name : quintra_sim::OptionNames()) names += (names.empty() ? "" : ", ") + std::string(name);
  command.add_option("--set", sets, "override one rule option of the preset, by name: " + names)
      ->type_name("NAME=VALUE");
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Plays, scores and evaluates Quintra positions through the real simulation; prints JSON lines."};
  // Exactly one subcommand must be given, so after parsing just one of the branches at the end
  // runs.
  app.require_subcommand(1);

  quintra_sim::PlayArgs play;
  CLI::App* playCommand = app.add_subcommand("play", "play seeded whole matches, one JSON line each");
  playCommand->add_option("--seed", play.seed, "seed of the first match")->capture_default_str();
  // One comma-separated argument becomes several entries: human,off,bot1 gives three seats. The
  // count and the words are checked later, in RunPlay.
  playCommand->add_option("--seats", play.seats, "2 to 4 seats: bot0, bot1, bot2, human or off")
      ->delimiter(',')
      ->required();
  AddRuleOptions(*playCommand, play.preset, play.sets);
  playCommand->add_option("--games", play.games, "matches to play, seeds counting up")->capture_default_str();
  // Left out, peers stays 0, which selects the local runner; RunPlay then refuses --drop, --stall
  // and any --delay-ms other than 0-0.
  playCommand->add_option("--peers", play.peers, "run each match on this many in-process peers (1 to 4)");
  playCommand->add_option("--delay-ms", play.delayMs, "with --peers: link delay A-B milliseconds")
      ->capture_default_str();
  // Kept as text here; RunPlay parses it against --peers, since the peer number has to be below
  // that count.
  playCommand->add_option("--drop", play.drop, "with --peers: that peer's link drops at that step (1/60 s)")
      ->type_name("PEER@STEP");
  playCommand->add_option("--stall", play.stall, "with --peers: that peer's program stands still for STEPS from STEP")
      ->type_name("PEER@STEP+STEPS");

  quintra_sim::SoakArgs soak;
  // Takes no seats, preset or link options: SoakScenario derives those from each seed.
  CLI::App* soakCommand = app.add_subcommand(
      "soak", "seeded matches on 2 to 4 peers over delayed, reordering links, one in ten dropping a peer and one in ten stalling one");
  soakCommand->add_option("--seed", soak.seed, "seed of the first match")->capture_default_str();
  soakCommand->add_option("--matches", soak.matches, "matches to play, seeds counting up")->capture_default_str();

  quintra_sim::ScoreArgs score;
  CLI::App* scoreCommand = app.add_subcommand("score", "the points of one roll in every selectable row");
  AddRuleOptions(*scoreCommand, score.preset, score.sets);
  scoreCommand->add_option("--dice", score.dice, "one face per die, a kept die negated")->delimiter(',')->required();

  quintra_sim::EvaluateArgs evaluate;
  CLI::App* evaluateCommand =
      app.add_subcommand("evaluate", "the evaluator's choice for positions on standard input, one per line");
  evaluateCommand->add_option("--instance", evaluate.instance, "sim (fixed point) or client (doubles)")->required();
  evaluateCommand->add_option("--seed", evaluate.seed, "seed of the level-1 draw")->capture_default_str();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    std::cerr << "quintra-sim: " << error.what() << "\n";
    return kBadUsage;
  }

  // Checks that combine several options, and errors in the evaluated input itself, surface here as
  // UsageError rather than during parsing.
  try {
    if (playCommand->parsed()) return quintra_sim::RunPlay(play, std::cout, std::cerr);
    if (soakCommand->parsed()) return quintra_sim::RunSoak(soak, std::cout, std::cerr);
    // RunScore and RunEvaluate return no code: a normal end leads to the 0 below, bad input to the
    // catch.
    if (scoreCommand->parsed()) quintra_sim::RunScore(score, std::cout);
    if (evaluateCommand->parsed()) quintra_sim::RunEvaluate(evaluate, std::cin, std::cout);
  } catch (const quintra_sim::UsageError& error) {
    std::cerr << "quintra-sim: " << error.what() << "\n";
    return kBadUsage;
  }
  return 0;
}
