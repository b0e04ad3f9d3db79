/*
 * Keeps keys sorted by time and evaluates the curve between them. Constructors and factories all
 * insert through AddKey, so times stay finite and strictly increasing. Evaluate relies on that
 * order for its binary search and for dividing by a segment's length.
 */
#include "engine/animation_curve.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  if (t0 == t1) {
    curve.AddKey(t0, v0);
    return curve;
  }
  // Giving both keys the chord's slope reduces the cubic to a straight line: (0, 0) to (2, 4)
  // gives slope 2. Swapped end times give the same slope, and AddKey sorts the keys.
  const float slope = (v1 - v0) / (t1 - t0);
  curve.AddKey(Keyframe{t0, v0, slope, slope});
  curve.AddKey(Keyframe{t1, v1, slope, slope});
  return curve;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  curve.AddKey(t0, v0);
  if (t1 != t0) curve.AddKey(t1, v1);
  return curve;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) {
    Log::Warning("AnimationCurve: a key needs a finite time");
    return -1;
  }
  const auto at =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  // Two keys at one time leave the value there undefined, so the first one stays.
  if (at != keys_.end() && at->time == key.time) {
    Log::Warning("AnimationCurve: a key exists already at time " + std::to_string(key.time));
    return -1;
  }
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;

  // The clamps above leave only times strictly between the first and last key, so this finds
  // neither begin() nor end() and both neighbours exist.
  const auto right =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  // Must come before the blend, where an infinite tangent times a zero weight would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  const float gap = k1.time - k0.time;
  const float s = (time - k0.time) / gap;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // The tangents are slopes per unit of time, so they scale with the segment's length.
  return h00 * k0.value + h10 * gap * k0.outTangent + h01 * k1.value + h11 * gap * k1.inTangent;
}

}  // namespace engine
