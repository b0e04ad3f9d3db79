#pragma once

#include "services/any_value_map.h"

#include <optional>
#include <string>

namespace Quorvel::Utils {

/// An analytics event built before it is sent, whose parameters are all integers.
class CustomEventInt {
 public:
  std::string eventName;
  /// Never none: a constructor given none holds an empty map.
  IntValueMap eventParams;

  explicit CustomEventInt(std::string name);
  /// One parameter.
  CustomEventInt(std::string name, const std::string& key, int value);
  CustomEventInt(std::string name, std::optional<IntValueMap> params);
};

}  // namespace Quorvel::Utils
