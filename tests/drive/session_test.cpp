// The drive mode's verbs over the widget fixture: each request line gets one answer
// line; what a person could not do, and every malformed request, is an error answer.
#include <gtest/gtest.h>

#include "platform/drive/session.h"
#include "platform/testing/driver.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Sends request lines to a drive::Session over a widget screen and compares the answers, in full
// for successes and by prefix and reason for errors. The fixture joins a driver, a person acting
// on its engine and canvas, a settings store and the session; calling it with a line passes the
// line to the session and returns the answer. Tests that need values, checksums or turns hand in
// hooks, the others run with the defaults. Screen, fields and settings keep their state from line
// to line within a test, so the order of requests matters; a new fixture starts afresh.
struct Fixture {
  explicit Fixture(drive::SessionHooks hooks = {}) {
    // Filled in only when the caller left it out; a test's own frame hook is kept. The pause and
    // the settings pointer below overwrite whatever was passed.
    if (!hooks.frame) hooks.frame = [this] { driver.Frames(1); };
    hooks.wait_pause = std::chrono::milliseconds(0);
    hooks.settings = &store;
    // One frame runs before the session exists, so the first request meets a screen that has
    // already been through a frame.
    driver.Frames(1);
    session = std::make_unique<drive::Session>(person, std::move(hooks));
  }
  std::string operator()(const std::string& line) { return session->Answer(line); }

  // Declaration order counts: person is built from the driver's engine and canvas, and on
  // destruction the session goes first, then the store its hooks point to, then person and driver.
  testkit::Driver driver{ui_test::Options("Widgets")};
  drive::Person person{driver.engine(), driver.canvas(), [this](int n) { driver.Frames(n); }};
  engine::SettingsStore store;
  std::unique_ptr<drive::Session> session;
};

ui_test::Clicks& Clicks(testkit::Driver& d) { return *d.engine().FindComponent<ui_test::Clicks>(); }

TEST(DriveSession, VerbsActAsAPersonAndReadTheScreen) {
  Fixture f;
  EXPECT_EQ(f("tap Play"), "ok");
  EXPECT_EQ(Clicks(f.driver).log.at(0), "click play");
  EXPECT_EQ(f("type Name \"An n\""), "ok");
  // An answer with a space in it comes back in quotes, one without stays bare, as Zoë does below.
  EXPECT_EQ(f("text Name"), "ok \"An n\"");
  EXPECT_EQ(f("typeover Name Zoë"), "ok");
  EXPECT_EQ(f("text Name"), "ok Zoë");
  EXPECT_EQ(f("type Name \" x\""), "ok");
  // Replaces the field's whole content, including the " x" just typed: waittext further down finds
  // An n again.
  EXPECT_EQ(f("typeover Name \"An n\""), "ok");
  EXPECT_EQ(f("text Screen/Play/PlayLabel"), "ok Play");
  EXPECT_EQ(f("waittext Name \"An n\" 1"), "ok");
  EXPECT_EQ(f("shown Play"), "ok yes");
  EXPECT_EQ(f("shown HiddenButton"), "ok no");
  EXPECT_EQ(f("shown Levels/Hard/Tick"), "ok no");
  EXPECT_EQ(f("tap Levels/Hard"), "ok");
  // The tick was not shown two lines earlier; the tap on Levels/Hard is what brings it up, so
  // these lines cannot change places.
  EXPECT_EQ(f("wait Levels/Hard/Tick 1"), "ok");
  EXPECT_EQ(f("waittap Play 1"), "ok");
  EXPECT_EQ(f("frames 3"), "ok");
  EXPECT_EQ(f("back"), "ok");
  // The back key alone must not raise the flag; the quit verb does, and it still gets its ok.
  EXPECT_FALSE(f.session->quit_asked());
  EXPECT_EQ(f("quit"), "ok");
  EXPECT_TRUE(f.session->quit_asked());
}

TEST(DriveSession, WhatAPersonCouldNotDoIsAnErrorWithTheReason) {
  Fixture f;
  struct Case {
    std::string line;
    std::string reason;
  } cases[] = {
      {"tap Nowhere", "no such node"},
      {"tap HiddenButton", "not shown"},
      {"tap Locked", "not interactable"},
      {"tap GroupButton", "canvas group"},
      {"tap Covered", "covered by"},
      {"tap Levels/Easy#1", "no such node"},
      {"type Play x", "not an input field"},
      {"text Levels", "holds no text"},
      {"wait HiddenButton 0.05", "not shown in time"},
      {"waittap Locked 0.05", "not tappable in time: tap \"Locked\": not interactable"},
      {"waittext Name Zed 0.05", "reads \"\", not Zed"},
      {"tabletap Play", "no table view"},
  };
  for (const Case& c : cases) {
    const std::string answer = f(c.line);
    // rfind with start 0 can match only at the beginning, so this is a prefix test: the answer
    // must open with "error ".
    EXPECT_EQ(answer.rfind("error ", 0), 0u) << c.line << " -> " << answer;
    EXPECT_NE(answer.find(c.reason), std::string::npos) << c.line << " -> " << answer;
  }
  // The log stays empty over the whole table, so a refused tap, on a locked or covered button for
  // instance, never reached a widget as a click.
  EXPECT_TRUE(Clicks(f.driver).log.empty());
}

