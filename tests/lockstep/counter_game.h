/*
 * Supplies the state, commands, events and systems that the lockstep templates take through the
 * Game struct. CounterSystem seats players, applies their commands and signals each addition
 * through IAdded; TotalSystem, and DoublerSystem once enabled, add the signalled amounts to the
 * global total. The block encoders and the decoders in Game must agree on field order, and the
 * order of the command table fixes the command indexes.
 */
#pragma once
// A small game for the engine's tests and benchmarks: each player's counter entity is
// created when the player's data block arrives; AddCommand adds to the player's counter,
// logs the addition in a heap list and raises an event; every tick draws from the random
// source, plus the step of the asset at kStepAssetPath when the database has one. The
// settings block is (seed, start value), the player block (magic, bonus).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "platform/core/bit_stream.h"
#include "platform/lockstep/command.h"
#include "platform/lockstep/entity_ref.h"
#include "platform/lockstep/frame.h"
#include "platform/lockstep/list_ref.h"
#include "platform/lockstep/player_ref.h"
#include "platform/lockstep/system.h"
#include "platform/lockstep/type_list.h"

namespace counter {

// Read every tick when present; a peer with another value than the others desyncs.
struct StepAsset {
  int32_t step = 0;
};
inline constexpr const char* kStepAssetPath = "Counter/Step";

struct LogEntry {
  int32_t tick = 0;
  lockstep::PlayerRef player;
  int32_t amount = 0;

  // Hands the fields to the visitor in declaration order. Self is deduced, so one list serves
  // const and mutable objects. A new field must be added here as well, or no visitor sees it.
  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.tick);
    visit(self.player);
    visit(self.amount);
  }
};

struct Counter {
  int32_t value = 0;
  lockstep::PlayerRef owner;
  bool left = false;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.value);
    visit(self.owner);
    visit(self.left);
  }
};

struct Tag {
  int32_t label = 0;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.label);
  }
};

// The fixed underlying type gives the enum a definite width of 32 bits.
enum class Phase : int32_t { Setup = 0, Playing = 1 };

struct Globals {
  int32_t total = 0;
  // Running sum of random draws and asset steps, so a peer that differs in either ends up with
  // another state.
  int32_t noise = 0;
  core::FP elapsed;
  Phase phase = Phase::Setup;
  // Indexed by player slot, which must therefore stay below 6. A default reference marks a slot
  // that has not been seated.
  std::array<lockstep::EntityRef, 6> counters{};
  // Just a handle: CounterSystem::OnInit allocates the list, and its items are reached through
  // Frame::ResolveList.
  lockstep::ListRef<LogEntry> log;

  template <class Self, class Visitor>
  static void Fields(Self& self, Visitor&& visit) {
    visit(self.total);
    visit(self.noise);
    visit(self.elapsed);
    visit(self.phase);
    visit(self.counters);
    visit(self.log);
  }
};

struct Settings {
  int32_t seed = 0;
  int32_t start_value = 0;
  bool tick_events = false;  // raise a TickEvent every tick

  // Writes the fields in the order in which Game::DecodeConfig reads them, so the two must change
  // together.
  static std::vector<uint8_t> Encode(int32_t seed, int32_t start_value, bool tick_events = false) {
    std::array<uint8_t, 16> buffer{};
    auto stream = core::BitStream::Writer(buffer);
    stream.Serialize(seed);
    stream.Serialize(start_value);
    stream.Serialize(tick_events);
    return stream.WrittenBytes();
  }
};

struct PlayerBlock {
  static constexpr int32_t kMagic = 0x51554e54;
  int32_t bonus = 0;

  // Any magic other than kMagic yields a block that Game::DecodePlayerData refuses.
  static std::vector<uint8_t> Encode(int32_t bonus, int32_t magic = kMagic) {
    std::array<uint8_t, 16> buffer{};
    auto stream = core::BitStream::Writer(buffer);
    stream.Serialize(magic);
    stream.Serialize(bonus);
    return stream.WrittenBytes();
  }
};

