/*
 * Feeds a PlayTime with made-up seconds and stored counters, then checks which milestone events
 * reach the recording services and what is written back to the store. Load takes over the
 * five-minute and sixty-minute counters, Tick advances them and sends the periodic and
 * session-length events, and Save stores them, adds the new time to the total and, if its third
 * argument is true, sends the total milestones. No real clock is involved, so results depend on
 * the numbers passed in. Loops inside a test must clear the events or rebuild the counter
 * themselves.
 */
#include "shell/hub/play_time.h"

#include <gtest/gtest.h>

#include "platform/engine/settings_store.h"

namespace {

class PlayTimeTest : public ::testing::Test {
 protected:
  std::vector<std::string> Attributed() const {
    std::vector<std::string> names;
    for (const auto& e : services.attribution.events) names.push_back(e.name);
    return names;
  }
  // Ticks of one second.
  void Play(int seconds, bool first_session) {
    for (int i = 0; i < seconds; ++i) time.Tick(1.0, first_session, services.bundle());
  }
  engine::SettingsStore store;
  services::RecordingServices services;
  PlayTime time;
};

TEST_F(PlayTimeTest, MilestonesEveryFiveAndSixtyMinutes) {
  // 3595 reaches 3600 after five ticks and ends at 5; 290 reaches exactly 300 on the tenth, which
  // already counts, and ends at 0. That is why the sixty-minute event comes first.
  store.SetFloat("played5", 290);
  store.SetFloat("played60", 3595);
  time.Load(store);
  Play(10, true);
  EXPECT_EQ(services.attribution.events,
            (std::vector<services::RecordedEvent>{{"custom_played60min", {{"value", "1"}}},
                                                  {"custom_played5min", {{"value", "5"}}}}));
  EXPECT_NEAR(time.played5, 0, 1e-9);
  EXPECT_NEAR(time.played60, 5, 1e-9);
}

TEST_F(PlayTimeTest, HugeOrNegativeStoredCountersFireAtMostOneMilestonePerPeriod) {
  // At 1e30 a float no longer changes when 3600 is subtracted, so repeated subtraction could not
  // bring it into range. 3600 itself is a full period and must also be stored as less than one.
  for (float stored : {1e30f, 3.0e38f, -50.0f, 3600.0f}) {
    services.attribution.events.clear();
    store.SetFloat("played60", stored);
    store.SetFloat("played5", stored);
    time.Load(store);
    for (int i = 0; i < 300; ++i) time.Tick(1.0 / 60, true, services.bundle());  // five seconds
    EXPECT_LE(services.attribution.events.size(), 2u) << stored;
    time.Save(store, 5, false, services.bundle());
    EXPECT_GE(store.GetFloat("played60"), 0.0f) << stored;
    EXPECT_LT(store.GetFloat("played60"), 3600.0f) << stored;
    EXPECT_LT(store.GetFloat("played5"), 300.0f) << stored;
  }
  services.attribution.events.clear();
  time.Tick(7300, true, services.bundle());  // one frame over two hours: one milestone each
  EXPECT_EQ(Attributed(), (std::vector<std::string>{"custom_played60min", "custom_played5min"}));
  EXPECT_LT(time.played60, 3600);
}

TEST_F(PlayTimeTest, AMedianSessionCountsOncePerRunAndNeverInTheFirst) {
  struct Case {
    bool first_session;
    int seconds;
    int sent;
  };
  for (const Case& c : {Case{true, 400, 0}, Case{false, 389, 0}, Case{false, 391, 1}, Case{false, 2000, 1}}) {
    services.attribution.events.clear();
    // A new counter stands for a new run: without it the session time and the once-per-run limit
    // would carry over from the case before.
    time = PlayTime();
    Play(c.seconds, c.first_session);
    int sent = 0;
    for (const auto& e : services.attribution.events) {
      sent += e == services::RecordedEvent{"above_median_length_session", {{"median", "390"}}};
    }
    EXPECT_EQ(sent, c.sent) << c.seconds;
  }
}

TEST_F(PlayTimeTest, EachSaveAddsOnlyTheTimeSinceTheSaveBefore) {
  time.Save(store, 100, false, services.bundle());
  // The second argument is the session time so far, not a step. The three saves add 100, 30 and 0;
  // adding it whole each time would give 360.
  time.Save(store, 130, false, services.bundle());
  time.Save(store, 130, false, services.bundle());
  EXPECT_FLOAT_EQ(store.GetFloat("played"), 130.0f);
}

TEST_F(PlayTimeTest, TheTotalMilestonesGoOutOncePerInstallation) {
  struct Case {
    double total;
    std::vector<std::string> sent;
  };
  for (const Case& c : {Case{500, {}}, Case{700, {"custom_played10min"}},
                        Case{1900, {"custom_played30min", "custom_played10min"}}}) {
    engine::SettingsStore fresh;
    services::RecordingServices recorded;
    PlayTime counter;
    counter.Save(fresh, c.total, true, recorded.bundle());
    // The same counter and store one second later must stay silent. For 1900 s the first save
    // alone sends both milestones, the longer one first.
    counter.Save(fresh, c.total + 1, true, recorded.bundle());
    std::vector<std::string> attributed, analysed;
    for (const auto& e : recorded.attribution.events) attributed.push_back(e.name);
    for (const auto& e : recorded.analytics.events) analysed.push_back(e.name);
    EXPECT_EQ(attributed, c.sent) << c.total;
    EXPECT_EQ(analysed, c.sent) << c.total;
    for (const auto& e : recorded.analytics.events) EXPECT_TRUE(e.params.empty());
  }
}

TEST_F(PlayTimeTest, BeforeStartUpIsOverNoTotalMilestoneIsChecked) {
  // 5000 s is past both the ten-minute and the thirty-minute mark, so the false flag alone
  // explains the silence.
  time.Save(store, 5000, false, services.bundle());
  EXPECT_TRUE(services.attribution.events.empty());
}

}  // namespace
