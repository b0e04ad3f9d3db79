/*
 * Keeps a table of named commands and runs typed lines or semicolon-separated scripts against it.
 * Run splits a line into words, finds the command named by the first and hands the rest to its
 * handler; answers, refusals and exceptions all end up in one result, which is logged and
 * returned. The table is filled on the first call of Get. The text helpers at the end also serve
 * to read arguments, giving no value for text they do not accept.
 */
#include "dev_console/dev_commands.h"

#include "dev_console/game_commands.h"
#include "engine/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>
#include <utility>

namespace {

bool Space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && Space(text.front())) text.remove_prefix(1);
  while (!text.empty() && Space(text.back())) text.remove_suffix(1);
  return text;
}

// What reaches the log of a typed line: control characters would break its lines.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 letters
  // would turn into question marks.
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return out;
}

}  // namespace

DevCommands& DevCommands::Get() {
  static DevCommands commands;
  // The initialiser runs once, after the table exists. RegisterGameCommands must use the reference
  // it is given: calling Get from there would re-enter this initialisation, which is undefined
  // behaviour.
  static const bool registered = [] {
    RegisterGameCommands(commands);
    return true;
  }();
  (void)registered;
  return commands;
}

bool DevCommands::Register(DevCommand command) {
  if (command.name.empty() || !command.handler) return false;
  for (DevCommand& c : commands_) {
    if (c.name == command.name) {
      // A command of the same name is replaced in place, so it keeps its position in the list.
      c = std::move(command);
      return true;
    }
  }
  commands_.push_back(std::move(command));
  return true;
}

const DevCommand* DevCommands::Find(std::string_view name) const {
  for (const DevCommand& c : commands_) {
    // The pointer leads into the vector and may dangle after the next Register.
    if (c.name == name) return &c;
  }
  return nullptr;
}

DevCommandResult DevCommands::Run(std::string_view line) {
  DevCommandResult result;
  line = Trim(line);
  // Measured after trimming and before logging, so an overlong line is refused without being
  // echoed.
  if (line.size() > DevCommandText::kMaxLength) {
    result = DevCommandResult::Refused("a command has at most 4096 characters");
  } else {
    engine::Log::Info("Console> " + Printable(line));
    std::vector<std::string> words = DevCommandText::Words(line);
    const DevCommand* command = words.empty() ? nullptr : Find(words.front());
    if (words.empty()) {
      result = DevCommandResult::Refused("no command given; help lists them");
    } else if (command == nullptr) {
      result = DevCommandResult::Refused("unknown command \"" + Printable(words.front()) + "\"; help lists them");
    } else {
      // The handler receives the arguments only, without the command's name.
      words.erase(words.begin());
      // A copy: the handler may add or replace commands.
      const auto handler = command->handler;
      const std::string name = command->name;
      try {
        result = handler(words);
      } catch (const std::exception& e) {
        result = DevCommandResult::Refused(name + " failed: " + e.what());
      } catch (...) {
        result = DevCommandResult::Refused(name + " failed");
      }
    }
  }
  for (const std::string& l : result.lines) {
    if (result.ok) {
      engine::Log::Info("Console: " + l);
    } else {
      engine::Log::Warning("Console: " + l);
    }
  }
  return result;
}

bool DevCommands::RunScript(std::string_view script) {
  bool all = true;
  // Run stands left of the && so that it is called even after a failure; one refused command does
  // not stop the rest. An empty script gives true.
  for (const std::string& command : DevCommandText::SplitScript(script)) all = Run(command).ok && all;
  return all;
}

std::vector<std::string> DevCommandText::SplitScript(std::string_view script) {
  std::vector<std::string> out;
  while (true) {
    const std::size_t end = script.find(';');
    // With no semicolon left, end is npos and substr takes the whole remainder. "a; ;b" yields "a"
    // and "b"; there is no quoting, so a semicolon always separates.
    const std::string_view part = Trim(script.substr(0, end));
    if (!part.empty()) out.emplace_back(part);
    if (end == std::string_view::npos) break;
    script.remove_prefix(end + 1);
  }
  return out;
}

std::vector<std::string> DevCommandText::Words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && Space(line[i])) i++;
    const std::size_t start = i;
    while (i < line.size() && !Space(line[i])) i++;
    // Trailing blanks bring i to the end with nothing after them; the test keeps an empty word
    // out.
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

std::optional<long long> DevCommandText::Whole(std::string_view text, long long least, long long most) {
  // from_chars takes no plus sign, so one is removed first: "+5" reads as 5, while "+" alone is
  // left empty and refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Both limits are allowed values. "12x" fails because parsing stops before the end, and a number
  // too large for long long fails through the error code.
  if (error != std::errc() || stop != end || value < least || value > most) return std::nullopt;
  return value;
}

std::optional<double> DevCommandText::Decimal(std::string_view text, double least, double most) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  // The fixed format takes no exponent: "1e3" stops at the e and is refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // from_chars can also read "inf" and "nan". NaN would pass both range comparisons, since each is
  // false for it, so isfinite has to catch it.
  if (error != std::errc() || stop != end || !std::isfinite(value) || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> DevCommandText::OnOff(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  // Matching is exact, so "On" gives no value, which the caller can tell apart from off.
  return std::nullopt;
}
