/*
 * Turns linear progress into eased progress. Evaluate clamps its input and picks one formula by
 * kind; the power, bounce and elastic families go through the helpers in the unnamed namespace,
 * the other kinds are written out in the switch. An in-curve is its out-curve mirrored, 1 - out(1
 * - t), and an in-out curve runs the in shape up to t = 0.5 and the out shape after it. EaseByName
 * is a separate lookup from text to kind, and no state is kept between calls.
 */
#include "platform/engine/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of equal steepness, each later one shifted to its own centre and lifted so that
// neighbours meet at 1. For t = 0.5 the second applies: t becomes about -0.045 and the result is
// 0.0156 + 0.75 = 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InPow(float t, float p) { return std::pow(t, p); }
float OutPow(float t, float p) { return 1 - std::pow(1 - t, p); }
// Both halves give 0.5 at the middle. With p = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPow(float t, float p) { return t < 0.5f ? std::pow(2 * t, p) / 2 : 1 - std::pow(-2 * t + 2, p) / 2; }

float OutElastic(float t) {
  // The ends are returned exactly, because the formula alone would give about 1.0005 at t = 1.
  if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
  return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

// A new curve needs a row here to be found by name, as well as its case in Evaluate.
constexpr struct {
  std::string_view name;
  Ease ease;
} kNames[] = {
    {"linear", Ease::Linear},           {"in_sine", Ease::InSine},         {"out_sine", Ease::OutSine},
    {"in_out_sine", Ease::InOutSine},   {"in_quad", Ease::InQuad},         {"out_quad", Ease::OutQuad},
    {"in_out_quad", Ease::InOutQuad},   {"in_cubic", Ease::InCubic},       {"out_cubic", Ease::OutCubic},
    {"in_out_cubic", Ease::InOutCubic}, {"in_quart", Ease::InQuart},       {"out_quart", Ease::OutQuart},
    {"in_out_quart", Ease::InOutQuart}, {"in_quint", Ease::InQuint},       {"out_quint", Ease::OutQuint},
    {"in_out_quint", Ease::InOutQuint}, {"in_expo", Ease::InExpo},         {"out_expo", Ease::OutExpo},
    {"in_out_expo", Ease::InOutExpo},   {"in_circ", Ease::InCirc},         {"out_circ", Ease::OutCirc},
    {"in_out_circ", Ease::InOutCirc},   {"in_back", Ease::InBack},         {"out_back", Ease::OutBack},
    {"in_out_back", Ease::InOutBack},   {"in_elastic", Ease::InElastic},   {"out_elastic", Ease::OutElastic},
    {"in_out_elastic", Ease::InOutElastic}, {"in_bounce", Ease::InBounce}, {"out_bounce", Ease::OutBounce},
    {"in_out_bounce", Ease::InOutBounce},
};

}  // namespace

float Evaluate(Ease ease, float t) {
  // Keeps the square roots of the circ curves real and holds the end value when time runs over.
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // Without the test the curve would start at 2^-10, about 0.001, instead of 0; OutExpo has the
    // same gap at its end.
    case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      // Each half is scaled to half height, which would halve the overshoot; the larger constant,
      // about 2.59, keeps it near a tenth.
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InElastic: return 1 - OutElastic(1 - t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return t < 0.5f ? (1 - OutElastic(1 - 2 * t)) / 2 : (1 + OutElastic(2 * t - 1)) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

std::optional<Ease> EaseByName(std::string_view name) {
  for (const auto& n : kNames) {
    if (n.name == name) return n.ease;
  }
  return std::nullopt;
}

}  // namespace engine
