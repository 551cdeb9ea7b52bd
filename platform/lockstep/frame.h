#pragma once
// One state of a run: a plain copyable value. Copying a frame copies everything the
// game's systems can change (globals, entities and components, heap lists, random
// state, player data, the tick's input and events); the run's shared context (settings,
// systems, assets) is only pointed at.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/fixed_point.h"
#include "platform/core/random.h"
#include "platform/lockstep/asset_database.h"
#include "platform/lockstep/asset_ref.h"
#include "platform/lockstep/component_store.h"
#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/entity_table.h"
#include "platform/lockstep/list_ref.h"
#include "platform/lockstep/list_store.h"
#include "platform/lockstep/player_ref.h"
#include "platform/lockstep/run_context.h"
#include "platform/lockstep/tick_input.h"
#include "platform/lockstep/tick_rate.h"
#include "platform/lockstep/type_list.h"

namespace lockstep {

// The enabled set is a 64-bit mask, so a run has at most this many systems.
inline constexpr size_t kMaxSystems = 64;

template <class G>
class Simulation;

template <class G>
class Frame {
 public:
  using Globals = typename G::Globals;
  using Event = typename G::Event;
  using Config = typename G::Config;
  using PlayerData = typename G::PlayerData;
  using Components = typename G::Components;
  using Lists = typename G::Lists;

  explicit Frame(const RunContext<G>& context) : context_(&context) {}

  // ---- Tick and engine state
  int32_t Tick() const { return tick_; }
  bool IsVerified() const { return verified_; }
  core::FP DeltaTime() const { return delta_time_; }
  core::Random& Random() { return random_; }
  const core::Random& Random() const { return random_; }
  Globals& Global() { return globals_; }
  const Globals& Global() const { return globals_; }

  // ---- The run's shared context
  const Config& Settings() const { return context_->config; }
  const AssetDatabase& Assets() const { return *context_->assets; }
  template <class T>
  const T* FindAsset(AssetRef<T> ref) const {
    return context_->assets->Find(ref);
  }
  int32_t PlayerCount() const { return context_->player_count; }

  // ---- Entities and components
  EntityRef Create() { return entities_.Create(); }
  // Destroys the entity with all its components; false for a stale or null reference.
  bool Destroy(EntityRef entity) {
    if (!entities_.Exists(entity)) return false;
    std::apply([&](auto&... stores) { (stores.Remove(entity.Index), ...); }, components_);
    return entities_.Destroy(entity);
  }
  bool Exists(EntityRef entity) const { return entities_.Exists(entity); }
  size_t EntityCount() const { return entities_.Count(); }
  // Live entities in creation order. Creating or destroying entities invalidates it.
  std::span<const EntityRef> Entities() const { return entities_.InCreationOrder(); }

  // nullptr when the entity does not exist (stale reference) or lacks the component.
  template <class T>
  T* Get(EntityRef entity) {
    return entities_.Exists(entity) ? Store<T>().Get(entity.Index) : nullptr;
  }
  template <class T>
  const T* Get(EntityRef entity) const {
    return entities_.Exists(entity) ? Store<T>().Get(entity.Index) : nullptr;
  }
  template <class T>
  bool Has(EntityRef entity) const {
    return Get<T>(entity) != nullptr;
  }
  // Adds or replaces the component; nullptr when the entity does not exist.
  template <class T>
  T* Add(EntityRef entity, T value = T{}) {
    if (!entities_.Exists(entity)) return nullptr;
    return &Store<T>().Set(entity.Index, std::move(value));
  }
  template <class T>
  bool Remove(EntityRef entity) {
    return entities_.Exists(entity) && Store<T>().Remove(entity.Index);
  }
  // fn(EntityRef, T&) for every entity with a T, in creation order. Entities created
  // inside fn are visited too; fn must not destroy entities.
  template <class T, class F>
  void ForEach(F&& fn) {
    for (size_t i = 0; i < entities_.Count(); ++i) {
      const EntityRef entity = entities_.InCreationOrder()[i];
      if (T* component = Store<T>().Get(entity.Index)) fn(entity, *component);
    }
  }
  template <class T, class F>
  void ForEach(F&& fn) const {
    for (const EntityRef entity : entities_.InCreationOrder()) {
      if (const T* component = Store<T>().Get(entity.Index)) fn(entity, *component);
    }
  }

  // ---- Lists on the frame's heap
  template <class T>
  ListRef<T> AllocateList(size_t reserve = 0) {
    return ListsOf<T>().Allocate(reserve);
  }
  // nullptr for a freed or null handle. Valid until the next list of T is allocated.
  template <class T>
  std::vector<T>* ResolveList(ListRef<T> ref) {
    return ListsOf<T>().Resolve(ref);
  }
  template <class T>
  const std::vector<T>* ResolveList(ListRef<T> ref) const {
    return ListsOf<T>().Resolve(ref);
  }
  template <class T>
  bool FreeList(ListRef<T> ref) {
    return ListsOf<T>().Free(ref);
  }

