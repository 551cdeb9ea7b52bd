// The server's pure rules: periods, texts players choose, rate windows, the admin key file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "server/periods.h"
#include "server/rate_window.h"
#include "server/server_files.h"
#include "server/text_rules.h"
#include "tests/server/test_server.h"

namespace {

// Midnight UTC of a date, in seconds since 1970; Utc(1970, 1, 2) is 86400. The step through
// sys_seconds matters, since the count of sys_days would be in days.
int64_t Utc(int y, unsigned m, unsigned d) {
  namespace c = std::chrono;
  const c::sys_days date{c::year{y} / c::month{m} / c::day{d}};
  return c::sys_seconds{date}.time_since_epoch().count();
}

// ISO weeks begin on Monday and belong to the year that holds their Thursday, so week and month
// can name different years. Sunday 3 January 2027 is still W2026-53 but already M2027-01, and
// Monday 30 December 2024 is W2025-01. The last case is the final second of Sunday 1 March 2026,
// still in week 9.
TEST(Periods, IsoWeeksAndMonths) {
  const struct {
    int64_t when;
    const char* week;
    const char* month;
  } cases[] = {
      {Utc(2026, 12, 26), "W2026-52", "M2026-12"}, {Utc(2026, 12, 28), "W2026-53", "M2026-12"},
      {Utc(2027, 1, 3), "W2026-53", "M2027-01"},   {Utc(2027, 1, 4), "W2027-01", "M2027-01"},
      {Utc(2024, 12, 30), "W2025-01", "M2024-12"}, {Utc(2021, 1, 3), "W2020-53", "M2021-01"},
      {Utc(2026, 3, 2) - 1, "W2026-09", "M2026-03"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(server::PeriodOf("PointsWeekly", c.when), c.week) << c.when;
    EXPECT_EQ(server::PeriodOf("PointsMonthly", c.when), c.month) << c.when;
    // A statistic that is neither weekly nor monthly has no period, shown as an empty string.
    EXPECT_EQ(server::PeriodOf("wins", c.when), "");
  }
}

TEST(TextRules, CleanTextDropsControlsAndCutsWholeCodePoints) {
  // The literal is split because "\x7fc" would be read as one longer hex escape.
  EXPECT_EQ(server::CleanText("a\nb\x7f" "c", 10), "abc");
  // The limit counts code points, not bytes: two letters of two bytes each remain, four bytes in
  // all.
  EXPECT_EQ(server::CleanText("\xC3\xA4\xC3\xB6\xC3\xBC", 2), "\xC3\xA4\xC3\xB6");
  EXPECT_EQ(server::CleanText("\xF0\x9F\x8E\xB2x", 1), "\xF0\x9F\x8E\xB2");
}

TEST(TextRules, Checks) {
  EXPECT_TRUE(server::ValidEmail("anna@example.org"));
  for (const char* bad : {"anna@org", "@example.org", "anna@@example.org", "an na@example.org", "anna@example."}) {
    EXPECT_FALSE(server::ValidEmail(bad)) << bad;
  }
  EXPECT_TRUE(server::ContainsBannedWord("My BadWord", {"badword"}));
  // An empty entry in the list must be passed over, since an empty string is contained in every
  // text.
  EXPECT_FALSE(server::ContainsBannedWord("Anna", {"badword", ""}));
  EXPECT_TRUE(server::ValidDisplayName("Ab"));
  EXPECT_FALSE(server::ValidDisplayName("A"));
}

// Three events in 60 seconds are allowed for each key. The first, at 100, opens the window: 101
// and 102 still fit, 120 is refused, and at 160 the key is free again. "other" has a count of its
// own.
TEST(RateWindow, BlocksUntilTheWindowThatOpenedAtTheFirstEventEnds) {
  server::RateWindow window({3, 60});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(window.Take("k", 100 + i));
  EXPECT_FALSE(window.Take("k", 120));
  EXPECT_TRUE(window.Take("other", 120));
  EXPECT_FALSE(window.Blocked("k", 160));
  EXPECT_TRUE(window.Take("k", 160));
}

// The key that makes a caller the operator: only from a file nobody else may read.
TEST(AdminKeyFile, OwnerOnlyAndLongEnough) {
  namespace fs = std::filesystem;
  test_server::TempFolder folder;
  const std::string good(40, 'k');
  const struct {
    const char* what;
    std::string text;
    fs::perms perms;
    // The key the file must yield, or nothing if it must be refused.
    std::optional<std::string> key;
  } cases[] = {
      {"owner only, a newline after", good + "\n", fs::perms::owner_read | fs::perms::owner_write, good},
      {"group may read", good, fs::perms::owner_read | fs::perms::group_read, std::nullopt},
      {"others may read", good, fs::perms::owner_read | fs::perms::others_read, std::nullopt},
      {"31 characters", std::string(31, 'k'), fs::perms::owner_read, std::nullopt},
      {"a space inside", std::string(20, 'k') + " " + std::string(20, 'k'), fs::perms::owner_read, std::nullopt},
      {"empty", "", fs::perms::owner_read, std::nullopt},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own file: most are left without write permission, so the next case could
    // not write over them.
    const fs::path file = folder.path() / ("key" + std::to_string(n++));
    // The temporary stream closes at the end of this statement, so the text is written before the
    // permissions are narrowed.
    std::ofstream(file) << c.text;
    fs::permissions(file, c.perms);
    std::string error;
    EXPECT_EQ(server::ReadAdminKey(file, error), c.key) << c.what;
    // A refusal comes with an error text and a key without one.
    EXPECT_EQ(error.empty(), c.key.has_value()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(server::ReadAdminKey(folder.path() / "missing", error));
}

}  // namespace
