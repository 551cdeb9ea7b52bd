// The promotion set's data side: the downloader against a real loopback server into a
// temporary data folder, and the parser of the downloaded and the built-in sets.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engagement/content/bounded_json.h"
#include "engagement/promotion/rec_games_downloader.h"
#include "engagement/promotion/rec_games_parser.h"
#include "platform/core/atomic_file.h"
#include "platform/engine/settings_store.h"
#include "platform/gfx/picture.h"
#include "platform/services/web_requests.h"
#include "platform/testing/file_server.h"
#include "shell_app.h"

namespace {

namespace fs = std::filesystem;
using namespace RecGamesModule;
using VersionType = RecommendedGames::versionTypeRecGames;

// The fixture tree is the server's root: a request for /recommend/files/g1.png reads
// recommend/files/g1.png below it. A test that changes a file works on a copy.
const fs::path kServer = fs::path(QUINTRA_ENGAGEMENT_FIXTURES) / "promo_server";

// One run of the app that starts in the Title scene, with a real HTTP client in place of the app's
// own and the data folder and server address of the test's choosing. A second Download given the
// first one's folder acts as the next launch on the same device.
struct Download {
  explicit Download(const std::string& url, std::shared_ptr<TempFolder> folder = nullptr)
      : data(folder ? std::move(folder) : std::make_shared<TempFolder>()), app(Options(url), data) {}
  // Called while app is still being constructed, so it may use web and data but not app.
  shell_test::AppOptions Options(const std::string& url) {
    shell_test::AppOptions options;
    options.first_scene = "Title";
    // The address is captured by value because the parameter may be gone when the callback runs.
    // The captured this ties the options to this object, so a Download stays where it was built.
    options.prepare = [this, url](ShellContext& context, engine::SettingsStore&) {
      context.services.web = &web;
      context.data_dir = data->path;
      context.content_server = url;
    };
    return options;
  }
  // Runs the downloader to one of its events; the event's name.
  std::string Run() {
    app.driver().Frames(1);
    auto& downloader = app.driver().engine().CreateNode("Box").Add<RecGamesDownloader>();
    downloader.InitConfig();
    std::string event;
    // Subscribed before the routine starts, so that an event raised in its first step is not lost.
    // An empty result means that none of the three came before the deadline, and it fails each
    // comparison the tests make.
    downloader.EventLoadedLocally.Subscribe([&] { event = "local"; });
    downloader.EventFailedToDownload.Subscribe([&](const std::string& reason) { event = "failed: " + reason; });
    downloader.EventAssetsDownloaded.Subscribe([&](bool ok) { event = ok ? "downloaded" : "dirty"; });
    downloader.StartRoutine(downloader.UpdateConfigData());
    // The server answers in real time, so the limit is taken from the real clock, and the short
    // sleep lets the transfer go on between frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (event.empty() && std::chrono::steady_clock::now() < deadline) {
      app.driver().Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return event;
  }
  // Reads the version from the settings at the moment of the call, so it belongs after Run(),
  // which is what stores it. The folders are the ones the downloader wrote to, while assetsDir
  // serves the built-in set.
  RecGamesParser Parser() const {
    RecGamesParser parser;
    parser.assetsDir = QUINTRA_TEST_ASSETS;
    parser.folders = RecGamesFolders::In(data->path);
    parser.deviceLanguage = "en";
    parser.localVersion = app.store.GetString(LOCAL_VERSION_KEY, "");
    return parser;
  }

