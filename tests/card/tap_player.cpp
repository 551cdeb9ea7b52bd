/*
 * Drives a local match from seat 0 and records every broken expectation as a line in faults
 * instead of stopping. Step is the heart of it: it checks what the screen offers, now and then
 * probes a computer's turn, then lets PersonActs make at most one tap, and runs a frame when no
 * tap was made. Taps are counted on acceptance, while event subscriptions count the commands that
 * arrive, so a test can compare both. CardMismatches stands apart and compares the client's rows
 * and the visible cells with a simulation frame.
 */
#include "tap_player.h"

#include <algorithm>
#include <array>

#include "platform/ui/button.h"
#include "play/card/bubble.h"
#include "play/card/row_field.h"
#include "sim/components.h"
#include "sim/systems/move_checks.h"

namespace card_test {

namespace {

// The player under test has to sit in slot 0; commands from other seats are left out of the
// counts.
const lockstep::PlayerRef kPerson = lockstep::PlayerRef::FromSlot(0);

// True for a node that exists, is active in the hierarchy and carries an interactable button. A
// null node counts as not offered, so results of Find can be passed straight in.
bool Offered(const engine::Node* n) {
  const auto* b = n ? n->Get<ui::Button>() : nullptr;
  return n && n->ActiveInHierarchy() && b && b->Interactable();
}

}  // namespace

// Both subscriptions use the address of token_ as their key, so the single Unsubscribe in the
// destructor covers them. The handlers capture this, so they must be gone before the object is.
TapPlayer::TapPlayer(play_test::MatchApp& m) : m_(m) {
  auto& events = RoomManager::Runners().events();
  events.Subscribe<Sim::EventPlayCommandReceived>(&token_, [this](const Sim::EventPlayCommandReceived& e) {
    if (e.Player == kPerson) ++rollsReceived;
  });
  events.Subscribe<Sim::EventCommitCommandReceived>(&token_, [this](const Sim::EventCommitCommandReceived& e) {
    if (e.Player == kPerson) ++commitsReceived;
  });
}

TapPlayer::~TapPlayer() { RoomManager::Runners().events().Unsubscribe(&token_); }

// Gives an empty list when there is no GameUI, for example after the screen has closed.
std::vector<std::pair<Sim::CategoryType, bool>> TapPlayer::ShownBubbles() const {
  const auto* screen = dynamic_cast<const GameUI*>(m_.game().GUI);
  return screen ? screen->ShownBubbles() : std::vector<std::pair<Sim::CategoryType, bool>>{};
}

// Builds the command that a tap on each offered control would stand for and runs it through the
// simulation's own check. Nothing is tapped, so the game state stays as it is.
void TapPlayer::CheckOffers() {
  const Sim::Frame* frame = m_.Frame();
  if (!frame || frame->Global().GameOver) return;
  const Sim::TurnData& turn = frame->Global().CurrentTurn;
  testkit::Driver& d = m_.app.driver();
  if (Offered(d.Find("RollButton"))) {
    Sim::PlayCommandData data;
    const auto config = m_.game().diceCup->GetRuntimeConfig();
    // Only the first settings_diceCount entries of the cup belong to the match; their signs are
    // passed on unchanged.
    for (int32_t i = 0; i < Prefs::settings_diceCount; ++i) data.dice.push_back(config[static_cast<size_t>(i)]);
    if (const auto why = Sim::CheckRoll(*frame, data)) faults.push_back("roll offered: " + *why);
    if (!m_.game().PersonMayAct()) faults.push_back("roll offered while no person may act");
  }
  for (const auto& [type, right] : ShownBubbles()) {
    const engine::Node* n = d.Find(GameUI::BubbleName(type, right));
    if (!Offered(n)) continue;
    const int32_t points = n->Get<Bubble>()->points();
    const Sim::CommitCommandData data{static_cast<int32_t>(type), points};
    if (const auto why = Sim::CheckCommit(*frame, turn.Player, data)) {
      // For a refused bubble, lists the row's score per seat as the client has it and as the frame
      // has it, which shows whether the two have drifted apart.
      std::string scores;
      if (const Category* c = GameData::GetCategoryByType(type)) {
        for (int32_t seat = 0; seat < 4; ++seat) scores += " " + std::to_string(c->GetScoreRTC(seat));
      }
      for (const Sim::Category& row : *frame->Global().ScoreCard.Rows(*frame)) {
        if (row.Type != type) continue;
        scores += " / frame";
        for (int32_t seat = 0; seat < 4; ++seat) scores += " " + std::to_string(row.CurrentScore[static_cast<size_t>(seat)]);
      }
      faults.push_back(std::string("bubble ") + Sim::CategoryTypeName(type) + " offered: " + *why + "; client" + scores);
    }
  }
}

// Returns at once unless the turn belongs to a bot and is of type Play. The taps here are real
// ones that must be refused: an accepted tap is the fault.
void TapPlayer::CheckComputerTurn(const Sim::Frame& frame) {
  const Sim::TurnData& turn = frame.Global().CurrentTurn;
  const Sim::Actor* seat = frame.Get<Sim::Actor>(turn.Entity);
  if (!seat || !seat->IsBot || turn.Type != Sim::TurnType::Play) return;
  testkit::Driver& d = m_.app.driver();
  if (!d.IsActive("WaitingText")) faults.push_back("computer turn without the waiting text");
  if (d.Tap("RollButton")) faults.push_back("roll tapped in a computer turn");
  for (const auto& [type, right] : ShownBubbles()) {
    if (d.Tap(GameUI::BubbleName(type, right))) faults.push_back("bubble tapped in a computer turn");
  }
  // The frame can name a new seat before the client does, so the header is compared only once both
  // agree. Remembering the seat keeps one turn from being counted again on later probes.
  if (seat->id != lastComputerSeat_ && Globals::currentPlayer == seat->id) {
    lastComputerSeat_ = seat->id;
    ++computerTurnsChecked;
    const Player* p = GameData::GetPlayerWithID(seat->id);
    if (!p || d.Text("PlayerName") != p->playername) faults.push_back("header does not name the computer");
  }
}

// Makes one move if the person may act and returns whether a tap was accepted. False is no error:
// the caller runs a frame and tries again.
bool TapPlayer::PersonActs() {
  const Sim::Frame* frame = m_.Frame();
  Game& game = m_.game();
  if (!frame || !game.PersonMayAct()) return false;
  testkit::Driver& d = m_.app.driver();
  const int32_t r = frame->Global().CurrentTurn.RollCount;
  if (r == 3) {
    const auto shown = ShownBubbles();
    std::string best;
    // Starts below zero so that a bubble worth 0 points can still be chosen. With 0, 12 and 12 the
    // first 12 wins, as a later one has to be strictly greater.
    int32_t bestPoints = -1;
    for (const auto& [type, right] : shown) {
      const engine::Node* n = d.Find(GameUI::BubbleName(type, right));
      const int32_t p = n->Get<Bubble>()->points();
      if (p > bestPoints) {
        bestPoints = p;
        best = GameUI::BubbleName(type, right);
      }
    }
    // An empty name means that no bubble is shown yet.
    if (best.empty() || !d.Tap(best)) return false;
    ++commitTaps;
    return true;
  }
  if (r > 0 && game.keepingAllowed) {
    // Keep the most frequent face.
    const auto config = game.diceCup->GetRuntimeConfig();
    // Indexed by face, with slot 0 left out of the search. Negative values count for their face
    // too: 3, -3, 5, 3, 1 gives three 3s. On a tie the lower face wins, because max_element
    // returns the first maximum.
    std::array<int, 7> count{};
    for (int32_t i = 0; i < Prefs::settings_diceCount; ++i) ++count[static_cast<size_t>(std::abs(config[static_cast<size_t>(i)]))];
    const int face = static_cast<int>(std::max_element(count.begin() + 1, count.end()) - count.begin());
    for (int32_t i = 0; i < Prefs::settings_diceCount; ++i) {
      const int32_t v = config[static_cast<size_t>(i)];
      // Taps one die per call, and only one with a positive value; in the example that is Dice0.
      // When no positive die of that face is left, control falls through to the roll.
      if (v > 0 && v == face) return static_cast<bool>(d.TapOnTable("Dice" + std::to_string(i)));
    }
  }
  if (!d.Tap("RollButton")) return false;
  ++rollTaps;
  return true;
}

// The checks come before the action, so they judge the screen as the player would find it.
bool TapPlayer::Step() {
  const Sim::Frame* frame = m_.Frame();
  if (m_.game().ended || (frame && frame->Global().GameOver)) return false;
  CheckOffers();
  // The refused taps are a search of the screen each: every fourth frame is enough.
  if (frame && (++steps_ % 4) == 0) CheckComputerTurn(*frame);
  if (!PersonActs()) m_.app.driver().Frames(1);
  return true;
}

// True means the match ended, false that max_frames steps were not enough. A step with an accepted
// tap uses up one of them as well.
bool TapPlayer::PlayToGameOver(int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (!Step()) return true;
  }
  return false;
}

