// quintra-server on loopback under load: 64 keep-alive clients against 10,000 accounts
// (each with stats, a friend list and player data), and logins at the default cost.
// Each benchmark reports req/s and the p50 / p99 latency of one request in µs.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/backend_service.h"
#include "server/clock.h"
#include "server/http_front.h"
#include "server/periods.h"
#include "server/storage/sqlite_storage.h"

namespace {

using nlohmann::json;
// Also the modulus for the friend numbers in Seed, so a friend is always one of the seeded
// accounts.
constexpr int kAccounts = 10000;
// Sessions() makes this many sessions and BM_PasswordLogin links this many names. Both are looked
// up by client number, so a load on them must not run more clients than this.
constexpr int kClients = 64;

// Fills the file in one transaction: the service's own path would take one fsync per row.
void Seed(const std::filesystem::path& file, int64_t now) {
  { server::SqliteStorage migrate(file); }
  // The storage object above has already gone out of scope: its constructor has to leave the
  // tables behind that the inserts below name.
  SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
  SQLite::Transaction transaction(db);
  SQLite::Statement account(db, "INSERT INTO accounts (id, display_name, display_folded, created_at) VALUES (?, ?, ?, 0)");
  SQLite::Statement device(db, "INSERT INTO devices (device_key, account) VALUES (?, ?)");
  SQLite::Statement stat(db, "INSERT INTO stats (account, name, value, period) VALUES (?, ?, ?, ?)");
  SQLite::Statement data(db, "INSERT INTO user_data (account, key, value, is_public) VALUES (?, ?, ?, ?)");
  SQLite::Statement buddy(db, "INSERT INTO friends (account, friend, added) VALUES (?, ?, ?)");
  // The fixed seed gives the same stat values on each run, so results can be compared.
  std::mt19937 random(7);
  for (int i = 1; i <= kAccounts; ++i) {
    // The text id goes into accounts alone; the other four tables carry the plain number i. For i
    // = 17 the row holds BENCH17, Player17 and player17.
    account.bind(1, "BENCH" + std::to_string(i));
    account.bind(2, "Player" + std::to_string(i));
    account.bind(3, "player" + std::to_string(i));
    account.exec();
    // SQLite refuses new bindings on a statement that has been stepped but not reset, so each exec
    // here is followed by a reset.
    account.reset();
    device.bind(1, "bench-device-key-" + std::to_string(i));
    device.bind(2, i);
    device.exec();
    device.reset();
    for (const char* name : {"wins", "losses", "ties", "PointsAlltime", "PointsWeekly", "PointsMonthly"}) {
      stat.bind(1, i);
      stat.bind(2, name);
      // Values run from 0 to 499, so with 10,000 accounts many share a value.
      stat.bind(3, static_cast<int>(random() % 500));
      stat.bind(4, server::PeriodOf(name, now));
      stat.exec();
      stat.reset();
    }
    for (int k = 0; k < 20; ++k) {
      data.bind(1, i);
      // The zero pads the key to two digits: S_00 to S_19, the same keys that Sessions() writes
      // for its own accounts.
      data.bind(2, "S_" + std::string(k < 10 ? "0" : "") + std::to_string(k));
      data.bind(3, R"({"datum":"12/18/2026 2:13:02 AM","abort":false,"me":0,"name1":"Anna","avatar1":1,"points1":3,"pid1":"A","name2":"Bert","avatar2":2,"points2":0,"pid2":"B"})");
      data.bind(4, 0);
      data.exec();
      data.reset();
    }
    for (int f = 1; f <= 10; ++f) {
      buddy.bind(1, i);
      // The remainder is 0 to 9999 and the 1 in front makes it an account number. For i = 9990 and
      // f = 1 it is 1 + 10027 % 10000 = 28. The ten friends lie 38, 75 and so on up to 371 places
      // further round the circle, so none is the account itself and none comes twice.
      buddy.bind(2, 1 + (i + f * 37) % kAccounts);
      buddy.bind(3, f);
      buddy.exec();
      buddy.reset();
    }
  }
  // Without the commit the transaction's destructor would roll back the rows.
  transaction.commit();
}

// Owns a complete server: seeded file, storage, service, HTTP front and the thread that runs it.
// Each layer is built on a reference to the one before, which fixes the order of construction and,
// in reverse, of teardown.
class Backend {
 public:
  explicit Backend(server::HashCost cost) {
    folder_ = std::filesystem::temp_directory_path() / ("quintra-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    // Seeding is finished, and its connection closed, before the storage that serves the requests
    // opens the file.
    Seed(folder_ / "b.db", clock_.Now());
    storage_ = std::make_unique<server::SqliteStorage>(folder_ / "b.db");
    server::ServiceOptions options;
    options.hash_cost = cost;
    // Load, not abuse: the limits would otherwise refuse the benchmark itself.
    options.logins_per_address = {1 << 30, 60};
    options.logins_per_device = {1 << 30, 60};
    options.login_failures_per_name = {1 << 30, 60};
    service_ = std::make_unique<server::BackendService>(*storage_, clock_, options);
    server::HttpOptions http;
    // More than the 64 connections that the largest load holds open at once.
    http.workers = 160;
    front_ = std::make_unique<server::HttpFront>(*service_, http);
    // Bind hands back the port before the runner thread exists, so port_ is set once and the
    // client threads can read it without a lock.
    port_ = front_->Bind();
    runner_ = std::thread([this] { front_->Run(); });
  }
  ~Backend() {
    // Stop has to come before join, which waits for Run to return. Only then are the layers taken
    // down from the top, and the folder is removed once the storage is gone.
    front_->Stop();
    runner_.join();
    front_.reset();
    service_.reset();
    storage_.reset();
    std::filesystem::remove_all(folder_);
  }
  int port() const { return port_; }
  server::BackendService& service() { return *service_; }

 private:
  std::filesystem::path folder_;
  server::SystemClock clock_;
  std::unique_ptr<server::SqliteStorage> storage_;
  std::unique_ptr<server::BackendService> service_;
  std::unique_ptr<server::HttpFront> front_;
  std::thread runner_;
  int port_ = 0;
};

// Built at the first call and kept until the process ends, so the seeding is paid once and the
// benchmarks share one database, with what earlier ones wrote to it.
Backend& Shared() {
  static Backend backend(server::HashCost::Interactive);
  return backend;
}

// One request as a client sends it.
struct Request {
  // The operation name: Load puts it after /v1/ in the path, and Handle takes the same kind of
  // name directly.
  std::string op;
  std::string body;
};

// Runs `per_client` requests on each of `clients` keep-alive connections; reports.
void Load(benchmark::State& state, int clients, int per_client,
          const std::function<Request(int client, int i)>& make, const std::function<std::string(int client)>& session) {
  // The server and the sessions are ready before the clock starts, so neither the seeding nor the
  // session logins count in the result.
  Backend& backend = Shared();
  std::vector<std::vector<double>> latencies(static_cast<size_t>(clients));
  std::vector<std::string> sessions;
  for (int c = 0; c < clients; ++c) sessions.push_back(session(c));
  std::atomic<int> failures{0};
  std::atomic<int> last_failure{0};
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      // The connection is opened by the first Post, so the first latency of each client includes
      // the connect.
      httplib::Client client("127.0.0.1", backend.port());
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      httplib::Headers headers;
      // An empty session means no Authorization header; the login benchmarks send their requests
      // that way.
      if (!sessions[static_cast<size_t>(c)].empty()) headers.emplace("Authorization", "Bearer " + sessions[static_cast<size_t>(c)]);
      // Each thread writes only to its own list, which needs no lock; the lists are joined after
      // the threads have ended. The request is built before t0 and stays out of the latency.
      auto& mine = latencies[static_cast<size_t>(c)];
      mine.reserve(static_cast<size_t>(per_client));
      for (int i = 0; i < per_client; ++i) {
        const Request request = make(c, i);
        const auto t0 = std::chrono::steady_clock::now();
        auto result = client.Post(("/v1/" + request.op).c_str(), headers, request.body, "application/json");
        mine.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        // A failed request keeps its latency in the list. The code stored is the HTTP status if
        // there was a reply, else the negated httplib error, so the sign tells the two apart. With
        // several failures the last thread to write wins.
        if (!result || result->status != 200) {
          ++failures;
          last_failure = result ? result->status : -static_cast<int>(result.error());
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::vector<double> all;
  for (auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  // The iteration time is that of the whole load, from before the threads start until the last has
  // joined.
  state.SetIterationTime(seconds);
  state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
  // Picks by position in the sorted list: of 64 x 300 = 19,200 latencies, p50 is index 9,600 and
  // p99 index 19,008. With 20 requests p99 is index 19, the slowest. At least one request must
  // have run.
  state.counters["p50_us"] = all[all.size() / 2];
  state.counters["p99_us"] = all[all.size() * 99 / 100];
  state.counters["failed"] = failures.load();
  if (failures > 0) state.counters["last_failure"] = last_failure.load();
}

// A session for benchmark account n (device login on the service directly).
std::string Login(int n) {
  const auto reply = Shared().service().Handle(
      "login/device", R"({"titleId":"quintra","kind":"custom","deviceId":"bench-device-)" + std::to_string(n) + "\"}", "",
      "127.0.0.1");
  // A reply without a session gives an empty string, and Load would then send no Authorization
  // header.
  return json::parse(reply.body).value("session", "");
}

// The benchmark's own 64 accounts log in by device (the seeded ones have no device id
// to log in with); they read the same boards and tables as the 10,000.
const std::vector<std::string>& Sessions() {
  static const std::vector<std::string> sessions = [] {
    std::vector<std::string> out;
    // The raw string keeps its backslashes on purpose: the record goes inside a JSON string, so
    // its quotes must arrive escaped.
    const std::string record = R"({\"datum\":\"12/18/2026 2:13:02 AM\",\"abort\":false,\"me\":0})";
    for (int c = 0; c < kClients; ++c) {
      const std::string session = Login(c);
      auto& service = Shared().service();
      for (int half = 0; half < 2; ++half) {
        std::string data;
        // The first half sends S_00 to S_09 and the second S_10 to S_19, ten keys to an update.
        for (int k = half * 10; k < half * 10 + 10; ++k) {
          data += std::string(data.empty() ? "" : ",") + "\"S_" + (k < 10 ? "0" : "") + std::to_string(k) + "\":\"" + record + "\"";
        }
        service.Handle("userdata/update", "{\"data\":{" + data + "}}", session, "127.0.0.1");
      }
      for (int f = 1; f <= 10; ++f) {
        // Client 0 adds Player1 to Player10, client 63 adds Player6301 to Player6310: names that
        // Seed created, with no overlap between clients.
        service.Handle("friends/add", R"({"displayName":"Player)" + std::to_string(c * 100 + f) + "\"}", session, "127.0.0.1");
      }
      // 250 is near the middle of the seeded 0 to 499, so the wins board has accounts on both
      // sides for leaderboard/around.
      service.Handle("stats/update", R"({"statistics":[{"name":"wins","value":250},{"name":"PointsWeekly","value":250}]})",
                     session, "127.0.0.1");
      out.push_back(session);
    }
    return out;
  }();
  return sessions;
}

// None of these bodies names an account; the session in the header tells one client's request from
// another's.
const Request kStats{"stats/get", "{}"};
const Request kUserData{"userdata/get", "{}"};
const Request kFriends{"friends/list", "{}"};
const Request kTop{"leaderboard/top", R"({"statistic":"PointsWeekly","start":0,"max":100})"};
const Request kAround{"leaderboard/around", R"({"statistic":"wins","max":15})"};

void Reads(benchmark::State& state, const Request& request) {
  for (auto _ : state) {
    Load(state, kClients, 300, [&](int, int) { return request; }, [](int c) { return Sessions()[static_cast<size_t>(c)]; });
  }
}

void BM_StatsGet(benchmark::State& state) { Reads(state, kStats); }
void BM_UserDataGet(benchmark::State& state) { Reads(state, kUserData); }
void BM_FriendsList(benchmark::State& state) { Reads(state, kFriends); }
void BM_LeaderboardTop(benchmark::State& state) { Reads(state, kTop); }
void BM_LeaderboardAround(benchmark::State& state) { Reads(state, kAround); }

void BM_Mix(benchmark::State& state) {
  const Request* mix[] = {&kStats, &kUserData, &kFriends, &kTop, &kAround};
  for (auto _ : state) {
    // Client 0 starts with kStats, client 1 with kUserData, and so on, so the kinds are mixed at
    // any moment. Over 300 requests each client sends 60 of each kind.
    Load(state, kClients, 300, [&](int c, int i) { return *mix[(c + i) % 5]; },
         [](int c) { return Sessions()[static_cast<size_t>(c)]; });
  }
}

void BM_DeviceLogin(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // The total is the same for both arguments: one client sends 6400 / 1 / 4 = 1,600 requests, 64
    // clients send 25 each. The lone client goes through 50 device ids 32 times; with 64 clients i
    // stays below 50, so an id comes once per client. The factor 1000 keeps the clients' ids
    // apart.
    Load(state, clients, 6400 / clients / 4, [](int c, int i) {
      return Request{"login/device", R"({"titleId":"quintra","kind":"custom","deviceId":"bench-login-)" + std::to_string(c * 1000 + i % 50) + "\"}"};
    }, [](int) { return std::string(); });
  }
}

// User-name logins at the default argon2id cost (2 passes, 64 MiB).
void BM_PasswordLogin(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  // Runs once per process, before the first load: gives the accounts of Sessions() the names
  // bench0 to bench63 that the logins below use.
  static const bool linked = [] {
    for (int c = 0; c < kClients; ++c) {
      Shared().service().Handle("account/link",
                                R"({"username":"bench)" + std::to_string(c) + R"(","email":"bench)" + std::to_string(c) +
                                    R"(@example.org","password":"secret-1"})",
                                Sessions()[static_cast<size_t>(c)], "127.0.0.1");
    }
    return true;
  }();
  (void)linked;
  for (auto _ : state) {
    // One client sends 20 logins, 64 clients send 2 each, 128 together.
    Load(state, clients, clients == 1 ? 20 : 2, [](int c, int) {
      return Request{"login/username", R"({"titleId":"quintra","username":"bench)" + std::to_string(c) + R"(","password":"secret-1"})"};
    }, [](int) { return std::string(); });
  }
}

}  // namespace

// Each run is a single load. Manual time makes the report use the seconds that Load sets; the
// loop's own time would include the building of server and sessions.
BENCHMARK(BM_StatsGet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UserDataGet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendsList)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardTop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardAround)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceLogin)->Arg(1)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasswordLogin)->Arg(1)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
