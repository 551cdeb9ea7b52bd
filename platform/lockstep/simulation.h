#pragma once
// One run of a game: the shared context built from the settings block, and the two
// deterministic operations on frames, the first frame and the step to the next tick.
// Neither reads a clock or anything outside the frame, the tick's input and the context.
//
// A step, in this order: the tick number goes up and the flag, input and event list of
// the new tick are set; for each slot 0..5 whose player is present and whose player data
// block arrived in this tick, the block is read (a block that does not read is dropped
// and the slot keeps its previous block) and the player-data signal is raised; then every
// enabled system's Update, in system order.
#include <memory>
#include <span>
#include <string>

#include "platform/core/log.h"
#include "platform/lockstep/frame.h"
#include "platform/lockstep/game.h"

namespace lockstep {

inline constexpr std::string_view kLogChannel = "Lockstep";

template <class G>
class Simulation {
 public:
  // Null, with error set, when the settings block does not read or the run is not
  // possible (player count outside 1..kMaxPlayers, more than kMaxSystems systems).
  static std::unique_ptr<Simulation> Create(std::span<const uint8_t> settings,
                                            std::shared_ptr<const AssetDatabase> assets, int32_t player_count,
                                            std::string& error) {
    static_assert(Game<G>, "G does not supply what a game must (platform/lockstep/game.h)");
    if (player_count < 1 || player_count > kMaxPlayers) {
      error = "player count " + std::to_string(player_count) + " is outside 1.." + std::to_string(kMaxPlayers);
      return nullptr;
    }
    auto config = G::DecodeConfig(settings);
    if (!config) {
      error = "the settings block could not be read";
      return nullptr;
    }
    auto systems = G::CreateSystems(*config);
    if (systems.size() > kMaxSystems) {
      error = "a run has at most " + std::to_string(kMaxSystems) + " systems";
      return nullptr;
    }
    auto commands = G::CreateCommands(*config);
    if (!assets) assets = std::make_shared<AssetDatabase>();
    return std::unique_ptr<Simulation>(new Simulation(RunContext<G>{
        std::move(*config), std::move(systems), CommandRegistry(std::move(commands)), std::move(assets), player_count}));
  }

  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  const RunContext<G>& Context() const { return context_; }
  const typename G::Config& Settings() const { return context_.config; }
  const CommandRegistry& Commands() const { return context_.commands; }
  int32_t PlayerCount() const { return context_.player_count; }

  // Tick 0, verified, seeded from the settings, every slot of the run present; then
  // every enabled system's OnInit in system order.
  Frame<G> CreateInitialFrame() const { return CreateInitialFrame(AllSlots()); }
  // The same with only the slots of the mask (bit n = slot n) present.
  Frame<G> CreateInitialFrame(uint32_t present_slots) const {
    Frame<G> frame(context_);
    frame.tick_ = 0;
    frame.verified_ = true;
    frame.random_ = core::Random::FromSeed(G::RandomSeed(context_.config));
    for (size_t i = 0; i < context_.systems.size(); ++i) {
      if (context_.systems[i]->StartsEnabled()) frame.enabled_systems_ |= uint64_t{1} << i;
    }
    for (int32_t slot = 0; slot < context_.player_count; ++slot) {
      frame.inputs_[static_cast<size_t>(slot)].present = ((present_slots >> slot) & 1u) != 0;
    }
    for (size_t i = 0; i < context_.systems.size(); ++i) {
      if (frame.IsSystemEnabled(i)) context_.systems[i]->OnInit(frame);
    }
    return frame;
  }

  uint32_t AllSlots() const { return (1u << context_.player_count) - 1u; }

  // Advances the frame by one tick with the given input.
  void Step(Frame<G>& frame, const TickInput& input, bool verified) const {
    frame.tick_ += 1;
    frame.verified_ = verified;
    frame.events_.clear();
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      const SlotInput& in = input.slots[static_cast<size_t>(slot)];
      PlayerInput& kept = frame.inputs_[static_cast<size_t>(slot)];
      kept.present = slot < context_.player_count && !in.absent;
      kept.command = kept.present ? in.command : nullptr;
    }
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      const SlotInput& in = input.slots[static_cast<size_t>(slot)];
      if (in.player_data && frame.IsPlayerPresent(slot)) ApplyPlayerData(frame, slot, *in.player_data);
    }
    for (size_t i = 0; i < context_.systems.size(); ++i) {
      if (frame.IsSystemEnabled(i)) context_.systems[i]->Update(frame);
    }
  }

 private:
  explicit Simulation(RunContext<G> context) : context_(std::move(context)) {}

  void ApplyPlayerData(Frame<G>& frame, int32_t slot, const std::vector<uint8_t>& bytes) const {
    auto data = G::DecodePlayerData(bytes);
    if (!data) {
      core::log::Warning(kLogChannel, "player data of slot " + std::to_string(slot) +
                                          " could not be read; the slot keeps its previous block");
      return;
    }
    frame.player_data_[static_cast<size_t>(slot)] =
        std::make_shared<const PlayerDataEntry<typename G::PlayerData>>(PlayerDataEntry<typename G::PlayerData>{bytes, std::move(*data)});
    frame.Signal(&IPlayerDataSet<G>::OnPlayerDataSet, PlayerRef::FromSlot(slot));
  }

  RunContext<G> context_;
};

}  // namespace lockstep
