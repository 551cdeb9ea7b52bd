/*
 * Runs a complete server for tests and talks to it through real HTTP requests. The constructor
 * builds storage, service and front in that order, because each takes a reference to the one
 * before, then binds a port and serves on a second thread. Call, DeviceLogin and NewPlayer all end
 * in CallRaw, which opens a new client per request and turns the reply into an Answer.
 */
#include "tests/server/test_server.h"

#include <httplib.h>

#include <random>
#include <stdexcept>

namespace test_server {

TempFolder::TempFolder() {
  std::random_device random;
  // Two random numbers in the name keep test processes running side by side out of each other's
  // database.
  path_ = std::filesystem::temp_directory_path() / ("quintra-server-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // The error_code overload is used because a throw from a destructor would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

server::ServiceOptions TestServer::Options() {
  server::ServiceOptions options;
  options.hash_cost = server::HashCost::Minimum;
  options.title_data = {{"VERSION_ANDROID", "0.1.0"}};
  options.banned_words = {"badword"};
  options.admin_key = kAdminKey;
  return options;
}

// 2026-12-26 12:00 UTC, a Saturday of ISO week 52.
constexpr int64_t kStart = 1798286400;

// folder_ is declared before db_, so the folder exists when the database path is built, and it is
// removed last, after storage_ is gone.
TestServer::TestServer(server::ServiceOptions options, server::HttpOptions http)
    : db_(folder_.path() / "backend.db"), clock_(kStart) {
  storage_ = std::make_unique<server::SqliteStorage>(db_);
  service_ = std::make_unique<server::BackendService>(*storage_, clock_, std::move(options));

  front_ = std::make_unique<server::HttpFront>(*service_, http);
  port_ = front_->Bind();
  // Thrown before the thread starts: the destructor does not run for a half-built object, and a
  // joinable std::thread destroyed without a join would terminate the process.
  if (port_ < 0) throw std::runtime_error("test server cannot bind");
  runner_ = std::thread([this] { front_->Run(); });
  while (!front_->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
  // Stop must come first, since join waits until Run returns.
  front_->Stop();
  runner_.join();
}

Answer TestServer::CallRaw(const std::string& op, const std::string& body, const std::string& session) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(35, 0);
  httplib::Headers headers;
  if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
  auto result = client.Post(("/v1/" + op).c_str(), headers, body, "application/json");
  if (!result) return {};
  // Parsing without exceptions turns a body that is not JSON into a discarded value, for which
  // code() gives 0 while the HTTP status is kept.
  return Answer{result->status, Json::parse(result->body, nullptr, false)};
}

Answer TestServer::Call(const std::string& op, const Json& body, const std::string& session) const {
  return CallRaw(op, body.dump(), session);
}

Json TestServer::DeviceLogin(const std::string& device_id) const {
  return Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", device_id}}).body;
}

std::string TestServer::NewPlayer(const std::string& device_id, const std::string& name) const {
  // A login answer without a session gives an empty string, and the name is then sent with no
  // Authorization header.
  const std::string session = DeviceLogin(device_id).value("session", "");
  Call("profile/display-name", {{"name", name}}, session);
  return session;
}

}  // namespace test_server
