// The online layer's pure rules: the version gate, the random name, match records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "online/account/invite_answers.h"
#include "online/account/match_data.h"
#include "online/account/random_name.h"
#include "online/account/version_gate.h"

namespace {

// Each of the first three parts must reach the server's on its own, so a higher first part does
// not make up for a lower second: 3.0.0 fails against 2.3.0 because 0 < 3. An empty server version
// lets everyone in, and a fourth part is ignored. A part that is not a number asks for nothing,
// but the parts beside it still count: 1.2.rc1 refuses 1.0.0 through its 2.
TEST(VersionGate, ComparesEachPartByItself) {
  const struct {
    const char* app;
    const char* server;
    bool allowed;
  } cases[] = {
      {"1.9.9", "", true},     {"1.9.9", "2", false},    {"2.0.0", "2", true},     {"2.3.0", "2.3", true},
      {"3.0.0", "2.3.0", false}, {"2.3.1", "2.3.0", true}, {"2.3.0", "2.3.1", false}, {"0.1.0", "0.1.0.7", true},
      {"1.0.0", "x.0.0", true},  {"1.0.0", "1.beta", true}, {"1.0.0", "1.2.rc1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(online::VersionAllows(c.app, c.server), c.allowed) << c.app << " vs " << c.server;
}

TEST(RandomName, Pieces) {
  // T = ticks AND 100, M = millis AND 100 (100 = 0b1100100).
  const auto fixed = [](int32_t first, int32_t last) {
    // The draws are told apart by their lower bound: the one starting at 0 gets `first`, the other
    // gets `last`.
    return [first, last](int32_t low, int32_t) { return low == 0 ? first : last; };
  };
  // After "Player#" come the first draw in hex without padding, T x 100 + M as four hex digits,
  // then the second draw in decimal: "0", "0000", "10000".
  EXPECT_EQ(online::RandomPlayerName(0, 0, fixed(0, 10000)), "Player#0000010000");
  EXPECT_EQ(online::RandomPlayerName(100, 100, fixed(16, 99999)), "Player#10277499999");  // 100*100+100 = 0x2774
  EXPECT_EQ(online::RandomPlayerName(0x1234500000000LL + 4, 999, fixed(10, 12345)), "Player#A01F412345");  // 4 x 100 + (999 AND 100 = 100) = 0x1F4
  // A retry appends its draw as two upper-case hex digits, so 10 needs the leading zero.
  EXPECT_EQ(online::RetryName("Anna", [](int32_t, int32_t) { return 10; }), "Anna0A");
  EXPECT_EQ(online::RetryName("Anna", [](int32_t, int32_t) { return 255; }), "AnnaFF");
}

TEST(MatchData, ReadsBothKeyOrdersAndWritesTheHistoryForm) {
  using Json = nlohmann::ordered_json;
  // The start/final record's order, two seats.
  const Json final_record = Json::parse(
      R"({"me":1,"datum":"12/18/2026 2:13:02 AM","abort":false,"avatar1":3,"name1":"Anna \"A\" \\","pid1":"A1","points1":3,
          "avatar2":5,"name2":"Bert","pid2":"B2","points2":0})");
  const auto record = online::MatchData::FromJson(final_record);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->player1name, "Anna \"A\" \\");
  // Seats 3 and 4 have no keys in this record; an avatar of -1 marks such a seat as unused.
  EXPECT_EQ(record->player3avatar, -1);
  EXPECT_EQ(record->player4avatar, -1);
  // Writing has its own fixed order, with the name before the avatar and pid last, whatever order
  // was read. Unused seats are left out.
  EXPECT_EQ(record->String(),
            R"({"datum":"12/18/2026 2:13:02 AM","abort":false,"me":1,"name1":"Anna \"A\" \\","avatar1":3,"points1":3,"pid1":"A1","name2":"Bert","avatar2":5,"points2":0,"pid2":"B2"})");
  // The history's own order reads back alike.
  const auto again = online::MatchData::FromJson(Json::parse(record->String()));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->String(), record->String());
  // Without the keys always read, or with a wrong type, nothing.
  for (const char* bad : {R"({"me":0})", R"({"me":"0","datum":"","abort":false,"name1":"","avatar1":1,"points1":0,"name2":"","avatar2":1,"points2":0})",
                          R"([1,2])"}) {
    // In turn: missing keys, `me` as a string, and an array where an object is needed.
    EXPECT_FALSE(online::MatchData::FromJson(Json::parse(bad))) << bad;
  }
}

