/*
 * Turns a time fraction into eased progress and maps curve names to enum values and back. Evaluate
 * handles both ends itself, then computes one formula per ease, with the bounce variants built
 * from a shared helper. The name lookups scan a single table, so both directions stay consistent.
 */
#include "engine/ease.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas with the same steepness, meeting at height 1. At t = 1/d the first gives n/d² =
// 1. The others dip to 0.75, 0.9375 and 0.984375, and the last one is back at 1 when t = 1.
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

struct Named {
    Ease ease;
    std::string_view name;
};

// One row per enumerator: Linear plus ten families of three makes 31. A new ease needs a row and a
// larger size here, or its name cannot be found.
constexpr std::array<Named, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    // Pins the ends exactly. InExpo would otherwise give 2^-10, about 0.001, at t = 0, and the
    // Circ curves would take the root of a negative number outside the range.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // The InOut curves switch formula at 0.5, and both halves must give 0.5 there: 2 *
            // 0.25 on the left and -1 + 3 * 0.5 on the right.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * std::pow(t - 1, 4.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 + std::pow(t - 1, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * std::pow(t, 5.0f) : 1 + 16 * std::pow(t - 1, 5.0f);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
        case Ease::InElastic: {
            // Penner's elastic: amplitude 1, period 0.3.
            constexpr float p = 0.3f, s = p / 4;
            // The shift s is a quarter period, so at u = 0 the sine is sin(-pi/2) = -1 and the
            // curve arrives at 1.
            const float u = t - 1;
            return -std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
        }
        case Ease::OutElastic: {
            constexpr float p = 0.3f, s = p / 4;
            // The same quarter-period shift makes the sine -1 at t = 0, which cancels the + 1 and
            // starts the curve at 0.
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
        }
        case Ease::InOutElastic: {
            constexpr float p = 0.45f, s = p / 4;
            const float u = 2 * t - 1;
            // Near u = 0 this half reaches 0.5, and the half below starts from -0.5 + 1 = 0.5, so
            // the join has no jump.
            if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * kPi / p);
            return 0.5f * std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * kPi / p) + 1;
        }
        case Ease::InBack:
            // Negative until t reaches kBack / (kBack + 1), about 0.63; at t = 0.5 it is about
            // -0.088. Callers must accept values outside 0 to 1.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            // InBack turned around: at t = 0.5 it is about 1.088, past the target before settling
            // on 1.
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            // The larger overshoot makes up for each half being scaled down by 0.5. At u = 1 the
            // first half gives 0.5 * ((s + 1) - s) = 0.5.
            constexpr float s = kBack * 1.525f;
            const float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            const float v = u - 2;
            return 0.5f * (v * v * ((s + 1) * v + s) + 2);
        }
        case Ease::InBounce:
            // OutBounce mirrored in time and value: at t = 0.5, OutBounce is 0.765625, so this
            // gives 0.234375.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached by a value that is no enumerator, which then behaves as linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const Named& n : kNames)
        if (n.name == name) return n.ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const Named& n : kNames)
        if (n.ease == ease) return n.name;
    // A value without a row is named as linear, matching the fallback in Evaluate.
    return "Linear";
}

}  // namespace engine
