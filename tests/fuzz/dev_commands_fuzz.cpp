// Developer console text (typed, or given with --console): whatever it is, a script splits into
// trimmed, non-empty commands without ';', a line into words without blanks, numbers are read
// only when in range, and running it answers a refusal rather than crashing.

#include "dev_console/dev_commands.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

SLUGGER_FUZZ_QUIET_INIT

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  for (const std::string& command : DevCommandText::SplitScript(text)) {
    fuzz::Check(!command.empty() && command.find(';') == std::string::npos, "a command is non-empty, without ';'");
    fuzz::Check(!Blank(command.front()) && !Blank(command.back()), "a command is trimmed");
  }
  for (const std::string& word : DevCommandText::Words(text)) {
    fuzz::Check(!word.empty(), "a word is non-empty");
    for (char c : word) fuzz::Check(!Blank(c), "a word holds no blank");
  }
  if (const std::optional<long long> n = DevCommandText::Whole(text, -1000, 1000)) {
    fuzz::Check(*n >= -1000 && *n <= 1000, "a whole number is in range");
  }
  if (const std::optional<double> x = DevCommandText::Decimal(text, -10.0, 10.0)) {
    fuzz::Check(std::isfinite(*x) && *x >= -10.0 && *x <= 10.0, "a decimal is finite and in range");
  }
  DevCommands commands;
  commands.Register({"echo", "echo WORDS", "says the words back", [](const std::vector<std::string>& args) {
                       return DevCommandResult::Done(std::to_string(args.size()));
                     }});
  const DevCommandResult result = commands.Run(text);
  const std::vector<std::string> words = DevCommandText::Words(text);
  if (text.size() <= DevCommandText::kMaxLength) {
    fuzz::Check(result.ok == (!words.empty() && words.front() == "echo"), "only the registered command runs");
  }
  return 0;
}
