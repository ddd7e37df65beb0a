#pragma once
#include <optional>
#include <string>

namespace engine {

// The standard ease curves (Robert Penner's equations), numbered as the usual tweening
// library numbers them so authored values keep their meaning.
enum class Ease {
  Unset = 0,  // the default ease (Tween::defaultEase)
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// Overshoot of the Back eases and amplitude of the Elastic ones.
constexpr float DEFAULT_EASE_OVERSHOOT = 1.70158f;
// Period of the Elastic eases; 0 picks 0.3 (0.45 for InOutElastic).
constexpr float DEFAULT_EASE_PERIOD = 0.0f;

// Eased value of the normalized time t (0..1). Back and Elastic leave 0..1 on the way.
// Unset evaluates as Linear here; tweens replace it by their default first.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = DEFAULT_EASE_OVERSHOOT,
                   float period = DEFAULT_EASE_PERIOD);

// "OutBack" <-> Ease::OutBack. Unknown names give nothing.
std::optional<Ease> EaseFromName(const std::string& name);
const char* EaseName(Ease ease);

}  // namespace engine
