#pragma once
// The entity template of a seat: the components a new seat entity starts with. The human
// seat's template is named by the player block, the computer seat's by the settings.
#include "platform/lockstep/asset_ref.h"
#include "platform/lockstep/entity_ref.h"
#include "sim/components.h"
#include "sim/frame_fwd.h"

namespace Sim {

struct SeatTemplate {
  Sim::Actor actor;
  Sim::RollFields rollFields;
};

// A new entity with the template's Actor and RollFields; its turn record names no
// entity yet. A template that is not in the asset database (a peer may name any id)
// gives the default components, with a warning, so the seat still comes into being.
lockstep::EntityRef CreateSeatFromTemplate(Frame& frame, lockstep::AssetRef<SeatTemplate> seatTemplate);

}  // namespace Sim