// The zero-byte case passes its length, 9, because a string built from the bare literal would end
// at "tap Pl" and lose the control character. The numbers probe both sides of a range, such as
// frames 0 and 100001, and the forms a plain comparison can miss: nan compares false with
// everything and 1e999 overflows a double. With default hooks there is no source of checksums or
// turns, so even well-formed requests for them are errors.
TEST(DriveSession, MalformedRequestsAreAnsweredNeverActedOn) {
  Fixture f;
  struct Case {
    std::string line;
    std::string reason;
  } cases[] = {
      {"", "bad request: an empty line"},
      {"tap \"Play", "bad request: a quote is not closed"},
      {std::string("tap Pl\0ay", 9), "control character"},
      {"tap " + std::string(5000, 'P'), "longer than"},
      {"dance", "unknown verb \"dance\""},
      {"TAP Play", "unknown verb"},
      {"tap", "tap takes 1 arguments, got 0"},
      {"tap Play Play", "got 2"},
      {"back now", "back takes 0 arguments"},
      {"frames 0", "frames takes a count"},
      {"frames 100001", "frames takes a count"},
      {"frames many", "frames takes a count"},
      {"wait Play -1", "the seconds must be"},
      {"wait Play 301", "the seconds must be"},
      {"wait Play nan", "the seconds must be"},
      {"waittext Name x 1e999", "the seconds must be"},
      {"screenshot shot.jpg", "a .png file"},
      {"screenshot shot.png", "cannot write"},
      {"setting nothing", "no setting"},
      {"value nothing", "no value called"},
      {"checksums -2", "from -1"},
      {"checksums 0 0", "1 to 1000"},
      {"checksums 0 1001", "1 to 1000"},
      {"checksums 0", "keeps no checksums"},
      {"turn", "plays no turns"},
      {"turn now", "turn takes 0 arguments"},
  };
  for (const Case& c : cases) {
    const std::string answer = f(c.line);
    // The message shows at most 40 characters of the request, which keeps the case of 5000 letters
    // readable when it fails.
    EXPECT_EQ(answer.rfind("error ", 0), 0u) << c.line.substr(0, 40) << " -> " << answer;
    EXPECT_NE(answer.find(c.reason), std::string::npos) << c.line.substr(0, 40) << " -> " << answer;
    EXPECT_LE(answer.size(), drive::kMaxAnswerBytes);
  }
  EXPECT_TRUE(Clicks(f.driver).log.empty());
  EXPECT_FALSE(f.session->quit_asked());
}

TEST(DriveSession, SettingsValuesAndChecksumsReadOut) {
  drive::SessionHooks hooks;
  hooks.values = {{"soll_joinen", [] { return std::string("Bert"); }}, {"empty", [] { return std::string(); }}};
  // Declared before the fixture, since the hook writes to it by reference for as long as the
  // session may call it.
  std::pair<int32_t, size_t> asked{};
  hooks.checksums = [&asked](int32_t after, size_t max) {
    asked = {after, max};
    // Two ticks following the one asked for, the first with a small checksum and the second
    // filling all 64 bits, so both the zero padding and the full 16 hex digits are seen.
    return std::vector<drive::TickChecksum>{{after + 1, 0xa}, {after + 2, 0xfedcba9876543210}};
  };
  Fixture f(std::move(hooks));
  f.store.SetInt("prevs_count", 7);
  f.store.SetFloat("volume", 0.5f);
  f.store.SetString("prevs_backendName", "Player#12");
  f.store.SetString("blank", "");
  EXPECT_EQ(f("setting prevs_count"), "ok 7");
  EXPECT_EQ(f("setting volume"), "ok 0.500000");
  EXPECT_EQ(f("setting prevs_backendName"), "ok Player#12");
  EXPECT_EQ(f("setting blank"), "ok");
  EXPECT_EQ(f("value soll_joinen"), "ok Bert");
  // The name is known and its value is empty: the answer is a bare ok, unlike the error for an
  // unknown name.
  EXPECT_EQ(f("value empty"), "ok");
  EXPECT_EQ(f("checksums 41 2"), "ok \"42:000000000000000a 43:fedcba9876543210\"");
  EXPECT_EQ(asked, (std::pair<int32_t, size_t>{41, 2}));
  // Minus one means from the start: the first tick after -1 is 0. The count is left out, so the
  // hook must receive the session's default.
  EXPECT_EQ(f("checksums -1"), "ok \"0:000000000000000a 1:fedcba9876543210\"");
  EXPECT_EQ(asked.second, drive::Session::kDefaultChecksums);
}

TEST(DriveSession, TheTurnInPlayReadsOutAndNoneBetweenTurns) {
  drive::SessionHooks hooks;
  std::optional<std::string> turn;
  // Captured by reference, so the hook reads the variable anew at each request and the same
  // session can answer none first and a turn later.
  hooks.turn = [&turn] { return turn; };
  Fixture f(std::move(hooks));
  EXPECT_EQ(f("turn"), "ok none");
  turn = "2 me 2 Bubble_Aces_R Bubble_Chance_L";
  EXPECT_EQ(f("turn"), "ok \"2 me 2 Bubble_Aces_R Bubble_Chance_L\"");
}

}  // namespace
