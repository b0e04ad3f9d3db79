#pragma once

// The content server's decisions about outside text, apart from any socket: what a request path
// may name, what an analytics batch must be, and how both are written to a log or a file.

#include <cstddef>
#include <string>
#include <string_view>

namespace tools {

/// A request path checked by its text alone; the file system is asked afterwards.
struct PathCheck {
  bool ok = false;
  /// The path below the served folder, '/'-separated, never starting with '/'; "" is the folder.
  std::string relative;
  /// Why the path is refused, when it is.
  std::string why;
};

/// Refuses a decoded request path that could leave the served folder or confuse the file system:
/// no "." or ".." segment, no empty segment ("//"), no NUL, no backslash; it must start with '/'.
PathCheck CheckRequestPath(std::string_view path);

/// An analytics batch checked: a JSON array of `count` objects, or why not.
struct BatchCheck {
  bool ok = false;
  std::size_t count = 0;
  std::string error;
};

/// Nesting deeper than this is refused before parsing, so a crafted body cannot exhaust the stack.
inline constexpr int kMaxBatchDepth = 64;

/// Checks a posted body: a JSON array whose every element is an object.
BatchCheck CheckBatch(std::string_view body);

/// The body on one line: JSON allows raw line breaks only between tokens, so each becomes a space
/// and the value stays the same. Leading and trailing white space is dropped.
std::string OneLine(std::string_view body);

/// `text` with control bytes written as %XX, so a request path cannot forge a log line.
std::string Printable(std::string_view text);

/// `text` as a regular expression that matches exactly it.
std::string RegexLiteral(std::string_view text);

}  // namespace tools
