// The game program logs in to the server program at start: `quintra --backend` twice from
// one data folder reaches the same account and keeps its name.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/server/server_process.h"
#include "tests/server/test_server.h"

namespace {

// Runs the game headless for a few seconds of frames; its exit status, -1 on a hang.
int RunGame(const std::filesystem::path& data, const std::string& backend, const std::filesystem::path& screenshot) {
  const std::string data_text = data.string();
  const std::string shot = screenshot.string();
  std::vector<const char*> argv = {QUINTRA_BIN, "--headless", "--frames", "240", "--data-dir", data_text.c_str(),
                                   "--backend", backend.c_str(), "--screenshot", shot.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, QUINTRA_BIN, nullptr, nullptr, const_cast<char**>(argv.data()), environ) != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

nlohmann::json Settings(const std::filesystem::path& data) {
  std::ifstream in(data / "settings.json");
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(ProgramLogin, TheGameLogsInAtStartAndKeepsItsAccount) {
  test_server::TempFolder folder;
  test_server::ServerProcess server(folder.path() / "backend.db", QUINTRA_SERVER_BIN);
  ASSERT_GT(server.port, 0) << server.first_line;
  const std::string address = "127.0.0.1:" + std::to_string(server.port);
  const auto data = folder.path() / "client";
  std::filesystem::create_directories(QUINTRA_SCREENSHOT_DIR);
  ASSERT_EQ(RunGame(data, address, std::filesystem::path(QUINTRA_SCREENSHOT_DIR) / "main_menu_logged_in.png"), 0);
  const nlohmann::json first = Settings(data);
  const std::string name = first.value("prevs_backendName", "");
  ASSERT_EQ(name.rfind("Player#", 0), 0u) << first.dump();
  ASSERT_EQ(RunGame(data, address, folder.path() / "again.png"), 0);
  EXPECT_EQ(Settings(data).value("prevs_backendName", ""), name);
  EXPECT_EQ(Settings(data).value("deviceID", ""), first.value("deviceID", ""));
  // One account holds the name.
  const nlohmann::json other = server.Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", "device-probe"}});
  EXPECT_TRUE(server.Call("account/info", {{"displayName", name}}, other.value("session", "")).contains("backendId"));
}

}  // namespace
