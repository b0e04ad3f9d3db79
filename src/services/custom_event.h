#pragma once

#include "services/any_value_map.h"

#include <optional>
#include <string>

namespace Quorvel::Utils {

/// An analytics event built before it is sent: its name and its parameters, in order.
class CustomEvent {
 public:
  std::string eventName;
  /// Never none: a constructor given none holds an empty map.
  AnyValueMap eventParams;

  explicit CustomEvent(std::string name);
  /// One text parameter.
  CustomEvent(std::string name, const std::string& key, const std::string& value);
  CustomEvent(std::string name, std::optional<AnyValueMap> params);
};

}  // namespace Quorvel::Utils
