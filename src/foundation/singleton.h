#pragma once

namespace Quorvel::Utils {

/// One plain (non-component) object per T, made by T's default constructor on first use and
/// kept for the rest of the run.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T singleton;
    return singleton;
  }
  static T& instance() { return Instance(); }
};

}  // namespace Quorvel::Utils
