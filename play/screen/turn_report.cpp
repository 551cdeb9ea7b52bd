/*
 * Describes the running match as plain text. ReportTurn reads the turn from the controller's
 * verified frame and adds the bubbles visible on the screen, FormatTurnReport makes one line of
 * it, and ReportSeats lists the players. Seats are counted from 1 here.
 */
#include "play/screen/turn_report.h"

#include <map>

#include "play/controller/game.h"
#include "play/state/game_data.h"
#include "play/screen/game_ui.h"
#include "sim/components.h"
#include "sim/systems/move_checks.h"

namespace play {
namespace {

// Indexed by the value of TurnReport::Who, so the order must match that enum.
constexpr const char* kWho[] = {"me", "person", "computer"};

// The bot test comes first, so a bot on a local slot is reported as computer, not as me.
TurnReport::Who WhoPlays(const Game& game, const Sim::Actor& seat) {
  if (seat.IsBot) return TurnReport::Who::Computer;
  return game.IsLocalSlot(seat.Player) ? TurnReport::Who::Me : TurnReport::Who::Person;
}

}  // namespace

// Gives nothing before setup is complete, after the game is over, or outside an active play turn.
std::optional<TurnReport> ReportTurn() {
  const Game* game = Game::getInstance();
  const Sim::Frame* frame = game ? game->Verified() : nullptr;
  if (!frame || frame->Global().GameOver || !frame->Global().SetupComplete) return std::nullopt;
  const Sim::TurnData& turn = frame->Global().CurrentTurn;
  const Sim::Actor* seat = frame->Get<Sim::Actor>(turn.Entity);
  if (!seat || turn.Type != Sim::TurnType::Play || turn.Status == Sim::TurnStatus::Inactive) return std::nullopt;
  TurnReport report;
  report.seat = seat->id + 1;
  report.who = WhoPlays(*game, *seat);
  report.rollsLeft = Sim::kMaxRolls - turn.RollCount;
  // With no screen attached, or another kind of interface, the report simply has no bubbles.
  if (const auto* screen = dynamic_cast<const GameUI*>(game->GUI)) {
    for (const auto& [type, right] : screen->ShownBubbles()) report.bubbles.push_back(GameUI::BubbleName(type, right));
  }
  return report;
}

// Seat 1 played here with two rolls left and one bubble gives "1 me 2 Bubble_Aces_R".
std::string FormatTurnReport(const TurnReport& report) {
  std::string text = std::to_string(report.seat) + " " + kWho[static_cast<int>(report.who)] + " " +
                     std::to_string(report.rollsLeft);
  for (const std::string& bubble : report.bubbles) text += " " + bubble;
  return text;
}

std::string ReportSeats() {
  const Game* game = Game::getInstance();
  const Sim::Frame* frame = game ? game->Verified() : nullptr;
  if (!frame) return {};
  // The map sorts the lines by seat id, so the order in which the frame yields its actors does not
  // matter.
  std::map<int32_t, std::string> lines;
  frame->ForEach<Sim::Actor>([&](lockstep::EntityRef, const Sim::Actor& seat) {
    const Player* player = GameData::GetPlayerWithID(seat.id);
    lines[seat.id] = std::to_string(seat.id + 1) + " " + kWho[static_cast<int>(WhoPlays(*game, seat))] + " " +
                     (player ? player->playername : std::string());
  });
  std::string text;
  for (const auto& [id, line] : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace play
