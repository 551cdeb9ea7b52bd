/*
 * Builds a seat entity from a copy of its template, or from default components when the template
 * is not found.
 */
#include "sim/seat_template.h"

#include "platform/core/log.h"
#include "sim/game.h"

namespace Sim {

lockstep::EntityRef CreateSeatFromTemplate(Frame& frame, lockstep::AssetRef<SeatTemplate> seatTemplate) {
  SeatTemplate seat;
  if (const SeatTemplate* found = frame.FindAsset(seatTemplate)) {
    seat = *found;
  } else {
    core::log::Warning("Simulation", "seat template " + seatTemplate.ToString() + " not found; default seat used");
  }
  // Cleared in the local copy, so the shared asset stays as it is; CreatePlayer later hands the
  // new entity to Reset.
  seat.rollFields.Turn.Entity = lockstep::EntityRef::None();
  const lockstep::EntityRef entity = frame.Create();
  frame.Add(entity, seat.actor);
  frame.Add(entity, seat.rollFields);
  return entity;
}

}  // namespace Sim