// The ID of each event equals its position in Game::Event, from AddedEvent at 0 to TickEvent at 4.
// Reordering the variant means renumbering the events.
struct AddedEvent {
  static constexpr int ID = 0;
  lockstep::PlayerRef player;
  int32_t amount = 0;
  int32_t tick = 0;
};
struct JoinedEvent {
  static constexpr int ID = 1;
  lockstep::PlayerRef player;
  int32_t bonus = 0;
};
struct StartedEvent {
  static constexpr int ID = 2;
};
struct LeftEvent {
  static constexpr int ID = 3;
  lockstep::PlayerRef player;
};
struct TickEvent {
  static constexpr int ID = 4;
  int32_t tick = 0;
};

class AddCommand : public lockstep::Command<AddCommand> {
 public:
  // CreateCommands fills the table with default-constructed instances, so this constructor has to
  // stay.
  AddCommand() = default;
  explicit AddCommand(int32_t amount) : amount(amount) {}
  // Serves writing and reading alike; the stream decides which way the amount moves.
  void Serialize(core::BitStream& stream) override { stream.Serialize(amount); }
  int32_t amount = 0;
};

// Registered but never handled: the systems must ignore it.
class NoteCommand : public lockstep::Command<NoteCommand> {
 public:
  void Serialize(core::BitStream& stream) override { stream.Serialize(note); }
  bool note = false;
};

// Not in the command table.
class StrayCommand : public lockstep::Command<StrayCommand> {
 public:
  void Serialize(core::BitStream&) override {}
};

struct Game;
using Frame = lockstep::Frame<Game>;

// The game's own signal: an addition was applied.
class IAdded {
 public:
  virtual void OnAdded(Frame& frame, lockstep::PlayerRef player, int32_t amount) = 0;

 protected:
  // Protected and not virtual, so nothing can be deleted through IAdded; the systems are owned
  // through SystemBase.
  ~IAdded() = default;
};

struct Game {
  using Globals = counter::Globals;
  using Components = lockstep::TypeList<Counter, Tag>;
  using Lists = lockstep::TypeList<LogEntry>;
  using Event = std::variant<AddedEvent, JoinedEvent, StartedEvent, LeftEvent, TickEvent>;
  using Config = Settings;
  using PlayerData = PlayerBlock;

  static std::optional<Settings> DecodeConfig(std::span<const uint8_t> bytes) {
    auto stream = core::BitStream::Reader(bytes);
    Settings settings;
    stream.Serialize(settings.seed);
    stream.Serialize(settings.start_value);
    stream.Serialize(settings.tick_events);
    // One check after all the reads is enough, because partly filled settings are dropped when the
    // stream has failed.
    if (!stream.Ok()) return std::nullopt;
    return settings;
  }
  static std::optional<PlayerBlock> DecodePlayerData(std::span<const uint8_t> bytes) {
    auto stream = core::BitStream::Reader(bytes);
    int32_t magic = 0;
    PlayerBlock block;
    stream.Serialize(magic);
    stream.Serialize(block.bonus);
    if (!stream.Ok() || magic != PlayerBlock::kMagic) return std::nullopt;
    return block;
  }
  // A negative seed is sign-extended: -1 becomes 2^64 - 1.
  static uint64_t RandomSeed(const Settings& settings) { return static_cast<uint64_t>(settings.seed); }
  static std::vector<std::unique_ptr<lockstep::SystemBase<Game>>> CreateSystems(const Settings& settings);
  // The push order sets the wire index: AddCommand is 0 and NoteCommand is 1. Swapping them would
  // change the meaning of commands already encoded.
  static std::vector<std::unique_ptr<lockstep::CommandBase>> CreateCommands(const Settings&) {
    std::vector<std::unique_ptr<lockstep::CommandBase>> table;
    table.push_back(std::make_unique<AddCommand>());
    table.push_back(std::make_unique<NoteCommand>());
    return table;
  }
};

