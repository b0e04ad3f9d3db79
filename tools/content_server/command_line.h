#pragma once

// The content server's command line, read into its options.

#include "content_server/content_server.h"

#include <string>
#include <vector>

namespace tools {

struct ContentServerCommandLine {
  ContentServerOptions options;
  bool help = false;
  /// Why the arguments are refused; empty when they are fine.
  std::string error;
};

/// Reads the arguments after the program's name. Checks ranges and forms only; whether the
/// folder exists is for the server to find.
ContentServerCommandLine ParseContentServerArguments(const std::vector<std::string>& args);

/// What --help prints.
std::string ContentServerUsage();

}  // namespace tools