  // The order of these members matters: the callback in Options() uses web and data, so both are
  // built before app and destroyed after it. The 5 seconds for a whole request lie below the 10
  // seconds of Run(), so one stalled request is reported as a failure before the loop gives up.
  services::HttpWebRequests web{{.connect_seconds = 1, .read_seconds = 2, .total_seconds = 5}};
  std::shared_ptr<TempFolder> data;
  shell_test::ShellApp app;
};

TEST(RecGamesDownloader, FetchesTheListedFilesInOrderThenNothingWhileTheVersionStays) {
  testkit::FileServer server(kServer);
  // Declared outside the blocks so that the folder outlives the first launch and can be handed to
  // the second.
  std::shared_ptr<TempFolder> data;
  {
    Download first(server.Url());
    EXPECT_EQ(first.Run(), "downloaded");
    data = first.data;
    EXPECT_EQ(first.app.store.GetString(LOCAL_VERSION_KEY, ""), "7");
    // Compared as a whole list: the configuration comes first, and a repeated, additional or
    // reordered request fails the test.
    EXPECT_EQ(server.Order(), (std::vector<std::string>{"/recommend/quintra/project_dev.json", "/recommend/files/g1.png",
                                                         "/recommend/files/g1s.png", "/recommend/files/appsInfoConfig.json",
                                                         "/recommend/files/star_e.png", "/recommend/files/star_f.png"}));
    // The files land side by side in one folder under their last path part; files/g1.png becomes
    // RecGames/Assets/g1.png.
    for (const char* file : {"g1.png", "g1s.png", "star_e.png", "star_f.png", "appsInfoConfig.json"}) {
      EXPECT_TRUE(fs::is_regular_file(data->path / "RecGames" / "Assets" / file)) << file;
      EXPECT_EQ(server.Requests(std::string("/recommend/files/") + file), 1) << file;
    }
    // Parsed from the files just stored, with the version the download left in the settings. One
    // valid game is enough for validateRecGames(): app2 and app3 are refused below and the set
    // still counts.
    const auto set = first.Parser().GetRecommendedGames(VersionType::REMOTE_REC_GAMES);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->title, "Downloaded games");
    EXPECT_EQ(set->version, "7");
    EXPECT_TRUE(set->app1.validate());
    EXPECT_EQ(set->app1.appName, "Server Game");
    EXPECT_FALSE(set->app2.validate()) << "a store address that is not https: not shown";
    EXPECT_FALSE(set->app3.validate()) << "an image name with a path gives no image";
    EXPECT_TRUE(set->validateRecGames());
    EXPECT_TRUE(set->starFullImage);
    EXPECT_EQ(set->rtgMinLaunches, 2);
    EXPECT_EQ(set->rtgRetention, 3);
  }
  {
    Download second(server.Url(), data);
    EXPECT_EQ(second.Run(), "local");
    // The first launch made six requests, the configuration and five files. The second adds one
    // for the configuration, finds version 7 unchanged and stops, which makes seven.
    EXPECT_EQ(server.TotalRequests(), 5 + 2) << "only the configuration, twice";
  }
}