// Seats players and applies their additions.
class CounterSystem : public lockstep::SystemBase<Game>, public lockstep::IPlayerDataSet<Game> {
 public:
  // The list has to exist before the first addition, since Update dereferences what ResolveList
  // returns.
  void OnInit(Frame& frame) override {
    frame.Global().log = frame.AllocateList<LogEntry>();
    frame.Raise(StartedEvent{});
  }
  // Any amount a peer sends adds without overflow.
  static void Wrap(int32_t& value, int32_t amount) {
    // Unsigned addition wraps modulo 2^32 where signed overflow would be undefined: 2147483647
    // plus 1 gives -2147483648.
    value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(amount));
  }
  // The first block for a slot creates its counter at the start value; a later one finds the seat
  // taken and adds its bonus on top. With a start value of 10, bonuses of 2 and then 3 give 15.
  // JoinedEvent is raised both times.
  void OnPlayerDataSet(Frame& frame, lockstep::PlayerRef player) override {
    const PlayerBlock* block = frame.GetPlayerData(player);
    // A reference into the globals, so assigning to seat below records the new entity for later
    // ticks.
    lockstep::EntityRef& seat = frame.Global().counters[static_cast<size_t>(player.Slot())];
    if (!frame.Exists(seat)) {
      seat = frame.Create();
      frame.Add(seat, Counter{frame.Settings().start_value, player, false});
    }
    Wrap(frame.Get<Counter>(seat)->value, block->bonus);
    frame.Raise(JoinedEvent{player, block->bonus});
  }
  void Update(Frame& frame) override {
    if (frame.Settings().tick_events) frame.Raise(TickEvent{frame.Tick()});
    // Drawn whatever the input is, so the random source also moves on in ticks without commands.
    frame.Global().noise += frame.Random().Next(0, 100);
    if (const auto* asset = frame.Assets().FindByPath<StepAsset>(kStepAssetPath)) frame.Global().noise += asset->step;
    frame.Global().elapsed += frame.DeltaTime();
    frame.ForEach<Counter>([&](lockstep::EntityRef, Counter& counter) {
      // The left flag latches: LeftEvent is raised in the first tick that finds the owner gone,
      // and no system sets the flag back.
      if (!counter.left && !frame.IsPlayerPresent(counter.owner)) {
        counter.left = true;
        frame.Raise(LeftEvent{counter.owner});
      }
      const auto* add = frame.GetCommandAs<AddCommand>(counter.owner);
      // Leaves the lambda, not Update, so the remaining counters are still visited.
      if (!add) return;
      Wrap(counter.value, add->amount);
      frame.ResolveList(frame.Global().log)->push_back(LogEntry{frame.Tick(), counter.owner, add->amount});
      frame.Raise(AddedEvent{counter.owner, add->amount, frame.Tick()});
      // Sent last, so that OnAdded handlers find the counter and the log already updated.
      frame.Signal(&IAdded::OnAdded, counter.owner, add->amount);
    });
  }
  std::string_view Name() const override { return "CounterSystem"; }
};

// Sums the additions through the game's signal.
class TotalSystem : public lockstep::SystemBase<Game>, public IAdded {
 public:
  void OnAdded(Frame& frame, lockstep::PlayerRef, int32_t amount) override {
    int32_t& total = frame.Global().total;
    // The same unsigned wrap as in CounterSystem::Wrap, since the signal passes on the amount as
    // the peer sent it.
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(amount));
  }
};

// Starts disabled: while it stays so, it must receive no signal and no update.
class DoublerSystem : public lockstep::SystemBase<Game>, public IAdded {
 public:
  bool StartsEnabled() const override { return false; }
  // TotalSystem adds the same amount, so with both enabled an addition of 4 raises the total by 8.
  void OnAdded(Frame& frame, lockstep::PlayerRef, int32_t amount) override { frame.Global().total += amount; }
  // No other system writes the phase, so Playing shows that this one has been updated.
  void Update(Frame& frame) override { frame.Global().phase = Phase::Playing; }
};

// Defined down here because make_unique needs the complete system classes, which in turn use Game.
inline std::vector<std::unique_ptr<lockstep::SystemBase<Game>>> Game::CreateSystems(const Settings&) {
  std::vector<std::unique_ptr<lockstep::SystemBase<Game>>> systems;
  systems.push_back(std::make_unique<CounterSystem>());
  systems.push_back(std::make_unique<TotalSystem>());
  systems.push_back(std::make_unique<DoublerSystem>());
  return systems;
}

}  // namespace counter
