#pragma once
// The entity slots of a frame: versions, which slots are live, the free slots, and the
// live entities in creation order (the order every iteration and the checksum use).
// A freed slot is reused last-freed first, with its version raised.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/lockstep/entity_ref.h"

namespace lockstep {

class EntityTable {
 public:
  EntityRef Create();
  // False for a stale or null reference.
  bool Destroy(EntityRef entity);
  bool Exists(EntityRef entity) const {
    return entity.Version != 0 && entity.Index < versions_.size() && alive_[entity.Index] != 0 &&
           versions_[entity.Index] == entity.Version;
  }
  std::span<const EntityRef> InCreationOrder() const { return order_; }
  size_t Count() const { return order_.size(); }

  // For the checksum: every slot's version and live flag, then the free slots.
  template <class Visitor>
  void VisitState(Visitor&& visit) const {
    visit(static_cast<uint32_t>(versions_.size()));
    for (size_t i = 0; i < versions_.size(); ++i) {
      visit(versions_[i]);
      visit(alive_[i] != 0);
    }
    visit(static_cast<uint32_t>(free_.size()));
    for (uint32_t slot : free_) visit(slot);
  }

 private:
  std::vector<uint32_t> versions_;
  std::vector<uint8_t> alive_;
  std::vector<uint32_t> free_;
  std::vector<EntityRef> order_;
};

}  // namespace lockstep
