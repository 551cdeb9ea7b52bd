// The program killed in the middle of a local match and started again to continue it:
// the settings file survives the kill whole, the match goes on from its last save and
// ends once, with its statistics.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which the JSON parser then rejects like any
// other bad text.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parsing runs without exceptions: a missing or incomplete file gives a discarded value, which
// callers must test for before reading keys.
nlohmann::json Settings(const fs::path& data) {
  return nlohmann::json::parse(ReadAll(data / "settings.json"), nullptr, false);
}

// Lines that are not valid JSON, such as one cut short by the kill, are skipped; a missing file
// counts as 0.
int CountEvents(const fs::path& data, const std::string& name) {
  std::ifstream in(data / "analytics.jsonl");
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    n += !event.is_discarded() && event.value("event", "") == name ? 1 : 0;
  }
  return n;
}

// Returns without waiting for the program, or gives -1 when it could not be started. The caller
// has to collect the process with Wait.
pid_t Spawn(const std::vector<std::string>& arguments, const fs::path& output) {
  std::vector<char*> argv;
  std::string program = QUINTRA_PROGRAM;
  argv.push_back(program.data());
  // The argument array holds writable pointers into these strings, so they are copied from the
  // const input and must stay unchanged until the spawn call returns.
  std::vector<std::string> copy = arguments;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Standard error is duplicated from the already opened standard output, so both share one file
  // position and neither overwrites the other. The open must therefore come first.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// A process ended by a signal has no exit code and gives -1, which cannot be mistaken for success.
int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The saved match in the settings file, when it is one in the middle of a turn.
bool MidTurnSave(const fs::path& data) {
  const nlohmann::json settings = Settings(data);
  if (settings.is_discarded() || !settings.contains("prevs_saveGame")) return false;
  // The save is JSON text held in a string inside the settings JSON, hence the second parse. An
  // empty string fails that parse and counts as no save; a save with currentRoll 0 is between
  // rolls of two turns or before the first roll, so it does not count either.
  const auto saved = nlohmann::json::parse(settings["prevs_saveGame"].get<std::string>(), nullptr, false);
  return !saved.is_discarded() && saved.is_object() && saved.value("currentRoll", 0) > 0;
}

// Both runs share one data directory, which is how the second finds what the first left behind.
// The first has no quit flag and is stopped from outside; the second must end by itself with code
// 0.
TEST(MatchKill, ContinuesAfterAKillInTheMiddleOfATurn) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("quintra_kill_" + std::to_string(::getpid()));
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const std::vector<std::string> common = {"--headless", "--size", "216x384", "--data-dir", data.string(), "--self-play"};

  std::vector<std::string> first = common;
  first.insert(first.end(), {"--match", "human,bot2"});
  const pid_t pid = Spawn(first, dir / "first.txt");
  ASSERT_GT(pid, 0);
  bool saved = false;
  // The short pause between polls matters, because the match keeps playing and a save in the
  // middle of a turn may soon be replaced. The two minutes only bound a run that never produces
  // one.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
       !saved && std::chrono::steady_clock::now() < until;) {
    if (fs::exists(data / "settings.json")) saved = MidTurnSave(data);
    if (!saved) std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  // SIGKILL cannot be caught, so the program gets no chance to tidy its files. The kill comes
  // before the assertion on the save, so a failed test leaves no process running.
  kill(pid, SIGKILL);
  // Once this returns the first process is gone and can no longer write to the directory that the
  // second run uses.
  Wait(pid);
  ASSERT_TRUE(saved) << ReadAll(dir / "first.txt");
  ASSERT_EQ(CountEvents(data, "EventGamestarted"), 1);
  ASSERT_EQ(CountEvents(data, "EventGameended"), 0) << "the match ended before the kill";

  std::vector<std::string> second = common;
  second.insert(second.end(), {"--continue", "--quit-after-match"});
  const pid_t again = Spawn(second, dir / "second.txt");
  ASSERT_GT(again, 0);
  EXPECT_EQ(Wait(again), 0) << ReadAll(dir / "second.txt");

  // The store was never set aside as damaged; the match started once and ended once.
  EXPECT_FALSE(fs::exists(data / "settings.json.damaged"));
  // The counts cover both runs, so a single start shows that continuing did not report a new
  // match.
  EXPECT_EQ(CountEvents(data, "EventGamestarted"), 1);
  EXPECT_EQ(CountEvents(data, "EventGameended"), 1);
  const nlohmann::json settings = Settings(data);
  ASSERT_FALSE(settings.is_discarded());
  EXPECT_EQ(settings.value("prevs_stats_games0", 0), 1);
  // The fallbacks "?" and -1 differ from the expected values, so a missing key fails the test
  // instead of passing as a cleared save.
  EXPECT_EQ(settings.value("prevs_saveGame", std::string("?")), "");
  EXPECT_EQ(settings.value("prevs_saveGameAvailable", -1), 0);
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The exact code 2 is required, so a crash or a failure with another code does not pass as a
// rejected argument.
TEST(MatchFlags, BadMatchArgumentsExitWithTwo) {
  for (const char* arguments : {"--headless --match human", "--headless --match bot1,bot2",
                                "--headless --match human,bot1,bot2", "--headless --match human,bot9",
                                "--headless --match human,bot1 --mode 4", "--headless --quit-after-match",
                                "--headless --match human,bot1 --continue", "--headless --match human,bot1,off,off,off"}) {
    const std::string command = std::string(QUINTRA_PROGRAM) + " " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2) << arguments;
  }
}

}  // namespace
