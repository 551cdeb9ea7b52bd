/*
 * Checks the reading and writing of throw files and the face test they rely on. ReadThrow takes
 * JSON text and gives either a DiceData or a ThrowFault, whose text names the key, the index and
 * the broken rule. A small valid throw is built as JSON, spoiled in one place and read, and the
 * fault text is compared exactly. Other tests send a throw through ToJSON and back, try FaceUp on
 * known rotations, and read the twenty committed files.
 */
#include "play/dice/throw_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include <filesystem>
#include <functional>
#include <variant>

#include "platform/core/atomic_file.h"

namespace {

using nlohmann::json;

const std::filesystem::path kThrows = std::filesystem::path(QUINTRA_SOURCE_DIR) / "assets/throws";

// A small six-dice throw whose dice all end with face 1 up: two samples per die.
json SmallThrow() {
  // The seven numbers of "top" are the six faces and the duration in seconds. A sample is a
  // position x, y, z followed by a quaternion x, y, z, w. The last sample is a quarter turn about
  // the vertical axis, so face 1 stays on top and agrees with "top".
  json doc = json::object();
  doc["top"] = {1, 1, 1, 1, 1, 1, 0.5};
  for (int d = 0; d < 6; ++d) {
    doc["d" + std::to_string(d)] = {{d, 2.0, 0, 0, 0, 0, 1}, {d, 0.5, -1, 0, 0.7071, 0, 0.7071}};
  }
  return doc;
}

// Goes through text, as a file would, so the JSON parser and the size limit take part as well. A
// throw without a fault gives "accepted", which lets success and failure be compared as strings.
std::string FaultOf(const json& doc, bool five = false, const ThrowLimits& limits = {}) {
  const auto result = ReadThrow(doc.dump(), five, limits);
  if (const auto* fault = std::get_if<ThrowFault>(&result)) return fault->Text();
  return "accepted";
}

TEST(ThrowFile, EachRuleRefusesTheWholeFileAndNamesKeyIndexAndRule) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* fault;
  };
  const Case cases[] = {
      {"no top", [](json& d) { d.erase("top"); }, "\"top\": missing"},
      {"no track", [](json& d) { d.erase("d3"); }, "\"d3\": missing"},
      {"top too short", [](json& d) { d["top"].erase(6); }, "\"top\": not an array of seven numbers"},
      {"top not an array", [](json& d) { d["top"] = "1,1,1"; }, "\"top\": not an array of seven numbers"},
      {"face 0 of a thrown die", [](json& d) { d["top"][2] = 0; }, "\"top\"[2]: not a face 1..6"},
      {"face 7", [](json& d) { d["top"][0] = 7; }, "\"top\"[0]: not a face 1..6"},
      {"face not integral", [](json& d) { d["top"][1] = 2.5; }, "\"top\"[1]: not a face 1..6"},
      {"face a text", [](json& d) { d["top"][4] = "1"; }, "\"top\"[4]: not a number"},
      {"duration 0", [](json& d) { d["top"][6] = 0; }, "\"top\"[6]: duration not in (0, 20] seconds"},
      {"duration negative", [](json& d) { d["top"][6] = -1; }, "\"top\"[6]: duration not in (0, 20] seconds"},
      {"duration too long", [](json& d) { d["top"][6] = 600; }, "\"top\"[6]: duration not in (0, 20] seconds"},
      {"track not an array", [](json& d) { d["d1"] = json::object(); }, "\"d1\": not an array of samples"},
      {"empty track of a thrown die", [](json& d) { d["d4"] = json::array(); }, "\"d4\": empty track of a thrown die"},
      {"sample of six numbers", [](json& d) { d["d0"][1].erase(6); }, "\"d0\"[1]: not seven numbers"},
      {"sample with a text", [](json& d) { d["d2"][0][3] = "x"; }, "\"d2\"[0]: not seven finite numbers"},
      {"position out of bounds", [](json& d) { d["d5"][0][1] = 1e6; }, "\"d5\"[0]: position out of bounds"},
      {"quaternion far from unit", [](json& d) { d["d3"][0][6] = 1.5; }, "\"d3\"[0]: rotation not a unit quaternion"},
      {"quaternion zero", [](json& d) { d["d3"][1] = {0, 0, 0, 0, 0, 0, 0}; }, "\"d3\"[1]: rotation not a unit quaternion"},
      {"last sample shows another face", [](json& d) { d["top"][5] = 2; }, "\"d5\"[1]: last sample shows 1 on top, not 2"},
  };
  // The unspoiled throw has to pass first; otherwise a case below could fail for something other
  // than what it spoils.
  EXPECT_EQ(FaultOf(SmallThrow()), "accepted");
  for (const Case& c : cases) {
    // Each case starts from a fresh throw, so spoils don't add up.
    json doc = SmallThrow();
    c.spoil(doc);
    EXPECT_EQ(FaultOf(doc), c.fault) << c.what;
  }
}

