#include "platform/lockstep/entity_table.h"

#include <algorithm>

namespace lockstep {

EntityRef EntityTable::Create() {
  uint32_t index = 0;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(versions_.size());
    versions_.push_back(1);
    alive_.push_back(0);
  }
  alive_[index] = 1;
  const EntityRef entity{index, versions_[index]};
  order_.push_back(entity);
  return entity;
}

bool EntityTable::Destroy(EntityRef entity) {
  if (!Exists(entity)) return false;
  alive_[entity.Index] = 0;
  uint32_t& version = versions_[entity.Index];
  version = version == UINT32_MAX ? 1 : version + 1;
  free_.push_back(entity.Index);
  order_.erase(std::find(order_.begin(), order_.end(), entity));
  return true;
}

}  // namespace lockstep
