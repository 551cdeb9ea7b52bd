/*
 * Runs a match until its end or a limit and gathers the result, on one local runner or on several
 * online runners joined by an in-process relay. Both ways build the assets and the settings block
 * first, start the runners, send a player block for each human seat, and then advance step by
 * step, polling a scripted phone after its runner. An EndWatch on each runner notes the tick and
 * checksum when the end event arrives, which is what stops the loop. The final card is then read
 * from a verified frame.
 */
#include "sim/headless/match_play.h"

#include <memory>

#include "platform/lockstep/checksum.h"
#include "platform/lockstep/in_process_network.h"
#include "platform/lockstep/relay.h"
#include "platform/lockstep/runner.h"
#include "sim/card_rules.h"
#include "sim/events.h"
#include "sim/headless/scripted_phone.h"
#include "sim/score_card.h"
#include "sim/systems/turn_config_check.h"

namespace Sim::Headless {
namespace {

using Runner = lockstep::Runner<Game>;

constexpr double kTickSeconds = 1.0 / lockstep::kTicksPerSecond;

// Where a runner saw the match end: the first verified frame that says so.
struct EndWatch {
  bool seen = false;
  int32_t tick = 0;
  uint64_t checksum = 0;

  // The handler holds the addresses of this watch and of the runner, so neither may move while
  // subscribed, and the watch must be unsubscribed before it goes away. Only the first game-over
  // event counts; later ones leave the recorded tick and checksum alone.
  void Attach(Runner& runner) {
    runner.Events().Subscribe<EventTurnEnded>(this, [this, &runner](const EventTurnEnded& event) {
      if (seen || !event.GameOver) return;
      seen = true;
      tick = runner.VerifiedFrame()->Tick();
      checksum = lockstep::Checksum(*runner.VerifiedFrame());
    });
  }
};

// Gives totals and endStates one entry per column, even where the total row or the actor is
// missing: 0 and EndState::None stand in. The total pointer leads into result.rows, so the rows
// must be copied before the lookup and stay unchanged during the loop.
void ReadCard(const Frame& frame, MatchResult& result) {
  const int32_t columns = frame.Settings().MaxPlayer;
  result.endReason = frame.Global().EndReason;
  if (const std::vector<Category>* rows = frame.Global().ScoreCard.Rows(frame)) result.rows = *rows;
  const Category* total = FindRow(result.rows, CategoryType::Total);
  for (int32_t id = 0; id < columns; ++id) {
    result.totals.push_back(total ? total->GetScore(id) : 0);
    const Actor* actor = ScoreCard::GetActorByActorID(frame, id);
    result.endStates.push_back(actor ? actor->EndState : EndState::None);
  }
}

// The settings block's bytes, when the match can start with these assets at all.
std::optional<std::vector<uint8_t>> SettingsBytes(const MatchSpec& spec, const lockstep::AssetDatabase& assets,
                                                  MatchResult& result) {
  // The turn configs are checked against the assets before anything is encoded. Either failure
  // leaves its text in result.error and returns no bytes, on which the callers return at once.
  const RuntimeConfig config = BuildConfig(spec);
  if (auto problem = CheckTurnConfigs(config, assets)) {
    result.error = *problem;
    return std::nullopt;
  }
  BlockError error = BlockError::None;
  auto bytes = RuntimeConfig::ToByteArray(config, &error);
  if (!bytes) result.error = std::string("the settings block does not encode: ") + ToString(error);
  return bytes;
}

// localIndex counts the seats of this runner, while human counts those of the whole match; they
// differ as soon as seats are spread over peers. A block that does not encode is not sent.
void SendPlayerBlock(Runner& runner, int32_t localIndex, const MatchSpec& spec, int32_t human) {
  if (auto bytes = RuntimePlayer::ToByteArray(BuildPlayer(spec, human))) runner.SendPlayerData(localIndex, *bytes);
}

}  // namespace

MatchResult PlayLocal(const MatchSpec& spec, const PlayOptions& options) {
  MatchResult result;
  const auto assets = std::make_shared<const lockstep::AssetDatabase>(BuildAssets(spec.online));
  const auto settings = SettingsBytes(spec, *assets, result);
  if (!settings) return result;
  lockstep::RunnerOptions runnerOptions;
  runnerOptions.mode = lockstep::RunMode::Local;
  runnerOptions.player_count = std::max(1, OccupiedSeats(spec));
  runnerOptions.local_player_count = HumanSeats(spec);
  runnerOptions.assets = assets;
  Runner runner(runnerOptions);
  EndWatch end;
  // Attached before Start, so that no event can come before the watch listens.
  end.Attach(runner);
  if (!runner.Start(*settings)) {
    result.error = runner.Error();
    return result;
  }
  for (int32_t human = 0; human < HumanSeats(spec); ++human) SendPlayerBlock(runner, human, spec, human);
  ScriptedPhone phone(runner, spec.options, static_cast<uint64_t>(spec.seed));
  // The end event sets end.seen inside FastForward. The tick limit and IsRunning stop a match that
  // never gets there.
  while (!end.seen && runner.VerifiedFrame()->Tick() < options.maxTicks && runner.IsRunning()) {
    runner.FastForward(1);
    phone.Poll();
  }
  result.finished = end.seen;
  // Without an end, the tick and checksum describe the last verified frame reached, and finished
  // stays false.
  result.ticks = end.seen ? end.tick : runner.VerifiedFrame()->Tick();
  result.checksum = end.seen ? end.checksum : lockstep::Checksum(*runner.VerifiedFrame());
  ReadCard(*runner.VerifiedFrame(), result);
  runner.Events().Unsubscribe(&end);
  return result;
}

MatchResult PlayOnPeers(const MatchSpec& spec, const PeerOptions& peers, const PlayOptions& options) {
  MatchResult result;
  const auto assets = std::make_shared<const lockstep::AssetDatabase>(BuildAssets(spec.online));
  const auto settings = SettingsBytes(spec, *assets, result);
  if (!settings) return result;
  const int32_t peerCount = std::max(1, peers.peers);
  // Milliseconds become microseconds: 20 to 50 ms gives a delay of 20000 and a jitter of 30000. A
  // maximum below the minimum gives no jitter.
  const int64_t delayMin = static_cast<int64_t>(std::max(0, peers.delayMinMs)) * 1000;
  const int64_t jitter = static_cast<int64_t>(std::max(0, peers.delayMaxMs - peers.delayMinMs)) * 1000;
  lockstep::InProcessNetwork network(peers.networkSeed, {delayMin, jitter, true});
  lockstep::Relay relay(lockstep::RelayOptions{peerCount});

  // Human seat j plays on peer j mod peers.
  std::vector<std::vector<int32_t>> humansOf(static_cast<size_t>(peerCount));
  // With three human seats on two peers, peer 0 gets seats 0 and 2 and peer 1 gets seat 1.
  for (int32_t human = 0; human < HumanSeats(spec); ++human) humansOf[static_cast<size_t>(human % peerCount)].push_back(human);

  // Two entries per peer: its own end at 2p and the relay's end at 2p + 1, which the drop below
  // relies on. Runners hold raw transport pointers; being declared later, they are destroyed
  // before the links.
  std::vector<std::unique_ptr<lockstep::Transport>> links;
  std::vector<std::unique_ptr<Runner>> runners;
  std::vector<std::unique_ptr<EndWatch>> ends;
  for (int32_t p = 0; p < peerCount; ++p) {
    auto [peerEnd, relayEnd] = network.Connect();
    relay.AddPeer(*relayEnd);
    lockstep::RunnerOptions runnerOptions;
    runnerOptions.mode = lockstep::RunMode::Online;
    runnerOptions.player_count = std::max(1, OccupiedSeats(spec));
    runnerOptions.local_player_count = static_cast<int32_t>(humansOf[static_cast<size_t>(p)].size());
    runnerOptions.assets = assets;
    runnerOptions.transport = peerEnd.get();
    links.push_back(std::move(peerEnd));
    links.push_back(std::move(relayEnd));
    runners.push_back(std::make_unique<Runner>(runnerOptions));
    // Held by pointer so that the address given to the event handler survives the vector's growth.
    ends.push_back(std::make_unique<EndWatch>());
    ends.back()->Attach(*runners.back());
    if (!runners.back()->Start(*settings)) {
      result.error = runners.back()->Error();
      return result;
    }
    for (size_t i = 0; i < humansOf[static_cast<size_t>(p)].size(); ++i) {
      SendPlayerBlock(*runners.back(), static_cast<int32_t>(i), spec, humansOf[static_cast<size_t>(p)][i]);
    }
  }
  std::vector<std::unique_ptr<ScriptedPhone>> phones;
  // Each phone gets its own seed, the match seed plus the peer number, so the peers do not share
  // one random sequence.
  for (int32_t p = 0; p < peerCount; ++p) {
    phones.push_back(std::make_unique<ScriptedPhone>(*runners[static_cast<size_t>(p)], spec.options,
                                                     static_cast<uint64_t>(spec.seed) + static_cast<uint64_t>(p)));
  }

  const PeerFault& fault = peers.fault;
  // A drop needs at least two peers, so that one remains to finish the match. A peer number out of
  // range turns the fault off.
  const bool drops = fault.kind == PeerFault::Kind::Drop && peerCount >= 2 && fault.peer >= 0 && fault.peer < peerCount;
  const bool stalls = fault.kind == PeerFault::Kind::Stall && fault.peer >= 0 && fault.peer < peerCount;
  // True for a peer still in the match; droppedPeer is -1 until a drop, so at first that is every
  // peer.
  const auto left = [&](int32_t p) { return p != result.droppedPeer; };
  const auto allEnded = [&] {
    for (int32_t p = 0; p < peerCount; ++p) {
      if (left(p) && !ends[static_cast<size_t>(p)]->seen) return false;
    }
    return true;
  };
  for (int64_t step = 0; !allEnded() && step < options.maxTicks; ++step) {
    if (drops && step == fault.atStep) {
      // The phone's end goes, as when its process dies: the relay sees the link close.
      links[static_cast<size_t>(2 * fault.peer)]->Close();
      result.droppedPeer = fault.peer;
    }
    // The network's clock moves first, then the relay, then the runners, so that each can act on
    // what the one before it did in this step.
    network.Advance(kTickSeconds);
    relay.Update(kTickSeconds);
    for (int32_t p = 0; p < peerCount; ++p) {
      double seconds = kTickSeconds;
      if (stalls && p == fault.peer && step >= fault.atStep) {
        // With atStep 100 and steps 30, the peer skips steps 100 to 129 and gets 31 ticks of time
        // at step 130: the 30 missed and its own.
        if (step < fault.atStep + fault.steps) continue;
        if (step == fault.atStep + fault.steps) seconds = kTickSeconds * (fault.steps + 1);
      }
      runners[static_cast<size_t>(p)]->Update(seconds);
      phones[static_cast<size_t>(p)]->Poll();
    }
  }
  for (const auto& runner : runners) {
    if (runner->Desynced()) result.error = "the peers' checksums went apart";
  }
  // Closing the link must also stop the dropped peer's own runner; this message replaces an
  // earlier checksum error.
  if (result.droppedPeer >= 0 && runners[static_cast<size_t>(result.droppedPeer)]->IsRunning()) {
    result.error = "the dropped peer still runs as if its link were open";
  }
  result.finished = allEnded();
  for (int32_t p = 0; p < peerCount; ++p) result.peerChecksums.push_back(left(p) ? ends[static_cast<size_t>(p)]->checksum : 0);
  // Peer 0 speaks for the match unless it was dropped; then peer 1 does, which exists because a
  // drop needs two peers.
  const size_t reference = result.droppedPeer == 0 ? 1 : 0;
  result.ticks = ends[reference]->tick;
  result.checksum = ends[reference]->checksum;
  if (const Frame* frame = runners[reference]->VerifiedFrame()) ReadCard(*frame, result);
  // A phone's destructor unsubscribes from its runner, so the phones have to go while the runners
  // still live.
  phones.clear();
  for (size_t p = 0; p < runners.size(); ++p) runners[p]->Events().Unsubscribe(ends[p].get());
  return result;
}

}  // namespace Sim::Headless
