// The saved local game's reader on any text, against the fresh card of either dice count.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "play/state/saved_game.h"
#include "sim/client/score_card.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto cards = [] {
    std::array<std::vector<Category>, 2> rows;
    for (int32_t six = 0; six < 2; ++six) {
      Sim::RuleOptions options;
      options.settings_diceCount = six ? 6 : 5;
      ScoreCard card;
      card.Init(options);
      rows[static_cast<size_t>(six)] = card.categories.list;
    }
    return rows;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int32_t six = 0; six < 2; ++six) {
    std::string fault;
    const auto state = saved_game::Read(text, {cards[static_cast<size_t>(six)], 1 + static_cast<int32_t>(size % 4),
                                               six ? 6 : 5},
                                        fault);
    // Whatever reads fits the card it was checked against.
    if (state && state->rows.size() != cards[static_cast<size_t>(six)].size()) __builtin_trap();
  }
  return 0;
}
