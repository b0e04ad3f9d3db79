#include "services/custom_event_int.h"

#include <utility>

namespace Quorvel::Utils {

CustomEventInt::CustomEventInt(std::string name) : eventName(std::move(name)) {}

CustomEventInt::CustomEventInt(std::string name, const std::string& key, int value) : eventName(std::move(name)) {
  eventParams.Set(key, value);
}

CustomEventInt::CustomEventInt(std::string name, std::optional<IntValueMap> params)
    : eventName(std::move(name)), eventParams(params ? std::move(*params) : IntValueMap{}) {}

}  // namespace Quorvel::Utils