// A set that cannot be completed still ends its run with an event, but its version is stored with
// the suffix -dirty, here 8-dirty, so it differs from the plain version the server announces.
TEST(RecGamesDownloader, AnIncompleteSetIsStoredDirty) {
  struct Case {
    const char* label;
    const char* config;
  };
  // Each list breaks one rule. The upward and the absolute path both lead to the existing g1.png,
  // so they are refused for their form and not because the file is absent. In the upward case
  // g1s.png is a proper entry, yet one bad entry is enough to make the set dirty. The two
  // backslashes in the last raw string are JSON's escape for one.
  const Case cases[] = {
      {"a .png that is no image", R"({"version": "8", "assetsCommon": ["files/fake.png", "files/appsInfoConfig.json"]})"},
      {"a wrongly named JSON", R"({"version": "8", "assetsCommon": ["files/g1.png", "files/apps.json"]})"},
      {"empty lists", R"({"version": "8", "assetsCommon": [], "assetsAndroid": []})"},
      {"a missing file", R"({"version": "8", "assetsCommon": ["files/none.png"]})"},
      {"a path up", R"({"version": "8", "assetsCommon": ["../recommend/files/g1.png", "files/g1s.png"]})"},
      {"an absolute path", R"({"version": "8", "assetsCommon": ["/recommend/files/g1.png"]})"},
      {"another host", R"({"version": "8", "assetsCommon": ["https://evil.example/g1.png"]})"},
      {"a query", R"({"version": "8", "assetsCommon": ["files/g1.png?x=1"]})"},
      {"a backslash", R"({"version": "8", "assetsCommon": ["files\\g1.png"]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A copy for each case, since the next lines overwrite its configuration. The unnamed stream
    // closes at the end of its statement, so the text is on disk before the server starts.
    TempFolder files;
    fs::copy(kServer, files.path, fs::copy_options::recursive);
    std::ofstream(files.path / "recommend" / "quintra" / "project_dev.json") << c.config;
    testkit::FileServer server(files.path);
    Download download(server.Url());
    EXPECT_EQ(download.Run(), "dirty");
    EXPECT_EQ(download.app.store.GetString(LOCAL_VERSION_KEY, ""), "8-dirty");
    // The counts of the permitted paths must add up to the total; a request for anything else
    // would raise the total alone. Which of the listed paths were fetched is left open.
    EXPECT_EQ(server.Requests("/recommend/files/g1.png") + server.Requests("/recommend/files/g1s.png") +
                  server.Requests("/recommend/files/fake.png") + server.Requests("/recommend/files/apps.json") +
                  server.Requests("/recommend/files/appsInfoConfig.json") + server.Requests("/recommend/files/none.png") +
                  server.Requests("/recommend/quintra/project_dev.json"),
              server.TotalRequests())
        << "nothing outside the promotion folders is asked for";
    // The server did offer a file of this name, but bytes that do not form a picture are not left
    // among the assets.
    EXPECT_FALSE(fs::exists(download.data->path / "RecGames" / "Assets" / "fake.png"));
  }
}

TEST(RecGamesDownloader, AServerDownFailsAndTheBuiltInSetStands) {
  // Nothing is expected to listen on port 1 of the loopback address, so the connection itself
  // fails. The test compares the start of the message because the rest depends on the error.
  Download download("http://127.0.0.1:1/");
  EXPECT_TRUE(download.Run().starts_with("failed: Error downloading JSON, "));
  const RecGamesParser parser = download.Parser();
  EXPECT_FALSE(parser.GetRecommendedGames(VersionType::REMOTE_REC_GAMES));
  const auto built_in = parser.GetRecommendedGames(VersionType::DEFAULT_REC_GAMES);
  ASSERT_TRUE(built_in);
  EXPECT_EQ(built_in->version, "default");
  EXPECT_EQ(built_in->title, "More games by Velora");
  // Unlike the downloaded set, which may lose single games, the built-in one must have all three
  // complete.
  for (const auto* app : {&built_in->app1, &built_in->app2, &built_in->app3}) {
    EXPECT_TRUE(app->validate()) << app->appName;
    EXPECT_EQ(app->imageNormal->width, 256);
    EXPECT_TRUE(app->storeUrl.starts_with("https://store.veloragames.example/"));
  }
  EXPECT_TRUE(built_in->rtgActive);
  EXPECT_FLOAT_EQ(built_in->rtgMinSecs, 90);
  ASSERT_TRUE(built_in->starEmptyImage);
}

// Parses a literal as the built-in set, so the image names in it are looked up in the test assets.
// The text must be valid JSON of at most 1 << 20 bytes, because the result is dereferenced
// unchecked. The default language is German, which makes texts given only in English go through
// the fallback.
RecommendedGames ParseText(const std::string& json, const std::string& lang = "de") {
  RecGamesParser parser;
  parser.assetsDir = QUINTRA_TEST_ASSETS;
  return parser.Parse(*content::ParseBoundedJson(json, 1 << 20), VersionType::DEFAULT_REC_GAMES, lang);
}

TEST(RecGamesParser, DefaultsFallbacksAndRateSettings) {
  // There is no RateThisGame here, so the rate settings keep their defaults of 3 launches, 90
  // seconds, 4 stars and a retention of 3.
  const RecommendedGames bare = ParseText(R"({"RecommendedGames": {"title": {"en": "Only English"},
      "app1": {"appName": {"en": "One"}, "imgFileNameNormal": "tilebloom_normal.png",
               "imgFileNameSelected": "tilebloom_selected.png", "androidStoreUrl": "https://store.veloragames.example/1"}}})");
  EXPECT_EQ(bare.title, "Only English") << "the backup language's title";
  EXPECT_EQ(bare.app1.appName, "One");
  EXPECT_EQ(bare.app1.defaultAppName, "One");
  EXPECT_TRUE(bare.app1.validate()) << "without appsAndroid the keys app1..app3 are read";
  EXPECT_FALSE(bare.app2.validate());
  EXPECT_FALSE(bare.rtgActive);
  EXPECT_EQ(bare.rtgMinLaunches, 3);
  EXPECT_FLOAT_EQ(bare.rtgMinSecs, 90);
  EXPECT_EQ(bare.rtgMinStars, 4);
  EXPECT_EQ(bare.rtgRetention, 3);

  // A Config object replaces the defaults as a whole: keys it lacks become 0, not the default.
  // activeMins counts minutes, so 1.5 gives 1.5 * 60 = 90 seconds.
  const RecommendedGames no_active = ParseText(R"({"RateThisGame": {"Config": {"Conditions": {"activeMins": 1.5}}}})");
  EXPECT_FALSE(no_active.rtgActive) << "Config without active: inactive";
  EXPECT_FLOAT_EQ(no_active.rtgMinSecs, 90);
  EXPECT_EQ(no_active.rtgMinStars, 0) << "absent keys read as 0 once Config is there";
  EXPECT_TRUE(no_active.rtgIOSNative);

  // The platform's own switch can turn the question off although the general one is on.
  const RecommendedGames android_off = ParseText(R"({"RateThisGame": {"active": true, "activeAndroid": false, "Config": {}}})");
  EXPECT_FALSE(android_off.rtgActive);
  // A number too large for an int and a number written as a string both read as 0. The bad values
  // do not switch the question off.
  const RecommendedGames bad_numbers =
      ParseText(R"({"RateThisGame": {"active": true, "Config": {"minStars": 1e20, "Conditions": {"appOpens": "3"}}}})");
  EXPECT_TRUE(bad_numbers.rtgActive);
  EXPECT_EQ(bad_numbers.rtgMinStars, 0);
  EXPECT_EQ(bad_numbers.rtgMinLaunches, 0);
}

