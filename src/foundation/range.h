#pragma once

/// Inclusive integer range; `current` keeps the last value drawn.
struct Range_Int {
  int from = 0;
  int to = 0;
  int current = 0;

  Range_Int() = default;
  Range_Int(int _from_inclusive, int _to_inclusive) : from(_from_inclusive), to(_to_inclusive) {}

  /// A uniform integer in [from, to], kept in `current`. A reversed range draws between its ends.
  int Randomize();
  /// `_i` limited to [from, to].
  int Clamp(int _i) const;
  bool IsBetween(int _i) const { return from <= _i && _i <= to; }
};

/// Inclusive float range; `current` keeps the last value drawn.
struct Range_Float {
  float from = 0.0f;
  float to = 0.0f;
  float current = 0.0f;

  Range_Float() = default;
  Range_Float(float _from_inclusive, float _to_inclusive) : from(_from_inclusive), to(_to_inclusive) {}

  /// A uniform float in [from, to], kept in `current`.
  float Randomize();
  /// `_i` limited to [from, to].
  float Clamp(float _i) const;
  bool IsBetween(float _i) const { return _i >= from && _i <= to; }
};
