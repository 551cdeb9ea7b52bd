/*
 * Pairs slot allocation with the creation-order list so that both hold the same live entities.
 */
#include "platform/lockstep/entity_table.h"

#include <algorithm>

namespace lockstep {

EntityRef EntityTable::Create() {
  const auto slot = slots_.Allocate();
  const EntityRef entity{slot.index, slot.version};
  order_.push_back(entity);
  return entity;
}

bool EntityTable::Destroy(EntityRef entity) {
  if (!slots_.Release(entity.Index, entity.Version)) return false;
  // The erase shifts later entities down and so keeps creation order; a released entity is in the
  // list because Create put it there.
  order_.erase(std::find(order_.begin(), order_.end(), entity));
  return true;
}

}  // namespace lockstep
