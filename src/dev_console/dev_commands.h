#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What a console command answers: the lines to show, and whether it did what was asked.
struct DevCommandResult {
  bool ok = true;
  std::vector<std::string> lines;

  static DevCommandResult Done(std::string line) { return {true, {std::move(line)}}; }
  static DevCommandResult Refused(std::string line) { return {false, {std::move(line)}}; }
};

/// One console command: its name, how it is written ("coins N"), a line of help, and the
/// handler, which gets the words after the name and checks them itself.
struct DevCommand {
  std::string name;
  std::string usage;
  std::string help;
  std::function<DevCommandResult(const std::vector<std::string>& args)> handler;
};

/// The developer console's commands, by name, in the order they were added. The game's own are
/// there from the first use; anyone may add one. Main thread only.
class DevCommands {
 public:
  /// The process's registry, with the game's commands in it.
  static DevCommands& Get();

  /// Adds `command`, or replaces the one of the same name. A command without a name or handler
  /// is refused (false).
  bool Register(DevCommand command);
  /// The command named `name`, or none.
  const DevCommand* Find(std::string_view name) const;
  const std::vector<DevCommand>& All() const { return commands_; }

  /// Runs one command line. It is logged as "Console> " + the line, each answer line as
  /// "Console: " + the line (information, or a warning when refused). An unknown name, bad
  /// words or a handler that fails are refusals, never a crash.
  DevCommandResult Run(std::string_view line);
  /// Runs each command of `script` ("cmd; cmd") in order; answers whether all of them did.
  bool RunScript(std::string_view script);

 private:
  std::vector<DevCommand> commands_;
};

/// How the console reads its text: commands, words and arguments.
struct DevCommandText {
  /// The most characters a command line or script takes.
  static constexpr std::size_t kMaxLength = 4096;
  /// The commands of a script: split at ';', trimmed, empty ones left out.
  static std::vector<std::string> SplitScript(std::string_view script);
  /// The words of a command line, split at spaces and tabs.
  static std::vector<std::string> Words(std::string_view line);
  /// A whole number within [least, most], written in decimal with an optional sign; none otherwise.
  static std::optional<long long> Whole(std::string_view text, long long least, long long most);
  /// A finite decimal number within [least, most] with an optional sign; none otherwise.
  static std::optional<double> Decimal(std::string_view text, double least, double most);
  /// "on" or "off".
  static std::optional<bool> OnOff(std::string_view text);
};
