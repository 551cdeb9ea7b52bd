#pragma once
// The events the simulation hands to the view, from verified frames only. Each carries
// its id; a child event carries its parent's fields first. Every field is a value:
// an event never points into state that later steps change.
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/player_ref.h"
#include "sim/command_data.h"
#include "sim/enums.h"
#include "sim/frame_bool.h"
#include "sim/frame_fwd.h"
#include "sim/turn_data.h"

namespace Sim {

// ---- Turn events: a copy of the turn at the moment of raising.
struct EventTurnEvent {
  static constexpr int32_t ID = 0;
  TurnData Turn;
  friend bool operator==(const EventTurnEvent&, const EventTurnEvent&) = default;
};

struct EventTurnTypeChanged : EventTurnEvent {
  static constexpr int32_t ID = 1;
  TurnType PreviousType = TurnType::Play;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Turn);
    visit(self.PreviousType);
  }
  friend bool operator==(const EventTurnTypeChanged&, const EventTurnTypeChanged&) = default;
};

struct EventTurnStatusChanged : EventTurnEvent {
  static constexpr int32_t ID = 2;
  TurnStatus PreviousStatus = TurnStatus::Inactive;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Turn);
    visit(self.PreviousStatus);
  }
  friend bool operator==(const EventTurnStatusChanged&, const EventTurnStatusChanged&) = default;
};

struct EventTurnEnded : EventTurnEvent {
  static constexpr int32_t ID = 3;
  FrameBool GameOver;
  Sim::EndReason EndReason = Sim::EndReason::Normal;
  TurnEndReason Reason = TurnEndReason::Time;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Turn);
    visit(self.GameOver);
    visit(self.EndReason);
    visit(self.Reason);
  }
  friend bool operator==(const EventTurnEnded&, const EventTurnEnded&) = default;
};

struct EventTurnTimerReset : EventTurnEvent {
  static constexpr int32_t ID = 4;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Turn);
  }
  friend bool operator==(const EventTurnTimerReset&, const EventTurnTimerReset&) = default;
};

struct EventTurnActivated : EventTurnEvent {
  static constexpr int32_t ID = 5;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Turn);
  }
  friend bool operator==(const EventTurnActivated&, const EventTurnActivated&) = default;
};

// ---- Command events: the player slot whose roll or commit was accepted.
struct EventCommandEvent {
  static constexpr int32_t ID = 6;
  lockstep::PlayerRef Player;
  friend bool operator==(const EventCommandEvent&, const EventCommandEvent&) = default;
};

struct EventPlayCommandReceived : EventCommandEvent {
  static constexpr int32_t ID = 7;
  PlayCommandData Data;  // a copy of the roll's payload
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Player);
    visit(self.Data);
  }
  friend bool operator==(const EventPlayCommandReceived&, const EventPlayCommandReceived&) = default;
};

struct EventCommitCommandReceived : EventCommandEvent {
  static constexpr int32_t ID = 8;
  CommitCommandData Data;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.Player);
    visit(self.Data);
  }
  friend bool operator==(const EventCommitCommandReceived&, const EventCommitCommandReceived&) = default;
};

// ---- Match events.
struct EventEmptyEvent {
  static constexpr int32_t ID = 9;
  friend bool operator==(const EventEmptyEvent&, const EventEmptyEvent&) = default;
};

struct EventSetupComplete : EventEmptyEvent {
  static constexpr int32_t ID = 10;
  template <class Self, class Visitor>
  static void Fields(Self&, Visitor&&) {}
  friend bool operator==(const EventSetupComplete&, const EventSetupComplete&) = default;
};

struct EventOnCreatePlayer : EventEmptyEvent {
  static constexpr int32_t ID = 11;
  lockstep::EntityRef entity;
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.entity);
  }
  friend bool operator==(const EventOnCreatePlayer&, const EventOnCreatePlayer&) = default;
};

struct EventOnPlayerLeftGame : EventEmptyEvent {
  static constexpr int32_t ID = 12;
  int32_t id = 0;  // actor id
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.id);
  }
  friend bool operator==(const EventOnPlayerLeftGame&, const EventOnPlayerLeftGame&) = default;
};

struct EventOnWorkingDone : EventEmptyEvent {
  static constexpr int32_t ID = 13;
  template <class Self, class Visitor>
  static void Fields(Self&, Visitor&&) {}
  friend bool operator==(const EventOnWorkingDone&, const EventOnWorkingDone&) = default;
};

struct EventOnPlayerWorkingDone : EventEmptyEvent {
  static constexpr int32_t ID = 14;
  int32_t id = 0;  // actor id
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.id);
  }
  friend bool operator==(const EventOnPlayerWorkingDone&, const EventOnPlayerWorkingDone&) = default;
};

// Declared for the id table; nothing raises it.
struct EventGameplayEnded {
  static constexpr int32_t ID = 15;
  template <class Self, class Visitor>
  static void Fields(Self&, Visitor&&) {}
  friend bool operator==(const EventGameplayEnded&, const EventGameplayEnded&) = default;
};

// Every event a frame can hold (the concrete ones).
using Event = std::variant<EventTurnTypeChanged, EventTurnStatusChanged, EventTurnEnded, EventTurnTimerReset,
                           EventTurnActivated, EventPlayCommandReceived, EventCommitCommandReceived,
                           EventSetupComplete, EventOnCreatePlayer, EventOnPlayerLeftGame, EventOnWorkingDone,
                           EventOnPlayerWorkingDone, EventGameplayEnded>;

// The id of the event an Event holds.
int32_t EventId(const Event& event);

// One entry of the event table.
struct EventType {
  int32_t id = 0;
  std::string_view name;
  int32_t parent = -1;  // -1: no parent
  bool isAbstract = false;
};

// The frame's event table and its raisers. Each raiser appends one event to the frame,
// its fields copied from the arguments.
namespace FrameEvents {

inline constexpr int32_t kEventCount = 16;

// 0 for ids 1..5, 6 for 7 and 8, 9 for 10..14, -1 for every other id.
int32_t GetParentEventID(int32_t eventID);
// The entry of ids 0..15; nothing for any other eventID.
std::optional<EventType> GetEventType(int32_t eventID);

void TurnTypeChanged(Frame& frame, const TurnData& turn, TurnType previousType);
void TurnStatusChanged(Frame& frame, const TurnData& turn, TurnStatus previousStatus);
void TurnEnded(Frame& frame, const TurnData& turn, bool gameOver, EndReason endReason, TurnEndReason reason);
void TurnTimerReset(Frame& frame, const TurnData& turn);
void TurnActivated(Frame& frame, const TurnData& turn);
void PlayCommandReceived(Frame& frame, lockstep::PlayerRef player, const PlayCommandData& data);
void CommitCommandReceived(Frame& frame, lockstep::PlayerRef player, const CommitCommandData& data);
void SetupComplete(Frame& frame);
void OnCreatePlayer(Frame& frame, lockstep::EntityRef entity);
void OnPlayerLeftGame(Frame& frame, int32_t id);
void OnWorkingDone(Frame& frame);
void OnPlayerWorkingDone(Frame& frame, int32_t id);

}  // namespace FrameEvents
}  // namespace Sim