// Collects all differences instead of stopping at the first, so one run shows the whole card.
std::vector<std::string> CardMismatches(testkit::Driver& d, const Sim::Frame& frame) {
  std::vector<std::string> out;
  const std::vector<Sim::Category>* rows = frame.Global().ScoreCard.Rows(frame);
  if (!rows) return {"no card in the frame"};
  const auto& client = GameData::GetCategoryList();
  if (client.size() != rows->size()) out.push_back("row count");
  // Stops at the shorter list, so a differing row count is reported without reading past either
  // end.
  for (size_t i = 0; i < rows->size() && i < client.size(); ++i) {
    const Sim::Category& row = (*rows)[i];
    for (int32_t seat = 0; seat < Globals::playerCount; ++seat) {
      const int32_t score = row.CurrentScore[static_cast<size_t>(seat)];
      if (client[i].GetScoreRTC(seat) != score) out.push_back(std::string("client ") + Sim::CategoryTypeName(row.Type));
      // 25 gives "25", -1 gives "---", and 0 gives an empty text just like an open cell.
      const std::string expected = score > 0 ? std::to_string(score) : score == -1 ? "---" : "";
      const engine::Node* cell = d.Find(GameUI::CellName(row.Type, seat));
      const RowField* field = cell ? cell->Get<RowField>() : nullptr;
      // This text matches no expected value, so a missing cell is always reported.
      const std::string shown = field ? field->Text() : "(no cell)";
      if (shown != expected) out.push_back(GameUI::CellName(row.Type, seat) + " shows \"" + shown + "\", card " + expected);
    }
  }
  return out;
}

}  // namespace card_test
