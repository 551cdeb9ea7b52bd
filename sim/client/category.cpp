/*
 * Holds the client row's conversions and its score operations. A saved row passes through SavedInt
 * number by number and becomes a Category only if all of them are valid; CreateSimulationCategory
 * then carries a row over to the simulation. The score methods hand currentScore to the row_score
 * functions, so client and simulation follow one set of rules.
 */
#include "sim/client/category.h"

#include <cmath>
#include <limits>

#include "sim/client/text_lookup.h"

using Sim::CategoryType;

Category::Category(Sim::Section rowSection, CategoryType rowType, int32_t rowPossibleScore)
    : section(rowSection), type(rowType), possibleScore(rowPossibleScore) {}

namespace {

// Section, type and possible score, then four seat scores.
constexpr size_t kSavedNumbers = 7;

// A saved number as a 32-bit integer, fractions truncated; nothing for anything else.
std::optional<int32_t> SavedInt(const nlohmann::json& v) {
  double d = 0.0;
  if (v.is_number_integer()) {
    // Unsigned values are read as such, since a large one would turn negative as int64_t and might
    // pass the range check.
    const auto i = v.is_number_unsigned() ? static_cast<double>(v.get<uint64_t>()) : static_cast<double>(v.get<int64_t>());
    d = i;
  } else if (v.is_number_float()) {
    // Truncates toward zero before the range check: -1.7 becomes -1, and 2147483647.9 still fits.
    d = std::trunc(v.get<double>());
  } else {
    return std::nullopt;
  }
  // Written as a negated range so that NaN fails too; casting a double outside the range would be
  // undefined.
  if (!(d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())) return std::nullopt;
  return static_cast<int32_t>(d);
}

}  // namespace

std::optional<Category> Category::FromJSON(const nlohmann::json& sevenNumbers) {
  if (!sevenNumbers.is_array() || sevenNumbers.size() != kSavedNumbers) return std::nullopt;
  std::array<int32_t, kSavedNumbers> n{};
  for (size_t i = 0; i < kSavedNumbers; ++i) {
    const std::optional<int32_t> v = SavedInt(sevenNumbers[i]);
    if (!v) return std::nullopt;
    n[i] = *v;
  }
  // Checked while still plain integers, before the casts to the enums.
  if (!Sim::IsValidSection(n[0]) || !Sim::IsValidCategoryType(n[1])) return std::nullopt;
  Category row(static_cast<Sim::Section>(n[0]), static_cast<CategoryType>(n[1]), n[2]);
  // Seats 0 to 3 take n[3] to n[6], with no check on the score values.
  for (size_t seat = 0; seat < row.currentScore.size(); ++seat) row.currentScore[seat] = n[3 + seat];
  return row;
}

// Must keep the order FromJSON reads. The rating isn't saved.
nlohmann::json Category::GetJSON() const {
  nlohmann::json out = nlohmann::json::array({static_cast<int32_t>(section), static_cast<int32_t>(type), possibleScore});
  for (int32_t score : currentScore) out.push_back(score);
  return out;
}

Sim::Category Category::CreateSimulationCategory() const {
  Sim::Category row;
  row.Type = type;
  row.Section = section;
  row.PossibleScore = possibleScore;
  // InitScore takes the raw values, so a struck row stays -1.
  for (int32_t seat = 0; seat < Sim::Category::kActorCount; ++seat)
    row.InitScore(seat, currentScore[static_cast<size_t>(seat)]);
  return row;
}

void Category::SetScore(int32_t seat, int32_t points) { Sim::row_score::Set(currentScore, type, seat, points); }
void Category::InitScore(int32_t seat, int32_t value) { Sim::row_score::Init(currentScore, seat, value); }
int32_t Category::GetScore(int32_t seat) const { return Sim::row_score::Points(currentScore, seat); }
int32_t Category::GetScoreRTC(int32_t seat) const { return Sim::row_score::Raw(currentScore, seat); }
bool Category::Finished(int32_t seat) const { return Sim::row_score::Finished(currentScore, seat); }
bool Category::IsNonSelectable() const { return Sim::row_score::IsNonSelectable(type); }
