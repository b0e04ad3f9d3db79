#include "foundation/range.h"

#include "engine/random.h"

#include <algorithm>
#include <climits>

int Range_Int::Randomize() {
  const int lo = std::min(from, to);
  const int hi = std::max(from, to);
  if (hi < INT_MAX) {
    current = engine::Random::Range(lo, hi + 1);
  } else if (lo > INT_MIN) {
    // hi + 1 would overflow: draw one step lower and shift back.
    current = engine::Random::Range(lo - 1, hi) + 1;
  } else {
    current = static_cast<int>(engine::Random::NextU32());
  }
  return current;
}

int Range_Int::Clamp(int _i) const { return std::max(from, std::min(_i, to)); }

float Range_Float::Randomize() {
  current = engine::Random::Range(from, to);
  return current;
}

float Range_Float::Clamp(float _i) const { return std::max(from, std::min(_i, to)); }
