/*
 * Supplies value types for 2D and 3D vectors and colours, scalar helpers on floats, and a checked
 * narrowing from double to float. The functions keep no state and return new values; only the
 * compound assignments change their object. Angles go in and out in degrees and become radians
 * just around the trigonometric calls.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares the components exactly, with no tolerance, so two results that differ by rounding are
  // unequal.
  constexpr bool operator==(const Vector2&) const = default;

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // A vector of length 1e-5 or less gives zero instead of a direction made of rounding noise or a
  // division by zero, so callers must expect a result that is not of unit length.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
  // Without the clamp t may run past the ends: from 0 to 10, t = 1.5 gives 15 here and 10 in Lerp.
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float m = d.magnitude();
    // Returning the target itself ends the movement exactly on it, without overshoot. From (0, 0)
    // to (3, 4) with maxDelta 2 the distance is 5, so the step is (0.6, 0.8) * 2 = (1.2, 1.6). The
    // test for 0 matters when maxDelta is negative, where equal points would otherwise reach the
    // division.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  // Signed angle in degrees from a to b, counter-clockwise positive.
  static float SignedAngle(Vector2 a, Vector2 b) {
    // The arguments are the cross and dot products, which both scale with the two lengths, so the
    // inputs need not be normalized. From (1, 0) to (0, 1) they are 1 and 0, giving 90; swapped,
    // the cross product is -1 and the angle -90.
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * RAD2DEG;
  }
  static float Angle(Vector2 a, Vector2 b) { return std::fabs(SignedAngle(a, b)); }
  static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  // Expects a normal of unit length; another length scales the correction wrongly. For (1, -1) and
  // the normal (0, 1) the dot product is -1, so (0, -2) is subtracted and the result is (1, 1).
  static Vector2 Reflect(Vector2 dir, Vector2 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
  static Vector2 Rotate(Vector2 v, float degrees) {
    float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
  }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    float m = v.magnitude();
    // Scales only vectors that are too long, keeping their direction: (3, 4) limited to 2.5 is
    // multiplied by 0.5 and becomes (1.5, 2). The test m > 0 keeps a zero vector out of the
    // division when maxLength is negative.
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
  }
};
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // This and the operator below convert implicitly in both directions, so a Vector3 passed where a
  // Vector2 is taken loses its z without a cast, and comes back with z = 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
  constexpr operator Vector2() const { return {x, y}; }

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vector3&) const = default;

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Multiplies alpha along with the colour channels, so white at full alpha, the default Color,
  // leaves the other operand unchanged.
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static Color Lerp(Color x, Color y, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // From 0xRRGGBB or 0xRRGGBBAA written as a string-free literal.
  static constexpr Color FromRGB(unsigned rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero and give 0 instead. The ends may be reversed: a = 10, b = 0, v =
// 7.5 is -2.5 / -10 = 0.25.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Unity's Sign: 0 counts as positive.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 near 1000, and never falls below
  // 8e-7, so that values close to zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f * 8);
}
// Shortest difference between two angles in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  // fmod keeps the sign of the difference, so d lies between -360 and 360 and one correction is
  // enough. From 350 to 10, d is -340 and becomes 20; from 10 to 350, 340 becomes -20. Exactly
  // -180 turns into 180, which keeps the range half open.
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
// floor rather than truncation makes negative t wrap upwards: t = -1 with length 3 gives -1 + 3 =
// 2. The clamp catches rounding that lands just outside the range. length must be above 0.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // The repeated t runs over twice the length, and the second half is folded back: with length 3,
  // t = 4 gives 3 - |4 - 3| = 2.
  return length - std::fabs(t - length);
}
// lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
}  // namespace Mathf

// The float a stored number stands for, rounded to nearest as the float's own text reads back:
// "3.4028235e+38" is the largest float, though as a double it lies just above it. Nullopt for
// numbers that would round to infinity, and for infinities and NaN.
inline std::optional<float> NarrowToFloat(double value) {
  // Halfway between the largest float and the next power of two: from here on a float rounds
  // to infinity.
  constexpr double OVERFLOW_AT = 0x1.ffffffp+127;
  // Written as a negated "less than" because a comparison with NaN is false, so NaN is turned away
  // here together with the infinities.
  if (!(std::fabs(value) < OVERFLOW_AT)) return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace engine