TEST(MatchData, EmptySlotsSortLastAndCarryAllFourSeats) {
  // Noon UTC on 26 December 2026, eight days after the match below, so an empty slot made later
  // must still sort behind a played one.
  const std::time_t now = 1798286400;
  const online::MatchData empty = online::MatchData::Empty(now);
  EXPECT_EQ(empty.me, -1);
  // Unlike a two-seat record, an empty slot writes its unused seats too.
  EXPECT_NE(empty.String().find("\"name4\""), std::string::npos);
  // There is no pid1 or pid2 here, and the record still reads: those keys are optional.
  auto played = online::MatchData::FromJson(nlohmann::ordered_json::parse(
      R"({"datum":"12/18/2026 2:13:02 PM","abort":true,"me":0,"name1":"A","avatar1":1,"points1":0,"name2":"B","avatar2":2,"points2":0})"));
  ASSERT_TRUE(played);
  EXPECT_TRUE(online::NewerFirst(*played, empty));
  EXPECT_FALSE(online::NewerFirst(empty, *played));
}

TEST(MatchData, Dates) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 18, t.tm_hour = 0, t.tm_min = 13, t.tm_sec = 2;
  EXPECT_EQ(online::FormatDatum(t), "12/18/2026 12:13:02 AM");
  t.tm_hour = 14;
  EXPECT_EQ(online::FormatDatum(t), "12/18/2026 2:13:02 PM");
  t.tm_hour = 12;
  EXPECT_EQ(online::FormatDatum(t), "12/18/2026 12:13:02 PM");
  // 12 AM is hour 0. Taken as 12, it would land after 1 AM.
  EXPECT_LT(*online::ParseDatum("12/18/2026 12:13:02 AM"), *online::ParseDatum("12/18/2026 1:13:02 AM"));
  EXPECT_LT(*online::ParseDatum("12/18/2026 11:59:59 AM"), *online::ParseDatum("12/18/2026 12:00:00 PM"));
  for (const char* bad : {"", "2026-12-18", "13/18/2026 1:00:00 AM", "12/18/2026 13:00:00 PM", "12/18/2026 1:00:00 XM",
                          "12/18/2026 1:00:00 AM trailing"}) {
    EXPECT_FALSE(online::ParseDatum(bad)) << bad;
  }
}

}  // namespace

namespace {

// The receiver takes the inviter's name after the first ": " of the body, so the
// message text itself must hold none, in every language.
TEST(InvitationTexts, PushMessageHoldsNoColonSpace) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUINTRA_SOURCE_DIR) / "assets/texts")) {
    if (entry.path().filename().string().rfind("localizedtext_", 0) != 0) continue;
    std::ifstream in(entry.path());
    // With exceptions off, broken JSON gives a discarded value that contains no "items", so the
    // next check fails and names the file.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.contains("items")) << entry.path();
    bool found = false;
    for (const auto& item : table["items"]) {
      if (item.value("key", "") != "PUSH_MESSAGE") continue;
      found = true;
      // The receiver sees text + ": " + name. A text like "Come: play" would make it read "play:
      // Carl" as the name.
      EXPECT_EQ(item.value("value", "").find(": "), std::string::npos) << entry.path();
    }
    EXPECT_TRUE(found) << entry.path();
    ++files;
  }
  // The count keeps the test from passing when the loop matched no files; a new language must
  // raise it.
  EXPECT_EQ(files, 10);
}

}  // namespace

namespace {

TEST(InviteAnswers, AlertByCode) {
  const struct {
    std::optional<int32_t> code;
    const char* key;
  } cases[] = {{std::nullopt, "BACKEND_ERROR"}, {1000, "BACKEND_ERROR"}, {1094, "BACKEND_PUSHNOTENABLED"},
               {1095, "Friends_InviteSent"}, {1357, "BACKEND_PUSHNOTENABLEDBLOCKED"}, {1429, ""}, {2, ""}};
  for (const auto& c : cases) {
    const net::BackendError error{c.code.value_or(0), {}, {}, {}};
    // No code means a null error, which gets the general alert just as 1000 does. 1429 and 2 yield
    // an empty key.
    EXPECT_EQ(online::InviteAlertKey(c.code ? &error : nullptr), c.key) << c.code.value_or(-1);
  }
}

}  // namespace
