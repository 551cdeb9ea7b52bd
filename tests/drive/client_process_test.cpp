// The game in its own process, driven over a pipe: it answers each request on one line,
// bad input included, and ends when asked, when its input ends, or when it is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/testing/client_process.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() : path(fs::path(::testing::TempDir()) / ("quintra_drive_" + std::to_string(::getpid()) + "_" + Next())) {
    fs::remove_all(path);
  }
  ~Folder() { fs::remove_all(path.string() + ".log"), fs::remove_all(path); }
  static std::string Next() {
    static int n = 0;
    return std::to_string(n++);
  }
  fs::path path;
};

testkit::ClientOptions Offline(const fs::path& data) {
  testkit::ClientOptions options;
  options.program = QUINTRA_BIN;
  options.data_dir = data;
  return options;
}

TEST(ClientProcess, AnOfflineGameIsDrivenToItsMainMenuAndQuits) {
  Folder data;
  testkit::ClientProcess game(Offline(data.path));
  ASSERT_TRUE(game.running());
  ASSERT_TRUE(game.Wait("ButtonOffline", 60));
  EXPECT_EQ(game.Value("loginOK"), "yes");
  EXPECT_EQ(game.Value("loggedIn"), "no");
  EXPECT_EQ(game.Text("TextNewGame").value_or("").empty(), false);
  // Bad input gets an answer and changes nothing.
  EXPECT_FALSE(game.RequestLine("dance").ok);
  EXPECT_FALSE(game.RequestLine(std::string(20000, 'x')).ok);
  EXPECT_FALSE(game.RequestLine("tap \"ButtonOffline").ok);
  EXPECT_TRUE(game.Shown("ButtonOffline"));
  const fs::path shot = fs::path(QUINTRA_SCREENSHOT_DIR) / "driven_main_menu.png";
  fs::create_directories(shot.parent_path());
  fs::remove(shot);
  ASSERT_TRUE(game.Screenshot(shot));
  EXPECT_GT(fs::file_size(shot), 1000u);
  EXPECT_TRUE(game.Quit());
  EXPECT_FALSE(game.running());
  // The settings of the run were stored in its own folder.
  EXPECT_TRUE(fs::exists(data.path / "settings.json"));
}

TEST(ClientProcess, AKilledClientFailsTheNextRequestWithItsLog) {
  Folder data;
  testkit::ClientProcess game(Offline(data.path));
  ASSERT_TRUE(game.Wait("ButtonOffline", 60));
  game.Signal(SIGKILL);
  const auto started = std::chrono::steady_clock::now();
  const drive::Answer answer = game.Request({"shown", {"ButtonOffline"}});
  EXPECT_FALSE(answer.ok);
  EXPECT_NE(answer.value.find("last lines of"), std::string::npos) << answer.value;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  ASSERT_TRUE(game.status());
  EXPECT_TRUE(WIFSIGNALED(*game.status()));
}

// In real time the frames go on between requests: a match playing by itself goes on
// on while the driver sleeps, and every verified tick of it is listed once, in order.
TEST(ClientProcess, InRealTimeTheMatchRunsBetweenRequestsAndListsEveryTick) {
  Folder data;
  testkit::ClientOptions options = Offline(data.path);
  options.realtime = true;
  options.extra_arguments = {"--match", "human,bot0", "--self-play"};
  testkit::ClientProcess game(options);
  std::vector<std::pair<int32_t, uint64_t>> first;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (first.empty() && game.running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first = game.Checksums(-1, 1000);
  }
  ASSERT_FALSE(first.empty()) << game.LogTail();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto later = game.Checksums(first.back().first, 1000);
  // About 60 ticks a second; well over a few even on a loaded machine.
  ASSERT_GT(later.size(), 5u);
  EXPECT_EQ(later.front().first, first.back().first + 1);
  for (size_t i = 1; i < later.size(); ++i) EXPECT_EQ(later[i].first, later[i - 1].first + 1);
  EXPECT_NE(later.front().second, later.back().second);
  EXPECT_TRUE(game.Quit());
}

TEST(ClientProcess, TheGameQuitsWhenItsInputEnds) {
  Folder data;
  testkit::ClientProcess game(Offline(data.path));
  ASSERT_TRUE(game.Frames(2));
  game.CloseInput();
  const auto status = game.WaitForEnd(30);
  ASSERT_TRUE(status) << game.LogTail();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
