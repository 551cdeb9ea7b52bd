// The room service over real TCP on loopback, with its room thread pinned to one core.
// A load generator logs in 4R accounts with the backend (its login limit raised by its
// setting), builds R rooms of four through the room protocol and starts their runs; then
// its fake peers play as the runner does: a command now and then, and a checksum for every
// tick that arrives, sent once a frame as a phone services its link. The room thread is
// pinned to the core idlest at the start; generator threads and the room front's I/O
// threads run on any other core; each generator thread has its own rooms.
//
// Counters per run: closed ticks per room and second (peer 0 of each room counts them),
// tick lateness p50/p99 (a tick's arrival against the room's own best phase), command to
// verified on every peer p50/p99 (total, and beyond the input delay), bytes per second both
// ways, and for the room thread, the I/O threads and the generator threads the share of a
// core each ran (`*_cpu_pct`; for several threads the sum, and the busiest one) and waited
// runnable for one (`*_wait_pct`: the shared machine, not the code, holding them back).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/lockstep/protocol.h"
#include "platform/net/room_frame.h"
#include "server/backend_service.h"
#include "server/clock.h"
#include "server/rooms/room_front.h"
#include "server/rooms/room_identity.h"
#include "server/storage/sqlite_storage.h"
#include "bench/rooms/thread_times.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGeneratorThreads = 8;
constexpr double kWarmupSeconds = 1.0;
constexpr double kMeasureSeconds = 5.0;
// Each peer sends a command every this many ticks (a phone sends a few per turn step).
constexpr int kCommandEvery = 4;
const int kInputDelay = server::rooms::RoomLimits{}.relay_input_delay_ticks;

int64_t Nanos() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

double Percentile(std::vector<double>& values, int p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * static_cast<size_t>(p) / 100)];
}

// The backend and the room service, in this process, on free loopback ports.
class Services {
 public:
  Services(int io_threads, int room_core) : room_core_(room_core) {
    folder_ = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    folder_ /= "quintra-room-bench-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder_);
    storage_ = std::make_unique<server::SqliteStorage>(folder_ / "b.db");
    server::ServiceOptions options;
    // One address logs in thousands of accounts: the setting, not a code change, allows it.
    options.logins_per_address = {1 << 30, 60};
    backend_ = std::make_unique<server::BackendService>(*storage_, clock_, options);
    server::rooms::RoomLimits limits;
    limits.max_connections = 9000;
    limits.max_rooms = 2500;
    // Building 2000 rooms takes longer than the silence bound; pings still go out.
    limits.silence_ms = 600'000;
    server::rooms::RoomFrontOptions front_options;
    front_options.io_threads = io_threads;
    front_ = std::make_unique<server::rooms::RoomFront>(limits, server::rooms::BackendSessions(*backend_, *storage_),
                                                        server::rooms::DisplayNameOwners(*storage_), front_options);
    port_ = front_->Bind();
    io_threads_ = room_bench::ThreadsNamed("rooms-io");
    for (pid_t tid : io_threads_) room_bench::KeepOffCore(tid, room_core_);
    std::atomic<pid_t> room_thread{0};
    thread_ = std::thread([this, &room_thread] {
      room_bench::PinThread(room_bench::CurrentThreadId(), room_core_);
      pthread_setname_np(pthread_self(), "rooms-room");
      room_thread = room_bench::CurrentThreadId();
      front_->Run();
    });
    while (room_thread == 0) std::this_thread::yield();
    room_thread_ = room_thread;
  }
  ~Services() {
    front_->Stop();
    thread_.join();
    front_.reset();
    backend_.reset();
    storage_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string Login(int n) {
    const auto reply = backend_->Handle(
        "login/device", R"({"titleId":"quintra","kind":"custom","deviceId":"room-bench-)" + std::to_string(n) + "\"}", "",
        "127.0.0.1");
    return nlohmann::json::parse(reply.body).value("session", "");
  }
  int port() const { return port_; }
  pid_t room_thread() const { return room_thread_; }
  int room_core() const { return room_core_; }
  const std::vector<pid_t>& io_threads() const { return io_threads_; }

