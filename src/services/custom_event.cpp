#include "services/custom_event.h"

#include <utility>

namespace Quorvel::Utils {

CustomEvent::CustomEvent(std::string name) : eventName(std::move(name)) {}

CustomEvent::CustomEvent(std::string name, const std::string& key, const std::string& value)
    : eventName(std::move(name)) {
  eventParams.Set(key, value);
}

CustomEvent::CustomEvent(std::string name, std::optional<AnyValueMap> params)
    : eventName(std::move(name)), eventParams(params ? std::move(*params) : AnyValueMap{}) {}

}  // namespace Quorvel::Utils
