#pragma once

#include <string_view>

namespace platform {

/// A component that takes the text messages that SDK plug-ins send to its object by name.
/// Derive a component from engine::Component and from this.
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  /// Handles `method` with its text argument; false when this receiver has no such method.
  virtual bool ReceiveMessage(std::string_view method, std::string_view argument) = 0;
};

/// Hands `method(argument)` to every receiver on the first active object named `objectName`
/// (the loaded scene first, then the objects kept across scenes). False, with a warning, when
/// no such object exists or none of its components takes the method. Main thread only.
bool SendMessage(std::string_view objectName, std::string_view method, std::string_view argument);

}  // namespace platform
