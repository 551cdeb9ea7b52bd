// The backend's request handling: the first byte picks an operation, the rest is its
// body, sent with a live session (the admin ops with the admin key). Nothing may crash, hang or answer outside the codes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "server/backend_service.h"
#include "server/clock.h"
#include "server/storage/sqlite_storage.h"

namespace {

const char* const kOps[] = {
    "login/device", "login/username", "account/link", "account/unlink-custom-id", "account/info",
    "profile/display-name", "profile/avatar", "userdata/update", "userdata/get", "friends/list",
    "friends/add", "friends/remove", "friends/tags", "stats/get", "stats/update", "leaderboard/top",
    "leaderboard/around", "push/register", "push/invite", "push/poll", "account/delete", "no/such-op",
    "admin/push",
};

constexpr const char* kAdminKey = "fuzz-admin-key-0123456789abcdef0123456789";

struct World {
  World() {
    const auto file = std::filesystem::temp_directory_path() / ("quintra-fuzz-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(file);
    storage = std::make_unique<server::SqliteStorage>(file);
    server::ServiceOptions options;
    options.hash_cost = server::HashCost::Minimum;
    options.max_poll_seconds = 0;  // a poll never waits here
    options.admin_key = kAdminKey;
    service = std::make_unique<server::BackendService>(*storage, clock, options);
    session = Login("device-fuzz-1");
    Login("device-fuzz-2");
  }
  std::string Login(const std::string& device) {
    const auto reply = service->Handle("login/device", R"({"titleId":"quintra","kind":"custom","deviceId":")" + device + "\"}",
                                       "", "127.0.0.1");
    const size_t at = reply.body.find("\"session\":\"");
    return reply.body.substr(at + 11, 64);
  }
  server::ManualClock clock{1798286400};
  std::unique_ptr<server::SqliteStorage> storage;
  std::unique_ptr<server::BackendService> service;
  std::string session;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  if (size == 0) return 0;
  const char* op = kOps[data[0] % (sizeof kOps / sizeof kOps[0])];
  // Deleting the account would end every later call at the session check.
  if (std::string(op) == "account/delete") return 0;
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string bearer = std::string(op) == "admin/push" ? std::string(kAdminKey) : world.session;
  const server::Reply reply = world.service->Handle(op, body, bearer, "127.0.0.1");
  if (reply.status < 200 || reply.status > 599 || reply.body.empty()) __builtin_trap();
  world.clock.Advance(1);
  return 0;
}
