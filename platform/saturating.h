#pragma once
// Sums of the player's counters (score, keys, rotations) stop at the ends of their type rather
// than wrapping: a hostile or huge saved value must never turn into its opposite.

#include <concepts>
#include <limits>

namespace platform {

/// a + b, held at the type's limits.
template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// a - b, held at the type's limits.
template <std::signed_integral T>
constexpr T SaturatingSub(T a, T b) {
    T diff{};
    if (!__builtin_sub_overflow(a, b, &diff)) return diff;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// a × b, held at the type's limits.
template <std::signed_integral T>
constexpr T SaturatingMul(T a, T b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace platform
