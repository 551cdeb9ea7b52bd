// The wire structs read strictly and write back what they read.
#include <gtest/gtest.h>

#include "platform/net/backend_wire.h"
#include "platform/net/wire_codec.h"

namespace {

namespace wire = net::wire;

TEST(WireCodec, ReadsWhatItWrites) {
  wire::LoginAnswer answer;
  answer.backendId = "ABC";
  answer.session = "s";
  answer.info.profile = {"Anna", "03.png"};
  answer.info.statistics = {{"wins", 3}, {"losses", -1}};
  // The value is itself JSON text. It has to travel as an escaped string and come back letter for
  // letter, not as a nested object.
  answer.info.userData["S_00"] = {"{\"me\":0}", "private"};
  answer.info.titleData["VERSION_ANDROID"] = "1.2.3";
  wire::LoginAnswer back;
  // Parse returns an error when something is wrong, so false means success throughout these tests.
  ASSERT_FALSE(wire::Parse(wire::Serialize(answer), back));
  EXPECT_EQ(back.info.profile.displayName, "Anna");
  EXPECT_EQ(back.info.statistics[1].value, -1);
  EXPECT_EQ(back.info.userData["S_00"].value, "{\"me\":0}");
  EXPECT_EQ(wire::Serialize(back), wire::Serialize(answer));
}

TEST(WireCodec, RefusesWhatDoesNotFit) {
  // Each text breaks one rule, and the error must name the field concerned: an unknown field, a
  // missing one, text for a number, one past either 32-bit limit, a decimal form, null. Text that
  // is no object gives an empty name, broken JSON "(body)".
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {R"({"statistic":"wins","start":0,"max":10,"more":1})", "more"},
      {R"({"statistic":"wins","start":0})", "max"},
      {R"({"statistic":"wins","start":"0","max":10})", "start"},
      {R"({"statistic":"wins","start":2147483648,"max":10})", "start"},
      {R"({"statistic":"wins","start":-2147483649,"max":10})", "start"},
      {R"({"statistic":"wins","start":1.0,"max":10})", "start"},
      {R"({"statistic":null,"start":0,"max":10})", "statistic"},
      {R"("text")", ""},
      {R"({"statistic":"wins")", "(body)"},
  };
  for (const auto& c : cases) {
    wire::LeaderboardTopRequest request;
    const auto error = wire::Parse(c.text, request);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->field, c.field) << c.text;
  }
}

TEST(WireCodec, NestedErrorsNameTheirPath) {
  wire::StatisticsUpdateRequest request;
  const auto error = wire::Parse(R"({"statistics":[{"name":"wins","value":1},{"name":"ties","value":1,"x":0}]})", request);
  ASSERT_TRUE(error);
  // Indexes count from 0: the first entry is fine, and the second holds the unknown x.
  EXPECT_EQ(error->field, "statistics[1].x");
}

TEST(WireCodec, OptionalFieldsMayBeAbsentButNotWrong) {
  wire::UserDataGetRequest request;
  EXPECT_FALSE(wire::Parse("{}", request));
  EXPECT_FALSE(request.backendId);
  EXPECT_FALSE(wire::Parse(R"({"keys":["blocks"]})", request));
  ASSERT_TRUE(request.keys);
  EXPECT_EQ(request.keys->at(0), "blocks");
  // Optional means that the field may be left out; when present it needs the right type, and a
  // single string does not pass as a list of one.
  EXPECT_TRUE(wire::Parse(R"({"keys":"blocks"})", request));
  // Unset fields are left out when writing, not written as null.
  EXPECT_EQ(wire::Serialize(wire::UserDataGetRequest{}), "{}");
}

}  // namespace
