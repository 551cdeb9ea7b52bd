// The toasts on a fixture scene: how long each shows, how the types queue, and that a
// killed toast keeps the queue.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/devices.h"
#include "platform/audio/silent_audio.h"
#include "platform/engine/engine.h"
#include "platform/testing/driver.h"
#include "play/hints/hint_manager.h"
#include "shell/prefs.h"
#include "shell/shell_install.h"

namespace {

// Panel heights at rest and fully shown. The tests compare them exactly, so the animation has to
// land on these very values.
constexpr float kHidden = -200, kShown = 300;

class Toasts : public ::testing::Test {
 protected:
  Toasts()
      : d({.assets_dir = QUINTRA_PLAY_FIXTURES, .setup = [](engine::Engine& e) {
             // The shell is installed before the scene is loaded, and two frames run before a test
             // uses the manager.
             shell::Install(e, ShellContext{});
             e.scenes().Load("Toasts");
           }}) {
    Prefs::sound = 1;
    d.Frames(2);
  }

  HintManager& toasts() { return *HintManager::Instance(); }
  float y() { return d.Find("HintPanel")->transform().position.y; }
  std::string shown() { return d.Text("HintText").value_or(""); }
  // Counts every message sound since the start, so a test compares the number before and after a
  // step.
  size_t messageSounds() {
    auto& audio = static_cast<audio::SilentAudio&>(*d.engine().Service<audio::Devices>().sound);
    size_t n = 0;
    for (const auto& play : audio.Played()) n += play.clip == "sounds/Message" ? 1 : 0;
    return n;
  }
  // Seconds from now until the panel is back at its hidden position.
  double SecondsUntilHidden() {
    const double t0 = d.engine().clock().time();
    d.RunUntil([&] { return y() == kHidden; }, 1000);
    return d.engine().clock().time() - t0;
  }

  testkit::Driver d;
};

// n counts letters, not bytes: forty "ж" take 80 bytes in UTF-8.
std::string Repeat(std::string_view letter, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += letter;
  return s;
}

TEST_F(Toasts, FortyCharactersHoldTwoAndAQuarterSecondsInAnyAlphabet) {
  // The second letter takes two bytes, so a hold time worked out from bytes would be longer for it
  // and fail the same limits.
  for (const std::string letter : {"a", "ж"}) {
    toasts().Add(Repeat(letter, 40), Hint::Type::Normal, false);
    const size_t sounds = messageSounds();
    d.Frames(1);
    EXPECT_EQ(messageSounds(), sounds + 1);
    EXPECT_EQ(shown(), Repeat(letter, 40));
    const double start = d.engine().clock().time();
    ASSERT_TRUE(d.RunUntil([&] { return y() == kShown; }));
    // OutBounce touches the end before the entrance is over; the hold starts at 0.8 s.
    d.Seconds(start + 0.8 + 0.05 - d.engine().clock().time());
    EXPECT_FLOAT_EQ(y(), kShown) << letter;
    // Looks just before the hold ends, at 0.8 + 2.25 - 0.05 = 3.0 s; the next 0.1 s step passes
    // 3.05 s, when the panel starts to leave.
    d.Seconds(start + 0.8 + 2.25 - 0.05 - d.engine().clock().time());
    EXPECT_FLOAT_EQ(y(), kShown) << letter;
    d.Seconds(0.1);
    EXPECT_LT(y(), kShown) << letter;
    EXPECT_NEAR(d.engine().clock().time() + SecondsUntilHidden() - start, 0.8 + 2.25 + 0.2, 0.04) << letter;
    EXPECT_FALSE(toasts().IsPlaying());
  }
}

TEST_F(Toasts, UrgentCutsInIrrelevantWaitsForSilenceUnknownIsDropped) {
  toasts().Add("first", Hint::Type::Normal, false);
  toasts().Add("second", Hint::Type::Normal, false);
  d.Frames(2);
  ASSERT_EQ(shown(), "first");
  toasts().Add("never", Hint::Type::Irrelevant, false);
  toasts().Add("odd", static_cast<Hint::Type>(7), false);
  // Only "second" waits: the toast being shown is not counted, and the irrelevant and unknown ones
  // were dropped on arrival.
  EXPECT_EQ(toasts().Queued(), 1u);
  toasts().Add("urgent", Hint::Type::Urgent, false);
  d.Frames(1);
  EXPECT_EQ(shown(), "urgent");
  // The tolerance allows for the first frame of the entrance, which may already have moved the
  // panel.
  EXPECT_NEAR(y(), kHidden, 5) << "a new toast starts from hidden";
  SecondsUntilHidden();
  d.Frames(2);
  // The toast that was cut off does not come back; the queue goes on with the next one.
  EXPECT_EQ(shown(), "second");
  SecondsUntilHidden();
  d.Frames(2);
  EXPECT_FALSE(toasts().IsPlaying());
  // With nothing showing, an irrelevant toast shows like any other.
  toasts().Add("now", Hint::Type::Irrelevant, false);
  d.Frames(1);
  EXPECT_EQ(shown(), "now");
}

TEST_F(Toasts, KillEndsTheToastHiddenAndKeepsTheQueue) {
  toasts().Add("one", Hint::Type::Normal, false);
  toasts().Add("two", Hint::Type::Normal, false);
  d.Frames(1);
  // One second is past the 0.8 s entrance and still within the hold, so the panel stands at its
  // shown height.
  d.Seconds(1.0);
  ASSERT_EQ(y(), kShown);
  toasts().Kill();
  // Checked without running a frame: Kill puts the panel back at once, and the next toast starts
  // only with the following frame.
  EXPECT_EQ(y(), kHidden);
  EXPECT_EQ(toasts().Queued(), 1u);
  d.Frames(1);
  EXPECT_EQ(shown(), "two");
}

TEST_F(Toasts, TextsAreShownAsTheyAreAndTheCacheDiesWithTheScene) {
  // Placeholders of several formatting styles must come through untouched, so a player name or
  // text containing them cannot change the toast.
  toasts().Add("100% {0} %s", Hint::Type::Normal, false);
  d.Frames(1);
  EXPECT_EQ(shown(), "100% {0} %s");
  EXPECT_NE(HintManager::Instance(), nullptr);
  d.engine().scenes().Unload("Toasts");
  d.Frames(2);
  // The instance must become null with its scene, or later callers would reach a destroyed
  // manager.
  EXPECT_EQ(HintManager::Instance(), nullptr);
}

}  // namespace
