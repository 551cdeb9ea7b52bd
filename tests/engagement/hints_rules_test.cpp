// The hints' rules without a running engine: version and date compares, windows,
// priorities, the parser's defaults and presets, language codes, the widgets' index
// choice and the marquee's sums.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engagement/content/bounded_json.h"
#include "engagement/content/plain_name.h"
#include "engagement/hints/hint_choice.h"
#include "engagement/hints/hints_language.h"
#include "engagement/hints/hints_body_reader.h"
#include "engagement/hints/hints_settings.h"
#include "engagement/hints/marquee_layout.h"
#include "engagement/hints/version_compare.h"
#include "engagement/hints/viable_hints.h"

namespace HintsManager {
namespace {

TEST(HintsRules, IsLowerComparesPartsAsNumbers) {
  // 400 digits is more than a double can hold. The table below keeps a pointer into this string,
  // so it must outlive the cases.
  const std::string nines(400, '9');
  struct Case {
    const char* a;
    const char* b;
    bool lower;
  };
  // Parts compare by value and not as text, so 2.9 is lower than 2.10. A missing part counts as
  // zero: 1 and 1.0 are equal and neither is lower, while 1.0 is lower than 1.0.1.
  const Case cases[] = {
      {"2.9", "2.10", true},   {"2.10", "2.9", false}, {"1.10", "1.9", false}, {"1", "1.0", false},
      {"1.0", "1", false},     {"1.0.", "1.0", false}, {"1.0", "1.0.1", true}, {"3.7", "12.24", true},
      {"12.24", "3.7", false}, {"1,5", "1.6", true},   {"v1.a2", "1.3", true}, {"", "0.1", true},
      {"", "", false},         {"0.0", "1.2", true},   {"1.2", "1.3", true},
      // Long digit runs read as very large numbers and never throw.
      {"99999999999999999999999999999999999999999999999999.1", "1", false},
      {"1", nines.c_str(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " < " + c.b);
    EXPECT_EQ(IsLower(c.a, c.b), c.lower);
    // With the arguments swapped, IsGreater must give the same answer, so the equal pairs have to
    // be false in both functions.
    EXPECT_EQ(IsGreater(c.b, c.a), c.lower);
  }
}

// -1 leaves an end open, so a case names only the ends it is about.
Hint Window(int min_launch, int max_launch, float min_hour = -1, float max_hour = -1) {
  Hint h;
  h.minLaunchNr = min_launch;
  h.maxLaunchNr = max_launch;
  h.minHour = min_hour;
  h.maxHour = max_hour;
  return h;
}

TEST(HintsRules, LaunchAndHourWindowsWrapAround) {
  // With the minimum above the maximum, the window is the two outer parts: launches from 5 up, and
  // those up to 2. Only 3 and 4 fall in the gap.
  const Hint wrap = Window(5, 2);
  for (int launch : {1, 2, 5, 6, 40}) EXPECT_TRUE(InLaunchWindow(wrap, launch)) << launch;
  for (int launch : {3, 4}) EXPECT_FALSE(InLaunchWindow(wrap, launch)) << launch;
  EXPECT_TRUE(InLaunchWindow(Window(-1, -1), 7));
  // A window with one end set is limited on that side only.
  EXPECT_FALSE(InLaunchWindow(Window(3, -1), 2));
  EXPECT_FALSE(InLaunchWindow(Window(-1, 3), 4));

  // Both ends belong to the window, and it runs past midnight from 22 through 0 to 6.
  const Hint night = Window(-1, -1, 22, 6);
  for (int hour : {22, 23, 0, 5, 6}) EXPECT_TRUE(InHourWindow(night, hour)) << hour;
  for (int hour : {7, 12, 21}) EXPECT_FALSE(InHourWindow(night, hour)) << hour;
  // Equal ends mean that single hour. They must not be taken for a wrapped window that covers the
  // whole day.
  const Hint eight = Window(-1, -1, 8, 8);
  EXPECT_TRUE(InHourWindow(eight, 8));
  EXPECT_FALSE(InHourWindow(eight, 9));
  EXPECT_FALSE(InHourWindow(eight, 7));
  EXPECT_TRUE(InHourWindow(Window(-1, -1, -5, -1), 3)) << "below -1 is unset too";
}

TEST(HintsRules, VersionAndDateWindows) {
  struct Case {
    const char* min;
    const char* max;
    const char* value;
    bool in;
  };
  // Both bounds are included, and an empty one is open. 1.10 lies above 1.9, as the parts are
  // numbers. From 12.20 to 1.6 the window wraps: 12.24 and 1.1 are in, while 1.7, 6.15 and 12.19
  // lie in the gap.
  const Case cases[] = {
      {"1.2", "1.5", "1.3", true},     {"1.2", "1.5", "1.5", true},   {"1.2", "1.5", "1.6", false},
      {"1.2", "", "1.10", true},       {"", "1.9", "1.10", false},    {"", "", "anything", true},
      {"12.20", "1.6", "12.24", true}, {"12.20", "1.6", "1.1", true}, {"12.20", "1.6", "1.6", true},
      {"12.20", "1.6", "1.7", false},  {"12.20", "1.6", "6.15", false}, {"12.20", "1.6", "12.19", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.min) + ".." + c.max + " @ " + c.value);
    EXPECT_EQ(InVersionWindow(c.min, c.max, c.value), c.in);
  }
}

// The nested braces become a JSON object because each inner pair starts with a string. Without
// settings the set is active and has no presets.
nlohmann::json Body(nlohmann::json hints, nlohmann::json settings = nlohmann::json::object()) {
  return {{"HintsSettings", std::move(settings)}, {"Hints", std::move(hints)}};
}

// Goes through text so that the real reader is tested. The objects keep unique, sorted keys, so
// repeated keys cannot be made this way and Hints always comes before HintsSettings. A refused
// body gives ok = false and an empty set.
HintsSettingsSet Parse(const nlohmann::json& document, bool& ok) {
  auto body = ReadHintsBody(document.dump(), 1 << 20);
  ok = body && body->success;
  return body ? std::move(body->set) : HintsSettingsSet{};
}

// One entry of the hints list as it is read.
Hint ReadEntry(const nlohmann::json& entry) {
  bool ok = false;
  HintsSettingsSet set = Parse(Body(nlohmann::json::array({entry})), ok);
  // ADD_FAILURE records the failure but does not return, so the next line falls back to a default
  // hint instead of indexing an empty list.
  if (!ok || set.hints.size() != 1) ADD_FAILURE() << "the entry was not read";
  return ok && !set.hints.empty() ? set.hints[0] : Hint{};
}

std::vector<std::string> English(const std::vector<Hint>& hints) {
  std::vector<std::string> out;
  // A hint without an English text appears as "?", so it still shows up in a comparison.
  for (const Hint& h : hints) out.push_back(h.Message("en") ? *h.Message("en") : "?");
  return out;
}

// The highest priority found is 2, so only the two hints that carry it remain, in their listed
// order. A hint without a priority has -1 and cannot win.
TEST(HintsRules, OnlyTheTopPriorityCountedFromZeroIsViable) {
  bool ok = false;
  const auto set = Parse(Body(nlohmann::json::parse(R"([
    {"priority": 0, "message": {"en": "zero"}},
    {"priority": 2, "message": {"en": "two a"}},
    {"message": {"en": "none"}},
    {"priority": 2, "message": {"en": "two b"}},
    {"priority": -3, "message": {"en": "negative"}}])")), ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(English(BuildViableList(set.hints, {})), (std::vector<std::string>{"two a", "two b"}));

  // All below zero: the top stays 0, so nothing is viable.
  const auto low = Parse(Body(nlohmann::json::parse(R"([{"message": {"en": "x"}}, {"priority": -1}])")), ok);
  EXPECT_TRUE(BuildViableList(low.hints, {}).empty());
}

TEST(HintsRules, PresetsFillUnsetFieldsButNeverTheFlags) {
  bool ok = false;
  const auto set = Parse(Body(nlohmann::json::parse(R"([
      {"preset": "p", "minLaunchNr": 9},
      {"preset": "bare", "message": {"en": "own"}},
      {"preset": "gone", "message": {"en": "lost"}},
      {"preset": "p", "activeAndroid": false, "message": {}}])"),
                                          nlohmann::json::parse(R"({"presets": {
      "p": {"priority": 4, "minLaunchNr": 2, "maxHour": 20, "activeAndroid": false, "message": {"en": "from preset", "de": "vom Preset"}},
      "bare": {},
      "unused": {"priority": 9}}})")),
                                 ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(set.hints.size(), 4u);
  // The hint's own value wins: it says 9 and the preset says 2. Priority and maxHour are unset in
  // the hint, so the preset's 4 and 20 are taken.
  EXPECT_EQ(set.hints[0].minLaunchNr, 9);
  EXPECT_EQ(set.hints[0].priority, 4);
  EXPECT_EQ(set.hints[0].maxHour, 20);
  // The preset says false, but the flag is not inherited. The last hint is off only because it
  // says so itself.
  EXPECT_TRUE(set.hints[0].activeAndroid);
  ASSERT_TRUE(set.hints[0].Message("de"));
  EXPECT_EQ(*set.hints[0].Message("de"), "vom Preset");
  EXPECT_EQ(set.hints[1].priority, 0) << "a preset without priority gives 0";
  EXPECT_EQ(set.hints[2].priority, 0) << "a missing preset only logs";
  EXPECT_EQ(*set.hints[3].Message("en"), "from preset") << "an empty message map takes the preset's";
  EXPECT_FALSE(set.hints[3].activeAndroid);
  ASSERT_TRUE(set.presets);
  // The three are p, bare and gone. A name that a hint uses gets an entry even when the settings
  // do not define it.
  EXPECT_EQ(set.presets->size(), 3u) << "presets nobody names are not read";
}

TEST(HintsRules, ParserDefaultsAndBadValues) {
  // Starts as true so that the false below can only come from Parse.
  bool ok = true;
  EXPECT_FALSE(ReadHintsBody("", 100));
  Parse(nlohmann::json::parse(R"({"Hints": []})"), ok);
  EXPECT_FALSE(ok);
  // The entry is given but must not come back: a set that is switched off returns no hints.
  auto off = Parse(Body(nlohmann::json::parse(R"([{"priority": 1}])"), {{"activeAndroid", false}}), ok);
  EXPECT_TRUE(ok) << "an inactive set is a success";
  EXPECT_FALSE(off.active);
  EXPECT_TRUE(off.hints.empty());

  const Hint h = ReadEntry(nlohmann::json::parse(R"({
      "priority": 1e12, "minLaunchNr": 2.5, "maxLaunchNr": "7", "minHour": 1e300, "maxHour": 3,
      "minGameVersion": 1.3, "activeAndroid": "yes",
      "message": {"en": "e", "xx": "ignored", "ja": "j", "de": 5}})"));
  EXPECT_EQ(h.priority, -1) << "out of int32 reads as absent";
  EXPECT_EQ(h.minLaunchNr, -1);
  EXPECT_EQ(h.maxLaunchNr, -1);
  EXPECT_EQ(h.minHour, -1) << "out of float's range reads as absent";
  EXPECT_EQ(h.maxHour, 3);
  EXPECT_EQ(h.minGameVer, "1.3");
  EXPECT_TRUE(h.activeAndroid);
  ASSERT_TRUE(h.messages);
  // Four languages go in and xx is dropped. The sorted text puts de before en, yet en comes out
  // first, so the order is the reader's own and not the document's.
  ASSERT_EQ(h.messages->size(), 3u);
  EXPECT_EQ((*h.messages)[0].first, "en");
  EXPECT_EQ((*h.messages)[1].first, "de");
  EXPECT_EQ((*h.messages)[2].first, "ja");

  // Null differs from an empty object: it switches the hint off on both platforms, whereas {}
  // leaves both on.
  const Hint null_entry = ReadEntry(nullptr);
  EXPECT_FALSE(null_entry.activeAndroid);
  EXPECT_FALSE(null_entry.activeiOS);

  nlohmann::json many = nlohmann::json::array();
  for (int i = 0; i < 1005; ++i) many.push_back({{"priority", 1}});
  EXPECT_EQ(Parse(Body(many), ok).hints.size(), kMaxHints);
}

TEST(HintsRules, LanguageCodes) {
  struct Case {
    const char* name;
    const char* device;
    const char* code;
  };
  // A language name wins over the device's code and ignores case. An unrecognised name gives en
  // even on a German device. The device counts only when the name is empty, and a code without
  // hints, such as da, also gives en.
  const Case cases[] = {
      {"", "de", "de"},          {"", "sv", "sv"},     {"", "ro", "ro"},   {"", "da", "en"},  {"", "", "en"},
      {"", "zh", "zh"},          {"German", "en", "de"}, {"CHINESESIMPLIFIED", "", "zh"},
      {"chinesetraditional", "", "zh"}, {"Korean", "", "ko"}, {"Unknown", "de", "en"}, {"Klingon", "de", "en"},
      {"English", "ru", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.device);
    EXPECT_EQ(GetLangCode(c.name, c.device), c.code);
  }
}

TEST(HintsRules, WidgetIndexChoice) {
  EXPECT_EQ(RandomHintIndex(0, 0, 1), 0) << "one hint: shown again";
  // A pick equal to the second argument moves on, so the same hint is not shown twice in a row: 2
  // out of 3 wraps to 0, while a pick of 1 stays. A count of zero must still give 0.
  EXPECT_EQ(RandomHintIndex(2, 2, 3), 0);
  EXPECT_EQ(RandomHintIndex(1, 2, 3), 1);
  EXPECT_EQ(RandomHintIndex(0, -1, 0), 0);
  EXPECT_EQ(NextHintIndex(0, 3), 1);
  EXPECT_EQ(NextHintIndex(2, 3), 0);
  EXPECT_EQ(NextHintIndex(0, 1), 0);
}

TEST(HintsRules, MarqueeSums) {
  // One text and its gap are 520 + 40 = 560 wide, the step between copies that the sums below
  // build on.
  const MarqueeLayout layout{1000, 520, 40};
  EXPECT_EQ(layout.copies(), 3);
  EXPECT_FLOAT_EQ(layout.moveStart(), 560);
  EXPECT_FLOAT_EQ(layout.moveEnd(), -1060);
  EXPECT_FLOAT_EQ(layout.ImageX(1, 0), 560);
  EXPECT_FLOAT_EQ(layout.TextX(0, 0), 280);
  // -1059 less one second at speed 10 is -1069, which is past the end at -1060, so 560 is added
  // and the result is -509. Jumping back to the start would lose the overshoot.
  EXPECT_FLOAT_EQ(layout.Advance(-1059, 1, 10), -1069 + 560) << "wraps by one pair";
  EXPECT_FLOAT_EQ(layout.Advance(0, 0.5f, 10), -5);

  EXPECT_FLOAT_EQ(FitTextBoxWidth(500, 100, [](float w) { return w >= 520; }), 520);
  // The first width tried is 500 + 20 and each further step adds 100: 520 and 620 are too narrow
  // for 700, and 720 fits.
  EXPECT_FLOAT_EQ(FitTextBoxWidth(500, 100, [](float w) { return w >= 700; }), 720);
  int tries = 0;
  // The callback counts its calls and never accepts a width. The result is the width after the
  // last step, 4520, which is returned without being tried.
  EXPECT_FLOAT_EQ(FitTextBoxWidth(500, 100, [&](float) { return ++tries, false; }), 520 + 40 * 100);
  EXPECT_EQ(tries, 40) << "the widening stops after 40 steps";
}

TEST(ContentRules, PlainNamesAndBoundedJson) {
  const std::string longest(128, 'a');
  const std::string too_long(129, 'a');
  // 128 characters is the longest name allowed. Dots are fine inside a name, as in "..x", but not
  // as the whole of it.
  for (const char* good : {"hintsFile.json", "body_v13.json", "a-b.c", "..x", longest.c_str()}) {
    EXPECT_TRUE(content::IsPlainName(good)) << good;
  }
  // Names end up in paths and addresses, so separators, spaces, query and fragment marks and
  // non-ASCII letters are all refused.
  for (const char* bad : {"", ".", "..", "../x", ".evil.example/x", "a/b", "a\\b", "x?y", "x#y", "a b", "ü.json",
                          "http://x", too_long.c_str()}) {
    EXPECT_FALSE(content::IsPlainName(bad)) << bad;
  }
  const std::string deep32 = std::string(32, '[') + std::string(32, ']');
  const std::string deep33 = std::string(33, '[') + std::string(33, ']');
  EXPECT_TRUE(content::ParseBoundedJson(deep32, 1000));
  EXPECT_FALSE(content::ParseBoundedJson(deep33, 1000));
  EXPECT_FALSE(content::ParseBoundedJson(std::string(100000, '['), 1 << 20));
  // The text is good JSON of 7 bytes, so with a cap of 6 only its size can be the reason for the
  // refusal.
  EXPECT_FALSE(content::ParseBoundedJson(R"({"a":1})", 6)) << "the size cap comes before parsing";
  EXPECT_FALSE(content::ParseBoundedJson("{", 10));
}

TEST(HintsRules, SettingsAssetAndContentServer) {
  // The header name contains a path, so it is replaced by the default name and not shortened to
  // "h.json".
  const HintsSettings s = HintsSettings::Parse(R"({"serverAddress": "", "headerFileName": "../h.json"})");
  EXPECT_EQ(s.serverAddress, "");
  EXPECT_EQ(s.headerFileName, "hintsHeader.json");
  EXPECT_EQ(HintsSettings::Parse("not json").headerFileName, "hintsHeader.json");
  // Exactly one slash must join the two parts, whether or not the address already ends in one.
  EXPECT_EQ(ContentFolder("http://127.0.0.1:80", "hints/"), "http://127.0.0.1:80/hints/");
  EXPECT_EQ(ContentFolder("http://127.0.0.1:80/", "hints/"), "http://127.0.0.1:80/hints/");
}

}  // namespace
}  // namespace HintsManager
