/*
 * Checks and rewrites text that comes from outside, with no state kept between calls. A check
 * starts from a result that is not ok and sets ok only in its last lines, so each early return is
 * a refusal with its reason. The batch check measures nesting with a flat scan before the
 * recursive work on the JSON begins. The remaining functions rewrite text for a one-line record, a
 * log or a regular expression.
 */
#include "content_server/request_checks.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace tools {

PathCheck CheckRequestPath(std::string_view path) {
  PathCheck check;
  if (path.empty() || path.front() != '/') {
    check.why = "the path does not start with '/'";
    return check;
  }
  if (path.find('\0') != std::string_view::npos) {
    check.why = "the path holds a NUL byte";
    return check;
  }
  if (path.find('\\') != std::string_view::npos) {
    check.why = "the path holds a backslash";
    return check;
  }
  std::string_view rest = path.substr(1);
  // "/a/b.json" is checked as "a", then "b.json". "/a/" ends after "a" because nothing is left,
  // and its relative path keeps the slash as "a/". "/" skips the loop and gives "".
  while (!rest.empty()) {
    const std::size_t cut = rest.find('/');
    const std::string_view segment = rest.substr(0, cut);
    const bool last = cut == std::string_view::npos;
    if (segment == "." || segment == "..") {
      check.why = "the path holds a \"" + std::string(segment) + "\" segment";
      return check;
    }
    // A trailing '/' (a folder asked for as one) is let through, to be answered as a folder.
    if (segment.empty() && !last) {
      check.why = "the path holds an empty segment";
      return check;
    }
    if (last) break;
    rest = rest.substr(cut + 1);
  }
  check.ok = true;
  check.relative = std::string(path.substr(1));
  return check;
}

namespace {

// The deepest nesting of arrays and objects, counted outside strings; stops counting past `cap`.
int NestingDepth(std::string_view text, int cap) {
  // Brackets inside strings do not count, and a backslash shields one character, so \" does not
  // end the string. [{"a":[1]}] gives 3.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > cap) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

BatchCheck CheckBatch(std::string_view body) {
  BatchCheck check;
  if (NestingDepth(body, kMaxBatchDepth) > kMaxBatchDepth) {
    check.error = "the batch is nested deeper than " + std::to_string(kMaxBatchDepth) + " levels";
    return check;
  }
  nlohmann::json batch;
  try {
    batch = nlohmann::json::parse(body.begin(), body.end());
  } catch (const nlohmann::json::exception& e) {
    check.error = std::string("the batch is not JSON: ") + e.what();
    return check;
  }
  if (!batch.is_array()) {
    check.error = std::string("a batch is a JSON array of objects, not ") + batch.type_name();
    return check;
  }
  // An empty array passes with a count of 0.
  for (std::size_t i = 0; i < batch.size(); ++i) {
    if (!batch[i].is_object()) {
      check.error = "element " + std::to_string(i) + " of the batch is " + batch[i].type_name() + ", not an object";
      return check;
    }
  }
  check.ok = true;
  check.count = batch.size();
  return check;
}

std::string OneLine(std::string_view body) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!body.empty() && space(body.front())) body.remove_prefix(1);
  while (!body.empty() && space(body.back())) body.remove_suffix(1);
  std::string line(body);
  for (char& c : line) {
    // A CR LF pair becomes two spaces, so the length stays the same.
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up could be negative and count as control bytes; with it
    // UTF-8 text passes unchanged, while a line feed becomes %0A.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

std::string RegexLiteral(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace tools
