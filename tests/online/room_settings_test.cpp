// The room service's settings asset and --rooms, and the computer seats' names.
#include <gtest/gtest.h>

#include "online/rooms/room_service_settings.h"
#include "shell/hub/world.h"
#include "tests/shell/log_capture.h"

namespace {

using online::RoomServiceSettings;

// A text that is no JSON object costs one warning in total, while inside an object each missing or
// bad entry costs its own: {} gives five. Good entries survive beside bad ones, as "q" does among
// the wrong types.
TEST(RoomServiceSettings, EachEntryIsCheckedAndABadOneKeepsTheBuiltInValue) {
  const RoomServiceSettings defaults;
  struct Case {
    const char* what;
    const char* text;
    // The lifetime is given in seconds but kept in milliseconds, so 20 becomes 20'000; 0 is
    // accepted, -1 and 61 are not.
    RoomServiceSettings expected;
    int warnings;
  };
  const Case cases[] = {
      {"all given", R"({"host":"rooms.example","port":6000,"appId":"q","version":"1.1","playerTtlSeconds":20})",
       {"rooms.example", 6000, "q", "1.1", 20'000}, 0},
      {"not JSON", "{", defaults, 1},
      {"an array", "[]", defaults, 1},
      {"empty object", "{}", defaults, 5},
      {"bad port and ttl", R"({"host":"h","port":70000,"appId":"q","version":"1.1","playerTtlSeconds":61})",
       {"h", defaults.port, "q", "1.1", defaults.player_ttl_ms}, 2},
      {"wrong types", R"({"host":5,"port":"80","appId":"q","version":1.1,"playerTtlSeconds":-1})",
       {defaults.host, defaults.port, "q", defaults.version, defaults.player_ttl_ms}, 4},
      {"a host with a space", R"({"host":"a b","port":1,"appId":"q","version":"v","playerTtlSeconds":0})",
       {defaults.host, 1, "q", "v", 0}, 1},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that the count covers one parse only.
    LogCapture log;
    const RoomServiceSettings s = online::ParseRoomServiceSettings(c.text);
    EXPECT_EQ(s.host, c.expected.host) << c.what;
    EXPECT_EQ(s.port, c.expected.port) << c.what;
    EXPECT_EQ(s.app_id, c.expected.app_id) << c.what;
    EXPECT_EQ(s.version, c.expected.version) << c.what;
    EXPECT_EQ(s.player_ttl_ms, c.expected.player_ttl_ms) << c.what;
    EXPECT_EQ(log.Count(core::log::Level::Warning), static_cast<size_t>(c.warnings)) << c.what;
  }
}

TEST(RoomServiceSettings, TheShippedAssetReadsCleanly) {
  LogCapture log;
  const RoomServiceSettings s = online::LoadRoomServiceSettings(QUINTRA_SOURCE_DIR "/assets");
  // The built-in app id is "quintra" as well, so the values alone could not show that an entry
  // fell back; the missing warnings do.
  EXPECT_EQ(log.Count(core::log::Level::Warning), 0u);
  EXPECT_EQ(s.app_id, "quintra");
  EXPECT_EQ(s.version, "1.1");
}

TEST(RoomServiceSettings, TheRoomsAddressOverridesHostAndPortOnly) {
  struct Case {
    const char* address;
    bool ok;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"", true, "127.0.0.1", 5057},         {"10.0.0.2:7000", true, "10.0.0.2", 7000},
      {"::1:7000", true, "::1", 7000},       {"host:0", false, "127.0.0.1", 5057},
      {"host:65536", false, "127.0.0.1", 5057}, {"host", false, "127.0.0.1", 5057},
      {":7000", false, "127.0.0.1", 5057},   {"host:70x", false, "127.0.0.1", 5057},
  };
  for (const Case& c : cases) {
    RoomServiceSettings s;
    // Known starting values show that a refused address changes neither host nor port, even when
    // one half of it was good.
    s.host = "127.0.0.1";
    s.port = 5057;
    // The result is an error text, empty on success. The port follows the last colon, so
    // "::1:7000" gives host "::1". An empty address succeeds and changes nothing.
    EXPECT_EQ(online::ApplyRoomsAddress(c.address, s).empty(), c.ok) << c.address;
    EXPECT_EQ(s.host, c.host) << c.address;
    EXPECT_EQ(s.port, c.port) << c.address;
    EXPECT_EQ(s.app_id, "quintra") << c.address;
  }
}

TEST(BotName, PlayerAndTenUpperCaseHexDigits) {
  // 1000000 is 0xF4240, padded with zeros to ten digits.
  EXPECT_EQ(World::BotName(1000000), "Player#00000F4240");
  EXPECT_EQ(World::BotName(1073741823), "Player#003FFFFFFF");
  const std::string drawn = World::CreateBotName();
  // "Player#" is 7 characters and the digits 10. The length must hold first, since the search from
  // 7 would also find nothing wrong in a name without digits.
  ASSERT_EQ(drawn.size(), 17u);
  EXPECT_EQ(drawn.find_first_not_of("0123456789ABCDEF", 7), std::string::npos) << drawn;
}

}  // namespace
