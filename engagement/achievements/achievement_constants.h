/*
 * Names 58 achievement keys as compile-time constants and gathers them in one array, so that
 * callers can take a single key by name or walk through the whole set. The text of each key is the
 * same as the name of its constant, which makes a key easy to find in both code and data. The
 * views point at string literals, which live as long as the program, so copies of them stay valid.
 * A new key takes three edits: the constant, its entry in the array and the array's size.
 */
#pragma once
// The achievement keys; each value is the platform's id of that achievement (on the
// desktop, the id of the definitions file assets/config/achievements.json).
#include <array>
#include <string_view>

// Serves as a named scope: its members are static, so no object is needed and there is no state to
// share. As constexpr static members they are also inline, so the header can be included in many
// sources without duplicate definitions.
struct AchievementConstants {
  // First of the families with six keys: the plain name, then bronze, silver, gold, platinum and
  // diamond. The plain key is also the beginning of the other five, so keys have to be compared
  // whole; a test for the beginning alone would match six.
  static constexpr std::string_view achievement_apprentice_of_quintra = "achievement_apprentice_of_quintra";
  static constexpr std::string_view achievement_apprentice_of_quintra_bronze = "achievement_apprentice_of_quintra_bronze";
  static constexpr std::string_view achievement_apprentice_of_quintra_silver = "achievement_apprentice_of_quintra_silver";
  static constexpr std::string_view achievement_apprentice_of_quintra_gold = "achievement_apprentice_of_quintra_gold";
  static constexpr std::string_view achievement_apprentice_of_quintra_platinum = "achievement_apprentice_of_quintra_platinum";
  static constexpr std::string_view achievement_apprentice_of_quintra_diamond = "achievement_apprentice_of_quintra_diamond";
  // This family has four keys, without bronze and silver. Code that forms a key from a family name
  // and a suffix would get achievement_straight_roller_bronze here, which is not in the set.
  static constexpr std::string_view achievement_straight_roller = "achievement_straight_roller";
  static constexpr std::string_view achievement_straight_roller_gold = "achievement_straight_roller_gold";
  static constexpr std::string_view achievement_straight_roller_platinum = "achievement_straight_roller_platinum";
  static constexpr std::string_view achievement_straight_roller_diamond = "achievement_straight_roller_diamond";
  // These four carry a number where the families have a suffix. The number is just part of the
  // text: no constant here holds it as a value to count against.
  static constexpr std::string_view achievement_100_quintras = "achievement_100_quintras";
  static constexpr std::string_view achievement_250_quintras = "achievement_250_quintras";
  static constexpr std::string_view achievement_500_quintras = "achievement_500_quintras";
  static constexpr std::string_view achievement_1000_quintras = "achievement_1000_quintras";
  // Again six keys. Their texts begin with the whole of achievement_quintra, a separate key
  // further down, so a search by that beginning finds seven keys.
  static constexpr std::string_view achievement_quintra_legend = "achievement_quintra_legend";
  static constexpr std::string_view achievement_quintra_legend_bronze = "achievement_quintra_legend_bronze";
  static constexpr std::string_view achievement_quintra_legend_silver = "achievement_quintra_legend_silver";
  static constexpr std::string_view achievement_quintra_legend_gold = "achievement_quintra_legend_gold";
  static constexpr std::string_view achievement_quintra_legend_platinum = "achievement_quintra_legend_platinum";
  static constexpr std::string_view achievement_quintra_legend_diamond = "achievement_quintra_legend_diamond";
  // Six keys, not to be confused with achievement_master_winner below, which stands alone and has
  // no suffixes.
  static constexpr std::string_view achievement_master_of_quintra = "achievement_master_of_quintra";
  static constexpr std::string_view achievement_master_of_quintra_bronze = "achievement_master_of_quintra_bronze";
  static constexpr std::string_view achievement_master_of_quintra_silver = "achievement_master_of_quintra_silver";
  static constexpr std::string_view achievement_master_of_quintra_gold = "achievement_master_of_quintra_gold";
  static constexpr std::string_view achievement_master_of_quintra_platinum = "achievement_master_of_quintra_platinum";
  static constexpr std::string_view achievement_master_of_quintra_diamond = "achievement_master_of_quintra_diamond";
  // Same six steps in the same order as the family above, which also holds for the two families
  // that follow.
  static constexpr std::string_view achievement_graduate_of_quintra = "achievement_graduate_of_quintra";
  static constexpr std::string_view achievement_graduate_of_quintra_bronze = "achievement_graduate_of_quintra_bronze";
  static constexpr std::string_view achievement_graduate_of_quintra_silver = "achievement_graduate_of_quintra_silver";
  static constexpr std::string_view achievement_graduate_of_quintra_gold = "achievement_graduate_of_quintra_gold";
  static constexpr std::string_view achievement_graduate_of_quintra_platinum = "achievement_graduate_of_quintra_platinum";
  static constexpr std::string_view achievement_graduate_of_quintra_diamond = "achievement_graduate_of_quintra_diamond";
  static constexpr std::string_view achievement_fellow_of_quintra = "achievement_fellow_of_quintra";
  static constexpr std::string_view achievement_fellow_of_quintra_bronze = "achievement_fellow_of_quintra_bronze";
  static constexpr std::string_view achievement_fellow_of_quintra_silver = "achievement_fellow_of_quintra_silver";
  static constexpr std::string_view achievement_fellow_of_quintra_gold = "achievement_fellow_of_quintra_gold";
  static constexpr std::string_view achievement_fellow_of_quintra_platinum = "achievement_fellow_of_quintra_platinum";
  static constexpr std::string_view achievement_fellow_of_quintra_diamond = "achievement_fellow_of_quintra_diamond";
  // The last family with suffixes; the keys after it stand alone.
  static constexpr std::string_view achievement_multiplayer_roller = "achievement_multiplayer_roller";
  static constexpr std::string_view achievement_multiplayer_roller_bronze = "achievement_multiplayer_roller_bronze";
  static constexpr std::string_view achievement_multiplayer_roller_silver = "achievement_multiplayer_roller_silver";
  static constexpr std::string_view achievement_multiplayer_roller_gold = "achievement_multiplayer_roller_gold";
  static constexpr std::string_view achievement_multiplayer_roller_platinum = "achievement_multiplayer_roller_platinum";
  static constexpr std::string_view achievement_multiplayer_roller_diamond = "achievement_multiplayer_roller_diamond";
  // From here to achievement_become_a_personality come 14 single keys. There is a double and a
  // quad but no triple among the quintra keys.
  static constexpr std::string_view achievement_double_quintra = "achievement_double_quintra";
  static constexpr std::string_view achievement_quad_quintra = "achievement_quad_quintra";
  // Five single keys about winning. They share no common beginning beyond achievement_, so they
  // can't be picked out the way a family can.
  static constexpr std::string_view achievement_first_win = "achievement_first_win";
  static constexpr std::string_view achievement_double_winner = "achievement_double_winner";
  static constexpr std::string_view achievement_triple_winner = "achievement_triple_winner";
  static constexpr std::string_view achievement_master_winner = "achievement_master_winner";
  static constexpr std::string_view achievement_grand_master_winner = "achievement_grand_master_winner";
  static constexpr std::string_view achievement_snake_eyes = "achievement_snake_eyes";
  // The shortest key of the set, and the start of the six legend keys.
  static constexpr std::string_view achievement_quintra = "achievement_quintra";
  static constexpr std::string_view achievement_wasted_chance = "achievement_wasted_chance";
  static constexpr std::string_view achievement_devils_dice = "achievement_devils_dice";
  static constexpr std::string_view achievement_fullest_house = "achievement_fullest_house";
  static constexpr std::string_view achievement_got_involved = "achievement_got_involved";
  static constexpr std::string_view achievement_become_a_personality = "achievement_become_a_personality";
  // Follows the order of the declarations above and uses the constants themselves, so each text is
  // written once. The array has to come after them, since the initialiser of a static member can
  // use only members already declared. The size is 6 families of 6, 4 for the straight roller, 4
  // with numbers and 14 single keys: 36 + 4 + 4 + 14 = 58. One entry too many does not compile,
  // but one too few does and leaves an empty view at the end, so change the size together with the
  // entries.
  static constexpr std::array<std::string_view, 58> kAll = {
      achievement_apprentice_of_quintra,
      achievement_apprentice_of_quintra_bronze,
      achievement_apprentice_of_quintra_silver,
      achievement_apprentice_of_quintra_gold,
      achievement_apprentice_of_quintra_platinum,
      achievement_apprentice_of_quintra_diamond,
      achievement_straight_roller,
      achievement_straight_roller_gold,
      achievement_straight_roller_platinum,
      achievement_straight_roller_diamond,
      achievement_100_quintras,
      achievement_250_quintras,
      achievement_500_quintras,
      achievement_1000_quintras,
      achievement_quintra_legend,
      achievement_quintra_legend_bronze,
      achievement_quintra_legend_silver,
      achievement_quintra_legend_gold,
      achievement_quintra_legend_platinum,
      achievement_quintra_legend_diamond,
      achievement_master_of_quintra,
      achievement_master_of_quintra_bronze,
      achievement_master_of_quintra_silver,
      achievement_master_of_quintra_gold,
      achievement_master_of_quintra_platinum,
      achievement_master_of_quintra_diamond,
      achievement_graduate_of_quintra,
      achievement_graduate_of_quintra_bronze,
      achievement_graduate_of_quintra_silver,
      achievement_graduate_of_quintra_gold,
      achievement_graduate_of_quintra_platinum,
      achievement_graduate_of_quintra_diamond,
      achievement_fellow_of_quintra,
      achievement_fellow_of_quintra_bronze,
      achievement_fellow_of_quintra_silver,
      achievement_fellow_of_quintra_gold,
      achievement_fellow_of_quintra_platinum,
      achievement_fellow_of_quintra_diamond,
      achievement_multiplayer_roller,
      achievement_multiplayer_roller_bronze,
      achievement_multiplayer_roller_silver,
      achievement_multiplayer_roller_gold,
      achievement_multiplayer_roller_platinum,
      achievement_multiplayer_roller_diamond,
      achievement_double_quintra,
      achievement_quad_quintra,
      achievement_first_win,
      achievement_double_winner,
      achievement_triple_winner,
      achievement_master_winner,
      achievement_grand_master_winner,
      achievement_snake_eyes,
      achievement_quintra,
      achievement_wasted_chance,
      achievement_devils_dice,
      achievement_fullest_house,
      achievement_got_involved,
      achievement_become_a_personality,
  };
};