TEST(CappedPictures, OnlySoundPngsWithinTheCapsAreDecoded) {
  const fs::path images = fs::path(QUINTRA_ENGAGEMENT_FIXTURES) / "images";
  // The same two caps apply to files and to bytes in memory. A side of 1024 pixels must pass and
  // one of 1100 must not.
  const gfx::PictureLimits limits{kMaxImageBytes, kMaxImageSide};
  const auto largest = gfx::LoadPng(images / "largest.png", limits);
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->width, 1024);
  EXPECT_FALSE(gfx::LoadPng(images / "wide.png", limits)) << "1100 px wide, refused from the header";
  EXPECT_FALSE(gfx::LoadPng(images / "damaged_trns.png", limits)) << "a chunk with a wrong CRC";
  EXPECT_FALSE(gfx::DecodePng("this is not a png", limits));
  EXPECT_FALSE(gfx::DecodePng(std::string(kMaxImageBytes + 1, 'x'), limits));
  // PngSize() takes no limits, so it still reports the width of the picture that LoadPng() refused
  // above.
  const auto size = gfx::PngSize(core::ReadWholeFile(images / "wide.png").value());
  ASSERT_TRUE(size);
  EXPECT_EQ(size->first, 1100);
}

TEST(RecGamesPaths, ListedPathsAndStoreAddresses) {
  struct Case {
    const char* path;
    const char* name;  // nullptr: refused
  };
  // An accepted path yields its last part, so a/b/c.json gives c.json. A ".." or empty part
  // refuses the path wherever it stands, as do a leading slash, a colon, a query, a fragment, a
  // backslash and a space. A path that ends in a slash has no file name to give.
  const Case cases[] = {{"files/g1.png", "g1.png"},  {"g1.png", "g1.png"},    {"a/b/c.json", "c.json"},
                        {"../g1.png", nullptr},      {"a/../g1.png", nullptr}, {"/g1.png", nullptr},
                        {"https://x/g1.png", nullptr}, {"c:g1.png", nullptr},  {"g1.png?x", nullptr},
                        {"g1.png#x", nullptr},       {"a\\g1.png", nullptr},  {"a//g1.png", nullptr},
                        {"files/", nullptr},         {"", nullptr},           {"files/a b.png", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto name = ListedFileName(c.path);
    if (c.name) {
      // Stops the test before the next line would dereference an empty optional.
      ASSERT_TRUE(name);
      EXPECT_EQ(*name, c.name);
    } else {
      EXPECT_FALSE(name);
    }
  }
  EXPECT_TRUE(IsStoreAddress("https://store.veloragames.example/a"));
  EXPECT_TRUE(IsStoreAddress("HTTPS://store.veloragames.example/a"));
  for (const char* bad : {"http://store.example/a", "market://details?id=x", "javascript:alert(1)", "https://", "", "https://a b"}) {
    EXPECT_FALSE(IsStoreAddress(bad)) << bad;
  }
}

}  // namespace
