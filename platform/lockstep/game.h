#pragma once
// What a game supplies to the engine: one traits type G naming the game's own types and
// building its systems and command table. Nothing in the engine names the game's types.
//
//   struct MyGame {
//     using Globals = MyGlobals;                        // the frame's global block (Fields)
//     using Components = lockstep::TypeList<A, B>;      // component types (Fields)
//     using Lists = lockstep::TypeList<Row>;            // element types of heap lists (Fields)
//     using Event = std::variant<EvX, EvY>;             // the game's events (static int ID)
//     using Config = MySettings;                        // the decoded settings block
//     using PlayerData = MyPlayerBlock;                 // a decoded player data block
//     static std::optional<Config> DecodeConfig(std::span<const uint8_t> bytes);
//     static std::optional<PlayerData> DecodePlayerData(std::span<const uint8_t> bytes);
//     static uint64_t RandomSeed(const Config& config);
//     static std::vector<std::unique_ptr<lockstep::SystemBase<MyGame>>> CreateSystems(const Config&);
//     static std::vector<std::unique_ptr<lockstep::CommandBase>> CreateCommands(const Config&);
//   };
//
// A type with Fields is a struct exposing
//   template <class Self, class Visitor> static void Fields(Self& self, Visitor&& visit)
// that visits its members in layout order; members are int32/int64/uint32/uint64, bool,
// enumerations, core::FP, EntityRef, PlayerRef, AssetRef<T>, ListRef<T>, std::array of
// those, or further types with Fields.
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/lockstep/command.h"
#include "platform/lockstep/system.h"

namespace lockstep {

template <class G>
concept Game = requires(std::span<const uint8_t> bytes, const typename G::Config& config) {
  typename G::Globals;
  typename G::Components;
  typename G::Lists;
  typename G::Event;
  { G::DecodeConfig(bytes) } -> std::same_as<std::optional<typename G::Config>>;
  { G::DecodePlayerData(bytes) } -> std::same_as<std::optional<typename G::PlayerData>>;
  { G::RandomSeed(config) } -> std::convertible_to<uint64_t>;
  { G::CreateSystems(config) } -> std::same_as<std::vector<std::unique_ptr<SystemBase<G>>>>;
  { G::CreateCommands(config) } -> std::same_as<std::vector<std::unique_ptr<CommandBase>>>;
};

}  // namespace lockstep
