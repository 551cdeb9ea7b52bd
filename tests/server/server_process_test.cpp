// The quintra-server program itself: its first line, a clean stop on SIGTERM, and no
// answered write lost when it is killed outright.
#include <gtest/gtest.h>

#include "tests/server/server_process.h"
#include "tests/server/test_server.h"

namespace {

using nlohmann::json;
using test_server::ServerProcess;

TEST(ServerProcess, PrintsItsPortAndStopsCleanlyOnSigterm) {
  test_server::TempFolder folder;
  ServerProcess process(folder.path() / "b.db", QUINTRA_SERVER_BIN);
  ASSERT_GT(process.port, 0) << process.first_line;
  EXPECT_TRUE(process.Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", "device-0001"}})
                  .contains("session"));
  const int status = process.Kill(SIGTERM);
  ASSERT_NE(status, -1);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(ServerProcess, KillNineAfterAnAnsweredWriteLosesNothing) {
  test_server::TempFolder folder;
  std::string id;
  {
    ServerProcess process(folder.path() / "b.db", QUINTRA_SERVER_BIN);
    ASSERT_GT(process.port, 0) << process.first_line;
    const json login = process.Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", "device-0001"}});
    id = login["backendId"];
    const std::string session = login["session"];
    process.Call("profile/display-name", {{"name", "Anna"}}, session);
    process.Call("stats/update", {{"statistics", {{{"name", "wins"}, {"value", 12}}}}}, session);
    const json written = process.Call("userdata/update", {{"data", {{"S_00", "record"}}}}, session);
    ASSERT_EQ(written, json::object());
    process.Kill(SIGKILL);
  }
  ServerProcess again(folder.path() / "b.db", QUINTRA_SERVER_BIN);
  ASSERT_GT(again.port, 0);
  const json login = again.Call("login/device", {{"titleId", "quintra"}, {"kind", "custom"}, {"deviceId", "device-0001"}});
  EXPECT_EQ(login["backendId"], id);
  EXPECT_EQ(login["info"]["profile"]["displayName"], "Anna");
  EXPECT_EQ(login["info"]["statistics"][0]["value"], 12);
  EXPECT_EQ(login["info"]["userData"]["S_00"]["value"], "record");
}

}  // namespace
