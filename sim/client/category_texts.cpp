// The row's name, points text, icon and score grade.
#include <string_view>

#include "sim/client/category.h"
#include "sim/client/text_lookup.h"
#include "sim/rule_values.h"

using Sim::CategoryType;

namespace {

// The key is looked up for the name, while the examples are shown as they stand.
struct RowName {
  std::string_view key;
  std::string_view example5;  // example line with five dice; "" none
  std::string_view example6;  // with six dice
};

// Indexed by the value of CategoryType, so the entries must keep the enum's order: Aces at 1,
// Poker at 19. An entry left out in the middle would shift the names of all rows after it, and the
// missing last one would compile as an empty key.
constexpr RowName kNames[Sim::kCategoryTypeCount] = {
    {"Category_None", "", ""},
    {"Category_Aces", "", ""},
    {"Category_Twos", "", ""},
    {"Category_Threes", "", ""},
    {"Category_Fours", "", ""},
    {"Category_Fives", "", ""},
    {"Category_Sixes", "", ""},
    {"Game_Bonus", "", ""},
    {"Category_One_Pair", "1-1", "1-1"},
    {"Category_Two_Pairs", "1-1-2-2", "1-1-2-2"},
    {"Category_Three_Of_A_Kind", "1-1-1", "1-1-1"},
    {"Category_Four_Of_A_Kind", "1-1-1-1", "1-1-1-1"},
    {"Category_Full_House", "1-1-1-2-2", "1-1-1-1-2-2"},
    {"Category_Small_Street", "2-3-4-5", "2-3-4-5"},
    {"Category_Large_Street", "2-3-4-5-6", "2-3-4-5-6"},
    {"Category_Quintra", "1-1-1-1-1", "1-1-1-1-1-1"},
    {"Category_Chance", "", ""},
    {"Category_Three_Pairs", "1-1-2-2-3-3", "1-1-2-2-3-3"},
    {"Category_TwoTripples", "1-1-1-2-2-2", "1-1-1-2-2-2"},
    {"Category_Poker", "", ""},
    {"Game_Total", "", ""},
    {"Game_Summe", "", ""},
};

// Indexed by type minus 1, so Aces (1) reads entry 0 and Sixes (6) entry 5.
constexpr std::string_view kUpperDescriptions[6] = {
    "CategoryDesc_Aces", "CategoryDesc_Twos", "CategoryDesc_Threes",
    "CategoryDesc_Fours", "CategoryDesc_Fives", "CategoryDesc_Sixes",
};

// Both range tests depend on the enum's order. HasRule spans Aces to Poker, which includes Bonus
// and leaves out None, Total and SubTotal.
bool IsUpper(CategoryType t) { return t >= CategoryType::Aces && t <= CategoryType::Sixes; }
bool HasRule(CategoryType t) { return t >= CategoryType::Aces && t <= CategoryType::Poker; }

// A line of its own under the name, without the "Example" word.
std::string_view OwnLine(CategoryType t, const Sim::RuleOptions& o) {
  // Poker has no example in the table, so its line comes from here under any options.
  if (t == CategoryType::Poker) return "\n1-2-3-4-5-6";
  // Replaces the table's example when the option is 1: the small street then shows 1-2-3-4-5
  // instead of 2-3-4-5.
  if (o.street_is_1to5 == 1 && t == CategoryType::Small_Street) return "\n1-2-3-4-5";
  if (o.street_is_1to5 == 1 && t == CategoryType::Large_Street) return "\n2-3-4-5-6";
  return "";
}

// Joins the number and the looked-up word with nothing in between.
std::string Points(std::string_view number) { return std::string(number) + TextLookup::Get("Settings_Points"); }

}  // namespace

// Looks up the name and, for two lines, adds either the row's own line or the word for an example
// with the dice. A full house with six dice gets its name, a line break, that word and
// 1-1-1-1-2-2.
std::string Category::GetDescriptionText(bool twoLines, const Sim::RuleOptions& o) const {
  const auto t = static_cast<int32_t>(type);
  // Guards the table index below; an unknown type gets a fixed text.
  if (!Sim::IsValidCategoryType(t)) return "undefiniert";
  const RowName& row = kNames[t];
  std::string text = TextLookup::Get(row.key);
  if (!twoLines) return text;
  // Takes precedence over the table's example, so a row never shows both.
  if (const std::string_view line = OwnLine(type, o); !line.empty()) return text.append(line);
  // A dice count other than 6 uses the five-dice example.
  const std::string_view example = o.settings_diceCount == 6 ? row.example6 : row.example5;
  if (example.empty()) return text;
  return text + "\n" + TextLookup::Get("Example") + " " + std::string(example);
}

