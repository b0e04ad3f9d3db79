#pragma once

#include <optional>
#include <stdlib.h>
#include <string>

namespace engine::testing {

/// Sets an environment variable (a SLUGGER_<KEY> setting) while alive and restores what was
/// there before. Settings are read when an engine run starts, so make one before the World.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~EnvOverride() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace engine::testing
