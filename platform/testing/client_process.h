#pragma once
// A game client in its own process, for tests with several players: `quintra --headless
// --drive` with its own data folder, driven over a pipe by the verbs of the line
// protocol (platform/drive/session.h). Every request waits for its answer bounded in
// real time; the child's log (its standard error) goes to a file beside its data folder
// and its last lines come with every failure. Destruction asks the child to quit, kills
// it when it does not, and reaps it.
//
//   testkit::ClientOptions options;
//   options.program = QUINTRA_BIN;
//   options.data_dir = dir / "anna";
//   options.backend = server.address();
//   testkit::ClientProcess anna(options);
//   ASSERT_TRUE(anna.Wait("ButtonStart", 20));
//   ASSERT_TRUE(anna.WaitTap("ButtonProfil"));
//   EXPECT_EQ(anna.Value("soll_joinen"), "Bert");
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/drive/line_protocol.h"

namespace testkit {

// The turn in play as the game reports it (the `turn` verb).
struct Turn {
  int seat = 0;  // the card's column, from 1
  std::string who;  // "me", "person" or "computer"
  int rolls_left = 0;
  std::vector<std::string> bubbles;  // node names of the bubbles shown
  bool mine() const { return who == "me"; }
};

struct ClientOptions {
  std::filesystem::path program;     // the game's executable
  std::filesystem::path data_dir;    // its own data folder, made when missing
  std::filesystem::path assets_dir;  // empty: found beside the program
  std::string backend;               // "HOST:PORT" of the game backend; empty: offline
  std::string rooms;                 // "HOST:PORT" of the room service; empty: not passed
  bool realtime = false;             // frames at the wall clock's pace between requests
  // Off: --no-adverts, so no consent dialog or start advert covers the screens.
  bool adverts = false;
  std::string language = "en";
  std::vector<std::string> extra_arguments;
  // The log file; empty: the data folder's path with ".log" appended.
  std::filesystem::path log_file;
  // Real seconds an answer may take beyond what the request itself waits.
  double answer_margin_seconds = 30;
};

class ClientProcess {
 public:
  explicit ClientProcess(ClientOptions options);
  ~ClientProcess();
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;

  // False when the child could not start or has ended.
  bool running();
  pid_t pid() const { return pid_; }
  const ClientOptions& options() const { return options_; }

  // One request and its answer; a failed answer (refused, no answer in time, the child
  // gone) carries the reason and the log's last lines. `waits` is how long the request
  // itself may take in real time.
  drive::Answer Request(const drive::Request& request, double waits = 0);
  // A line as it is (for tests of the protocol itself); no newline inside.
  drive::Answer RequestLine(const std::string& line, double waits = 0);

  ::testing::AssertionResult Tap(const std::string& node);
  ::testing::AssertionResult TapOnTable(const std::string& node);
  ::testing::AssertionResult Type(const std::string& node, const std::string& text);
  // Deletes what the field holds, then types.
  ::testing::AssertionResult TypeOver(const std::string& node, const std::string& text);
  ::testing::AssertionResult Back();
  ::testing::AssertionResult Frames(int count);
  // Until the node is shown / a person could tap it (then the tap) / its text is `text`.
  ::testing::AssertionResult Wait(const std::string& node, double seconds = 10);
  ::testing::AssertionResult WaitTap(const std::string& node, double seconds = 10);
  ::testing::AssertionResult WaitText(const std::string& node, const std::string& text, double seconds = 10);
  ::testing::AssertionResult Screenshot(const std::filesystem::path& file);
  std::optional<std::string> Text(const std::string& node);
  bool Shown(const std::string& node);
  // A stored setting's value as text; nothing when it is not set.
  std::optional<std::string> Setting(const std::string& key);
  // A named value of the game (backendId, loginOK, soll_joinen, ...); nothing when unknown.
  std::optional<std::string> Value(const std::string& name);
  // Checksums of the running match's verified ticks after `after`, in tick order.
  std::vector<std::pair<int32_t, uint64_t>> Checksums(int32_t after, int max = 500);
  // The turn in play; nothing while none is (or when the answer does not read, a failure).
  std::optional<Turn> CurrentTurn();

  // Asks the child to quit and waits for its end; success when it exited with 0.
  ::testing::AssertionResult Quit(double seconds = 20);
  // Ends the child's input, as a driver that goes away does; the game then quits.
  void CloseInput();
  // Waits for the child's end at most that long; its status when it ended.
  std::optional<int> WaitForEnd(double seconds);
  // Sends a signal to the child (SIGKILL, SIGSTOP, SIGCONT ...).
  void Signal(int signal);
  // The child's exit status as waitpid gives it once it ended; nothing while it runs.
  std::optional<int> status() const { return status_; }

  std::string Log() const;
  std::string LogTail(size_t lines = 40) const;

 private:
  ::testing::AssertionResult Done(const drive::Answer& answer, const std::string& what);
  drive::Answer Failed(std::string reason);
  // Reaps the child when it ended; true when it did.
  bool Reap(bool block);
  void Close();

  ClientOptions options_;
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;  // read from the child, not yet a whole line
  std::optional<int> status_;
};

}  // namespace testkit
