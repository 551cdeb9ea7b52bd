/*
 * Starts a client program with its standard input and output on pipes and drives it with one text
 * line per request. The verb methods build a request, RequestLine sends it and reads until an
 * answer line or a time limit, and Done turns the answer into a test result. The child's exit
 * status is collected once by Reap and kept in status_, which the other methods consult before
 * they touch the process. Quit and the destructor both ask first, then close the pipes and wait
 * for the end; the destructor goes on to kill.
 */
#include "platform/testing/client_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <deque>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testkit {
namespace {

using Clock = std::chrono::steady_clock;

// Stream formatting keeps the number short: 10 gives "10", where std::to_string would give
// "10.000000".
std::string Seconds(double s) {
  std::ostringstream text;
  text << s;
  return text.str();
}

// A pipe may take only part of the text, so this goes on from the last byte written. An
// interrupted write is tried again.
bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// A failed start does not throw: pid_ stays -1, running() is false and each request answers with a
// failure.
ClientProcess::ClientProcess(ClientOptions options) : options_(std::move(options)) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(options_.data_dir, ec);
  // Appends to the folder's own name, so "anna" logs to "anna.log" beside the folder, not inside
  // it.
  if (options_.log_file.empty()) options_.log_file = options_.data_dir.string() + ".log";

  std::vector<std::string> args = {options_.program.string(), "--headless", "--drive", "--data-dir",
                                   options_.data_dir.string()};
  if (options_.realtime) args.push_back("--realtime");
  if (!options_.adverts) args.push_back("--no-adverts");
  if (!options_.assets_dir.empty()) args.insert(args.end(), {"--assets-dir", options_.assets_dir.string()});
  if (!options_.language.empty()) args.insert(args.end(), {"--lang", options_.language});
  if (!options_.backend.empty()) args.insert(args.end(), {"--backend", options_.backend});
  if (!options_.rooms.empty()) args.insert(args.end(), {"--rooms", options_.rooms});
  args.insert(args.end(), options_.extra_arguments.begin(), options_.extra_arguments.end());
  std::vector<char*> argv;
  // These pointers go into the strings of args, which must not change or be destroyed before the
  // spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Close-on-exec, so other children (the next client) do not hold this one's pipes open.
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on 0 and 1 do not inherit close-on-exec, so the child keeps these while the
  // original pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Append mode keeps the log of an earlier client that used the same file.
  posix_spawn_file_actions_addopen(&actions, 2, options_.log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  // The child's ends are closed in this process by now; holding the write end of its output open
  // would keep reads from ever seeing the end.
  to_child_ = in[1];
  from_child_ = out[0];
  if (error != 0) {
    // The pid is not specified after a failed spawn, so it goes back to the value that means no
    // child.
    pid_ = -1;
    Close();
  }
}

ClientProcess::~ClientProcess() {
  if (pid_ > 0 && !status_) {
    // Teardown should not wait out the normal margin for a client that hangs: at most 5 s for the
    // answer, then 10 s for the end.
    options_.answer_margin_seconds = 5;
    if (running()) Request({"quit", {}}, 0);
    Close();
    if (!WaitForEnd(10)) {
      ::kill(pid_, SIGKILL);
      // Blocking is fine here, as SIGKILL cannot be caught or ignored, and the wait leaves no
      // zombie behind.
      Reap(true);
    }
  }
  Close();
}

// Resetting to -1 makes repeated calls harmless; a stale number could by then belong to another
// open file.
void ClientProcess::Close() {
  if (to_child_ >= 0) ::close(to_child_);
  if (from_child_ >= 0) ::close(from_child_);
  to_child_ = from_child_ = -1;
}

bool ClientProcess::Reap(bool block) {
  // waitpid gives the status of a child once, so later calls must use the kept value.
  if (status_) return true;
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  // Without blocking, 0 means the child still runs; that and an error both count as not ended.
  if (r != pid_) return false;
  status_ = status;
  return true;
}

// Asking also reaps a child that has ended, so status_ may be filled by this call.
bool ClientProcess::running() { return pid_ > 0 && !Reap(false); }

void ClientProcess::CloseInput() {
  if (to_child_ >= 0) ::close(to_child_);
  to_child_ = -1;
}

// Polls every 10 ms because waitpid has no time limit. Even with 0 seconds the child is checked
// once.
std::optional<int> ClientProcess::WaitForEnd(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!Reap(false) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return status_;
}

void ClientProcess::Signal(int signal) {
  // After reaping, the pid may be given to another process, and kill with -1 would reach every
  // process this one may signal.
  if (pid_ > 0 && !status_) ::kill(pid_, signal);
}

drive::Answer ClientProcess::Failed(std::string reason) {
  return {false, reason + "\n--- last lines of " + options_.log_file.string() + ":\n" + LogTail()};
}

drive::Answer ClientProcess::Request(const drive::Request& request, double waits) {
  return RequestLine(drive::FormatRequest(request), waits);
}

drive::Answer ClientProcess::RequestLine(const std::string& line, double waits) {
  if (pid_ <= 0) return Failed("the client did not start");
  if (!running()) return Failed("the client has ended (status " + std::to_string(status_.value_or(-1)) + ")");
  if (to_child_ < 0 || !WriteAll(to_child_, line + "\n")) return Failed("cannot send \"" + line + "\"");
  // Waiting 10 s for a node with the default margin of 30 gives the child 40 s in all, so its own
  // timeout can answer first.
  const double bound = waits + options_.answer_margin_seconds;
  const auto deadline = Clock::now() + std::chrono::duration<double>(bound);
  while (true) {
    // One read may bring part of a line or several lines. Whole lines are taken off the front, and
    // the rest stays in pending_ for the next pass or the next request.
    for (size_t newline; (newline = pending_.find('\n')) != std::string::npos;) {
      const std::string got = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      // Anything else on standard output (a library's chatter) is not an answer.
      if (auto answer = drive::ParseAnswer(got)) return *answer;
    }
    if (pending_.size() > drive::kMaxAnswerBytes) return Failed("an answer line to \"" + line + "\" is too long");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return Failed("no answer to \"" + line + "\" within " + Seconds(bound) + " s");
    pollfd readable{from_child_, POLLIN, 0};
    // Sleeping at most 200 ms at a time lets the loop notice a child that ended while its output
    // pipe is still held open.
    const int ready = ::poll(&readable, 1, static_cast<int>(std::min<long long>(left, 200)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      if (!running()) return Failed("the client ended before answering \"" + line + "\"");
      continue;
    }
    char chunk[4096];
    const ssize_t n = ready < 0 ? -1 : ::read(from_child_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Gives the child time to finish its log and be reaped before the failure quotes the last
      // lines.
      WaitForEnd(5);
      return Failed("the client closed its output before answering \"" + line + "\"");
    }
    pending_.append(chunk, static_cast<size_t>(n));
  }
}

::testing::AssertionResult ClientProcess::Done(const drive::Answer& answer, const std::string& what) {
  if (answer.ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << answer.value;
}

::testing::AssertionResult ClientProcess::Tap(const std::string& node) { return Done(Request({"tap", {node}}), "tap"); }

::testing::AssertionResult ClientProcess::TapOnTable(const std::string& node) {
  return Done(Request({"tabletap", {node}}), "tap on the table");
}

::testing::AssertionResult ClientProcess::Type(const std::string& node, const std::string& text) {
  return Done(Request({"type", {node, text}}), "type");
}

::testing::AssertionResult ClientProcess::TypeOver(const std::string& node, const std::string& text) {
  return Done(Request({"typeover", {node, text}}), "type over");
}

::testing::AssertionResult ClientProcess::Back() { return Done(Request({"back", {}}), "back"); }

::testing::AssertionResult ClientProcess::Frames(int count) {
  // The real-time allowance grows with the count: 100 frames add 5 s to the margin.
  return Done(Request({"frames", {std::to_string(count)}}, count / 20.0), "frames");
}

::testing::AssertionResult ClientProcess::Wait(const std::string& node, double seconds) {
  return Done(Request({"wait", {node, Seconds(seconds)}}, seconds), "wait for " + node);
}

::testing::AssertionResult ClientProcess::WaitTap(const std::string& node, double seconds) {
  return Done(Request({"waittap", {node, Seconds(seconds)}}, seconds), "wait to tap " + node);
}

::testing::AssertionResult ClientProcess::WaitText(const std::string& node, const std::string& text, double seconds) {
  return Done(Request({"waittext", {node, text, Seconds(seconds)}}, seconds), "wait for the text of " + node);
}

::testing::AssertionResult ClientProcess::Screenshot(const std::filesystem::path& file) {
  return Done(Request({"screenshot", {file.string()}}), "screenshot");
}

std::optional<std::string> ClientProcess::Text(const std::string& node) {
  drive::Answer answer = Request({"text", {node}});
  return answer.ok ? std::optional(answer.value) : std::nullopt;
}

// A failed request also reads as not shown, so false alone does not prove that the client
// answered.
bool ClientProcess::Shown(const std::string& node) {
  const drive::Answer answer = Request({"shown", {node}});
  return answer.ok && answer.value == "yes";
}

std::optional<std::string> ClientProcess::Setting(const std::string& key) {
  drive::Answer answer = Request({"setting", {key}});
  return answer.ok ? std::optional(answer.value) : std::nullopt;
}

std::optional<std::string> ClientProcess::Value(const std::string& name) {
  drive::Answer answer = Request({"value", {name}});
  return answer.ok ? std::optional(answer.value) : std::nullopt;
}

// "none" is a normal empty result, while a refused or unreadable answer also marks the test as
// failed. The answer "2 me 3 A B" gives seat 2, "me", 3 rolls left and the bubbles A and B.
std::optional<Turn> ClientProcess::CurrentTurn() {
  const drive::Answer answer = Request({"turn", {}});
  if (!answer.ok) {
    ADD_FAILURE() << "turn: " << answer.value;
    return std::nullopt;
  }
  if (answer.value == "none") return std::nullopt;
  std::istringstream words(answer.value);
  Turn turn;
  if (!(words >> turn.seat >> turn.who >> turn.rolls_left)) {
    ADD_FAILURE() << "turn: cannot read \"" << answer.value << "\"";
    return std::nullopt;
  }
  for (std::string bubble; words >> bubble;) turn.bubbles.push_back(bubble);
  return turn;
}

std::vector<std::pair<int32_t, uint64_t>> ClientProcess::Checksums(int32_t after, int max) {
  const drive::Answer answer = Request({"checksums", {std::to_string(after), std::to_string(max)}});
  std::vector<std::pair<int32_t, uint64_t>> out;
  if (!answer.ok) {
    ADD_FAILURE() << "checksums: " << answer.value;
    return out;
  }
  std::istringstream entries(answer.value);
  for (std::string entry; entries >> entry;) {
    const size_t colon = entry.find(':');
    int32_t tick = 0;
    uint64_t checksum = 0;
    const char* text = entry.data();
    // The colon test comes first because the pointer sums after it need a real position. "120:ff"
    // gives tick 120 and checksum 255.
    const bool read = colon != std::string::npos &&
                      std::from_chars(text, text + colon, tick).ec == std::errc() &&
                      std::from_chars(text + colon + 1, text + entry.size(), checksum, 16).ec == std::errc();
    if (!read) {
      ADD_FAILURE() << "checksums: cannot read \"" << entry << "\"";
      // Entries read before the bad one are still returned.
      break;
    }
    out.emplace_back(tick, checksum);
  }
  return out;
}

::testing::AssertionResult ClientProcess::Quit(double seconds) {
  const drive::Answer answer = Request({"quit", {}});
  if (!answer.ok) return Done(answer, "quit");
  Close();
  if (!WaitForEnd(seconds)) return Done(Failed("the client did not end"), "quit");
  // Death by a signal has no exit code, so a normal exit must be established before the code is
  // compared.
  if (WIFEXITED(*status_) && WEXITSTATUS(*status_) == 0) return ::testing::AssertionSuccess();
  // This is the raw wait status, not the exit code: on Linux an exit with 1 shows as 256.
  return Done(Failed("the client ended with status " + std::to_string(*status_)), "quit");
}

std::string ClientProcess::Log() const {
  std::ifstream in(options_.log_file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ClientProcess::LogTail(size_t lines) const {
  std::ifstream in(options_.log_file);
  std::deque<std::string> tail;
  for (std::string line; std::getline(in, line);) {
    tail.push_back(std::move(line));
    // Dropping the oldest line at once keeps no more than the requested number in memory, however
    // long the log is. A log that cannot be opened gives an empty text.
    if (tail.size() > lines) tail.pop_front();
  }
  std::string out;
  for (const std::string& line : tail) out += line + "\n";
  return out;
}

}  // namespace testkit
