#pragma once

// The argument vector of a program to run with execv in a forked child, made before the fork:
// a child of a process with other threads must not allocate, as one of them may hold the
// allocator's lock at the fork.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ExecArgs {
 public:
  ExecArgs(std::string program, std::vector<std::string> args) : strings_(std::move(args)) {
    strings_.insert(strings_.begin(), std::move(program));
    for (std::string& s : strings_) argv_.push_back(s.data());
    argv_.push_back(nullptr);
  }
  // The pointers point into the strings held here.
  ExecArgs(const ExecArgs&) = delete;
  ExecArgs& operator=(const ExecArgs&) = delete;

  const char* Program() const { return strings_.front().c_str(); }
  char* const* Argv() const { return argv_.data(); }

 private:
  std::vector<std::string> strings_;
  std::vector<char*> argv_;
};

}  // namespace testsupport
