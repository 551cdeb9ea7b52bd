// The hints body read straight from its text against the tree-based reader it replaces,
// over the fuzz seeds and a table of awkward bodies.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engagement/content/bounded_json.h"
#include "engagement/hints/hints_body_reader.h"
#include "engagement/hints/hints_parser.h"
#include "platform/core/atomic_file.h"

namespace HintsManager {
namespace {

void Describe(std::ostream& out, const Hint& h) {
  out << "{" << h.name << "|" << h.activeAndroid << h.activeiOS << "|" << h.presetName << "|" << h.priority << "|"
      << h.minLaunchNr << "," << h.maxLaunchNr << "|" << h.minGameVer << "," << h.maxGameVer << "|" << h.minHour
      << "," << h.maxHour << "|" << h.minDate << "," << h.maxDate << "|";
  if (h.messages) {
    out << "m";
    for (const auto& [code, text] : *h.messages) out << " " << code << "=" << text;
  }
  out << "}";
}

std::string Describe(const std::optional<HintsBody>& body) {
  if (!body) return "none";
  std::ostringstream out;
  const HintsSettingsSet& s = body->set;
  out << body->success << " " << s.active << s.randomizeOrder << " hints";
  for (const Hint& h : s.hints) Describe(out, h);
  if (s.presets) {
    out << " presets";
    for (const Hint& h : *s.presets) Describe(out, h);
  }
  return out.str();
}

std::optional<HintsBody> OldRead(std::string_view text, size_t max_bytes) {
  const auto document = content::ParseBoundedJson(text, max_bytes);
  if (!document) return std::nullopt;
  HintsBody body;
  body.set = ParseSettingsJson(&*document, body.success);
  return body;
}

TEST(HintsBodyReader, SameAsTheTreeReader) {
  std::vector<std::string> bodies = {
      "",
      "{",
      "[]",
      "5",
      "null",
      R"({"Hints": []})",
      R"({"HintsSettings": {}})",
      R"({"HintsSettings": null, "Hints": null})",
      R"({"HintsSettings": 3, "Hints": "x"})",
      R"({"HintsSettings": [], "Hints": {}})",
      R"({"HintsSettings": {}, "Hints": [null, 1, "s", [], {}, true, [{"priority": 3}]]})",
      R"({"HintsSettings": {"active": false}, "Hints": [{"priority": 1}]})",
      R"({"HintsSettings": {"active": "no", "activeAndroid": 0}, "Hints": [{"priority": 1}]})",
      R"({"HintsSettings": {"activeAndroid": false}, "Hints": [{}]})",
      R"({"HintsSettings": {"randomOrder": true, "randomOrder": 1}, "Hints": [{}]})",
      R"({"HintsSettings": {"randomOrder": true}, "Hints": [{}], "HintsSettings": {"active": true}})",
      R"({"Hints": [{"priority": 1}], "HintsSettings": {}, "Hints": [{"priority": 2}, {}]})",
      R"({"Hints": [{"priority": 1}], "HintsSettings": {}, "Hints": 7})",
      R"({"HintsSettings": {}, "Hints": [{"priority": 5, "priority": {}, "minLaunchNr": 3, "minLaunchNr": 4}]})",
      R"({"HintsSettings": {}, "Hints": [{"priority": 1e12, "minLaunchNr": 2.5, "maxLaunchNr": "7", "minHour": 1e300,
          "maxHour": 3, "minGameVersion": 1.3, "maxGameVersion": 100000000000000000000, "minDate": true,
          "maxDate": null, "activeAndroid": "yes", "activeIOS": false}]})",
      R"({"HintsSettings": {}, "Hints": [{"priority": 4.0, "minLaunchNr": -0, "maxLaunchNr": 2147483647,
          "minHour": -2147483649, "maxHour": 1e-320, "minGameVersion": -1.5e-7, "maxGameVersion": 1E5,
          "minDate": 12.20, "maxDate": [1]}]})",
      R"({"HintsSettings": {}, "Hints": [{"priority": 18446744073709551615, "minLaunchNr": -2147483648,
          "maxLaunchNr": 2147483648, "minHour": 3.4e38, "maxHour": 3.5e38}]})",
      R"({"HintsSettings": {}, "Hints": [{"message": {"ja": "j", "xx": "?", "en": "e", "de": 5, "fr": null,
          "it": {}, "es": [1], "pt": false, "en": "e2"}}]})",
      R"({"HintsSettings": {}, "Hints": [{"message": {"en": "a"}, "message": {"de": "b"}}, {"message": "text"},
          {"message": []}, {"message": null}, {"message": {}}]})",
      R"({"HintsSettings": {}, "Hints": [{"m\u0065ssage": {"\u0065n": "\u00fc\ud83c\udfb2 \"q\" \\ \n"}}]})",
      R"({"HintsSettings": {"presets": {"p": {"priority": 4, "minLaunchNr": 2, "maxHour": 20, "activeAndroid": false,
          "message": {"en": "from preset"}}, "bare": {}, "unused": {"priority": 9}, "p": {"priority": 6}, "n": null,
          "s": "str"}},
          "Hints": [{"preset": "p", "minLaunchNr": 9}, {"preset": "bare", "message": {"en": "own"}},
          {"preset": "gone"}, {"preset": "p", "message": {}}, {"preset": "n"}, {"preset": "s", "priority": -4},
          {"preset": 7}, {"preset": "p"}]})",
      R"({"HintsSettings": {"presets": 5}, "Hints": [{"preset": "p"}]})",
      R"({"HintsSettings": {"presets": {"p": {"priority": 2}}, "presets": []}, "Hints": [{"preset": "p"}]})",
      R"({"Hints": [{"preset": "p"}], "HintsSettings": {"presets": {"p": {"message": {"en": "late"}}}}})",
      R"({"HintsSettings": {"presets": {"p": {"priority": 2}}}, "Hints": [{"preset": ""}, {}]})",
      R"({"x": {"HintsSettings": 1, "Hints": [{"priority": 1}]}, "HintsSettings": {}, "Hints": [[{"priority": 1}]]})",
      R"({"HintsSettings": {}, "Hints": []} x)",
      R"({"HintsSettings": {}, "Hints": [{"priority": 1e400}]})",
      R"({"HintsSettings": {}, "Hints": [{"message": {"en": "bad \ud800 alone"}}]})",
      "{\"HintsSettings\": {}, \"Hints\": [{\"message\": {\"en\": \"\xff\"}}]}",
      "{\"HintsSettings\": {}, \"Hints\": [{\"message\": {\"en\": \"tab\there\"}}]}",
      R"({"HintsSettings": {}, "Hints": [01]})",
      R"({"HintsSettings": {}, "Hints": [{"priority": 1,}]})",
      R"({"HintsSettings": {}, "Hints": [/* c */]})",
  };
  // Values the text reader must take or refuse as the tree reader does, each as a
  // whole document, after a byte-order mark, and as a hint's text and numbers.
  const std::vector<std::string> values = {
      "0", "-0", "-", "1.", "1e", "-01", "01", "1e+5", "0.5E-3", "-0.0", "2.50", "1e-400", "4.9e-324",
      "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      "123456789012345678901234567890", "1.7976931348623157e308", "1.8e308", "+1", ".5", "1.5.3", "0x10", "NaN",
      "Infinity", "true", "tru", "falsey", "nul", "null ", " \t\r\n1", "1\f", R"("")", R"("a)", R"("\u0000x")",
      R"("\uD83C\uDFB2")", R"("\ud83c\udfb2")", R"("\uDC00")", R"("\uD800\u0041")", R"("\uD800")", R"("\u12")",
      R"("\u00zz")", R"("\x")", R"("\/\b\f\n\r\t")", "\"\x7f\"", "\"\xc0\x80\"", "\"\xc2\x80\"", "\"\xed\xa0\x80\"",
      "\"\xed\x9f\xbf\"", "\"\xe0\x9f\xbf\"", "\"\xe0\xa0\x80\"", "\"\xf0\x8f\xbf\xbf\"", "\"\xf0\x90\x80\x80\"",
      "\"\xf4\x8f\xbf\xbf\"", "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xe2\x82\"", "\"\xe2\x82\xac\"",
      "\"\x80\"", "\"a\tb\"", "[1,]", "[,1]", "[1 2]", "{,}", R"({"a"})", R"({"a":})", R"({"a":1,})",
      R"({"a" : 1 , "b":[ ]})", "{1:2}", "[]]", "[[]", "{}}", "[] []",
  };
  for (const std::string& v : values) {
    bodies.push_back(v);
    bodies.push_back("\xEF\xBB\xBF" + v);
    bodies.push_back(R"({"HintsSettings": {}, "Hints": [{"message": {"en": )" + v + "}}]}");
    bodies.push_back(R"({"HintsSettings": {}, "Hints": [{"priority": )" + v + R"(, "minHour": )" + v + "}]}");
  }
  bodies.push_back("\xEF\xBB");
  bodies.push_back("\xEF\xBB\xBF");
  bodies.push_back(std::string("{\"HintsSettings\": {}, \"Hints\": [{\"message\": {\"en\": \"a\0b\"}}]}", 52));
  bodies.push_back(std::string("{\"HintsSettings\": {}, \"Hints\": []} \0 x", 38));
  bodies.push_back(std::string("{\"HintsSettings\": {}, \"Hints\": [1\0]}", 37));
  bodies.push_back(std::string("\0{}", 3));
  std::string deep = R"({"HintsSettings": {}, "Hints": [{"x": )";
  for (int depth = 4; depth <= 34; ++depth) {
    bodies.push_back(deep + std::string(depth - 3, '[') + std::string(depth - 3, ']') + "}]}");
  }
  std::string many = R"({"HintsSettings": {}, "Hints": [)";
  for (int i = 0; i < 1003; ++i) many += std::string(i ? "," : "") + R"({"priority": )" + std::to_string(i % 3) + "}";
  bodies.push_back(many + "]}");
  for (const auto& entry : std::filesystem::directory_iterator(QUINTRA_FUZZ_CORPUS "/fuzz_hints_files")) {
    bodies.push_back(*core::ReadWholeFile(entry.path()));
  }
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body.substr(0, 200));
    EXPECT_EQ(Describe(ReadHintsBody(body, 512 * 1024)), Describe(OldRead(body, 512 * 1024)));
  }
  EXPECT_EQ(ReadHintsBody(R"({"HintsSettings": {}, "Hints": []})", 33), std::nullopt) << "the cap comes first";
}

}  // namespace
}  // namespace HintsManager
