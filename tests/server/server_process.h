/*
 * Starts the server binary with its standard output on a pipe and reads the ports it listens on
 * from its first lines, then posts JSON to it over loopback. The constructor blocks until those
 * lines arrive, the output ends or the wait runs out; a port still 0 means no usable line came, so
 * check it before using Call. Kill signals the child and reaps it, and the destructor does the
 * same with SIGKILL for a child not yet reaped.
 */
#pragma once
// The quintra-server program as a child process on a free port (tests only).
#include <gtest/gtest.h>

#include <httplib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace test_server {

class ServerProcess {
 public:
  // With rooms, the room service too, on a free port of its own; `extra` are further
  // options (the room service's timings).
  ServerProcess(const std::filesystem::path& db, const char* binary, bool rooms = false,
                const std::vector<std::string>& extra = {}) {
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The argument list holds bare pointers, so this string and the ones in extra must live until
    // the spawn.
    const std::string db_text = db.string();
    std::vector<const char*> argv = {binary, "--db", db_text.c_str(), "--port", "0", "--hash-cost", "min", "--quiet"};
    if (rooms) argv.insert(argv.end(), {"--rooms-port", "0"});
    for (const std::string& option : extra) argv.push_back(option.c_str());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, binary, &actions, nullptr, const_cast<char**>(argv.data()), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that dies early ends the read at once instead of
    // leaving it to time out.
    close(out[1]);
    // The first line names the port, the second the room service's; wait at most 10 s.
    std::string line;
    pollfd readable{out[0], POLLIN, 0};
    const auto lines = [&] { return static_cast<int>(std::count(line.begin(), line.end(), '\n')); };
    // One read may bring half a line or both lines, so newlines are counted. The timeout starts
    // afresh with each poll.
    while (lines() < (rooms ? 2 : 1) && poll(&readable, 1, 10000) > 0) {
      char c[256];
      const ssize_t n = read(out[0], c, sizeof c);
      if (n <= 0) break;
      line.append(c, static_cast<size_t>(n));
    }
    close(out[0]);
    first_line = line.substr(0, line.find('\n'));
    const size_t colon = first_line.rfind(':');
    if (first_line.rfind("listening on 127.0.0.1:", 0) == 0) port = std::stoi(first_line.substr(colon + 1));
    if (rooms && lines() >= 2) {
      const std::string second = line.substr(line.find('\n') + 1, line.find('\n', line.find('\n') + 1) - line.find('\n') - 1);
      if (second.rfind("rooms listening on 127.0.0.1:", 0) == 0) rooms_port = std::stoi(second.substr(second.rfind(':') + 1));
    }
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
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // Once reaped, the pid may belong to another process, so the destructor must not signal
        // it.
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  nlohmann::json Call(const std::string& op, const nlohmann::json& body, const std::string& session = "") const {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
    auto result = client.Post(("/v1/" + op).c_str(), headers, body.dump(), "application/json");
    // No response gives a null value and a body that is not JSON a discarded one; neither throws.
    return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
  }

  std::string first_line;
  int port = 0;
  int rooms_port = 0;

 private:
  pid_t pid_ = -1;
};

}  // namespace test_server
