/*
 * Defines an RGBA value of four floats whose product and comparison work component by component;
 * nothing here clamps to the range.
 */
#pragma once

namespace engine {

// A linear RGBA colour with components in 0..1.
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Exact comparison: values that differ only by rounding are unequal, and a NaN component is
    // unequal even to itself.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

}  // namespace engine