  // ---- Players: data blocks and this tick's input
  // The slot's last block that was read, nullptr when none arrived yet.
  const PlayerData* GetPlayerData(PlayerRef player) const {
    const auto* entry = DataEntry(player.Slot());
    return entry ? &entry->data : nullptr;
  }
  // The bytes the slot's block arrived as, empty when none.
  std::span<const uint8_t> GetPlayerDataBytes(PlayerRef player) const {
    const auto* entry = DataEntry(player.Slot());
    return entry ? std::span<const uint8_t>(entry->bytes) : std::span<const uint8_t>{};
  }
  // The slot's command of this tick, nullptr when none.
  const CommandBase* GetCommand(int32_t slot) const {
    const PlayerInput* input = Input(slot);
    return input && input->command ? input->command->command.get() : nullptr;
  }
  const CommandBase* GetCommand(PlayerRef player) const { return GetCommand(player.Slot()); }
  // The slot's command of this tick when it is a C, else nullptr.
  template <class C>
  const C* GetCommandAs(int32_t slot) const {
    return dynamic_cast<const C*>(GetCommand(slot));
  }
  template <class C>
  const C* GetCommandAs(PlayerRef player) const {
    return GetCommandAs<C>(player.Slot());
  }
  // False for a slot whose player left or never joined, and for slots outside the run.
  bool IsPlayerPresent(int32_t slot) const {
    const PlayerInput* input = Input(slot);
    return input && input->present;
  }
  bool IsPlayerPresent(PlayerRef player) const { return IsPlayerPresent(player.Slot()); }

  // ---- Events raised in this tick
  template <class E>
  void Raise(E event) {
    events_.emplace_back(std::in_place_type<E>, std::move(event));
  }
  std::span<const Event> Events() const { return events_; }

  // ---- Signals: calls method on every enabled system that implements I, in system order.
  template <class I, class... Params, class... Args>
  void Signal(void (I::*method)(Frame&, Params...), Args&&... args) {
    const auto& systems = context_->systems;
    for (size_t i = 0; i < systems.size(); ++i) {
      if (!IsSystemEnabled(i)) continue;
      if (auto* receiver = dynamic_cast<I*>(systems[i].get())) (receiver->*method)(*this, args...);
    }
  }

  // ---- The enabled set of systems, by position in system order or by type
  size_t SystemCount() const { return context_->systems.size(); }
  bool IsSystemEnabled(size_t index) const { return index < kMaxSystems && ((enabled_systems_ >> index) & 1u) != 0; }
  void SetSystemEnabled(size_t index, bool enabled) {
    if (index >= SystemCount()) return;
    const uint64_t bit = uint64_t{1} << index;
    enabled_systems_ = enabled ? (enabled_systems_ | bit) : (enabled_systems_ & ~bit);
  }
  // The first system of type S; false / nothing when there is none.
  template <class S>
  bool IsSystemEnabled() const {
    const size_t index = SystemIndex<S>();
    return index < SystemCount() && IsSystemEnabled(index);
  }
  template <class S>
  void SetSystemEnabled(bool enabled) {
    SetSystemEnabled(SystemIndex<S>(), enabled);
  }
  uint64_t EnabledSystems() const { return enabled_systems_; }

  // Visits the frame's whole state in the checksum's field order (docs/architecture.md,
  // "Lock-step engine"). The verified flag and the events are not state: a predicted
  // and a verified frame of the same tick and inputs hash alike.
  template <class Visitor>
  void VisitState(Visitor&& visit) const {
    visit(tick_);
    visit(delta_time_);
    visit(random_.State());
    visit(random_.Increment());
    visit(enabled_systems_);
    visit(globals_);
    entities_.VisitState(visit);
    for (const EntityRef entity : entities_.InCreationOrder()) {
      visit(entity);
      std::apply(
          [&](const auto&... stores) {
            ([&] {
              const auto* component = stores.Get(entity.Index);
              visit(component != nullptr);
              if (component) visit(*component);
            }(), ...);
          },
          components_);
    }
    std::apply([&](const auto&... stores) { (stores.VisitState(visit), ...); }, lists_);
    for (const auto& entry : player_data_) {
      visit(entry != nullptr);
      if (entry) visit(std::span<const uint8_t>(entry->bytes));
    }
    for (const PlayerInput& input : inputs_) {
      visit(input.present);
      visit(input.command != nullptr);
      if (input.command) visit(std::span<const uint8_t>(input.command->bytes));
    }
  }

 private:
  friend class Simulation<G>;

  template <class T>
  ComponentStore<T>& Store() {
    return std::get<IndexOf<T, Components>::kValue>(components_);
  }
  template <class T>
  const ComponentStore<T>& Store() const {
    return std::get<IndexOf<T, Components>::kValue>(components_);
  }
  template <class T>
  ListStore<T>& ListsOf() {
    return std::get<IndexOf<T, Lists>::kValue>(lists_);
  }
  template <class T>
  const ListStore<T>& ListsOf() const {
    return std::get<IndexOf<T, Lists>::kValue>(lists_);
  }
  template <class S>
  size_t SystemIndex() const {
    const auto& systems = context_->systems;
    for (size_t i = 0; i < systems.size(); ++i) {
      if (dynamic_cast<const S*>(systems[i].get())) return i;
    }
    return systems.size();
  }
  const PlayerInput* Input(int32_t slot) const {
    return slot >= 0 && slot < kMaxPlayers ? &inputs_[static_cast<size_t>(slot)] : nullptr;
  }
  const PlayerDataEntry<PlayerData>* DataEntry(int32_t slot) const {
    return slot >= 0 && slot < kMaxPlayers ? player_data_[static_cast<size_t>(slot)].get() : nullptr;
  }

  const RunContext<G>* context_;
  int32_t tick_ = 0;
  bool verified_ = false;
  core::FP delta_time_ = kTickDuration;
  core::Random random_;
  uint64_t enabled_systems_ = 0;
  Globals globals_{};
  EntityTable entities_;
  TupleOf<Components, ComponentStore> components_;
  TupleOf<Lists, ListStore> lists_;
  // Shared, never changed once stored: copying a frame does not copy the blocks.
  std::array<std::shared_ptr<const PlayerDataEntry<PlayerData>>, kMaxPlayers> player_data_;
  std::array<PlayerInput, kMaxPlayers> inputs_;
  std::vector<Event> events_;
};

}  // namespace lockstep
