/*
 * Writes events through the desktop services and reads the log files back as JSON, one object per
 * line. Analytics and attribution go to separate files in the folder given to DesktopServices. The
 * other tests cover text and paths that cannot be written as they are, and services that answer
 * within the call itself.
 */
#include "platform/services/event_log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/services.h"

namespace services {
namespace {

// The process id keeps parallel runs apart, and the removal clears what an earlier run left
// behind. The folder is not created here, so the code under test has to do it.
std::filesystem::path FreshFolder(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("quintra_services_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

// ordered_json keeps the keys in file order, which the parameter checks rely on. A line that is
// not valid JSON makes parse throw and fails the test.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
  return lines;
}

TEST(EventLogFile, AppendsOneJsonLinePerEventWithParametersInOrder) {
  const auto dir = FreshFolder("lines");
  DesktopServices desktop(dir, "en");
  Services s = desktop.bundle();
  s.analytics->LogEvent("Clicked", {{"Click", "4"}, {"backendid", ""}});
  s.analytics->LogEvent("EventGamestarted", {{"Mode", "Offline"}, {"A", "1"}});
  s.attribution->TrackEvent("custom_played5min", {{"value", "5"}});

  const auto analytics = ReadLines(dir / "analytics.jsonl");
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0]["event"], "Clicked");
  EXPECT_EQ(analytics[0]["params"].dump(), R"({"Click":"4","backendid":""})");
  // Mode was logged before A; a map sorted by key would put A first.
  EXPECT_EQ(analytics[1]["params"].begin().key(), "Mode");
  EXPECT_TRUE(analytics[0]["time"].is_number_integer());
  const auto attribution = ReadLines(dir / "attribution.jsonl");
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0]["params"]["value"], "5");
  std::filesystem::remove_all(dir);
}

TEST(EventLogFile, BrokenTextAndAnUnwritableFileDoNotStopTheGame) {
  const auto dir = FreshFolder("broken");
  EventLogFile file(dir / "a.jsonl");
  // These two bytes are not valid UTF-8, which the JSON library refuses to write by default. The
  // event must still end up as one readable line.
  file.Append("name", {{"player", std::string("\xff\xfe", 2)}});
  EXPECT_EQ(ReadLines(dir / "a.jsonl").size(), 1u);

  std::filesystem::create_directories(dir / "blocked.jsonl");  // a folder where the file should be
  EventLogFile blocked(dir / "blocked.jsonl");
  blocked.Append("name", {});
  // The second call shows that a log that has already failed can be used again without throwing.
  blocked.Append("name", {});
  std::filesystem::remove_all(dir);
}

TEST(DesktopServices, TheCoreIsReadyAndNotificationsAreGrantedAtOnce) {
  const auto dir = FreshFolder("ready");
  DesktopServices desktop(dir, "");
  Services s = desktop.bundle();
  bool started = false;
  s.online_core->Initialize("production", [&](bool ok) { started = ok; });
  // Checked with no wait in between, so the callback has to run inside Initialize.
  EXPECT_TRUE(started);
  s.notification_permission->Request();
  EXPECT_FALSE(s.notification_permission->IsPending());
  EXPECT_TRUE(s.notification_permission->IsGranted());
}

}  // namespace
}  // namespace services
