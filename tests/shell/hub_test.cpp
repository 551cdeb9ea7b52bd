// The hub's small services: sound effects, vibration, avatar pictures, analytics, and
// the play time it stores when the app pauses.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "shell/prefs.h"
#include "shell/hub/world.h"
#include "shell_app.h"

namespace shell_test {
namespace {

// Runs each test in a whole ShellApp that has reached its main menu. Sounds from the start are
// forgotten there, so a test sees only those it causes itself.
class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.WaitForMainMenu());
    app.audio().Forget();
  }
  // Asks for the instance at every call instead of keeping a pointer, since it belongs to the
  // running app.
  World& world() { return *World::getInstance(); }
  ShellApp app;
};

struct SoundCase {
  std::string name;
  int prefs_sound;
  bool enabled;
  int sound;
  std::vector<audio::PlayedClip> played;
};

// Both the player's setting and soundEnabled must be on. Number 18 still plays, while 19 and -1
// are out of range and stay silent instead of failing.
TEST_F(HubTest, SoundsPlayAtTheirVolumeOnlyWhenSwitchedOn) {
  const std::vector<SoundCase> cases = {
      {"button", 1, true, 0, {{"sounds/Button", 0.5f}}},
      {"message", 1, true, 18, {{"sounds/Message", 0.55f}}},
      {"whoosh", 1, true, 9, {{"sounds/Whoosh", 0.3f}}},
      {"sounds off in the settings", 0, true, 0, {}},
      {"muted while a card is built", 1, false, 0, {}},
      {"no such effect", 1, true, 19, {}},
      {"negative", 1, true, -1, {}},
  };
  for (const SoundCase& c : cases) {
    Prefs::sound = c.prefs_sound;
    world().soundEnabled = c.enabled;
    // Without this the clip of the row before would still be listed, and the silent rows would
    // fail.
    app.audio().Forget();
    world().playSound(static_cast<Sounds>(c.sound));
    EXPECT_EQ(app.audio().Played(), c.played) << c.name;
  }
  // The last row leaves both switches on anyway; setting them here keeps that true when rows are
  // added or reordered.
  world().soundEnabled = true;
  Prefs::sound = 1;
}

// The counter is not cleared between the halves: 0 after the first call shows that the setting
// blocked it, and 1 that the second went through.
TEST_F(HubTest, StopSoundOnlyWithSoundsOn) {
  Prefs::sound = 0;
  world().stopSound();
  EXPECT_EQ(app.audio().StopAllCalls(), 0);
  Prefs::sound = 1;
  world().stopSound();
  EXPECT_EQ(app.audio().StopAllCalls(), 1);
}

TEST_F(HubTest, DiceSoundsPlayOncePerDie) {
  Prefs::sound = 1;
  for (int n : {0, 1, 5}) {
    app.audio().Forget();
    world().PlayDiceSounds(n);
    // Zero dice is a valid throw and plays nothing. The size is asserted first, because with too
    // few clips the loop below would pass without checking them.
    ASSERT_EQ(static_cast<int>(app.audio().Played().size()), n);
    for (const auto& clip : app.audio().Played()) {
      // Any of the three clips is accepted for any die, so the test does not depend on which one
      // is picked.
      EXPECT_TRUE(clip.clip == "sounds/Dice1" || clip.clip == "sounds/Dice2" || clip.clip == "sounds/Dice3") << clip.clip;
      EXPECT_FLOAT_EQ(clip.volume, 0.3f);
    }
  }
}

TEST_F(HubTest, VibrationFollowsItsSetting) {
  Prefs::vibrationen = 0;
  world().Vibrate();
  EXPECT_EQ(app.vibrator().Count(), 0);
  Prefs::vibrationen = 1;
  world().Vibrate();
  EXPECT_EQ(app.vibrator().Count(), 1);
  Prefs::vibrationen = 0;
}