// These faults carry an empty key because they concern the whole text. The hundred nested arrays
// are reported for their depth and not as "not an object", so the depth is judged before the type.
// The number 1e999 doesn't fit a double and counts as invalid JSON.
TEST(ThrowFile, RefusesWhatIsNotAThrowObjectBeforeLookingInside) {
  const auto fault = [](std::string_view text, const ThrowLimits& limits = {}) {
    const auto result = ReadThrow(text, false, limits);
    const auto* f = std::get_if<ThrowFault>(&result);
    return f ? f->Text() : std::string("accepted");
  };
  EXPECT_EQ(fault("[1,2,3]"), "\"\": not an object");
  EXPECT_EQ(fault("{\"top\":[1,1"), "\"\": not valid JSON");
  EXPECT_EQ(fault("{\"top\":[1,1,1,1,1,1,1e999]}"), "\"\": not valid JSON");
  EXPECT_EQ(fault(std::string(100, '[') + std::string(100, ']')), "\"\": nested deeper than 8");
  ThrowLimits small;
  small.max_bytes = 64;
  EXPECT_EQ(fault(SmallThrow().dump(), small), "\"\": larger than 64 bytes");
  small = {};
  // Every track has two samples, so a limit of one is broken by all six; d0 is the one reported.
  small.max_samples = 1;
  EXPECT_EQ(FaultOf(SmallThrow(), false, small), "\"d0\": more than 1 samples");
}

TEST(ThrowFile, FiveDiceFilesMayLeaveTheSixthDieOutAndNearUnitRotationsAreNormalised) {
  json doc = SmallThrow();
  doc["top"][5] = 0;
  EXPECT_EQ(FaultOf(doc), "\"top\"[5]: not a face 1..6");
  // The same document passes once it is read as a five-dice throw: a 0 for the sixth die then
  // means it was not thrown, and its track may be empty too.
  EXPECT_EQ(FaultOf(doc, true), "accepted");
  doc["d5"] = json::array();
  EXPECT_EQ(FaultOf(doc, true), "accepted");
  // Die 4 is thrown in both kinds, so its face may not be 0 even in a five-dice file.
  doc["top"][4] = 0;
  EXPECT_EQ(FaultOf(doc, true), "\"top\"[4]: not a face 1..6");

  doc = SmallThrow();
  // A length of 1.005 is near enough to one to be accepted and scaled to 1; the 1.5 in the table
  // of faults is refused.
  doc["d0"][0] = {0, 2, 0, 0, 0, 0, 1.005};
  const auto result = ReadThrow(doc.dump(), false);
  ASSERT_TRUE(std::holds_alternative<DiceData>(result));
  EXPECT_FLOAT_EQ(std::get<DiceData>(result).dice[0][0].rw, 1.0f);
  EXPECT_FLOAT_EQ(std::get<DiceData>(result).time, 0.5f);
}