 private:
  std::filesystem::path folder_;
  server::SystemClock clock_;
  std::unique_ptr<server::SqliteStorage> storage_;
  std::unique_ptr<server::BackendService> backend_;
  std::unique_ptr<server::rooms::RoomFront> front_;
  std::thread thread_;
  int room_core_ = 1;
  pid_t room_thread_ = 0;
  std::vector<pid_t> io_threads_;
  int port_ = -1;
};

// One fake phone: its socket, the frames it has read, what it still has to write.
struct Peer {
  int fd = -1;
  int room = 0;
  int index = 0;  // actor order: 0 is the master, slot 0
  net::RoomFrameReader reader;
  std::vector<uint8_t> out;
  uint32_t sequence = 0;
  int32_t last_tick = 0;
  // Peer 0 only: ticks seen in the window and the room's best phase so far.
  int64_t best_phase = INT64_MAX;
};

void Write(Peer& peer, const std::vector<uint8_t>& frame) { peer.out.insert(peer.out.end(), frame.begin(), frame.end()); }

void Flush(Peer& peer) {
  size_t sent = 0;
  while (sent < peer.out.size()) {
    const ssize_t n = ::send(peer.fd, peer.out.data() + sent, peer.out.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  peer.out.erase(peer.out.begin(), peer.out.begin() + static_cast<std::ptrdiff_t>(sent));
}

void Request(Peer& peer, const nlohmann::json& request) {
  Write(peer, net::EncodeRoomFrame(net::RoomChannel::Room, request.dump()));
  Flush(peer);
}

// Blocks until the next frame of the peer's link arrives.
net::RoomFrame NextFrame(Peer& peer) {
  for (;;) {
    if (auto frame = peer.reader.Next()) return std::move(*frame);
    uint8_t buffer[65536];
    const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, 0);
    if (n <= 0) throw std::runtime_error("the room service closed a bench link");
    peer.reader.Feed(std::span(buffer, static_cast<size_t>(n)));
  }
}

// Reads until a room notice of that kind; throws on an error notice.
void AwaitNotice(Peer& peer, const std::string& ev) {
  for (;;) {
    const net::RoomFrame frame = NextFrame(peer);
    if (frame.channel != net::RoomChannel::Room) continue;
    const auto notice = nlohmann::json::parse(frame.payload.begin(), frame.payload.end(), nullptr, false);
    const std::string got = notice.value("ev", "");
    if (got == ev) return;
    if (got == "error") throw std::runtime_error("the room service refused: " + notice.dump());
  }
}

void AwaitStart(Peer& peer) {
  for (;;) {
    const net::RoomFrame frame = NextFrame(peer);
    if (frame.channel != net::RoomChannel::Relay) continue;
    const auto message = lockstep::DecodeMessage(frame.payload);
    if (message && std::holds_alternative<lockstep::StartMessage>(*message)) return;
  }
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to the room service");
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// Logs in, connects and builds the room of four.
std::vector<std::unique_ptr<Peer>> BuildRoom(Services& services, int room) {
  std::vector<std::unique_ptr<Peer>> peers;
  for (int p = 0; p < 4; ++p) {
    auto peer = std::make_unique<Peer>();
    peer->fd = Connect(services.port());
    peer->room = room;
    peer->index = p;
    Request(*peer, {{"op", "connect"}, {"app", "quintra-bench"}, {"version", "1.1"}, {"token", services.Login(room * 4 + p)}});
    AwaitNotice(*peer, "connected");
    const std::string name = "bench-room-" + std::to_string(room);
    Request(*peer, p == 0 ? nlohmann::json{{"op", "create"}, {"name", name}, {"maxPlayers", 4}}
                          : nlohmann::json{{"op", "join"}, {"name", name}});
    AwaitNotice(*peer, "joined");
    peers.push_back(std::move(peer));
  }
  return peers;
}

// Starts every room's run once all are built (peers in room order, four a room): the
// master raises the start, every member joins the relay.
void StartRuns(std::vector<std::unique_ptr<Peer>>& peers) {
  for (size_t first = 0; first < peers.size(); first += 4) Request(*peers[first], {{"op", "event"}, {"code", 110}});
  for (auto& peer : peers) AwaitNotice(*peer, "event");
  const auto join = net::EncodeRoomFrame(net::RoomChannel::Relay, lockstep::EncodeMessage(lockstep::JoinMessage{4, 1, std::vector<uint8_t>(200, 1)}));
  for (auto& peer : peers) {
    Write(*peer, join);
    Flush(*peer);
  }
  for (auto& peer : peers) AwaitStart(*peer);
}

struct GeneratorResult {
  int64_t ticks = 0;  // closed ticks seen by the rooms' peer 0 in the window
  int64_t bytes = 0;  // both ways, in the window
  std::vector<double> lateness_ms;
  std::vector<double> verified_ms;  // command sent to verified on all four peers
  int64_t lost_links = 0;
};

// Plays the peers until `end`, counting from `measure_from` on.
GeneratorResult Generate(std::vector<Peer*> peers, int64_t measure_from, int64_t end, int room_core, std::atomic<pid_t>& tid) {
  pthread_setname_np(pthread_self(), "rooms-gen");
  tid = room_bench::CurrentThreadId();
  room_bench::KeepOffCore(tid, room_core);
  GeneratorResult result;
  const int epoll = ::epoll_create1(0);
  for (size_t i = 0; i < peers.size(); ++i) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = i;
    ::epoll_ctl(epoll, EPOLL_CTL_ADD, peers[i]->fd, &event);
  }
  // Commands in flight by id: when sent and on how many peers they are verified.
  struct InFlight {
    int64_t sent = 0;
    int verified = 0;
  };
  std::unordered_map<uint64_t, InFlight> in_flight;
  constexpr int64_t kTickNanos = 1'000'000'000 / 60;
  int64_t next_send = Nanos();
  int64_t step = 0;
  std::vector<epoll_event> events(512);
  std::vector<uint8_t> buffer(1 << 16);
  // Played on a little past the window, so the threads still run when their times are read.
  const int64_t stop = end + 300'000'000;
  while (Nanos() < stop) {
    const int64_t wait_ms = std::max<int64_t>(0, (next_send - Nanos()) / 1'000'000);
    const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), static_cast<int>(wait_ms));
    const int64_t now = Nanos();
    const bool measuring = now >= measure_from && now < end;
    for (int e = 0; e < n; ++e) {
      Peer& peer = *peers[events[static_cast<size_t>(e)].data.u64];
      // One read an event: epoll is level-triggered, so what is left reports again.
      const ssize_t got = ::recv(peer.fd, buffer.data(), buffer.size(), 0);
      if (got == 0) ++result.lost_links;
      if (got <= 0) continue;
      if (measuring) result.bytes += got;
      peer.reader.Feed(std::span(buffer.data(), static_cast<size_t>(got)));
      while (auto frame = peer.reader.Next()) {
        if (frame->channel != net::RoomChannel::Relay) continue;
        auto message = lockstep::DecodeMessage(frame->payload);
        if (!message || !std::holds_alternative<lockstep::TickMessage>(*message)) continue;
        const auto& tick = std::get<lockstep::TickMessage>(*message);
        peer.last_tick = tick.tick;
        // As the runner does: a checksum of every verified tick.
        Write(peer, net::EncodeRoomFrame(net::RoomChannel::Relay,
                                         lockstep::EncodeMessage(lockstep::ChecksumMessage{-1, tick.tick, 0x5eedu * static_cast<uint64_t>(tick.tick)})));
        for (const lockstep::WireSlot& slot : tick.slots) {
          if (!slot.command || slot.command->bytes.size() != 8) continue;
          uint64_t id = 0;
          for (uint8_t byte : slot.command->bytes) id = (id << 8) | byte;
          auto it = in_flight.find(id);
          if (it == in_flight.end() || ++it->second.verified < 4) continue;
          if (it->second.sent >= measure_from && it->second.sent < end) result.verified_ms.push_back(static_cast<double>(now - it->second.sent) / 1e6);
          in_flight.erase(it);
        }
        if (peer.index != 0) continue;
        const int64_t phase = now - static_cast<int64_t>(tick.tick) * kTickNanos;
        peer.best_phase = std::min(peer.best_phase, phase);
        if (!measuring) continue;
        ++result.ticks;
        result.lateness_ms.push_back(static_cast<double>(phase - peer.best_phase) / 1e6);
      }
    }
    if (now >= next_send) {
      for (Peer* peer : peers) {
        if ((step + peer->index) % kCommandEvery != 0) continue;
        const uint64_t id = (static_cast<uint64_t>(peer->room) << 32) | (static_cast<uint64_t>(peer->index) << 28) | ++peer->sequence;
        std::vector<uint8_t> bytes(8);
        for (int b = 0; b < 8; ++b) bytes[static_cast<size_t>(b)] = static_cast<uint8_t>(id >> (56 - 8 * b));
        in_flight[id] = InFlight{Nanos(), 0};
        Write(*peer, net::EncodeRoomFrame(net::RoomChannel::Relay,
                                          lockstep::EncodeMessage(lockstep::InputMessage{lockstep::InputKind::Command, 0, peer->sequence,
                                                                                         peer->last_tick + 1 + kInputDelay, bytes})));
      }
      ++step;
      next_send += kTickNanos;
      // A phone services its link once a frame: the frame's checksums and command go out
      // together.
      for (Peer* peer : peers) {
        if (peer->out.empty()) continue;
        if (measuring) result.bytes += static_cast<int64_t>(peer->out.size());
        Flush(*peer);
      }
    }
  }
  ::close(epoll);
  return result;
}

