#pragma once
// The evaluator's chance arithmetic over its number type. Traits supply the number type,
// its power function and the constant tables; the steps are the same for every instance.
#include <cstdint>

namespace Sim::eva {

template <class Traits>
struct EvaChance {
  using Num = typename Traits::Num;

  static Num Int(int64_t v) { return Traits::FromInt(v); }

  // x^k; any k below 1 gives 1.
  static Num Pow(Num x, int32_t k) { return k < 1 ? Int(1) : Traits::Pow(x, k); }

  // Some throw of n shows a given face: 1 - (5/6)^n; 0 for no throw.
  static Num GetChance(int32_t n) { return n <= 0 ? Int(0) : Int(1) - Pow(Traits::kFiveSixths, n); }

  // Some throw of n shows one of two faces: 1 - (2/3)^n; 0 for no throw.
  static Num GetChance2(int32_t n) { return n <= 0 ? Int(0) : Int(1) - Pow(Traits::kTwoThirds, n); }

  // C(n, 2) x (1/6)^m x (5/6)^(n - m). The coefficient is C(n, 2) whatever m is; the
  // ratings were tuned with it.
  static Num GetChance(int32_t n, int32_t m) {
    return (BinC(n, 2) * Pow(Traits::kOneSixth, m)) * Pow(Traits::kFiveSixths, n - m);
  }

  // Completing a row that still misses dice, in n throws: certain when nothing is
  // missing, one face for one die, GetChance(n, missing) for more.
  static Num ChanceForMissing(int32_t n, int32_t missing) {
    if (missing <= 0) return Int(1);
    return missing == 1 ? GetChance(n) : GetChance(n, missing);
  }

  // n x (n - 1) x .. x (k + 1), divided by (n - k)! as a number of the instance's type;
  // 0 when n < k. The product must fit 16.16, so n is at most 16 (throws of one turn are
  // at most 12); a larger n gives 0.
  static Num BinC(int32_t n, int32_t k) {
    if (n < k || k < 0 || n > kMaxBinomialN) return Int(0);
    int64_t product = 1;
    for (int32_t i = k + 1; i <= n; ++i) product *= i;
    return Int(product) / Int(Factorial(n - k));
  }

  // The chance to gain two more dice of one face with that many dice thrown; a rolls-left
  // value other than 1 or 2 (0 after the third roll too) reads the last column.
  static Num GetChanceFor2Identical(int32_t diceThrown, int32_t rollsLeft) {
    if (diceThrown < 2 || diceThrown > 5) {
      Traits::OnBadDiceCountFor2Identical();
      return Int(0);
    }
    const size_t column = rollsLeft == 1 ? 0 : (rollsLeft == 2 ? 1 : 2);
    return Traits::kFor2Identical[static_cast<size_t>(diceThrown - 2)][column];
  }

  // The chance to hit at least once in t tries of chance p: 1 - (1 - p)^t; 0 for no try.
  static Num CalcChance(Num p, int32_t t) { return t <= 0 ? Int(0) : Int(1) - Pow(Int(1) - p, t); }

  static constexpr int32_t kMaxBinomialN = 16;

 private:
  static int64_t Factorial(int32_t n) {
    int64_t f = 1;
    for (int32_t i = 2; i <= n; ++i) f *= i;
    return f;
  }
};

}  // namespace Sim::eva
