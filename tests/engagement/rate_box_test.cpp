// The promotion box on the main menu of the running game, fed by a real loopback server
// into a data folder that later launches reuse: the rate question on the launch its set
// names, the stars and the accept button, the main menu's answers, and the promotion
// panel with the downloaded icons afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <thread>

#include "engagement/promotion/box/rec_games_panel.h"
#include "engagement/promotion/rec_info_holder_script.h"
#include "hints_launch.h"
#include "platform/core/atomic_file.h"
#include "platform/engine/settings_store.h"
#include "platform/testing/file_server.h"
#include "platform/ui/image.h"
#include "shell/hub/world.h"
#include "shell/node_helpers.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using RecGamesModule::RecGamesPanel;
using RecGamesModule::RecInfoHolderScript;

const fs::path kServer = fs::path(QUINTRA_ENGAGEMENT_FIXTURES) / "promo_server";
// Must equal the androidStoreUrl in the fixture's appsInfoConfig.json: the first test serves that
// file unchanged and expects this address to be opened.
constexpr const char* kRatingAddress = "https://store.veloragames.example/apps/quintra";

// One launch of the game against the promotion server, run until its box has settled.
struct BoxLaunch : hints_test::Launch {
  BoxLaunch(const testkit::FileServer& server, std::shared_ptr<TempFolder> folder,
            testkit::DriverOptions::Drawing drawing = testkit::DriverOptions::Drawing::Recording)
      : hints_test::Launch(server.Url(), std::move(folder), drawing) {
    Run();
    RecGamesPanel* panel = Box();
    EXPECT_NE(panel, nullptr);
    // The fetch takes real time; the virtual clock does not wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends when a panel is chosen (an index from 0 up), when the box has switched its own node
    // off, or at the deadline. The deadline raises no failure here; the test's own check of
    // Shown() reports it.
    while (panel && panel->node().active_self() && panel->ShownPanel() < 0 && std::chrono::steady_clock::now() < deadline) {
      app.driver().Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    app.driver().Frames(3);
  }
  // Looked up afresh at each call, because unloading the main menu replaces the box and a kept
  // pointer would dangle. With true the search also finds a box on a hidden node, which the very
  // first launch needs.
  RecGamesPanel* Box() { return app.driver().engine().FindComponent<RecGamesPanel>(true); }
  // -2 means that there is no box, apart from the negative value a box gives while it shows no
  // panel.
  int Shown() { return Box() ? Box()->ShownPanel() : -2; }
  // The image's source tells the sets apart: names that begin with "data:" are downloaded files,
  // the others are built-in pictures. A missing node or image gives "(none)", so a comparison
  // fails with a readable value instead of a null access.
  std::string Sprite(std::string_view node) {
    engine::Node* n = app.driver().Find(node);
    ui::Image* image = n ? n->Get<ui::Image>() : nullptr;
    return image ? image->sprite() : "(none)";
  }
  // A filled star is a node of its own, switched on above the empty one.
  bool StarFilled(int star) { return app.driver().IsActive("RateStar" + std::to_string(star) + "Full"); }
  // Does nothing in a launch that merely records its drawing, so a test that wants a picture must
  // ask for offscreen drawing.
  void Save(const char* name) {
    if (app.driver().offscreen()) {
      EXPECT_TRUE(app.driver().SaveScreenshot(fs::path(QUINTRA_SCREENSHOT_DIR) / name));
    }
  }
};

// A data folder whose earlier runs counted `launches` boxes and showed the start advert
// question already, so the next box is shown (the very first launch keeps it hidden).
std::shared_ptr<TempFolder> AfterLaunches(int launches) {
  auto folder = std::make_shared<TempFolder>();
  // Writes the settings.json that the launch will open, so the values must be saved before the
  // folder is returned. With launches = 1 the next start counts itself as launch 2, which is the
  // appOpens of the fixture.
  engine::SettingsStore store = engine::SettingsStore::OpenFile(folder->path / "settings.json");
  store.SetInt(RecInfoHolderScript::KEY_LAUNCH_NR, launches);
  store.SetInt("plx_first", 1);
  store.Save();
  return folder;
}

// A copy of the fixture's files to change.
struct ServerFiles {
  // Copies the whole tree, so a change reaches this test's server and leaves the shared fixture
  // alone.
  ServerFiles() { fs::copy(kServer, folder.path, fs::copy_options::recursive); }
  // With the apps-info's rate settings changed.
  explicit ServerFiles(const std::function<void(nlohmann::json& config)>& change) : ServerFiles() {
    const fs::path info = folder.path / "recommend" / "files" / "appsInfoConfig.json";
    // The unnamed input stream is closed at the end of this statement, before the same file is
    // opened again for writing. The constructor this one delegates to has already made the copy.
    auto json = nlohmann::json::parse(std::ifstream(info));
    change(json["RateThisGame"]["Config"]);
    std::ofstream(info) << json.dump();
  }
  // The tests declare their ServerFiles before the FileServer that reads from it, so the folder is
  // destroyed after the server.
  TempFolder folder;
};

// Changes one byte in the middle and keeps the length, so a check of the file's presence or size
// would not notice; the content has to be checked. The file must exist and must not be empty. A
// second call on the same file would undo the first.
void Damage(const fs::path& file) {
  std::string bytes = *core::ReadWholeFile(file);
  bytes[bytes.size() / 2] ^= 0x5a;
  std::ofstream(file, std::ios::binary) << bytes;
}

// The built-in set's first game, as the box shows it.
void ExpectBuiltInSet(BoxLaunch& launch) {
  // The third game matters as much as the name: the downloaded set leaves RecApp3 hidden, so
  // seeing it rules out a mixture of both sets.
  EXPECT_EQ(launch.app.Text("RecApp1Name"), "Tile Bloom");
  EXPECT_EQ(launch.Sprite("RecApp1Icon"), "DefaultRecApps/Icons/tilebloom_normal");
  EXPECT_TRUE(launch.app.driver().IsActive("RecApp3"));
}

// Three launches share one data folder and one server. Settings therefore carry over from block to
// block, and the server's request counts go on rising through all of them.
TEST(RateBox, TheSecondLaunchAsksFourStarsOpenTheStoreAndLaterLaunchesPromote) {
  testkit::FileServer server(kServer);
  std::shared_ptr<TempFolder> data = std::make_shared<TempFolder>();
  {
    BoxLaunch first(server, data);
    EXPECT_EQ(RecInfoHolderScript::Instance().launchNr, 1);
    EXPECT_FALSE(first.app.driver().IsActive("rec1")) << "the very first launch keeps the box hidden";
    EXPECT_EQ(first.Shown(), RecGamesPanel::kPromotionPanel) << "but it runs: appOpens 2 is not reached yet";
    EXPECT_EQ(server.Requests("/recommend/files/appsInfoConfig.json"), 1);
  }
  {
    // Launch 2 reaches the appOpens of 2 and brings up the question. It is drawn offscreen for the
    // two screenshots.
    BoxLaunch second(server, data, testkit::DriverOptions::Drawing::Offscreen);
    EXPECT_EQ(RecInfoHolderScript::Instance().launchNr, 2);
    ASSERT_TRUE(second.app.driver().IsActive("rec1"));
    ASSERT_EQ(second.Shown(), RecGamesPanel::kRatePanel);
    // Showing the question already counts as one ignored; the player has not touched a star yet.
    EXPECT_EQ(RecInfoHolderScript::Instance().ignoredRates, 1);
    EXPECT_EQ(second.app.Text("RateTopText"), "Rate Quintra:");
    EXPECT_EQ(second.app.Text("RateButtonText"), "Send");
    EXPECT_EQ(second.Sprite("RateStar1"), "data:RecGames/Assets/star_e.png") << "the downloaded star images";
    EXPECT_EQ(second.Sprite("RateStar1Full"), "data:RecGames/Assets/star_f.png");
    EXPECT_FALSE(second.app.driver().Tap("RateAccept")) << "no star chosen: nothing to send";
    second.Save("promotion_rate_panel.png");

    ASSERT_TRUE(second.app.driver().Tap("RateStar4"));
    second.app.driver().Frames(2);
    // Choosing star 4 fills 1 to 4 and leaves 5 empty.
    for (int star = 1; star <= 5; ++star) EXPECT_EQ(second.StarFilled(star), star <= 4) << star;
    second.Save("promotion_rate_four_stars.png");
    ASSERT_TRUE(second.app.driver().Tap("RateAccept"));
    ASSERT_TRUE(second.app.WaitForScene("UI_PopupAlert"));
    // Four stars already count as a high rating; three get the low text in the test of the menu's
    // answers.
    EXPECT_EQ(second.app.Text("AlertText"), shell::UiText("RTG_Highrating"));
    EXPECT_TRUE(second.app.services.address_opener.opened.empty()) << "the main menu listens: it asks first";
    ASSERT_TRUE(second.app.TapWhenReady("ButtonOK"));
    // Compares the whole list, so the page must have been opened exactly once.
    EXPECT_EQ(second.app.services.address_opener.opened, (std::vector<std::string>{kRatingAddress}));
    ASSERT_TRUE(second.app.WaitForScene("UI_PopupAlert", false));
    EXPECT_EQ(second.app.Text("RateTopText"), "Thank you!");
    EXPECT_FALSE(second.app.driver().Tap("RateStar1")) << "a given rating is locked";
    EXPECT_TRUE(RecInfoHolderScript::Instance().GetHasUserRated());
  }
  {
    BoxLaunch third(server, data, testkit::DriverOptions::Drawing::Offscreen);
    EXPECT_EQ(third.Shown(), RecGamesPanel::kPromotionPanel) << "a rater is not asked again";
    EXPECT_FALSE(third.app.SceneLoaded("UI_PopupAlert"));
    // The rating reached the settings file and was read back by this launch, which is why the
    // question stays away.
    EXPECT_EQ(third.app.Stored(RecInfoHolderScript::KEY_USER_RATED), "1");
    EXPECT_EQ(third.app.Stored(RecInfoHolderScript::KEY_LAST_RATED_STARS), "4");
    EXPECT_EQ(server.Requests("/recommend/files/appsInfoConfig.json"), 1) << "the stored set is used";
    EXPECT_EQ(third.app.Text("RecTitle"), "Downloaded games");
    EXPECT_EQ(third.app.Text("RecApp1Name"), "Server Game");
    EXPECT_EQ(third.Sprite("RecApp1Icon"), "data:RecGames/Assets/g1.png");
    EXPECT_FALSE(third.app.driver().IsActive("RecApp2")) << "an http store address";
    EXPECT_FALSE(third.app.driver().IsActive("RecApp3")) << "an icon name with a path";
    third.Save("promotion_box_downloaded.png");
    // A game's icon opens its store page at once, without the question that the rating goes
    // through.
    ASSERT_TRUE(third.app.driver().Tap("RecApp1Icon"));
    EXPECT_EQ(third.app.services.address_opener.opened,
              (std::vector<std::string>{"https://store.veloragames.example/apps/server-game"}));
  }
}

// The counting belongs to the process and not to the scene: loading the main menu again must not
// look like another launch, another ignored question or another reason to ask the server.
TEST(RateBox, AnotherMainMenuInTheSameProcessCountsNothingAgainAndFetchesNothing) {
  testkit::FileServer server(kServer);
  BoxLaunch launch(server, AfterLaunches(1));
  ASSERT_EQ(launch.Shown(), RecGamesPanel::kRatePanel);
  // The holder is shared by the whole process, so this reference stays good while the menu scene
  // and its box are replaced.
  const RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
  EXPECT_EQ(holder.launchNr, 2);
  EXPECT_EQ(holder.ignoredRates, 1);
  // The new box comes up with the name RecPanel. Renaming the old one lets the wait below tell
  // them apart; otherwise it could end at once on the box that is being unloaded.
  launch.Box()->node().SetName("LeavingRecPanel");
  World::getInstance()->UnloadScene("UI_Hauptmenu");
  World::getInstance()->LoadScene("UI_Hauptmenu");
  ASSERT_TRUE(launch.app.driver().RunUntil(
      [&] { return launch.Box() && launch.Box()->node().name() == "RecPanel" && launch.Shown() >= 0; }));
  EXPECT_EQ(launch.Shown(), RecGamesPanel::kRatePanel) << "still offered in this process";
  EXPECT_EQ(holder.launchNr, 2);
  EXPECT_EQ(holder.ignoredRates, 1);
  EXPECT_EQ(server.Requests("/recommend/quintra/project_dev.json"), 1);
}

// Three ways to lose an icon, with one result: the server is down, the server sends damaged bytes,
// or a file goes bad on disk after a good download. The box then falls back to the whole built-in
// set and does not show the downloaded one in part.
TEST(RateBox, BadOrMissingDownloadedIconsGiveTheBuiltInGames) {
  {
    testkit::FileServer server(kServer);
    // The address stays valid but nobody answers there, so the launch takes the path of a failed
    // download.
    server.Down();
    BoxLaunch launch(server, AfterLaunches(5));
    ExpectBuiltInSet(launch);
  }
  {
    ServerFiles files;
    Damage(files.folder.path / "recommend" / "files" / "g1.png");
    testkit::FileServer server(files.folder.path);
    BoxLaunch launch(server, AfterLaunches(5));
    ExpectBuiltInSet(launch);
  }
  for (const char* change : {"damaged", "deleted", "replaced by a folder"}) {
    SCOPED_TRACE(change);
    testkit::FileServer server(kServer);
    std::shared_ptr<TempFolder> data = AfterLaunches(5);
    {
      BoxLaunch first(server, data);
      EXPECT_EQ(first.app.Text("RecApp1Name"), "Server Game");
    }
    // g1.png stays intact. One unusable picture of the game is enough to give up the downloaded
    // set.
    const fs::path icon = data->path / "RecGames" / "Assets" / "g1s.png";
    if (std::string(change) == "damaged") Damage(icon);
    // The folder case needs the removal too: a directory cannot be created where a file of that
    // name exists.
    if (std::string(change) != "damaged") fs::remove(icon);
    if (std::string(change) == "replaced by a folder") fs::create_directory(icon);
    BoxLaunch second(server, data);
    ExpectBuiltInSet(second);
    // The one request comes from the first launch. The stored version still matches the server's,
    // so the bad file is not fetched again.
    EXPECT_EQ(server.Requests("/recommend/files/g1s.png"), 1) << "the same version: nothing fetched again";
  }
}

TEST(RateBox, TheSetDecidesOverStoredSettingsAndAForcedSetAsksARaterAgain) {
  ServerFiles files([](nlohmann::json& config) { config["force"] = true; });
  testkit::FileServer server(files.folder.path);
  // This launch counts as number 1, below the appOpens of 2, so the launch count alone would not
  // bring up the question.
  std::shared_ptr<TempFolder> data = AfterLaunches(0);
  {
    // The stored values all speak against asking: switched off, already rated, and nine times
    // ignored with a retention of 3. They are saved before the launch opens the same file.
    engine::SettingsStore store = engine::SettingsStore::OpenFile(data->path / "settings.json");
    store.SetInt(RecInfoHolderScript::KEY_RTG_ACTIVE, 0);
    store.SetInt(RecInfoHolderScript::KEY_USER_RATED, 1);
    store.SetInt(RecInfoHolderScript::KEY_IGNORED_RATES, 9);
    store.Save();
  }
  BoxLaunch launch(server, data);
  EXPECT_TRUE(RecInfoHolderScript::Instance().rtgActive) << "the set's switch wins over the stored one";
  EXPECT_TRUE(RecInfoHolderScript::Instance().GetHasUserRated());
  EXPECT_EQ(launch.Shown(), RecGamesPanel::kRatePanel) << "forced: asked although rated and given up";
  EXPECT_EQ(launch.app.Text("RateTopText"), "Rate Quintra:");
}

TEST(RateBox, TheAnswersOfTheMainMenuAndTheirAddresses) {
  struct Case {
    const char* label;
    const char* rating_address;
    int stars;
    const char* alert;       // the text key of the main menu's question
    int mails;               // feedback mails opened by its OK
    bool opens_the_address;  // the store page opened by its OK
  };
  // Three stars lead to a feedback mail, four and five to the store page. An address that is not
  // https does not change the question itself: the high text still appears, but its OK opens
  // nothing.
  const Case cases[] = {
      {"three stars: low", kRatingAddress, 3, "RTG_Lowrating", 1, false},
      {"five stars: high", kRatingAddress, 5, "RTG_Highrating", 0, true},
      {"a plain http rating address", "http://store.veloragames.example/apps/quintra", 4, "RTG_Highrating", 0, false},
      {"a script address", "javascript:alert(1)", 4, "RTG_Highrating", 0, false},
      {"a file address", "file:///etc/passwd", 5, "RTG_Highrating", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Sets the rating address in the served configuration, so it takes the same way through
    // download and parser as a real one.
    ServerFiles files([&](nlohmann::json& config) { config["androidStoreUrl"] = c.rating_address; });
    testkit::FileServer server(files.folder.path);
    // Starts before the launch, so that messages from any stage of it are counted.
    test_support::LogCapture log;
    BoxLaunch launch(server, AfterLaunches(1));
    ASSERT_EQ(launch.Shown(), RecGamesPanel::kRatePanel);
    ASSERT_TRUE(launch.app.driver().Tap("RateStar" + std::to_string(c.stars)));
    ASSERT_TRUE(launch.app.driver().Tap("RateAccept"));
    ASSERT_TRUE(launch.app.WaitForScene("UI_PopupAlert"));
    EXPECT_EQ(launch.app.Text("AlertText"), shell::UiText(c.alert));
    ASSERT_TRUE(launch.app.TapWhenReady("ButtonOK"));
    ASSERT_TRUE(launch.app.WaitForScene("UI_PopupAlert", false));
    int mails = 0;
    // Adds 1 for each openMailbox call, since the comparison yields 0 or 1. The popup has closed
    // by then, so its OK has had its effect.
    for (const auto& call : launch.app.services.platform_plugin.calls) mails += call.method == "openMailbox";
    EXPECT_EQ(mails, c.mails);
    EXPECT_EQ(launch.app.services.address_opener.opened,
              c.opens_the_address ? std::vector<std::string>{c.rating_address} : std::vector<std::string>{});
    // Picks the rows in which a store page was due but its address was refused; those must leave a
    // message in the log. A low rating does not try the address.
    if (c.stars >= 4 && !c.opens_the_address) {
      EXPECT_GE(log.CountContaining("is not an https address"), 1);
    }
    EXPECT_TRUE(RecInfoHolderScript::Instance().GetHasUserRated()) << "the rating counts whatever the address";
    EXPECT_EQ(RecInfoHolderScript::Instance().lastlyRatedStars, c.stars);
  }
}

TEST(RateBox, WithoutListenersAHighRatingOpensAnHttpsRatingAddressItself) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {{kRatingAddress, true},
                        {"http://store.veloragames.example/apps/quintra", false},
                        {"intent://store#Intent;end", false},
                        {"", false}};
  testkit::FileServer server(kServer);
  BoxLaunch launch(server, AfterLaunches(1));
  RecGamesPanel& box = *launch.Box();
  // With a listener the box hands the rating over and leaves the opening to it, as with the main
  // menu above. Without one it opens the address itself, and no popup appears.
  box.EventHighRating.Clear();
  box.EventLowRating.Clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // One launch serves all the rows, so the record of opened addresses is emptied for each.
    launch.app.services.address_opener.opened.clear();
    box.rtgUrl = c.address;
    box.OnRateAcceptClick();
    EXPECT_TRUE(launch.app.services.address_opener.opened.empty()) << "no star chosen: nothing is sent";
    // The handlers are called directly because a given rating locks the stars against taps, and
    // the rows share one box.
    box.OnRateStarClick(5);
    box.OnRateAcceptClick();
    EXPECT_EQ(launch.app.services.address_opener.opened.size(), c.opened ? 1u : 0u);
    EXPECT_FALSE(launch.app.SceneLoaded("UI_PopupAlert"));
  }
}

}  // namespace
