/*
 * Creates the seats of a match and steps the computer ones. A player block becomes a human seat
 * or, in a loaded game, moves an existing seat to the player's new slot. Meanwhile Update runs a
 * timer; when it is up, each slot still without a seat gets a computer seat and the room counts as
 * filled. Both kinds of seat are built by CreatePlayer, which refuses an id outside the match.
 * From then on Update only steps the computer seats whose turn is active.
 */
#include "sim/systems/setup_system.h"

#include <string>
#include <vector>

#include "sim/events.h"
#include "sim/runtime_player.h"
#include "sim/seat_template.h"
#include "sim/systems/bot_helper.h"
#include "sim/systems/flow_log.h"
#include "sim/systems/turn_data_ops.h"

namespace Sim {
namespace {

bool IsSeatSlot(const Frame& frame, lockstep::PlayerRef player) {
  return player.Slot() >= 0 && player.Slot() < frame.Settings().MaxPlayer;
}

// Ids and slots share the range 0 to MaxPlayer - 1, so a match of four takes 0 to 3.
bool IsSeatId(const Frame& frame, int32_t id) { return id >= 0 && id < frame.Settings().MaxPlayer; }

// Online a seat's id is its slot; locally a human's block names its place on the card,
// which must be a seat id nobody holds yet.
int32_t ChooseActorId(const Frame& frame, lockstep::PlayerRef player, const RuntimePlayer* block, int32_t id) {
  if (frame.Settings().OnlineGame) return player.Slot();
  // A computer seat has no block and keeps the id its caller looked up.
  if (!block) return id;
  if (IsSeatId(frame, block->id) && SetupSystem::CheckIDFree(frame, block->id)) return block->id;
  // The lowest free id is taken instead: if ids 0 and 2 are held and the block names 2, the seat
  // gets 1.
  const int32_t free = SetupSystem::GetFreeID(frame);
  FlowLog::Warning(frame, "player block of slot " + std::to_string(player.Slot()) + " names seat id " +
                              std::to_string(block->id) + ", which is not a free seat; it takes id " +
                              std::to_string(free));
  return free;
}

}  // namespace

void SetupSystem::Update(Frame& frame) {
  CheckFillRoom(frame);
  // The seats are collected first, because UpdateBot raises signals whose handlers may change
  // actors while ForEach is still walking them.
  std::vector<lockstep::EntityRef> due;
  frame.ForEach<Actor>([&](lockstep::EntityRef entity, const Actor& actor) {
    const RollFields* fields = frame.Get<RollFields>(entity);
    if (actor.IsBot && fields && fields->Turn.Status == TurnStatus::Active) due.push_back(entity);
  });
  for (const lockstep::EntityRef entity : due) BotHelper::UpdateBot(frame, entity);
}

void SetupSystem::OnPlayerDataSet(Frame& frame, lockstep::PlayerRef player) {
  const RuntimePlayer* block = frame.GetPlayerData(player);
  if (!block) return;
  // A loaded game's block creates no seat, so the tests for a new seat further down do not apply
  // to it.
  if (frame.Settings().IsLoadedGame) {
    LoadPreviousPlayerData(frame, player, *block);
    return;
  }
  if (!IsSeatSlot(frame, player)) {
    FlowLog::Warning(frame, "player block of slot " + std::to_string(player.Slot()) +
                                " ignored: the match has no such seat");
    return;
  }
  if (!CheckIfNeeded(frame, player)) {
    // A late block finds its slot taken by a computer seat; a second seat for the same
    // slot would stay working for ever and stop the match.
    FlowLog::Warning(frame, "player block of slot " + std::to_string(player.Slot()) +
                                " ignored: a seat already plays that slot");
    return;
  }
  // The -1 is never used, since ChooseActorId takes the id from the slot, the block or the free
  // ids whenever a block is given.
  CreatePlayer(false, frame, player, block->PrototypeRef, block, -1);
}

lockstep::EntityRef SetupSystem::CreatePlayer(bool isBot, Frame& frame, lockstep::PlayerRef player,
                                              lockstep::AssetRef<SeatTemplate> seatTemplate,
                                              const RuntimePlayer* block, int32_t id) {
  const int32_t actorId = ChooseActorId(frame, player, block, id);
  // Tested before the entity is created, so a refusal leaves nothing behind in the frame.
  if (!IsSeatId(frame, actorId)) {
    FlowLog::Warning(frame, "no seat id left for slot " + std::to_string(player.Slot()) + "; no seat created");
    return lockstep::EntityRef::None();
  }
  const lockstep::EntityRef entity = CreateSeatFromTemplate(frame, seatTemplate);
  Actor& actor = *frame.Get<Actor>(entity);
  actor.Offline = false;
  actor.Player = player;
  actor.Active = true;
  // A human seat works until its view has reported its set-up.
  actor.Working = !isBot;
  actor.EndState = EndState::None;
  actor.IsBot = isBot;
  actor.id = actorId;

  TurnData& record = frame.Get<RollFields>(entity)->Turn;
  Reset(record, entity, player, nullptr);
  // Set after Reset, so the settings' count stands whatever Reset wrote; a continued game can
  // start in the middle of a turn, and GlobalSystem gives the current turn the same count.
  record.RollCount = frame.Settings().CurrentRoll;
  SetStatus(record, TurnStatus::Inactive, nullptr);

  // Raised once the components are filled in, so a listener can read the finished seat.
  FrameEvents::OnCreatePlayer(frame, entity);
  return entity;
}

void SetupSystem::CheckFillRoom(Frame& frame) {
  Globals& g = frame.Global();
  if (g.FilledRoom) return;
  // The time is added before the test, so a cooldown of zero fills the room on the first step;
  // with a cooldown of 1 and steps of 0.25, the fourth step does it.
  g.FillRoomTimer += frame.DeltaTime();
  if (g.FillRoomTimer < frame.Settings().FillRoomCooldown) return;
  // Every slot without a seat gets a computer seat, also when the settings asked for
  // none: a human whose block never came would otherwise leave an id without a seat, and
  // no turn could ever start.
  FillRoomWithBots(frame);
  // Set only after the empty slots have their seats, because PlaySystem::CheckWorking holds the
  // turn until this is true.
  g.FilledRoom = true;
  FrameEvents::SetupComplete(frame);
}

void SetupSystem::FillRoomWithBots(Frame& frame) {
  for (int32_t slot = 0; slot < frame.Settings().MaxPlayer; ++slot) {
    const lockstep::PlayerRef player = lockstep::PlayerRef::FromSlot(slot);
    // Slots that already have a seat are passed over, so a human who arrived in time keeps the
    // place.
    if (!CheckIfNeeded(frame, player)) continue;
    if (!frame.Settings().FillRoomWithBots) {
      FlowLog::Warning(frame, "slot " + std::to_string(slot) + " has no seat after the set-up delay; a computer seat takes it");
    }
    // The free id is looked up anew for each seat, after the one before was created: with ids 0
    // and 2 held in a match of four, the next two seats get 1 and 3. Online, ChooseActorId takes
    // the slot instead.
    CreateBot(frame, player, GetFreeID(frame));
  }
}

lockstep::EntityRef SetupSystem::CreateBot(Frame& frame, lockstep::PlayerRef player, int32_t id) {
  return CreatePlayer(true, frame, player, frame.Settings().BotPrototypeRef, nullptr, id);
}

// Looks at every seat, active or not, so a seat whose player has left still holds its id.
bool SetupSystem::CheckIDFree(const Frame& frame, int32_t id) {
  bool free = true;
  frame.ForEach<Actor>([&](lockstep::EntityRef, const Actor& actor) { free = free && actor.id != id; });
  return free;
}

// A slot needs a seat while no actor names it as its player; a seat handed to the computer keeps
// its Player, so its slot is not filled twice.
bool SetupSystem::CheckIfNeeded(const Frame& frame, lockstep::PlayerRef player) {
  bool needed = true;
  frame.ForEach<Actor>([&](lockstep::EntityRef, const Actor& actor) { needed = needed && actor.Player != player; });
  return needed;
}

// Tries the ids from 0 upwards; kNoFreeId tells the caller that all of them are held.
int32_t SetupSystem::GetFreeID(const Frame& frame) {
  for (int32_t id = 0; id < frame.Settings().MaxPlayer; ++id) {
    if (CheckIDFree(frame, id)) return id;
  }
  return kNoFreeId;
}

void SetupSystem::LoadPreviousPlayerData(Frame& frame, lockstep::PlayerRef player, const RuntimePlayer& block) {
  // Both ends of the move are tested: the new slot and the previous one must lie within the match,
  // or no seat is touched.
  if (!IsSeatSlot(frame, player) || !IsSeatId(frame, block.PreviousIndex)) {
    FlowLog::Warning(frame, "player block of slot " + std::to_string(player.Slot()) + " names previous slot " +
                                std::to_string(block.PreviousIndex) + ", which is not a seat of the match; ignored");
    return;
  }
  const lockstep::PlayerRef previous = lockstep::PlayerRef::FromSlot(block.PreviousIndex);
  frame.ForEach<Actor>([&](lockstep::EntityRef, Actor& actor) {
    // Only the slot changes; the seat keeps its id, and with it the card rows finished under that
    // id. If no active seat has the previous slot, nothing happens.
    if (actor.Active && actor.Player == previous) actor.Player = player;
  });
}

}  // namespace Sim