// What a group of threads ran and waited over the window, as shares of one core.
struct ThreadShares {
  double cpu_sum = 0;
  double cpu_busiest = 0;
  double wait_sum = 0;
};

std::vector<room_bench::ThreadTimes> Snapshot(const std::vector<pid_t>& threads) {
  std::vector<room_bench::ThreadTimes> times;
  for (pid_t tid : threads) times.push_back(room_bench::ReadThreadTimes(tid));
  return times;
}

ThreadShares SharesSince(const std::vector<pid_t>& threads, const std::vector<room_bench::ThreadTimes>& before) {
  ThreadShares shares;
  for (size_t i = 0; i < threads.size(); ++i) {
    const room_bench::ThreadTimes now = room_bench::ReadThreadTimes(threads[i]);
    const double cpu = 100 * (now.run_s - before[i].run_s) / kMeasureSeconds;
    shares.cpu_sum += cpu;
    shares.cpu_busiest = std::max(shares.cpu_busiest, cpu);
    shares.wait_sum += 100 * (now.wait_s - before[i].wait_s) / kMeasureSeconds;
  }
  return shares;
}

// Rooms of four over TCP on that many I/O threads (0: the room front's default).
void PlayRooms(benchmark::State& state, int rooms, int io_threads) {
  Services services(io_threads, room_bench::IdlestCore());
  std::vector<std::unique_ptr<Peer>> peers;
  const auto build_started = Clock::now();
  for (int r = 0; r < rooms; ++r) {
    for (auto& peer : BuildRoom(services, r)) peers.push_back(std::move(peer));
  }
  StartRuns(peers);
  const double build_seconds = std::chrono::duration<double>(Clock::now() - build_started).count();
  // What the first rooms were sent while the last were built is read and let go: answered
  // all at once it would be a burst no phone sends.
  for (auto& peer : peers) {
    ::fcntl(peer->fd, F_SETFL, ::fcntl(peer->fd, F_GETFL) | O_NONBLOCK);
    uint8_t buffer[65536];
    for (ssize_t n; (n = ::recv(peer->fd, buffer, sizeof buffer, 0)) > 0;) {
      peer->reader.Feed(std::span(buffer, static_cast<size_t>(n)));
      while (peer->reader.Next()) {
      }
    }
  }
  for (auto _ : state) {
    const int64_t start = Nanos();
    const int64_t measure_from = start + static_cast<int64_t>(kWarmupSeconds * 1e9);
    const int64_t end = measure_from + static_cast<int64_t>(kMeasureSeconds * 1e9);
    const int threads_used = std::min(kGeneratorThreads, rooms);
    std::vector<GeneratorResult> results(static_cast<size_t>(threads_used));
    std::vector<std::atomic<pid_t>> generator_tids(static_cast<size_t>(threads_used));
    std::vector<std::thread> threads;
    for (int g = 0; g < threads_used; ++g) {
      std::vector<Peer*> mine;
      for (auto& peer : peers) {
        if (peer->room % threads_used == g) mine.push_back(peer.get());
      }
      threads.emplace_back([&results, &generator_tids, &services, g, mine, measure_from, end] {
        results[static_cast<size_t>(g)] =
            Generate(mine, measure_from, end, services.room_core(), generator_tids[static_cast<size_t>(g)]);
      });
    }
    std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(measure_from)));
    const std::vector<pid_t> room_thread{services.room_thread()};
    std::vector<pid_t> generators;
    for (const auto& tid : generator_tids) generators.push_back(tid.load());
    const auto room_before = Snapshot(room_thread);
    const auto io_before = Snapshot(services.io_threads());
    const auto generators_before = Snapshot(generators);
    std::this_thread::sleep_until(Clock::time_point(std::chrono::nanoseconds(end)));
    const ThreadShares room = SharesSince(room_thread, room_before);
    const ThreadShares io = SharesSince(services.io_threads(), io_before);
    const ThreadShares generator = SharesSince(generators, generators_before);
    for (auto& thread : threads) thread.join();
    GeneratorResult all;
    for (const GeneratorResult& one : results) {
      all.ticks += one.ticks;
      all.bytes += one.bytes;
      all.lost_links += one.lost_links;
      all.lateness_ms.insert(all.lateness_ms.end(), one.lateness_ms.begin(), one.lateness_ms.end());
      all.verified_ms.insert(all.verified_ms.end(), one.verified_ms.begin(), one.verified_ms.end());
    }
    state.SetIterationTime(kMeasureSeconds);
    state.counters["ticks_per_room_s"] = static_cast<double>(all.ticks) / rooms / kMeasureSeconds;
    state.counters["late_p50_ms"] = Percentile(all.lateness_ms, 50);
    state.counters["late_p99_ms"] = Percentile(all.lateness_ms, 99);
    state.counters["verified_p50_ms"] = Percentile(all.verified_ms, 50);
    state.counters["verified_p99_ms"] = Percentile(all.verified_ms, 99);
    state.counters["beyond_delay_p50_ms"] = state.counters["verified_p50_ms"] - kInputDelay * 1000.0 / 60;
    state.counters["beyond_delay_p99_ms"] = state.counters["verified_p99_ms"] - kInputDelay * 1000.0 / 60;
    state.counters["room_core"] = services.room_core();
    state.counters["room_cpu_pct"] = room.cpu_sum;
    state.counters["room_wait_pct"] = room.wait_sum;
    state.counters["io_threads"] = static_cast<double>(services.io_threads().size());
    state.counters["io_cpu_pct"] = io.cpu_sum;
    state.counters["io_busiest_cpu_pct"] = io.cpu_busiest;
    state.counters["io_wait_pct"] = io.wait_sum;
    state.counters["generator_threads"] = threads_used;
    state.counters["generator_cpu_pct"] = generator.cpu_sum;
    state.counters["generator_busiest_cpu_pct"] = generator.cpu_busiest;
    state.counters["generator_wait_pct"] = generator.wait_sum;
    state.counters["MB_per_s"] = static_cast<double>(all.bytes) / kMeasureSeconds / 1e6;
    state.counters["build_s"] = build_seconds;
    if (all.lost_links > 0) state.SkipWithError("the room service closed links");
  }
  for (auto& peer : peers) ::close(peer->fd);
}

// Latency alone: one room, nothing else on the room thread. A fake peer aims its command
// at the tick its relay-synchronised clock is on plus the input delay, as a runner in step
// with the relay does; beyond_delay_* is what the path adds to the delay.
void CommandToVerified(benchmark::State& state) { PlayRooms(state, 1, 0); }

void RoomsOverTcp(benchmark::State& state) { PlayRooms(state, static_cast<int>(state.range(0)), 0); }

// Rooms, then the I/O threads.
void RoomsByIoThreads(benchmark::State& state) {
  PlayRooms(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

BENCHMARK(CommandToVerified)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(RoomsOverTcp)->Arg(100)->Arg(200)->Arg(250)->Arg(500)->Arg(1000)->Arg(1500)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// The same 1000 rooms over 1, 2, 4, 6 and 8 I/O threads.
BENCHMARK(RoomsByIoThreads)->Args({1000, 1})->Args({1000, 2})->Args({1000, 4})->Args({1000, 6})->Args({1000, 8})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
