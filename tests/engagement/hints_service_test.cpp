// The hints service in the running shell, downloading from a real loopback server into
// a temporary data folder, and the main menu's ticker showing what it loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engagement/hints/hints_script.h"
#include "tests/support/log_capture.h"
#include "platform/services/web_requests.h"
#include "platform/testing/file_server.h"
#include "hints_launch.h"

namespace {

namespace fs = std::filesystem;
using HintsManager::HintsScript;
using hints_test::IsServerHint;
using hints_test::kServerFiles;
using hints_test::Launch;

// Each test gives a Launch of the shell a server address and compares the ticker with one of two
// sources: the server's hints, through IsServerHint, or the English texts this function collects
// from the built-in asset. The texts form a set because the tests accept whichever built-in hint
// the ticker picked. Launches given the same data folder share its cache, so their order matters;
// the fallback tests pass no folder and look for the built-in hints alone.
std::set<std::string> BuiltInEnglish() {
  std::ifstream in(fs::path(QUINTRA_TEST_ASSETS) / "Hints" / "default_hintsFile.json");
  const auto body = nlohmann::json::parse(in);
  std::set<std::string> texts;
  for (const auto& hint : body["Hints"]) texts.insert(hint["message"]["en"].get<std::string>());
  return texts;
}

TEST(HintsService, DownloadsANewerBodyCachesItAndUsesTheCacheNextRun) {
  testkit::FileServer server(kServerFiles);
  // Declared outside the launches so that the folder outlives the first one: the shared pointer
  // taken from it hands the same cache to the second and third launch.
  std::shared_ptr<TempFolder> data;
  {
    // The block destroys this shell before the next one opens the same folder, so the second
    // launch can know only what is on disk.
    Launch first(server.Url());
    first.Run();
    data = first.data;
    EXPECT_TRUE(IsServerHint(first.Ticker())) << first.Ticker();
    EXPECT_EQ(first.loaded_events, 1);
    EXPECT_EQ(server.Requests("/hints/hintsHeader.json"), 1);
    EXPECT_EQ(server.Requests("/hints/body_v13.json"), 1);
    HintsScript* service = HintsScript::instance();
    EXPECT_EQ(service->ViableCount(), 3u) << "the low-priority hint is left out";
    EXPECT_EQ(service->launchesNumber, 1);
    // Body and header are expected in both folders, as a pair: the cached header holds the version
    // that the next start compares with the server's.
    for (const char* file : {"hintsDownload/hintsFile.json", "hintsDownload/hintsHeader.json", "hints/hintsFile.json",
                             "hints/hintsHeader.json"}) {
      EXPECT_TRUE(fs::is_regular_file(data->path / file)) << file;
    }
    EXPECT_FALSE(fs::exists(data->path / "hintsDownload/body_v13.json")) << "the body is always kept as hintsFile.json";
  }
  {
    // The header is fetched again on this start, since it tells whether the version has changed;
    // the body count staying at 1 shows that the cached body was used.
    Launch second(server.Url(), data);
    second.Run();
    EXPECT_TRUE(IsServerHint(second.Ticker())) << second.Ticker();
    EXPECT_EQ(server.Requests("/hints/hintsHeader.json"), 2);
    EXPECT_EQ(server.Requests("/hints/body_v13.json"), 1) << "same version: the cache is used";
    EXPECT_EQ(HintsScript::instance()->launchesNumber, 2);
  }
  server.Down();
  {
    // The address is the one used before, but nothing answers there now, so even the header
    // request fails and the version can't be compared.
    Launch offline(server.Url(), data);
    offline.Run();
    EXPECT_TRUE(IsServerHint(offline.Ticker())) << "server down: the cached body";
  }
}

TEST(HintsService, WithoutServerOrCacheTheBuiltInHintsShow) {
  const std::set<std::string> built_in = BuiltInEnglish();
  for (const std::string url : {"", "http://127.0.0.1:1/"}) {
    SCOPED_TRACE(url);
    Launch launch(url);
    launch.Run();
    EXPECT_EQ(built_in.count(launch.Ticker()), 1u) << launch.Ticker();
    // The loaded event still comes exactly once when nothing could be downloaded, so a widget
    // waiting for it gets its text.
    EXPECT_EQ(launch.loaded_events, 1);
  }
}

TEST(HintsService, ABadHeaderOrBodyFallsBackToTheBuiltInHints) {
  const std::set<std::string> built_in = BuiltInEnglish();
  // A case bends the header, the answer for the body, or neither where the pointer is null; the
  // label names the failing case in the output.
  struct Case {
    const char* label;
    const char* header;       // nullptr: the fixture's
    const char* body_status;  // what the body path does
  };
  const Case cases[] = {
      {"a name with a host part", R"({"version": "9", "hintsFile": ".evil.example/x"})", nullptr},
      {"a path", R"({"version": "9", "hintsFile": "../hints/body_v13.json"})", nullptr},
      {"no name", R"({"version": "9"})", nullptr},
      {"a header that is not JSON", "{version", nullptr},
      {"a body too large", nullptr, "flood"},
      {"a body that is not JSON", R"({"version": "9", "hintsFile": "broken.json"})", nullptr},
      {"a body without hints", R"({"version": "9", "hintsFile": "no_hints.json"})", nullptr},
      {"a body that fails", nullptr, "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder files;
    // Each case works on its own copy, because the header may be overwritten and the fixture must
    // stay as it is for the other tests.
    fs::copy(kServerFiles, files.path, fs::copy_options::recursive);
    // The temporary stream is destroyed at the end of this statement, so the header is complete on
    // disk before the server starts.
    if (c.header) std::ofstream(files.path / "hints" / "hintsHeader.json") << c.header;
    testkit::FileServer server(files.path);
    // The flood answers with 600 * 1024 = 614400 bytes, which the service must give up on instead
    // of caching.
    if (c.body_status && std::string(c.body_status) == "flood") server.SendTooMuch("/hints/body_v13.json", 600 * 1024);
    if (c.body_status && std::string(c.body_status) == "500") server.Fail("/hints/body_v13.json", 500);
    Launch launch(server.Url());
    launch.Run();
    EXPECT_EQ(built_in.count(launch.Ticker()), 1u) << launch.Ticker();
    // The main menu's promotion box asks the same server for its own configuration.
    EXPECT_EQ(server.TotalRequests() - server.Requests("/recommend/quintra/project_dev.json"),
              server.Requests("/hints/hintsHeader.json") + server.Requests("/hints/body_v13.json") +
                  server.Requests("/hints/broken.json") + server.Requests("/hints/no_hints.json"))
        << "no request leaves the hints folder";
    EXPECT_FALSE(fs::exists(launch.data->path / "hints" / "hintsFile.json")) << "nothing bad reaches the cache";
  }
}

}  // namespace
