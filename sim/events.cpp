/*
 * Builds event values from the raisers' arguments and appends them to the frame, and answers id
 * and parent lookups from one constant table. The lookups index that table directly by event id.
 * Its rows must therefore stand in id order, which is checked at compile time.
 */
#include "sim/events.h"

#include <array>

#include "sim/game.h"

namespace Sim {

int32_t EventId(const Event& event) {
  // Each derived event's ID hides the one it inherits, so a held EventTurnEnded gives 3, not its
  // base's 0.
  return std::visit([](const auto& e) { return std::decay_t<decltype(e)>::ID; }, event);
}

namespace FrameEvents {
namespace {

// A new event needs its row at the index equal to its ID. The rows marked true serve only as
// parents and are not alternatives of Event.
constexpr std::array<EventType, kEventCount> kTable = {{
    {EventTurnEvent::ID, "EventTurnEvent", -1, true},
    {EventTurnTypeChanged::ID, "EventTurnTypeChanged", EventTurnEvent::ID, false},
    {EventTurnStatusChanged::ID, "EventTurnStatusChanged", EventTurnEvent::ID, false},
    {EventTurnEnded::ID, "EventTurnEnded", EventTurnEvent::ID, false},
    {EventTurnTimerReset::ID, "EventTurnTimerReset", EventTurnEvent::ID, false},
    {EventTurnActivated::ID, "EventTurnActivated", EventTurnEvent::ID, false},
    {EventCommandEvent::ID, "EventCommandEvent", -1, true},
    {EventPlayCommandReceived::ID, "EventPlayCommandReceived", EventCommandEvent::ID, false},
    {EventCommitCommandReceived::ID, "EventCommitCommandReceived", EventCommandEvent::ID, false},
    {EventEmptyEvent::ID, "EventEmptyEvent", -1, true},
    {EventSetupComplete::ID, "EventSetupComplete", EventEmptyEvent::ID, false},
    {EventOnCreatePlayer::ID, "EventOnCreatePlayer", EventEmptyEvent::ID, false},
    {EventOnPlayerLeftGame::ID, "EventOnPlayerLeftGame", EventEmptyEvent::ID, false},
    {EventOnWorkingDone::ID, "EventOnWorkingDone", EventEmptyEvent::ID, false},
    {EventOnPlayerWorkingDone::ID, "EventOnPlayerWorkingDone", EventEmptyEvent::ID, false},
    {EventGameplayEnded::ID, "EventGameplayEnded", -1, false},
}};

constexpr bool TableIsInIdOrder() {
  for (int32_t i = 0; i < kEventCount; ++i) {
    if (kTable[static_cast<size_t>(i)].id != i) return false;
  }
  return true;
}
// Swapped rows stop the build here, and so does a row left out, since the unfilled last entry
// keeps id 0.
static_assert(TableIsInIdOrder());

}  // namespace

std::optional<EventType> GetEventType(int32_t eventID) {
  // Both ends are tested before the cast, because a negative id would turn into a huge index.
  if (eventID < 0 || eventID >= kEventCount) return std::nullopt;
  return kTable[static_cast<size_t>(eventID)];
}

int32_t GetParentEventID(int32_t eventID) {
  const auto type = GetEventType(eventID);
  // An unknown id and a root event both give -1: 3 gives 0, while 0, 15 and 99 give -1.
  return type ? type->parent : -1;
}

void TurnTypeChanged(Frame& frame, const TurnData& turn, TurnType previousType) {
  // The inner braces fill the EventTurnEvent base with a copy of the turn; the event's own fields
  // follow in declaration order.
  frame.Raise(EventTurnTypeChanged{{turn}, previousType});
}

void TurnStatusChanged(Frame& frame, const TurnData& turn, TurnStatus previousStatus) {
  frame.Raise(EventTurnStatusChanged{{turn}, previousStatus});
}

void TurnEnded(Frame& frame, const TurnData& turn, bool gameOver, EndReason endReason, TurnEndReason reason) {
  frame.Raise(EventTurnEnded{{turn}, gameOver, endReason, reason});
}

void TurnTimerReset(Frame& frame, const TurnData& turn) { frame.Raise(EventTurnTimerReset{{turn}}); }

void TurnActivated(Frame& frame, const TurnData& turn) { frame.Raise(EventTurnActivated{{turn}}); }

void PlayCommandReceived(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data) {
  frame.Raise(EventPlayCommandReceived{{player}, data});
}

void CommitCommandReceived(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data) {
  frame.Raise(EventCommitCommandReceived{{player}, data});
}

void SetupComplete(Frame& frame) { frame.Raise(EventSetupComplete{}); }

// The empty braces stand for the fieldless base, which aggregate initialization expects first.
void OnCreatePlayer(Frame& frame, lockstep::EntityRef entity) { frame.Raise(EventOnCreatePlayer{{}, entity}); }

void OnPlayerLeftGame(Frame& frame, int32_t id) { frame.Raise(EventOnPlayerLeftGame{{}, id}); }

void OnWorkingDone(Frame& frame) { frame.Raise(EventOnWorkingDone{}); }

void OnPlayerWorkingDone(Frame& frame, int32_t id) { frame.Raise(EventOnPlayerWorkingDone{{}, id}); }

}  // namespace FrameEvents
}  // namespace Sim
