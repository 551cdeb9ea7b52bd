#pragma once
// quintra-server inside the test process: 127.0.0.1 on a free port, a temporary
// database, the least hashing cost and a clock the test sets.
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/backend_service.h"
#include "server/clock.h"
#include "server/http_front.h"
#include "server/storage/sqlite_storage.h"

namespace test_server {

using Json = nlohmann::json;

// The admin key of TestServer::Options.
inline constexpr const char* kAdminKey = "test-admin-key-0123456789abcdef0123456789";

struct Answer {
  int status = 0;  // 0: no answer at all
  Json body;
  int code() const { return body.is_object() && body.contains("code") ? body["code"].get<int>() : 0; }
};

// A fresh temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class TestServer {
 public:
  explicit TestServer(server::ServiceOptions options = Options(), server::HttpOptions http = {});
  ~TestServer();

  static server::ServiceOptions Options();

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  server::ManualClock& clock() { return clock_; }
  server::BackendService& service() { return *service_; }
  const std::filesystem::path& database() const { return db_; }

  // POST /v1/<op> with the body, and the session as bearer when not empty.
  Answer Call(const std::string& op, const Json& body, const std::string& session = "") const;
  Answer CallRaw(const std::string& op, const std::string& body, const std::string& session = "") const;
  // A device login (custom kind); its answer.
  Json DeviceLogin(const std::string& device_id) const;
  // A device login, then the display name; the session.
  std::string NewPlayer(const std::string& device_id, const std::string& name) const;

 private:
  TempFolder folder_;
  std::filesystem::path db_;
  server::ManualClock clock_;
  std::unique_ptr<server::SqliteStorage> storage_;
  std::unique_ptr<server::BackendService> service_;
  std::unique_ptr<server::HttpFront> front_;
  std::thread runner_;
  int port_ = -1;
};

// Two players with names, each with a session, and each other's ids.
struct TwoPlayers {
  TestServer server;
  std::string anna = server.NewPlayer("device-anna", "Anna");
  std::string bert = server.NewPlayer("device-bert", "Bert");
  std::string anna_id = server.Call("account/info", {{"displayName", "Anna"}}, bert).body["backendId"];
  std::string bert_id = server.Call("account/info", {{"displayName", "Bert"}}, anna).body["backendId"];
};

}  // namespace test_server
