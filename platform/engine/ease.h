#pragma once
// Easing curves: each maps progress t in [0, 1] to eased progress, 0 -> 0 and 1 -> 1
// (the back and elastic kinds overshoot in between). The usual Penner set.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

float Evaluate(Ease ease, float t);
// "linear", "out_sine", "in_out_bounce", ...; nothing for an unknown name.
std::optional<Ease> EaseByName(std::string_view name);

}  // namespace engine
