#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

/// One key of a curve: its value at a time, and the slopes arriving at it and leaving it.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

/// A value over time made of keys joined by cubic Hermite segments; the ends are clamped.
class AnimationCurve {
 public:
  /// No keys: evaluates to 0 everywhere.
  AnimationCurve() = default;
  /// Adds each key as AddKey does (sorted; a repeated time is refused).
  AnimationCurve(std::initializer_list<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1); one key when t0 == t1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// An S-curve from (t0, v0) to (t1, v1), flat at both ends; one key when t0 == t1.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  /// Inserts the key in time order and answers its index; -1 (with a warning) when a key already
  /// sits at that time or the time is not finite.
  int AddKey(const Keyframe& key);
  /// A key with flat tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

  /// The value at `time`: 0 with no key, the first/last value before/after the keys, else the
  /// Hermite segment between the neighbouring keys. An infinite tangent makes a step that holds
  /// the left key's value. A NaN time answers the first value.
  float Evaluate(float time) const;

  /// The keys, sorted by time.
  const std::vector<Keyframe>& Keys() const { return keys_; }
  /// The number of keys.
  std::size_t Length() const { return keys_.size(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
