/*
 * Simulates links on a virtual clock. Both ends of a link share one Link, and all links share one
 * State with the clock, random source and sequence counter, which the ends keep alive even after
 * the network object is gone. Send files a copy of the message under its arrival time, and the
 * other end's Receive takes the earliest one that is due.
 */
#include "platform/lockstep/in_process_network.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/random.h"

namespace lockstep {

struct InProcessNetwork::State {
  LinkConditions conditions;
  core::Random random;
  int64_t now = 0;
  uint64_t next_sequence = 0;
};

namespace {

// Both directions of one link; direction d carries what end d sends.
struct Link {
  struct Direction {
    // Keyed by arrival time, then send sequence, so messages due at the same microsecond come out
    // in sending order.
    std::map<std::pair<int64_t, uint64_t>, std::vector<uint8_t>> in_flight;
    int64_t last_arrival = 0;
  };
  std::array<Direction, 2> directions;
  bool open = true;
};

class Endpoint : public Transport {
 public:
  Endpoint(std::shared_ptr<InProcessNetwork::State> network, std::shared_ptr<Link> link, int side)
      : network_(std::move(network)), link_(std::move(link)), side_(side) {}
  ~Endpoint() override { Close(); }

  void Send(std::span<const uint8_t> message) override {
    if (!link_->open) return;
    const LinkConditions& c = network_->conditions;
    int64_t jitter = 0;
    if (c.jitter_micros > 0) {
      // The + 1 makes the bound inclusive: with jitter_micros 3 the remainder is 0 to 3.
      jitter = static_cast<int64_t>(network_->random.NextU32() % static_cast<uint64_t>(c.jitter_micros + 1));
    }
    Link::Direction& out = link_->directions[static_cast<size_t>(side_)];
    int64_t arrival = network_->now + c.delay_micros + jitter;
    // After a message due at 900, one computed as 700 is also filed at 900, and its higher
    // sequence keeps it second.
    if (!c.reorder) arrival = std::max(arrival, out.last_arrival);
    out.last_arrival = arrival;
    out.in_flight.emplace(std::make_pair(arrival, network_->next_sequence++), std::vector<uint8_t>(message.begin(), message.end()));
  }

  std::optional<std::span<const uint8_t>> Receive() override {
    if (!link_->open) return std::nullopt;
    auto& in_flight = link_->directions[static_cast<size_t>(1 - side_)].in_flight;
    if (in_flight.empty() || in_flight.begin()->first.first > network_->now) return std::nullopt;
    // Moved out before the erase, so the returned span stays valid until a later Receive replaces
    // it.
    received_ = std::move(in_flight.begin()->second);
    in_flight.erase(in_flight.begin());
    return received_;
  }

  bool IsOpen() const override { return link_->open; }
  // The flag is shared: closing or destroying either end stops both, and messages still in flight
  // are no longer delivered.
  void Close() override { link_->open = false; }

 private:
  std::shared_ptr<InProcessNetwork::State> network_;
  std::shared_ptr<Link> link_;
  int side_;
  // The message Receive handed out last.
  std::vector<uint8_t> received_;
};

}  // namespace

InProcessNetwork::InProcessNetwork(uint64_t seed, LinkConditions conditions)
    : state_(std::make_shared<State>(State{conditions, core::Random::FromSeed(seed)})) {}

InProcessNetwork::~InProcessNetwork() = default;

std::pair<std::unique_ptr<Transport>, std::unique_ptr<Transport>> InProcessNetwork::Connect() {
  auto link = std::make_shared<Link>();
  return {std::make_unique<Endpoint>(state_, link, 0), std::make_unique<Endpoint>(state_, link, 1)};
}

void InProcessNetwork::Advance(double seconds) {
  if (std::isfinite(seconds) && seconds > 0) AdvanceMicros(std::llround(seconds * 1e6));
}

void InProcessNetwork::AdvanceMicros(int64_t micros) {
  if (micros > 0) state_->now += micros;
}

int64_t InProcessNetwork::NowMicros() const { return state_->now; }

}  // namespace lockstep
