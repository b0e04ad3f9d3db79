#include "engine/random.h"

#include "engine/log.h"

#include <cmath>

// Replays must match to the bit, so no multiply-add may be fused behind our back.
#if defined(__clang__)
#pragma clang fp contract(off)
#endif

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;

// Natural logarithm from basic IEEE operations only: the C library's log may differ in the last
// bit between platforms, and one bit is enough for two replays to part ways.
double PortableLog(double x) {
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // exact: x = m * 2^exponent, m in [0.5, 1)
  if (m < 0.70710678118654752440) {
    m *= 2.0;
    --exponent;
  }
  // ln(m) = 2 atanh(s); |s| <= 0.172, so twelve terms reach full double precision.
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  double term = s;
  double sum = s;
  for (int k = 3; k <= 25; k += 2) {
    term *= s2;
    sum += term / k;
  }
  constexpr double kLn2 = 0.69314718055994530942;
  return 2.0 * sum + exponent * kLn2;
}

}  // namespace

void Random::Generator::Seed(std::uint64_t seed, std::uint64_t stream) {
  // The reference seeding: two steps mix the seed into the state.
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

std::uint32_t Random::Generator::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

float Random::Generator::Value() {
  // 24 bits fit a float's mantissa exactly, and dividing by 2^24 - 1 reaches 1 itself.
  const std::uint32_t bits = NextU32() >> 8u;
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Generator::Range(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) {
    Log::Error("Random::Range: the bounds must be finite numbers");
    return 0.0f;
  }
  const float t = Value();
  if (t == 1.0f) return max;
  // Double keeps max - min from overflowing; the clamp keeps rounding inside the bounds.
  const double wide =
      static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * static_cast<double>(t);
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  const auto value = static_cast<float>(wide);
  return value < lo ? lo : (value > hi ? hi : value);
}

int Random::Generator::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Lemire's multiply-shift; redrawing the few low products below the threshold removes the bias.
  std::uint64_t product = static_cast<std::uint64_t>(NextU32()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextU32()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32u));
}

int Random::Generator::Sign() {
  // The top bit is PCG's best one.
  return (NextU32() >> 31u) != 0 ? 1 : -1;
}

float Random::Generator::Gaussian(float mean, float stddev) {
  if (!std::isfinite(mean) || !std::isfinite(stddev)) {
    Log::Error("Random::Gaussian: the mean and deviation must be finite numbers");
    return 0.0f;
  }
  constexpr double kTwoPowMinus32 = 1.0 / 4294967296.0;
  double u = 0.0;
  double s = 0.0;
  do {
    u = 2.0 * (NextU32() * kTwoPowMinus32) - 1.0;
    const double v = 2.0 * (NextU32() * kTwoPowMinus32) - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  // The pair's second normal is dropped, so a generator carries no hidden spare between calls.
  const double normal = u * std::sqrt(-2.0 * PortableLog(s) / s);
  return static_cast<float>(static_cast<double>(mean) + static_cast<double>(stddev) * normal);
}

Random::Generator& Random::Shared() {
  static Generator shared;
  return shared;
}

}  // namespace engine
