/*
 * Checks which log calls reach the sink and how the time prefix is laid out. A fixture installs a
 * recording sink, and the test reads back what arrived in order.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core::log {
namespace {

struct Captured {
  Level level;
  std::string channel;
  std::string line;
};

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink holds this, so TearDown must replace it before the fixture dies. The views are
    // copied into strings because they need not outlive the call.
    SetSink([this](Level level, std::string_view channel, std::string_view line) {
      lines.push_back({level, std::string(channel), std::string(line)});
    });
  }
  void TearDown() override { SetSink({}); }
  std::vector<Captured> lines;
};

TEST_F(LogTest, InfoNeedsItsChannelWarningsAndErrorsAlwaysPass) {
  SetChannel("flow", false);
  Info("flow", "hidden");
  Warning("flow", "warned");
  Error("flow", "failed");
  SetChannel("flow", true);
  Info("flow", "shown");
  // A channel that was not set counts as off for Info.
  Info("never-set", "hidden too");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].level, Level::Warning);
  EXPECT_EQ(lines[1].level, Level::Error);
  EXPECT_EQ(lines[2].level, Level::Info);
  // "HH:mm:ss.fff: " then the message.
  const std::string& line = lines[2].line;
  ASSERT_EQ(line.size(), 14u + 5u) << line;
  EXPECT_EQ(line.substr(14), "shown");
  for (size_t i : {2u, 5u}) EXPECT_EQ(line[i], ':');
  EXPECT_EQ(line[8], '.');
  EXPECT_EQ(line.substr(12, 2), ": ");
}

// Hours, minutes and seconds are padded to two digits, milliseconds to three.
TEST(LogPrefix, FormatsHoursMinutesSecondsMillis) {
  EXPECT_EQ(FormatTimePrefix(7, 5, 3, 9), "07:05:03.009: ");
  EXPECT_EQ(FormatTimePrefix(23, 59, 59, 999), "23:59:59.999: ");
}

}  // namespace
}  // namespace core::log