// Tells what a row is worth: a fixed number of points where the options set one, otherwise a
// looked-up description. The text follows from type and options alone; possibleScore isn't
// consulted.
std::string Category::GetRatingText(const Sim::RuleOptions& o) const {
  const bool six = o.settings_diceCount == 6;
  const std::string all = "CategoryDesc_All";
  switch (type) {
    // Option 1 means 50 points whatever the dice; otherwise it is 100 with six dice and 35 with
    // five.
    case CategoryType::Bonus: return Points(o.settings_bonus == 1 ? "50 " : (six ? "100 " : "35 "));
    case CategoryType::One_Pair: return o.settings_1pair == 1 ? Points("10 ") : TextLookup::Get("GameSetup_Pair");
    case CategoryType::Two_Pairs: return o.settings_2pair == 1 ? Points("20 ") : TextLookup::Get("GameSetup_Pairs");
    case CategoryType::Three_Of_A_Kind: return TextLookup::Get(o.settings_drilling == 1 ? all : "CategoryDesc_Sum1");
    case CategoryType::Four_Of_A_Kind: return TextLookup::Get(o.settings_vierling == 1 ? all : "CategoryDesc_Sum2");
    case CategoryType::Full_House: return o.settings_fullhouse == 1 ? Points("25 ") : TextLookup::Get(all);
    case CategoryType::Small_Street: return Points(o.street_is_1to5 != 0 ? "15 " : "30 ");
    case CategoryType::Large_Street: return Points(o.street_is_1to5 != 0 ? "20" : "40 ");
    case CategoryType::Quintra:
      // Under this option the text is 50 followed by a looked-up addition, in place of a plain
      // number of points.
      if (o.settings_quintra == 1) return "50" + TextLookup::Get("CategoryDesc_SumX");
      return Points(six ? "100 " : "50 ");
    case CategoryType::Three_Pairs: return o.settings_3pair == 1 ? Points("40 ") : TextLookup::Get("GameSetup_Pairs");
    case CategoryType::Poker:
      return Points(o.settings_poker == 1 ? "21 " : (o.settings_poker == 2 ? "30 " : "45 "));
    case CategoryType::Chance:
    case CategoryType::TwoTripples: return TextLookup::Get(all);
    default: break;
  }
  // The six upper rows have no case above. None, Total and SubTotal match neither and get an empty
  // text.
  if (IsUpper(type)) return TextLookup::Get(kUpperDescriptions[static_cast<int32_t>(type) - 1]);
  return "";
}

// The picture follows the type; only the full house also looks at the dice count. Rows without a
// picture, such as Bonus and Total, give None.
RowPicture Category::GetDescriptionImage(const Sim::RuleOptions& o) const {
  switch (type) {
    case CategoryType::Aces: return RowPicture::Aces;
    case CategoryType::Twos: return RowPicture::Twos;
    case CategoryType::Threes: return RowPicture::Threes;
    case CategoryType::Fours: return RowPicture::Fours;
    case CategoryType::Fives: return RowPicture::Fives;
    case CategoryType::Sixes: return RowPicture::Sixes;
    case CategoryType::One_Pair: return RowPicture::One_Pair;
    case CategoryType::Two_Pairs: return RowPicture::Two_Pairs;
    case CategoryType::Three_Of_A_Kind: return RowPicture::Three_Of_A_Kind;
    case CategoryType::Four_Of_A_Kind: return RowPicture::Four_Of_A_Kind;
    case CategoryType::Full_House: return o.settings_diceCount == 5 ? RowPicture::Full_House : RowPicture::Fuller_House;
    case CategoryType::Small_Street: return RowPicture::Small_Street;
    case CategoryType::Large_Street: return RowPicture::Large_Street;
    case CategoryType::Quintra: return RowPicture::Quintra;
    case CategoryType::Chance: return RowPicture::Chance;
    case CategoryType::Three_Pairs: return RowPicture::Three_Pairs;
    case CategoryType::TwoTripples: return RowPicture::TwoTripples;
    case CategoryType::Poker: return RowPicture::Poker;
    default: return RowPicture::None;
  }
}

// Grades a sum of dice against 5 and 4 times the dice count. With five dice, 25 or more is
// Good_Wow, 20 to 24 Normal, 1 to 19 Bad, and 0 or a struck -1 Bad_Sigh; with six dice the limits
// are 30 and 24.
CoolFactor Category::getAllDicesFactor(int32_t score, const Sim::RuleOptions& o) {
  // Held in 64 bits so the products can't overflow, whatever the option's value.
  const int64_t dice = o.settings_diceCount;
  if (score >= 5 * dice) return CoolFactor::Good_Wow;
  if (score >= 4 * dice) return CoolFactor::Normal;
  return score > 0 ? CoolFactor::Bad : CoolFactor::Bad_Sigh;
}

// Grades the seat's raw score, in which a struck row is -1 and an open one 0. Upper rows are
// measured against a par, sums by getAllDicesFactor, and most other rows by whether they scored at
// all.
CoolFactor Category::getCoolFactor(int32_t seat, const Sim::RuleOptions& o) const {
  const int32_t s = GetScoreRTC(seat);
  if (!HasRule(type)) return CoolFactor::Bad;
  if (IsUpper(type)) {
    // The type's value is also the die's face. With a multiplier of 3, par for Fours is 12: a
    // score of 16 is Good, 12 Normal and 8 Bad.
    const int64_t par = static_cast<int64_t>(Sim::GetParMul_Int(o)) * static_cast<int32_t>(type);
    if (s > par) return CoolFactor::Good;
    return s == par ? CoolFactor::Normal : CoolFactor::Bad;
  }
  switch (type) {
    // An open or struck row is Bad here, not Bad_Sigh as in the groups below.
    case CategoryType::Two_Pairs: return s >= 1 ? CoolFactor::Normal : CoolFactor::Bad;
    case CategoryType::Three_Of_A_Kind:
    case CategoryType::Four_Of_A_Kind:
    case CategoryType::Chance: return getAllDicesFactor(s, o);
    case CategoryType::Full_House: return CoolFactor::Normal;
    case CategoryType::Small_Street:
    // These rows reach Normal at best, however many points they bring.
    case CategoryType::Three_Pairs: return s > 0 ? CoolFactor::Normal : CoolFactor::Bad_Sigh;
    case CategoryType::Large_Street:
    case CategoryType::Quintra:
    case CategoryType::TwoTripples:
    // These rows know no middle grade: points give Good_Wow, and an open or struck row gives
    // Bad_Sigh.
    case CategoryType::Poker: return s > 0 ? CoolFactor::Good_Wow : CoolFactor::Bad_Sigh;
    default: return CoolFactor::Bad;  // Bonus, One_Pair
  }
}
