// The quintra-server program itself: its first line, a clean stop on SIGTERM, and no
// answered write lost when it is killed outright.
#include <gtest/gtest.h>

#include <httplib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "tests/server/test_server.h"

// Runs the real server binary against a database in a temporary folder and talks to it over HTTP.
// The helper class spawns the child, takes the port from its first line and posts JSON to it. One
// test checks that a login is answered and that SIGTERM ends in a normal exit; the other writes,
// kills the process with SIGKILL and reads everything back through a second process on the same
// file.
extern char** environ;

namespace {

using nlohmann::json;

class ServerProcess {
 public:
  explicit ServerProcess(const std::filesystem::path& db) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, the only way the test learns
    // the port.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string db_text = db.string();
    // Port 0 lets the system choose a free port, so servers running side by side do not clash.
    std::vector<const char*> argv = {QUINTRA_SERVER_BIN, "--db", db_text.c_str(), "--port", "0", "--hash-cost", "min", "--quiet", nullptr};
    EXPECT_EQ(posix_spawn(&pid_, QUINTRA_SERVER_BIN, &actions, nullptr, const_cast<char**>(argv.data()), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The first line names the port; wait for it at most 10 s.
    std::string line;
    pollfd readable{out[0], POLLIN, 0};
    // Reading goes on until a whole line is there, since a read may stop in the middle of the port
    // number.
    while (line.find('\n') == std::string::npos && poll(&readable, 1, 10000) > 0) {
      char c[256];
      const ssize_t n = read(out[0], c, sizeof c);
      if (n <= 0) break;
      line.append(c, static_cast<size_t>(n));
    }
    close(out[0]);
    first_line = line.substr(0, line.find('\n'));
    const size_t colon = first_line.rfind(':');
    if (first_line.rfind("listening on 127.0.0.1:", 0) == 0) port = std::stoi(first_line.substr(colon + 1));
  }
  ~ServerProcess() {
    if (pid_ > 0) Kill(SIGKILL);
  }
  // The exit status, or -1 when it did not end within 10 s.
  int Kill(int signal) {
    kill(pid_, signal);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      // The status is the raw one from waitpid, so callers take it apart with WIFEXITED and
      // WEXITSTATUS.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  // The HTTP status is not passed on; a caller sees only the body, or null when nothing answered.
  json Call(const std::string& op, const json& body, const std::string& session = "") const {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
    auto result = client.Post(("/v1/" + op).c_str(), headers, body.dump(), "application/json");
    return result ? json::parse(result->body, nullptr, false) : json();
  }

  std::string first_line;
  int port = 0;

 private:
  pid_t pid_ = -1;
};

TEST(ServerProcess, PrintsItsPortAndStopsCleanlyOnSigterm) {
  test_server::TempFolder folder;
  ServerProcess process(folder.path() / "b.db");
  ASSERT_GT(process.port, 0) << process.first_line;
  EXPECT_TRUE(process.Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", "device-0001"}})
                  .contains("session"));
  const int status = process.Kill(SIGTERM);
  ASSERT_NE(status, -1);
  // A process ended by the signal itself would fail here; the server has to catch SIGTERM and exit
  // with 0.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ServerProcess, KillNineAfterAnAnsweredWriteLosesNothing) {
  test_server::TempFolder folder;
  std::string id;
  {
    ServerProcess process(folder.path() / "b.db");
    ASSERT_GT(process.port, 0) << process.first_line;
    const json login = process.Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", "device-0001"}});
    id = login["backendId"];
    const std::string session = login["session"];
    process.Call("profile/display-name", {{"name", "Anna"}}, session);
    process.Call("stats/update", {{"statistics", {{{"name", "wins"}, {"value", 12}}}}}, session);
    const json written = process.Call("userdata/update", {{"data", {{"S_00", "record"}}}}, session);
    // The empty object is the answer to a write that succeeded. Waiting for it matters, as only
    // answered writes are promised to survive.
    ASSERT_EQ(written, json::object());
    process.Kill(SIGKILL);
  }
  // The first process is dead and reaped by now, so what this one reads can only come from the
  // file.
  ServerProcess again(folder.path() / "b.db");
  ASSERT_GT(again.port, 0);
  const json login = again.Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", "device-0001"}});
  EXPECT_EQ(login["backendId"], id);
  EXPECT_EQ(login["info"]["profile"]["displayName"], "Anna");
  EXPECT_EQ(login["info"]["statistics"][0]["value"], 12);
  EXPECT_EQ(login["info"]["userData"]["S_00"]["value"], "record");
}

}  // namespace
