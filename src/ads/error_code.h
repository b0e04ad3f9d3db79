#pragma once

#include <string>

/// Error texts of the ad framework.
struct ErrorCode {
  static inline const std::string NO_INTERNET_CONNECTION = "NO_INTERNET_CONNECTION";
  static inline const std::string SERVER_RETURNED_NULL = "SERVER_RETURNED_NULL";
};
