/*
 * Checks the global switches, the log functions that obey them, and the helpers in Globals. The
 * switches are static and outlive a test, so the fixture copies them before each test and writes
 * them back afterwards. Log tests turn all channels off, open the ones they need and read the
 * result through a LogCapture. The random and node helpers need no fixture; the random tests seed
 * the generator themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "tests/shell/log_capture.h"

namespace {

using Level = core::log::Level;

// Leaves the switches as the next test expects them.
class SwitchesTest : public testing::Test {
 protected:
  // The copy is taken before the test body runs, so TearDown restores the values even when an
  // ASSERT ends the body early.
  void SetUp() override { saved = Snapshot(); }
  void TearDown() override { Restore(saved); }
  // Snapshot fills this by position, and ten of the fields are bools. A field moved here but not
  // there would still compile and swap two switches.
  struct Switches {
    bool live, app, flow, standard, logApp, logFlow, ki, fremd, simulation, zzz;
    int32_t timeMultiplayer;
  };
  static Switches Snapshot() {
    return {Globals::IS_LIVE_VERSION, Globals::IS_APP,  Globals::IS_FLOW,       Globals::LOG_STANDARD,
            Globals::LOG_APP,         Globals::LOG_FLOW, Globals::LOG_KI,       Globals::LOG_FREMDSDKS,
            Globals::LOG_SIMULATION,  Globals::ZZZ,      Globals::TIME_MULTIPLAYER};
  }
  // A switch added to Switches needs a line here as well, or a test's change to it leaks into the
  // next test.
  static void Restore(const Switches& s) {
    Globals::IS_LIVE_VERSION = s.live;
    Globals::IS_APP = s.app;
    Globals::IS_FLOW = s.flow;
    Globals::LOG_STANDARD = s.standard;
    Globals::LOG_APP = s.logApp;
    Globals::LOG_FLOW = s.logFlow;
    Globals::LOG_KI = s.ki;
    Globals::LOG_FREMDSDKS = s.fremd;
    Globals::LOG_SIMULATION = s.simulation;
    Globals::ZZZ = s.zzz;
    Globals::TIME_MULTIPLAYER = s.timeMultiplayer;
  }
  // Covers the six LOG switches only; the build switches, ZZZ and TIME_MULTIPLAYER keep their
  // values.
  static void AllChannels(bool on) {
    Globals::LOG_STANDARD = Globals::LOG_APP = Globals::LOG_FLOW = Globals::LOG_KI = on;
    Globals::LOG_FREMDSDKS = Globals::LOG_SIMULATION = on;
  }
  Switches saved{};
};

using BuildProfile = SwitchesTest;

TEST_F(BuildProfile, MarkersGiveTheirSwitches) {
  struct Case {
    const char* what;
    bool app, flow;
    bool live, isApp, isFlow, simulation, standard, logFlow, logApp, fremd, ki;
    int32_t timeMultiplayer;
  };
  const Case cases[] = {
      {"no marker: live set", false, false, true, false, false, false, true, false, true, true, false, 60},
      {"app marker, then the live set", true, false, true, false, false, false, true, false, true, true, false, 60},
      {"both markers: the app profile wins", true, true, true, false, false, false, true, false, true, true, false,
       60},
      {"flow marker: developer build", false, true, false, false, true, true, true, true, false, false, false, 999},
  };
  // IS_APP and IS_FLOW are not preset, so each row inherits them from the row before. The flow row
  // leaves IS_FLOW on and therefore stands last.
  for (const Case& c : cases) {
    // These start values differ from what the flow row expects, and the channels start off. A
    // false live switch, the 999 or an open channel must therefore come from ApplyBuildProfile.
    Globals::IS_LIVE_VERSION = true;
    Globals::TIME_MULTIPLAYER = 60;
    Globals::ZZZ = true;
    AllChannels(false);
    Globals::ApplyBuildProfile(c.app, c.flow);
    const Switches s = Snapshot();
    EXPECT_EQ(s.live, c.live) << c.what;
    EXPECT_EQ(s.app, c.isApp) << c.what;
    EXPECT_EQ(s.flow, c.isFlow) << c.what;
    EXPECT_EQ(s.simulation, c.simulation) << c.what;
    EXPECT_EQ(s.standard, c.standard) << c.what;
    EXPECT_EQ(s.logFlow, c.logFlow) << c.what;
    EXPECT_EQ(s.logApp, c.logApp) << c.what;
    EXPECT_EQ(s.fremd, c.fremd) << c.what;
    EXPECT_EQ(s.ki, c.ki) << c.what;
    EXPECT_EQ(s.timeMultiplayer, c.timeMultiplayer) << c.what;
    // The app marker wins over the flow marker here too: with both set, true || false keeps ZZZ
    // on, and only flow alone gives false.
    EXPECT_EQ(s.zzz, c.app || !c.flow) << c.what << ": only the developer profile clears it";
  }
}

using DebugChannels = SwitchesTest;

// The six ordinary calls leave nothing behind, while the five warnings and errors pass.
// LogException counts as an error, which makes two warnings and three errors.
TEST_F(DebugChannels, WarningsAndErrorsPassWithEveryChannelOff) {
  AllChannels(false);
  LogCapture log;
  Debug::Log("a");
  Debug::LogAPP("b");
  Debug::LogFlow("c");
  Debug::LogKI("d");
  Debug::LogFremdSDK("e");
  Debug::LogFormat("f {}", 1);
  Debug::LogWarning("warn");
  Debug::LogError("err");
  Debug::LogWarningFormat("w{}", 2);
  Debug::LogErrorFormat("e{}", 3);
  Debug::LogException(std::runtime_error("boom"));
  ASSERT_EQ(log.lines.size(), 5u);
  EXPECT_EQ(log.Count(Level::Warning), 2u);
  EXPECT_EQ(log.Count(Level::Error), 3u);
  // Each line starts with a stamp of 12 characters and ": ", so the message itself begins at
  // position 14. The other tests cut their lines at the same place.
  for (const auto& line : log.lines) EXPECT_EQ(line.text.substr(12, 2), ": ") << line.text;
  EXPECT_EQ(log.lines[0].text.substr(14), "warn");
  EXPECT_EQ(log.lines[2].text.substr(14), "w2");
  EXPECT_EQ(log.lines[4].text.substr(14), "boom");
}

TEST_F(DebugChannels, EachChannelFollowsItsSwitch) {
  struct Case {
    bool* flag;
    void (*log)(std::string_view);
    const char* channel;
  };
  const Case cases[] = {
      {&Globals::LOG_STANDARD, [](std::string_view m) { Debug::Log(m); }, "standard"},
      {&Globals::LOG_APP, &Debug::LogAPP, "app"},
      {&Globals::LOG_FLOW, &Debug::LogFlow, "flow"},
      {&Globals::LOG_KI, &Debug::LogKI, "ki"},
      {&Globals::LOG_FREMDSDKS, &Debug::LogFremdSDK, "fremdsdk"},
  };
  // Each row opens one switch and then calls all five functions. A single captured line on the
  // right channel shows both that the switch opens its own channel and that it opens no other.
  for (const Case& c : cases) {
    AllChannels(false);
    *c.flag = true;
    LogCapture log;
    for (const Case& each : cases) each.log("x");
    ASSERT_EQ(log.lines.size(), 1u) << c.channel;
    EXPECT_EQ(log.lines[0].channel, c.channel);
    *c.flag = false;
    // The count stays at 1, so the switch is read at each call and closing it takes effect at
    // once.
    c.log("hidden");
    EXPECT_EQ(log.lines.size(), 1u) << c.channel;
  }
}

TEST_F(DebugChannels, FormatPassesWithEitherOfItsTwoSwitches) {
  // Each switch is tried alone with the rest off, so a version that needed both would fail in
  // either round.
  for (bool* flag : {&Globals::LOG_FREMDSDKS, &Globals::LOG_SIMULATION}) {
    AllChannels(false);
    *flag = true;
    LogCapture log;
    Debug::LogFormat("{} von {}", 3, "vier");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text.substr(14), "3 von vier");
  }
}

TEST_F(DebugChannels, EmptyMessageIsTheStampAloneAndContextAlwaysLogs) {
  AllChannels(false);
  LogCapture log;
  // This form with a context logs although LOG_STANDARD is still off, which is why its line is the
  // first of the two.
  Debug::Log("im Kontext", "Wuerfel");
  Globals::LOG_STANDARD = true;
  Debug::Log("");
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0].text.substr(14), "im Kontext (Wuerfel)");
  // 12 characters of stamp plus ": " and no text: an empty message still produces a line.
  EXPECT_EQ(log.lines[1].text.size(), 14u);
  EXPECT_EQ(Debug::getTimestamp().size(), 14u);
}

TEST(GlobalsRandom, InclusiveRange) {
  // The fixed seed makes the draws repeat from run to run, so the frequency check below cannot
  // fail by chance now and then.
  Globals::SeedRandom(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Globals::random2(3, 3), 3);
  // Eight slots let a face index its counter directly; 0 and 7 stay unused.
  std::array<int, 8> seen{};
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = Globals::random2(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    ++seen[static_cast<size_t>(v)];
  }
  // An even spread gives about 2000 / 6 = 333 per face, so 200 leaves wide room and still catches
  // a face that is hardly drawn.
  for (int f = 1; f <= 6; ++f) EXPECT_GT(seen[static_cast<size_t>(f)], 200) << f;
  // With the bounds the wrong way round the lower bound comes back, here 5.
  EXPECT_EQ(Globals::random2(5, 2), 5);
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The edges of the type, where max + 1 or max - min overflows in 32 bits. The full range holds
  // 2^32 values, so its result is only drawn, not compared.
  for (int i = 0; i < 100; ++i) {
    const int32_t top = Globals::random2(kMax - 1, kMax);
    EXPECT_TRUE(top == kMax - 1 || top == kMax);
    (void)Globals::random2(kMin, kMax);
  }
}

// Seeding again restarts the sequence. The second pass must ask for the same range in the same
// order to meet the same values.
TEST(GlobalsRandom, SameSeedSameDraws) {
  Globals::SeedRandom(7);
  std::array<int32_t, 10> first{};
  for (int32_t& v : first) v = Globals::random2(1, 9999);
  Globals::SeedRandom(7);
  for (int32_t v : first) EXPECT_EQ(Globals::random2(1, 9999), v);
}

TEST(GlobalsHelpers, ClearScrollViewDestroysTheRowsAndKeepsTheContent) {
  engine::Engine engine;
  engine::Node& content = engine.CreateNode("Content");
  Globals::ClearScrollView(content);  // empty content: nothing happens
  engine.Frame();
  EXPECT_EQ(content.child_count(), 0u);
  for (int i = 0; i < 3; ++i) engine.CreateNode("Row", &content);
  engine::Node& grandchild = engine.CreateNode("Label", &content.child(1));
  // The reference turns false once its node is gone, so the test can ask about the grandchild
  // without touching a dead node.
  const engine::NodeRef grandchildRef(&grandchild);
  Globals::ClearScrollView(content);
  // The rows are checked only after a frame has run, which gives the engine the chance to carry
  // out the destruction.
  engine.Frame();
  EXPECT_EQ(content.child_count(), 0u);
  EXPECT_FALSE(grandchildRef);
  EXPECT_NE(engine.Find("Content"), nullptr);
}

TEST(GlobalsHelpers, EasesOfTheDiceTheLoaderAndTheHint) {
  EXPECT_EQ(Globals::Ease_Stacking, engine::Ease::OutSine);
  EXPECT_EQ(Globals::Ease_Loading, engine::Ease::Linear);
  EXPECT_EQ(Globals::Ease_Hint, engine::Ease::OutBounce);
}

}  // namespace
