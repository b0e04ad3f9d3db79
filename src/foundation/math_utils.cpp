#include "foundation/math_utils.h"

#include "engine/log.h"
#include "engine/random.h"

#include <climits>
#include <cstddef>
#include <cstdint>

namespace Brightfen {

int MathUtils::RandomSelectWithWeight(const std::vector<int>& weights) {
  // 64 bits: neither the total nor the running remainder can overflow, whatever the weights.
  std::int64_t sum = 0;
  for (int weight : weights) sum += weight;
  if (sum > INT_MAX) {
    engine::Log::Error("RandomSelectWithWeight: the weights add up beyond the int range");
    return 0;
  }
  std::int64_t r = engine::Random::Range(0, static_cast<int>(sum));
  for (std::size_t index = 0; index < weights.size(); ++index) {
    r -= weights[index];
    if (r < 0) return static_cast<int>(index);
  }
  engine::Log::Error("Should not be happening");
  return 0;
}

}  // namespace Brightfen
