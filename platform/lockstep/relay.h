#pragma once
// The relay: the one place that decides what each tick's input is. Peers join with
// their local player count (the first to join is the host, whose settings block and
// player count every peer receives); once all have joined, the relay assigns slots in
// join order, sends the start and closes tick after tick on its own clock, broadcasting
// each closed tick's inputs to every peer.
//
// Inputs are placed, per slot and kind, at the tick they were meant for, but never in a
// closed tick and never beside or before an earlier input of the same slot and kind: a
// late input moves to the next free tick, so a peer's inputs keep their order and none is
// dropped. Slots of peers whose link closed, and slots a caller marks, are absent from a
// tick on; slots no peer holds are absent from the start.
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
  // Inputs a slot may have waiting per kind; beyond that a peer is misbehaving.
  int32_t max_queued_per_slot = 1024;
};

class Relay {
 public:
  explicit Relay(RelayOptions options);

  // The link to one peer, owned by the caller and alive as long as the relay. Returns the
  // peer's number, -1 when the relay has all its peers.
  int32_t AddPeer(Transport& link);
  // Receives, and once started advances the clock and closes the ticks due.
  void Update(double seconds);
  // The slot's player is absent from the tick on (a player who left).
  void SetPlayerAbsent(int32_t slot, int32_t from_tick);

  bool Started() const { return started_; }
  int32_t ClosedTick() const { return closed_tick_; }
  int32_t PlayerCount() const { return player_count_; }

 private:
  struct Peer {
    Transport* link = nullptr;
    bool joined = false;
    bool open = true;
    JoinMessage join;
    int32_t first_slot = -1;
    int32_t local_player_count = 0;
  };
  struct SlotQueue {
    std::map<int32_t, WireItem> by_tick;
    int32_t last_tick = 0;
  };

  void Receive(int32_t peer_index);
  void Handle(int32_t peer_index, JoinMessage join);
  void Handle(int32_t peer_index, const InputMessage& input);
  void Handle(int32_t peer_index, const ChecksumMessage& checksum);
  void StartRun();
  void CloseTick();
  void NoticeClosedLinks();
  void SendTo(Peer& peer, const Message& message);

  RelayOptions options_;
  std::vector<Peer> peers_;
  std::vector<int32_t> join_order_;
  bool started_ = false;
  int32_t player_count_ = 0;
  int32_t closed_tick_ = 0;
  int32_t clock_tick_ = 0;
  TickClock clock_;
  std::array<int32_t, kMaxPlayers> absent_from_{};
  std::array<std::array<SlotQueue, 2>, kMaxPlayers> queues_;
};

}  // namespace lockstep
