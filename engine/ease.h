#pragma once
// Easing curves (Robert Penner's formulas; back overshoot 1.70158). Each maps 0 to 0 and 1 to 1.

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The tween facility's default ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased progress for a time fraction t in [0, 1].
float Evaluate(Ease ease, float t);
/// The ease of a name such as "OutBack" or "InOutQuad" (case-sensitive), or none.
std::optional<Ease> EaseFromName(std::string_view name);
/// The name of an ease ("OutBack").
std::string_view EaseName(Ease ease);

}  // namespace engine
