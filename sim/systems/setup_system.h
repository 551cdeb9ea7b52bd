#pragma once
// Seats the match: one human seat per player block that arrives, computer seats in every
// slot still empty once the fill-room delay has passed, then drives the computer seats
// whose turn is active.
#include <cstdint>
#include <string_view>

#include "platform/lockstep/asset_ref.h"
#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/player_ref.h"
#include "sim/game.h"

namespace Sim {

struct RuntimePlayer;
struct SeatTemplate;

class SetupSystem final : public System, public lockstep::IPlayerDataSet<Game> {
 public:
  // The actor id that means "no id free": every seat id 0..MaxPlayer-1 is taken.
  static constexpr int32_t kNoFreeId = 4;

  void Update(Frame& frame) override;
  std::string_view Name() const override { return "SetupSystem"; }

  void OnPlayerDataSet(Frame& frame, lockstep::PlayerRef player) override;

  // A new seat entity, or none when no actor id is left for it. The actor id: online the
  // slot number; local the block's id when it is a free seat id, else the lowest free one;
  // without a block the id given.
  static lockstep::EntityRef CreatePlayer(bool isBot, Frame& frame, lockstep::PlayerRef player,
                                          lockstep::AssetRef<SeatTemplate> seatTemplate, const RuntimePlayer* block,
                                          int32_t id);
  static void CheckFillRoom(Frame& frame);
  static void FillRoomWithBots(Frame& frame);
  static lockstep::EntityRef CreateBot(Frame& frame, lockstep::PlayerRef player, int32_t id);

  // No actor holds the id.
  static bool CheckIDFree(const Frame& frame, int32_t id);
  // No actor holds the slot.
  static bool CheckIfNeeded(const Frame& frame, lockstep::PlayerRef player);
  // The lowest seat id (below MaxPlayer) no actor holds; kNoFreeId when none.
  static int32_t GetFreeID(const Frame& frame);
  // The continued-room path: seats of the block's previous slot move to the new one.
  static void LoadPreviousPlayerData(Frame& frame, lockstep::PlayerRef player, const RuntimePlayer& block);
};

}  // namespace Sim
