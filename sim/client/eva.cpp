/*
 * Adapts client rows and rolls to the shared evaluator template and turns its numbers into text.
 * Evaluate copies the faces, bundles them with the rows and options, and runs a fresh evaluator on
 * that input. The two bonus queries need no roll: they build a SeatSituation from the rows and
 * read their answer from it.
 */
#include "sim/client/eva.h"

#include <array>
#include <charconv>

#include "platform/core/log.h"
#include "sim/client/client_eva_traits.h"
#include "sim/eva/eva_core.h"

template class Sim::eva::Evaluator<ClientEvaTraits>;

namespace {

std::string Chars(double value, std::chars_format format, int precision) {
  std::array<char, 64> buffer{};
  // A negative precision picks the overload without a format, which gives the shortest text that
  // reads back exactly; format is then ignored.
  const auto result = precision < 0 ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value)
                                    : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
  return std::string(buffer.data(), result.ptr);
}

Sim::eva::SeatSituation Situation(std::span<const Category> rows, int32_t player, const Sim::RuleOptions& options) {
  return Sim::eva::SeatSituation::Of(rows, player, 0, options);
}

}  // namespace

void ClientEvaTraits::OnBadDiceCountFor2Identical() {
  core::log::Info(kChannelKI, "diceanz nuss 2, 3, 4 oder 5 sein !!!!!!!!!!");
}

std::string ClientEvaTraits::Text(double value) { return Chars(value, std::chars_format::general, -1); }

std::string ClientEvaTraits::ChanceText(double chance) {
  // Above 1 the value is printed as a plain number, so 1.5 gives "1.5", while 1.0 still gives
  // "100.00 %".
  if (chance > 1.0) return Text(chance);
  return Chars(chance * 100.0, std::chars_format::fixed, 2) + " %";
}

Category* Eva::Evaluate(std::span<Category> rows, int32_t numRoll, const Roll& roll, int32_t player,
                        const Sim::RuleOptions& options) {
  std::array<int32_t, Sim::Roll::kMaxDice> faces{};
  // Bounded by both lengths: a shorter roll leaves its missing faces at 0.
  for (size_t i = 0; i < faces.size() && i < roll.dice.size(); ++i) faces[i] = roll.dice[i].value;
  const Sim::eva::EvaInput<Category> input{rows, player, numRoll,
                                           Sim::eva::EvaDice::FromValues(faces, options.settings_diceCount), options,
                                           kiLevel, {}};
  Sim::eva::Evaluator<ClientEvaTraits> eva(input);
  // Tested first so that the text is not built when the channel is off.
  if (core::log::ChannelEnabled(ClientEvaTraits::kChannelKI))
    core::log::Info(ClientEvaTraits::kChannelKI,
                    "## Evaluate: " + roll.ToString() + " Bonusdiff: " + std::to_string(eva.Situation().bonusDiff));
  return eva.Evaluate();
}

int32_t Eva::CalcBonusDiff(std::span<const Category> rows, int32_t player, const Sim::RuleOptions& options) {
  return Situation(rows, player, options).bonusDiff;
}

bool Eva::BonusPossible5(std::span<const Category> rows, int32_t player, const Sim::RuleOptions& options) {
  return Situation(rows, player, options).BonusPossible5();
}

std::string Eva::GetChanceString(double chance) { return ClientEvaTraits::ChanceText(chance); }
