/*
 * Starts a local match from parsed words instead of the setup screen. Parse checks the choice,
 * Store writes it into Prefs, and StartLocalMatch has GameLoader run it. For a new match Store
 * must come first, because StartLocalMatch takes no choice of its own.
 */
#include "play/loader/match_choice.h"

#include "play/loader/game_loader.h"
#include "shell/globals.h"
#include "shell/prefs.h"
#include "shell/world.h"

std::string MatchChoice::Parse(const std::vector<std::string>& words, int32_t mode, MatchChoice& out) {
  // Seats are parsed straight into out, so after a fault out.seats may already have changed;
  // out.mode is written only on success.
  if (const std::string fault = Sim::Headless::ParseSeatWords(words, out.seats); !fault.empty()) return fault;
  if (Sim::Headless::HumanSeats(out.seats) == 0) return "a local match needs at least one human seat";
  if (mode < Prefs::MODUS_CLASSIC || mode > Prefs::MODUS_USER) return "the rule mode is 0 to 3";
  out.mode = mode;
  return "";
}

void MatchChoice::Store() const {
  for (int32_t seat = 0; seat < Prefs::kSeats; ++seat) {
    const auto i = static_cast<size_t>(seat);
    // Seats beyond those in the spec count as off.
    const Sim::Headless::SeatKind kind = i < seats.seats.size() ? seats.seats[i] : Sim::Headless::SeatKind::Off;
    Prefs::gegnerart[i] = kind == Sim::Headless::SeatKind::Human ? Globals::GEGNER_MENSCH
                          : kind == Sim::Headless::SeatKind::Bot ? Globals::GEGNER_CPU
                                                                 : Globals::GEGNER_AUS;
  }
  Prefs::kiSkill = seats.kiLevel;
  Prefs::modus = mode;
  Prefs::SetModus(mode);
  Prefs::SaveGegner();
  Prefs::StartNewGame(false);
}

void StartLocalMatch(bool cont) {
  World* world = World::getInstance();
  GameLoader* loader = GameLoader::Instance();
  if (!world || !loader) return;
  // The setup screen would have replaced the main menu; a continued match unloads it itself.
  if (!cont) world->UnloadScene("UI_Hauptmenu");
  world->HideHauptmenu();
  loader->Load(false, cont, false);
}