TEST(ThrowFile, WritesKeysInOrderAndReadsBackWhatItWrote) {
  const auto read = ReadThrow(SmallThrow().dump(), false);
  ASSERT_TRUE(std::holds_alternative<DiceData>(read));
  const DiceData& data = std::get<DiceData>(read);
  const std::string text = data.ToJSON();
  // A search with rfind from position 0 tests the beginning only. nlohmann's json sorts its keys
  // and would put "d0" before "top", so this also pins the written order.
  EXPECT_EQ(text.rfind("{\"top\":[1,1,1,1,1,1,0.5],\"d0\":[[0,2,0,0,0,0,1],[0,0.5,-1,0,0.7071,0,0.7071]],\"d1\":", 0), 0u)
      << text;
  const size_t d5 = text.find("\"d5\"");
  EXPECT_LT(text.find("\"d4\""), d5);
  const auto again = ReadThrow(text, false);
  ASSERT_TRUE(std::holds_alternative<DiceData>(again));
  EXPECT_EQ(std::get<DiceData>(again).ToJSON(), text);
  // Addresses are compared, so the call must hand out the stored track itself and not a copy. An
  // index outside 0 to 5 gives the track of die 0.
  EXPECT_EQ(&data.GetSampleData(3), &data.dice[3]);
  EXPECT_EQ(&data.GetSampleData(0), &data.dice[0]);
  EXPECT_EQ(&data.GetSampleData(6), &data.dice[0]);
  EXPECT_EQ(&data.GetSampleData(-1), &data.dice[0]);
}

// A face counts as up when its normal is close enough to vertical. At 45 degrees two faces each
// reach about 0.707 and both pass, so the order of the tests decides; with a corner up, three
// faces reach only about 0.577 and the answer is 0. The threshold therefore lies between those two
// values.
TEST(ThrowFile, FaceUpFollowsTheTestOrderAndGivesNothingOnAnEdge) {
  const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  EXPECT_EQ(FaceUp(glm::quat(1, 0, 0, 0)), 1);
  EXPECT_EQ(FaceUp(glm::angleAxis(glm::radians(180.0f), x)), 6);
  EXPECT_EQ(FaceUp(glm::angleAxis(glm::radians(-90.0f), z)), 2);  // -X turned up
  EXPECT_EQ(FaceUp(glm::angleAxis(glm::radians(90.0f), z)), 5);
  EXPECT_EQ(FaceUp(glm::angleAxis(glm::radians(-90.0f), x)), 3);  // +Z turned up
  EXPECT_EQ(FaceUp(glm::angleAxis(glm::radians(90.0f), x)), 4);
  // Halfway between 1 and 5 both pass the threshold: 5 is tested first.
  EXPECT_EQ(FaceUp(glm::angleAxis(glm::radians(45.0f), z)), 5);
  // A corner up: no face within the threshold.
  EXPECT_EQ(FaceUp(glm::rotation(glm::normalize(glm::vec3(1, 1, 1)), y)), 0);
}

TEST(ThrowFile, EveryCommittedFileIsAcceptedWithTenOfEachKind) {
  for (const char kind : {'f', 's'}) {
    for (int n = 1; n <= 10; ++n) {
      const std::string name = std::string(1, kind) + std::to_string(n) + ".dat";
      const auto text = core::ReadWholeFile(kThrows / name);
      ASSERT_TRUE(text) << name;
      const auto result = ReadThrow(*text, kind == 'f');
      // The fault is fetched only when the assertion fails, which matters because std::get throws
      // if the result holds a DiceData.
      ASSERT_TRUE(std::holds_alternative<DiceData>(result)) << name << ": " << std::get<ThrowFault>(result).Text();
      const DiceData& data = std::get<DiceData>(result);
      for (int d = 0; d < 6; ++d) {
        // Files f1 to f10 throw five dice and must give 0 for the sixth; s1 to s10 need a face for
        // all six.
        const bool thrown = kind == 's' || d < 5;
        EXPECT_EQ(data.top[static_cast<size_t>(d)] != 0, thrown) << name << " die " << d;
      }
      EXPECT_EQ(text->rfind("{\"top\":[", 0), 0u) << name;
    }
  }
}

}  // namespace
