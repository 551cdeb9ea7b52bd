// The rate question's counters: when the stars are out, what a rating does to them, and
// what is stored between processes.
#include <gtest/gtest.h>

#include "engagement/promotion/rec_info_holder_script.h"
#include "platform/engine/settings_store.h"
#include "shell_app.h"

namespace {

using RecGamesModule::RecInfoHolderScript;

TEST(RecInfoHolder, WhenTheStarsAreOut) {
  // The Title scene has no promotion box, so nothing but the test moves the counters.
  shell_test::ShellApp app({.first_scene = "Title"});
  app.driver().Frames(1);
  RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
  EXPECT_EQ(&holder, &RecInfoHolderScript::Instance()) << "one holder per process";
  struct Case {
    const char* label;
    bool active, force, rated_now;
    int launches;
    float previous_secs;
    int ignored, max_ignore;
    bool out;
  };
  // Measured against 3 launches, 90 seconds and 3 ignored questions. "Conditions met" has 3, 95
  // and 0; each row before it misses one condition, and "given up" has reached the limit with 3.
  // Force or a rating in this process passes over all three counts, even with 0 launches and 9
  // ignored, but rtgActive = false outweighs both.
  const Case cases[] = {
      {"off", false, true, true, 9, 999, 0, 3, false},
      {"too few launches", true, false, false, 2, 999, 0, 3, false},
      {"too little play", true, false, false, 3, 10, 0, 3, false},
      {"conditions met", true, false, false, 3, 95, 0, 3, true},
      {"given up", true, false, false, 3, 95, 3, 3, false},
      {"forced", true, true, false, 0, 0, 9, 3, true},
      {"rated in this process", true, false, true, 0, 0, 9, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row sets every field, because the holder lives as long as the process and would carry
    // values over from the row before.
    holder.rtgActive = c.active;
    holder.rtgForce = c.force;
    holder.hasRatedThisLaunch = c.rated_now;
    holder.launchNr = c.launches;
    holder.previousGamesPlaytime = c.previous_secs;
    holder.rtgMinLaunches = 3;
    holder.rtgMinSecs = 90;
    holder.ignoredRates = c.ignored;
    holder.maxIgnoreRatesValue = c.max_ignore;
    EXPECT_EQ(holder.GetAreStarsOut(), c.out);
  }
}

TEST(RecInfoHolder, ARatingIsRememberedWhateverTheNextSetsRetention) {
  std::shared_ptr<TempFolder> data;
  {
    shell_test::ShellApp app({.first_scene = "Title"});
    // Keeps the folder alive beyond the first app, for the start that reads it.
    data = app.data;
    app.driver().Frames(1);
    RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
    holder.maxIgnoreRatesValue = 3;
    holder.ignoredRates = 1;
    holder.launchNr = 4;
    holder.SetHasUserRated(true, 5);
    // Rating lifts the count from 1 to 4, past the limit of 3, so the rater also counts as having
    // been asked often enough.
    EXPECT_EQ(holder.ignoredRates, 4);
    EXPECT_TRUE(holder.GetHasUserRated());
    // The stored values are checked after the quit, when they must have been written.
    app.driver().engine().Quit();
    EXPECT_EQ(app.Stored("RecGamesUserRated"), "1");
    EXPECT_EQ(app.Stored("RecGamesIgnoredRates"), "4");
    EXPECT_EQ(app.Stored("RecGamesLastStars"), "5");
  }
  shell_test::ShellApp next({.first_scene = "Title"}, data);
  next.driver().Frames(1);
  RecInfoHolderScript& holder = RecInfoHolderScript::Instance();
  // Still 4: a start that stays in the Title scene reads the counter but adds nothing.
  EXPECT_EQ(holder.launchNr, 4);
  // 4 ignored questions are below the new limit of 10, so the count alone would let the question
  // return. The stored rating has to decide.
  holder.maxIgnoreRatesValue = 10;  // a later set with a higher retention
  EXPECT_TRUE(holder.GetHasUserRated()) << "the rater is not asked again";
  // Takes the rating back but still records the stars given with it.
  holder.SetHasUserRated(false, 2);
  EXPECT_FALSE(holder.GetHasUserRated());
  EXPECT_EQ(holder.lastlyRatedStars, 2);
}

}  // namespace
