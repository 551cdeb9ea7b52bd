// The hints body read straight from its text: which texts count as JSON, and what is kept
// of awkward bodies (repeated keys, values of the wrong kind, presets, caps).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "engagement/hints/hints_body_reader.h"
#include "platform/core/atomic_file.h"

namespace HintsManager {
namespace {

// Prints only what differs from a default hint, so "{ }" means that nothing was set. This keeps
// the expected strings short and makes an unexpected field stand out.
void Describe(std::ostream& out, const Hint& h) {
  out << "{";
  if (!h.name.empty()) out << h.name << ":";
  // The flags are printed when they are off, because a hint is active on both platforms by
  // default. A null entry shows as "{ off offIOS }".
  if (!h.activeAndroid) out << " off";
  if (!h.activeiOS) out << " offIOS";
  if (!h.presetName.empty()) out << " preset=" << h.presetName;
  if (h.priority != -1) out << " prio=" << h.priority;
  // One set end is enough to print the window, and the open end shows as -1: a minimum of 4 alone
  // gives "launch=4..-1".
  if (h.minLaunchNr != -1 || h.maxLaunchNr != -1) out << " launch=" << h.minLaunchNr << ".." << h.maxLaunchNr;
  if (!h.minGameVer.empty() || !h.maxGameVer.empty()) out << " ver=" << h.minGameVer << ".." << h.maxGameVer;
  // Hours are floats and the stream prints six significant digits, so -2147483649 appears as
  // -2.14748e+09.
  if (h.minHour != -1 || h.maxHour != -1) out << " hour=" << h.minHour << ".." << h.maxHour;
  if (!h.minDate.empty() || !h.maxDate.empty()) out << " date=" << h.minDate << ".." << h.maxDate;
  // A message map that is present but empty prints "m()", while an absent one prints nothing. The
  // cases need to tell the two apart.
  if (h.messages) {
    out << " m(";
    // The first entry is recognised by its address, to leave out the space before it. This works
    // only because the loop binds by reference; with copies the addresses would not match.
    for (const auto& [code, text] : *h.messages) out << (&code == &h.messages->front().first ? "" : " ") << code << "=" << text;
    out << ")";
  }
  out << " }";
}

// Keeps four results apart: "none" for a text that is refused, "failed" for JSON without usable
// top-level keys, "inactive" for a set that is switched off, and otherwise the hints themselves.
std::string Describe(const std::optional<HintsBody>& body) {
  if (!body) return "none";
  const HintsSettingsSet& s = body->set;
  // A failed or inactive body must carry no leftovers. If it does, the text changes and the case
  // fails, although success and active alone would look right.
  if (!body->success) return s.active || !s.hints.empty() || s.presets ? "failed but not empty" : "failed";
  if (!s.active) return s.hints.empty() && !s.presets ? "inactive" : "inactive but not empty";
  std::ostringstream out;
  out << (s.randomizeOrder ? "random" : "ordered") << ":";
  for (const Hint& h : s.hints) Describe(out, h);
  // Lists each preset name once, in the order the hints first use it. A name that is not defined
  // still gets an entry, as in "{gone: }", and a list with no names prints just " presets:".
  if (s.presets) {
    out << " presets:";
    for (const Hint& h : *s.presets) Describe(out, h);
  }
  return out.str();
}

// The argument is pasted in as raw text, so it can be malformed on purpose. Empty settings leave
// the set active and ordered.
std::string Body(const std::string& hints) { return R"({"HintsSettings": {}, "Hints": )" + hints + "}"; }

// Each value is read twice, alone and as a message text, so that the verdict on the JSON and the
// text kept from it are checked together.
TEST(HintsBodyReader, TakesStrictJsonOnly) {
  struct Case {
    std::string value;
    bool json;             // as a whole text
    // Empty for refused values, and also for valid ones that give no text: null, arrays and
    // objects. An empty JSON string is different and must be kept as an empty text.
    std::optional<std::string> asText;  // as a hint's message text
  };
  // Whole numbers keep their digits within 64 bits: 18446744073709551615 stays as it is, and one
  // more becomes 1.8446744073709552e+19. Other numbers are rewritten in short form, so 2.50 gives
  // 2.5. Too small a number becomes 0.0, but one beyond a double's range, such as 1.8e308, refuses
  // the whole text. The byte strings sit on the edges of UTF-8: overlong forms, encoded surrogates
  // and code points above U+10FFFF are refused, and their nearest valid neighbours are kept.
  const Case cases[] = {
      {"0", true, "0"},
      {"-0", true, "0"},
      {"-", false, std::nullopt},
      {"1.", false, std::nullopt},
      {"1e", false, std::nullopt},
      {"-01", false, std::nullopt},
      {"01", false, std::nullopt},
      {"1e+5", true, "100000.0"},
      {"0.5E-3", true, "0.0005"},
      {"-0.0", true, "-0.0"},
      {"2.50", true, "2.5"},
      {"1e-400", true, "0.0"},
      {"4.9e-324", true, "5e-324"},
      {"18446744073709551615", true, "18446744073709551615"},
      {"18446744073709551616", true, "1.8446744073709552e+19"},
      {"-9223372036854775808", true, "-9223372036854775808"},
      {"-9223372036854775809", true, "-9.223372036854776e+18"},
      {"123456789012345678901234567890", true, "1.2345678901234568e+29"},
      {"1.7976931348623157e308", true, "1.7976931348623157e+308"},
      {"1.8e308", false, std::nullopt},
      {"+1", false, std::nullopt},
      {".5", false, std::nullopt},
      {"1.5.3", false, std::nullopt},
      {"0x10", false, std::nullopt},
      {"NaN", false, std::nullopt},
      {"Infinity", false, std::nullopt},
      {"true", true, "true"},
      {"tru", false, std::nullopt},
      {"falsey", false, std::nullopt},
      {"nul", false, std::nullopt},
      {"null ", true, std::nullopt},
      {" \011\015\0121", true, "1"},
      {"1\014", false, std::nullopt},
      {R"("")", true, ""},
      {R"("a)", false, std::nullopt},
      {R"("\u0000x")", true, std::string("\0x", 2)},
      {R"("\uD83C\uDFB2")", true, "\360\237\216\262"},
      {R"("\ud83c\udfb2")", true, "\360\237\216\262"},
      {R"("\uDC00")", false, std::nullopt},
      {R"("\uD800\u0041")", false, std::nullopt},
      {R"("\uD800")", false, std::nullopt},
      {R"("\u12")", false, std::nullopt},
      {R"("\u00zz")", false, std::nullopt},
      {R"("\x")", false, std::nullopt},
      {R"("\/\b\f\n\r\t")", true, "/\010\014\012\015\011"},
      {"\"\177\"", true, "\177"},
      {"\"\300\200\"", false, std::nullopt},
      {"\"\302\200\"", true, "\302\200"},
      {"\"\355\240\200\"", false, std::nullopt},
      {"\"\355\237\277\"", true, "\355\237\277"},
      {"\"\340\237\277\"", false, std::nullopt},
      {"\"\340\240\200\"", true, "\340\240\200"},
      {"\"\360\217\277\277\"", false, std::nullopt},
      {"\"\360\220\200\200\"", true, "\360\220\200\200"},
      {"\"\364\217\277\277\"", true, "\364\217\277\277"},
      {"\"\364\220\200\200\"", false, std::nullopt},
      {"\"\365\200\200\200\"", false, std::nullopt},
      {"\"\342\202\"", false, std::nullopt},
      {"\"\342\202\254\"", true, "\342\202\254"},
      {"\"\200\"", false, std::nullopt},
      {"\"a\011b\"", false, std::nullopt},
      {"[1,]", false, std::nullopt},
      {"[,1]", false, std::nullopt},
      {"[1 2]", false, std::nullopt},
      {"{,}", false, std::nullopt},
      {R"({"a"})", false, std::nullopt},
      {R"({"a":})", false, std::nullopt},
      {R"({"a":1,})", false, std::nullopt},
      {R"({"a" : 1 , "b":[ ]})", true, std::nullopt},
      {"{1:2}", false, std::nullopt},
      {"[]]", false, std::nullopt},
      {"[[]", false, std::nullopt},
      {"{}}", false, std::nullopt},
      {"[] []", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto whole = ReadHintsBody(c.value, 1000);
    EXPECT_EQ(whole.has_value(), c.json);
    // A lone value can be good JSON and still not be a hints body, so it gives a result whose
    // success is false.
    if (whole) {
      EXPECT_FALSE(whole->success) << "no hints in a lone value";
    }
    EXPECT_EQ(ReadHintsBody("\xEF\xBB\xBF" + c.value, 1000).has_value(), c.json) << "after a byte-order mark";
    // One bad value deep inside refuses the entire body; no hint from it is kept.
    const auto read = ReadHintsBody(Body(R"([{"message": {"en": )" + c.value + "}}]"), 1000);
    // Has to be an ASSERT, since the lines below use the result. Values that are rightly refused
    // leave through the continue.
    ASSERT_EQ(read.has_value(), c.json);
    if (!read) continue;
    ASSERT_EQ(read->set.hints.size(), 1u);
    const std::string* text = read->set.hints[0].Message("en");
    // Message gives a pointer that is null when the language is missing. Turning it into an
    // optional keeps a missing text apart from an empty one.
    EXPECT_EQ(text ? std::optional<std::string>(*text) : std::nullopt, c.asText);
  }
  // Half a byte-order mark is not skipped, and a complete one with nothing after it leaves an
  // empty text. Both are refused.
  EXPECT_FALSE(ReadHintsBody("\xEF\xBB", 100));
  EXPECT_FALSE(ReadHintsBody("\xEF\xBB\xBF", 100));
  // A NUL byte ends the text, as it does for the document parser used elsewhere.
  EXPECT_TRUE(ReadHintsBody(std::string(R"({"HintsSettings": {}, "Hints": []} )") + '\0' + " x", 100));
  // Here the NUL cuts the text before its brackets close, so what is left is not complete JSON.
  EXPECT_FALSE(ReadHintsBody(std::string(R"({"HintsSettings": {}, "Hints": [1)") + '\0' + "]}", 100));
  // The explicit length is needed: without it the string would end at its first NUL and the braces
  // after it would never reach the reader.
  EXPECT_FALSE(ReadHintsBody(std::string("\0{}", 3), 100));
}

// Of repeated keys the last one counts, even when its value is of the wrong kind: priority 5
// followed by {} leaves the priority unset. The value is replaced whole, not merged, so a second
// HintsSettings drops the random order set by the first.
TEST(HintsBodyReader, AwkwardBodies) {
  struct Case {
    std::string body;
    const char* kept;
  };
  // A value of the wrong kind reads as absent: 2.5 or "7" for a launch number, "no" for a flag.
  // Version and date fields also take plain numbers and booleans as text, so 12.20 becomes 12.2.
  // Presets are applied after the whole body is read, wherever they stand in it. A hint that names
  // a preset never keeps a negative priority: with none from the preset, even a written -4 ends as
  // 0.
  const Case cases[] = {
      {"", "none"},
      {"{", "none"},
      {"[]", "failed"},
      {"5", "failed"},
      {"null", "failed"},
      {R"({"Hints": []})", "failed"},
      {R"({"HintsSettings": {}})", "failed"},
      {R"({"HintsSettings": null, "Hints": null})", "ordered:"},
      {R"({"HintsSettings": 3, "Hints": "x"})", "ordered:"},
      {R"({"HintsSettings": [], "Hints": {}})", "ordered:"},
      {R"({"HintsSettings": {}, "Hints": [null, 1, "s", [], {}, true, [{"priority": 3}]]})", "ordered:{ off offIOS }{ }{ }{ }{ }{ }{ }"},
      {R"({"HintsSettings": {"active": false}, "Hints": [{"priority": 1}]})", "inactive"},
      {R"({"HintsSettings": {"active": "no", "activeAndroid": 0}, "Hints": [{"priority": 1}]})", "ordered:{ prio=1 }"},
      {R"({"HintsSettings": {"activeAndroid": false}, "Hints": [{}]})", "inactive"},
      {R"({"HintsSettings": {"randomOrder": true, "randomOrder": 1}, "Hints": [{}]})", "ordered:{ }"},
      {R"({"HintsSettings": {"randomOrder": true}, "Hints": [{}], "HintsSettings": {"active": true}})", "ordered:{ }"},
      {R"({"Hints": [{"priority": 1}], "HintsSettings": {}, "Hints": [{"priority": 2}, {}]})", "ordered:{ prio=2 }{ }"},
      {R"({"Hints": [{"priority": 1}], "HintsSettings": {}, "Hints": 7})", "ordered:"},
      {R"({"HintsSettings": {}, "Hints": [{"priority": 5, "priority": {}, "minLaunchNr": 3, "minLaunchNr": 4}]})", "ordered:{ launch=4..-1 }"},
      {"{\"HintsSettings\": {}, \"Hints\": [{\"priority\": 1e12, \"minLaunchNr\": 2.5, \"maxLaunchNr\": \"7\", \"minHour\": 1e300,\012          \"maxHour\": 3, \"minGameVersion\": 1.3, \"maxGameVersion\": 100000000000000000000, \"minDate\": true,\012          \"maxDate\": null, \"activeAndroid\": \"yes\", \"activeIOS\": false}]}", "ordered:{ offIOS ver=1.3..1e+20 hour=-1..3 date=true.. }"},
      {"{\"HintsSettings\": {}, \"Hints\": [{\"priority\": 4.0, \"minLaunchNr\": -0, \"maxLaunchNr\": 2147483647,\012          \"minHour\": -2147483649, \"maxHour\": 1e-320, \"minGameVersion\": -1.5e-7, \"maxGameVersion\": 1E5,\012          \"minDate\": 12.20, \"maxDate\": [1]}]}", "ordered:{ prio=4 launch=0..2147483647 ver=-1.5e-07..100000.0 hour=-2.14748e+09..0 date=12.2.. }"},
      {"{\"HintsSettings\": {}, \"Hints\": [{\"priority\": 18446744073709551615, \"minLaunchNr\": -2147483648,\012          \"maxLaunchNr\": 2147483648, \"minHour\": 3.4e38, \"maxHour\": 3.5e38}]}", "ordered:{ launch=-2147483648..-1 hour=3.4e+38..-1 }"},
      {"{\"HintsSettings\": {}, \"Hints\": [{\"message\": {\"ja\": \"j\", \"xx\": \"?\", \"en\": \"e\", \"de\": 5, \"fr\": null,\012          \"it\": {}, \"es\": [1], \"pt\": false, \"en\": \"e2\"}}]}", "ordered:{ m(en=e2 de=5 pt=false ja=j) }"},
      {"{\"HintsSettings\": {}, \"Hints\": [{\"message\": {\"en\": \"a\"}, \"message\": {\"de\": \"b\"}}, {\"message\": \"text\"},\012          {\"message\": []}, {\"message\": null}, {\"message\": {}}]}", "ordered:{ m(de=b) }{ m() }{ m() }{ m() }{ m() }"},
      {R"({"HintsSettings": {}, "Hints": [{"m\u0065ssage": {"\u0065n": "\u00fc\ud83c\udfb2 \"q\" \\ \n"}}]})", "ordered:{ m(en=\303\274\360\237\216\262 \"q\" \\ \012) }"},
      {"{\"HintsSettings\": {\"presets\": {\"p\": {\"priority\": 4, \"minLaunchNr\": 2, \"maxHour\": 20, \"activeAndroid\": false,\012          \"message\": {\"en\": \"from preset\"}}, \"bare\": {}, \"unused\": {\"priority\": 9}, \"p\": {\"priority\": 6}, \"n\": null,\012          \"s\": \"str\"}},\012          \"Hints\": [{\"preset\": \"p\", \"minLaunchNr\": 9}, {\"preset\": \"bare\", \"message\": {\"en\": \"own\"}},\012          {\"preset\": \"gone\"}, {\"preset\": \"p\", \"message\": {}}, {\"preset\": \"n\"}, {\"preset\": \"s\", \"priority\": -4},\012          {\"preset\": 7}, {\"preset\": \"p\"}]}", "ordered:{ preset=p prio=6 launch=9..-1 }{ preset=bare prio=0 m(en=own) }{ preset=gone prio=0 }{ preset=p prio=6 m() }{ preset=n prio=0 }{ preset=s prio=0 }{ preset=7 prio=0 }{ preset=p prio=6 } presets:{p: prio=6 }{bare: }{gone: }{n: off offIOS }{s: }{7: }"},
      {R"({"HintsSettings": {"presets": 5}, "Hints": [{"preset": "p"}]})", "ordered:{ preset=p prio=0 } presets:{p: }"},
      {R"({"HintsSettings": {"presets": {"p": {"priority": 2}}, "presets": []}, "Hints": [{"preset": "p"}]})", "ordered:{ preset=p prio=0 } presets:{p: }"},
      {R"({"Hints": [{"preset": "p"}], "HintsSettings": {"presets": {"p": {"message": {"en": "late"}}}}})", "ordered:{ preset=p prio=0 m(en=late) } presets:{p: m(en=late) }"},
      {R"({"HintsSettings": {"presets": {"p": {"priority": 2}}}, "Hints": [{"preset": ""}, {}]})", "ordered:{ }{ } presets:"},
      {R"({"x": {"HintsSettings": 1, "Hints": [{"priority": 1}]}, "HintsSettings": {}, "Hints": [[{"priority": 1}]]})", "ordered:{ }"},
      {R"({"HintsSettings": {}, "Hints": []} x)", "none"},
      {R"({"HintsSettings": {}, "Hints": [{"priority": 1e400}]})", "none"},
      {R"({"HintsSettings": {}, "Hints": [{"message": {"en": "bad \ud800 alone"}}]})", "none"},
      {"{\"HintsSettings\": {}, \"Hints\": [{\"message\": {\"en\": \"\377\"}}]}", "none"},
      {"{\"HintsSettings\": {}, \"Hints\": [{\"message\": {\"en\": \"tab\011here\"}}]}", "none"},
      {R"({"HintsSettings": {}, "Hints": [01]})", "none"},
      {R"({"HintsSettings": {}, "Hints": [{"priority": 1,}]})", "none"},
      {R"({"HintsSettings": {}, "Hints": [/* c */]})", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The cap is far above the length of these bodies, so "none" here comes from the content and
    // not from the size.
    EXPECT_EQ(Describe(ReadHintsBody(c.body, 512 * 1024)), c.kept);
  }
}

TEST(HintsBodyReader, CapsAndSeeds) {
  // The depths run across the limit of 32 from both sides, so a limit that is off by one shows.
  for (int depth = 30; depth <= 34; ++depth) {
    // The outer object, the hints list and the hint itself already make three levels, hence depth
    // - 3 more brackets: 29 of them for depth 32.
    const std::string body = Body("[{\"x\": " + std::string(depth - 3, '[') + std::string(depth - 3, ']') + "}]");
    EXPECT_EQ(ReadHintsBody(body, 1000).has_value(), depth <= 32) << depth;
  }
  // Very deep nesting must end in a plain refusal and not use up the stack.
  EXPECT_FALSE(ReadHintsBody(std::string(100000, '['), 1 << 20));
  EXPECT_FALSE(ReadHintsBody(Body("[]"), Body("[]").size() - 1)) << "the size cap comes before reading";
  // A body of exactly the cap's size is still read; one byte less room refuses it.
  EXPECT_TRUE(ReadHintsBody(Body("[]"), Body("[]").size()));

  std::string many = "[";
  // Each entry's priority is its own index, so the last one kept tells which part of the list
  // survived.
  for (int i = 0; i < 1003; ++i) many += std::string(i ? "," : "") + R"({"priority": )" + std::to_string(i) + "}";
  const auto capped = ReadHintsBody(Body(many + "]"), 1 << 20);
  ASSERT_TRUE(capped);
  ASSERT_EQ(capped->set.hints.size(), kMaxHints);
  // Of 1003 entries, the first 1000 stay, 0 to 999. The surplus is dropped without failing the
  // body.
  EXPECT_EQ(capped->set.hints.back().priority, 999);

  // These seeds have to be bodies that read well. A broken one would exercise little more than the
  // refusal path.
  for (const char* seed : {"body.json", "built_in.json", "windows.json"}) {
    const auto text = core::ReadWholeFile(std::filesystem::path(QUINTRA_FUZZ_CORPUS) / "fuzz_hints_files" / seed);
    ASSERT_TRUE(text) << seed;
    const auto read = ReadHintsBody(*text, 512 * 1024);
    ASSERT_TRUE(read) << seed;
    EXPECT_TRUE(read->success) << seed;
    EXPECT_FALSE(read->set.hints.empty()) << seed;
  }
}

}  // namespace
}  // namespace HintsManager
