#pragma once
// The relay: the one place that decides what each tick's input is. Peers join with
// their local player count (the first to join is the host, whose settings block and
// player count every peer receives); once all have joined, or the join deadline has
// passed with at least one, the relay assigns slots in join order, sends the start and
// closes tick after tick on its own clock, broadcasting each closed tick's inputs to
// every peer.
//
// Inputs are taken, per slot and kind, in the order of the sender's sequence numbers: one
// that arrives ahead of an earlier one waits until the gap is filled, and a gap that stays
// open too long ends that peer's link. In that order each input is placed at the tick it
// was meant for, but never in a closed tick and never beside or before an earlier input
// of the same slot and kind: a late input moves to the next free tick, so a peer's inputs
// keep their order and none is dropped. Slots of peers whose link closed, and slots a
// caller marks, are absent from a tick on; slots no peer holds, and slots of peers gone
// before the start, are absent from the start.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/lockstep/player_ref.h"
#include "platform/lockstep/protocol.h"
#include "platform/lockstep/tick_clock.h"
#include "platform/lockstep/transport.h"

namespace lockstep {

struct RelayOptions {
  // Peers that must join before the run starts.
  int32_t peer_count = 2;
  // A tick closes this many ticks after its own time: the grace for inputs in transit.
  int32_t input_delay_ticks = 3;
  // Inputs meant for further ahead than this are placed this far ahead.
  int32_t max_lead_ticks = 600;
  // Seconds after the first Update that the relay waits for every peer to join; then it
  // starts with the peers that have joined, the others' slots absent.
  double join_deadline_seconds = 20.0;
  // Relay ticks an input may wait for an earlier one of its slot and kind; a gap open
  // longer ends the sender's link.
  int32_t max_gap_ticks = 120;
  // Bytes one peer may have waiting at the relay (inputs not yet in a closed tick, each
  // counted with its bookkeeping); beyond that the peer is misbehaving and its link ends.
  size_t max_queued_bytes_per_peer = size_t{1} << 20;
  // A fixed roster (a room's members at its start): above 0 the run has this many slots
  // whatever the joins ask, peer n holds slot n alone, in the order the peers were added,
  // and the settings come from the lowest slot that joined.
  int32_t fixed_player_count = 0;
};

class Relay {
 public:
  // What the relay counts for one waiting input beside its bytes.
  static constexpr size_t kQueuedInputOverhead = 64;

  explicit Relay(RelayOptions options);

  // The link to one peer, owned by the caller and alive as long as the relay. Returns the
  // peer's number, -1 when the relay has all its peers.
  int32_t AddPeer(Transport& link);
  // Receives, and once started advances the clock and closes the ticks due.
  void Update(double seconds);
  // The slot's player is absent from the tick on (a player who left).
  void SetPlayerAbsent(int32_t slot, int32_t from_tick);
  // How long a started relay has nothing to do but receive: an Update with less time than
  // this only takes in what arrived, as Update(0) does, and the time may be handed over
  // later, all at once. 0 before the start. A host of many relays may update each only
  // once it is due: what arrived meanwhile is taken in before the clock moves, and lands
  // where it would have on arrival.
  double SecondsUntilDue() const;

  bool Started() const { return started_; }
  // True once the run started and no peer's link is open any more.
  bool Finished() const;
  int32_t ClosedTick() const { return closed_tick_; }
  int32_t PlayerCount() const { return player_count_; }
  // Bytes the peer has waiting (see max_queued_bytes_per_peer).
  size_t QueuedBytes(int32_t peer_index) const;

 private:
  struct Peer {
    Transport* link = nullptr;
    bool joined = false;
    bool open = true;
    JoinMessage join;
    int32_t first_slot = -1;
    int32_t local_player_count = 0;
    size_t queued_bytes = 0;
  };
  // An input that arrived before an earlier one of its slot and kind.
  struct HeldInput {
    int32_t tick = 0;
    std::vector<uint8_t> bytes;
  };
  struct SlotQueue {
    std::map<int32_t, WireItem> by_tick;
    std::map<uint32_t, HeldInput> held;  // by sequence number
    uint32_t next_sequence = 1;
    int32_t last_tick = 0;
    int32_t gap_since = 0;  // the relay's clock tick when the current wait began
  };

  void Receive(int32_t peer_index);
  void Handle(int32_t peer_index, JoinMessage join);
  void Handle(int32_t peer_index, const InputMessage& input);
  void Handle(int32_t peer_index, const ChecksumMessage& checksum);
  bool ReadyToStart() const;
  void StartRun();
  void AssignSlotsInJoinOrder();
  void AssignOneSlotPerPeer();
  void Place(SlotQueue& queue, int32_t meant_tick, uint32_t sequence, std::vector<uint8_t> bytes);
  void CloseTick();
  void EndLongGaps();
  void Drop(int32_t peer_index, const std::string& why);
  void NoticeClosedLinks();
  void SendTo(Peer& peer, const Message& message);
  int32_t OwnerOf(int32_t slot) const;
  void Release(int32_t slot, size_t bytes);

  RelayOptions options_;
  std::vector<Peer> peers_;
  std::vector<int32_t> join_order_;
  bool started_ = false;
  double waiting_seconds_ = 0;
  int32_t player_count_ = 0;
  int32_t settings_peer_ = 0;
  int32_t closed_tick_ = 0;
  int32_t clock_tick_ = 0;
  TickClock clock_;
  std::array<int32_t, kMaxPlayers> absent_from_{};
  std::array<std::array<SlotQueue, 2>, kMaxPlayers> queues_;
  // Where messages are encoded; kept, so a steady flow allocates nothing.
  std::vector<uint8_t> encoded_;
};

}  // namespace lockstep
