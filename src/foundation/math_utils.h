#pragma once

#include <vector>

namespace Brightfen {

/// Number helpers of the studio toolbox.
struct MathUtils {
  /// Index i drawn with chance weights[i] / sum, through engine::Random. Answers 0 and logs
  /// "Should not be happening" when the walk picks nothing (no weights, all 0, or negative
  /// weights that do not add up); a total beyond the int range is logged and answers 0.
  static int RandomSelectWithWeight(const std::vector<int>& weights);
};

}  // namespace Brightfen
