#pragma once
// The entity slots of a frame, and the live entities in creation order (the order every
// iteration and the checksum use).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/versioned_slots.h"

namespace lockstep {

class EntityTable {
 public:
  EntityRef Create();
  // False for a stale or null reference.
  bool Destroy(EntityRef entity);
  bool Exists(EntityRef entity) const { return slots_.IsLive(entity.Index, entity.Version); }
  std::span<const EntityRef> InCreationOrder() const { return order_; }
  size_t Count() const { return order_.size(); }

  // For the checksum: the slots; the creation order is visited by the frame.
  template <class Visitor>
  void VisitState(Visitor&& visit) const {
    slots_.VisitState(visit);
  }

 private:
  VersionedSlots slots_;
  std::vector<EntityRef> order_;
};

}  // namespace lockstep