// The number in the picture's address wins over the id: avatar_07 with id 3 gives 07. Without an
// address the id is used, padded to two digits, and id 0 gives the ai picture.
TEST_F(HubTest, AvatarPicturesAreImagesOfTheBuild) {
  EXPECT_EQ(world().GetAvatarTexture("https://x.example/avatar_07.png", 3), "images/Avatar/avatar_normal_07");
  EXPECT_EQ(world().GetAvatarTexture("", 3), "images/Avatar/avatar_normal_03");
  EXPECT_EQ(world().GetAvatarTexture("", 0), "images/Avatar/avatar_normal_ai");
  EXPECT_EQ(world().GetAvatarTexture("x", 0), "images/Avatar/avatar_normal_ai");
}

// An event gets the backend id unless its parameters already hold one, as EventB's "kept" shows.
// The last argument adds the attribution service as a second receiver.
TEST_F(HubTest, EventsCarryTheBackendIdAndGoWhereTheyShould) {
  // The attribution manager's start event came before.
  app.services.attribution.events.clear();
  world().AddEvent("EventA", {{"Mode", "Offline"}}, false);
  world().AddEvent("EventB", {{"backendid", "kept"}}, true);
  // Only analytics is down now, so EventC is missing there and still reaches attribution: two
  // events on each side, but not the same two.
  world().analytics_up = false;
  world().AddEvent("EventC", {}, true);
  ASSERT_EQ(app.services.analytics.events.size(), 2u);
  EXPECT_EQ(app.services.analytics.events[0],
            (services::RecordedEvent{"EventA", {{"Mode", "Offline"}, {"backendid", "B-1"}}}));
  EXPECT_EQ(app.services.analytics.events[1], (services::RecordedEvent{"EventB", {{"backendid", "kept"}}}));
  // Attribution only when asked, and whether or not analytics is up.
  ASSERT_EQ(app.services.attribution.events.size(), 2u);
  EXPECT_EQ(app.services.attribution.events[0].name, "EventB");
  EXPECT_EQ(app.services.attribution.events[1], (services::RecordedEvent{"EventC", {{"backendid", "B-1"}}}));
}

// The values written at the pause are read once and compared again after five more seconds of
// play. Had the resume stored anything, they would have grown.
TEST_F(HubTest, APauseStoresThePlayTimeAndTheResumeDoesNot) {
  app.driver().Seconds(10);
  app.driver().engine().SetPaused(true);
  const float played60 = app.store.GetFloat("played60", -1);
  const float total = app.store.GetFloat("played", -1);
  EXPECT_GT(played60, 10.0f);
  EXPECT_GT(total, 10.0f);
  app.driver().engine().SetPaused(false);
  app.driver().Seconds(5);
  // A resume without a pause before it must not store either.
  app.driver().engine().SetPaused(false);
  EXPECT_FLOAT_EQ(app.store.GetFloat("played60", -1), played60);
  EXPECT_FLOAT_EQ(app.store.GetFloat("played", -1), total);
}

TEST(HubPlayTime, ThePlayTimeCarriesOverIntoTheNextRun) {
  // The folder is shared with the app and held here as well, so the settings file outlives the
  // first run and can be opened afterwards.
  auto data = std::make_shared<TempFolder>();
  {
    // Starting at 298 seconds puts the milestone two seconds away, 298 + 2 = 300, instead of five
    // minutes of simulated play.
    ShellApp first({.prepare = [](ShellContext&, engine::SettingsStore& store) { store.SetFloat("played5", 298.0f); }},
                   data);
    ASSERT_TRUE(first.WaitForMainMenu());
    // Two seconds into the run the five-minute milestone goes out, once.
    first.driver().Seconds(1);
    int sent = 0;
    for (const auto& e : first.services.attribution.events) {
      // The comparison adds 1 for each match, so sent would show a milestone that went out twice.
      sent += e == services::RecordedEvent{"custom_played5min", {{"value", "5"}}};
    }
    EXPECT_EQ(sent, 1);
    first.driver().engine().Quit();
  }
  // Quitting stored the counters.
  engine::SettingsStore store = engine::SettingsStore::OpenFile(data->path / "settings.json");
  // The counter began again after the milestone; had it gone on, it would be above 300. The total
  // below has no such reset.
  EXPECT_LT(store.GetFloat("played5", -1), 10.0f);
  EXPECT_GT(store.GetFloat("played", -1), 1.0f);
}

}  // namespace
}  // namespace shell_test
