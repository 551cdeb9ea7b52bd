/*
 * Feeds JSON strings to ParseTextTable and checks the table it returns together with whether it
 * logged a problem. Single bad items are dropped and the good ones kept, while input that is
 * broken as a whole gives an empty table.
 */
#include "shell/text/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"

namespace shell {
namespace {

struct TableCase {
  std::string name;
  std::string json;
  TextTable expected;
  bool logs_a_problem;
};

TEST(TextTable, KeepsWhatIsUsableAndLogsTheRest) {
  const std::vector<TableCase> cases = {
      {"two items", R"({"items":[{"key":"A","value":"a"},{"key":"B","value":"b"}]})", {{"A", "a"}, {"B", "b"}}, false},
      {"other members ignored", R"({"version":3,"items":[{"key":"A","value":"a","note":1}]})", {{"A", "a"}}, false},
      {"empty items", R"({"items":[]})", {}, false},
      {"repeated key keeps the first", R"({"items":[{"key":"A","value":"1"},{"key":"A","value":"2"}]})", {{"A", "1"}}, true},
      {"bad item skipped", R"({"items":[{"key":"A"},{"key":1,"value":"x"},"x",{"key":"B","value":"b"}]})", {{"B", "b"}}, true},
      {"not JSON", R"({"items":[{"key":"A","value":"a"})", {}, true},
      {"not an object", R"([{"key":"A","value":"a"}])", {}, true},
      {"no items", R"({"entries":[]})", {}, true},
      {"items not an array", R"({"items":{"key":"A","value":"a"}})", {}, true},
      {"empty file", "", {}, true},
      {"unicode", R"({"items":[{"key":"K","value":"Würfel \u00e9 Кубик"}]})", {{"K", "Würfel é Кубик"}}, false},
  };
  for (const TableCase& c : cases) {
    // A new capture for each case keeps the problems of one from counting for the next.
    LogCapture log;
    EXPECT_EQ(ParseTextTable(c.json, "test.json"), c.expected) << c.name;
    EXPECT_EQ(log.Problems() != 0, c.logs_a_problem) << c.name;
    if (c.logs_a_problem && log.Problems() != 0) {
      EXPECT_TRUE(log.Contains("test.json")) << c.name;
    }
  }
}

TEST(TextTable, RefusesAFileLargerThanAnyTextFile) {
  LogCapture log;
  // The JSON itself is valid. The value alone has kMaxTextFileBytes characters, so with the text
  // around it the input is just over the limit.
  std::string huge = R"({"items":[{"key":"A","value":")" + std::string(kMaxTextFileBytes, 'x') + R"("}]})";
  EXPECT_TRUE(ParseTextTable(huge, "huge.json").empty());
  EXPECT_NE(log.Problems(), 0u);
}

}  // namespace
}  // namespace shell
