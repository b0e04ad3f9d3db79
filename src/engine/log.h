#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Receives every log line. Write may be called from any thread, one call at a time.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// The engine's log: three levels, any number of sinks. Thread-safe.
/// The console sink is on by default; files and captures are added as sinks.
class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  static void AddSink(std::shared_ptr<LogSink> sink);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  /// Console output (stderr); tests switch it off to keep their output quiet.
  static void SetConsole(bool on);
  /// The console shows lines of `least` and above (every line when created); other sinks get all.
  static void SetConsoleLevel(LogLevel least);
  static bool ConsoleOn();
  /// Lines for which `keep` answers false stay off the console (other sinks still get them);
  /// an empty function keeps every line. For a failure the program has told once already.
  static void SetConsoleFilter(std::function<bool(LogLevel, std::string_view)> keep);
  /// Ends a run of repeated lines on the console (see ConsoleSink); the program calls it before
  /// it exits.
  static void FlushConsole();
};

/// Writes "I|W|E text" lines to stderr (or `out`). A run of identical lines (same level and
/// text) shows once, followed by "(repeated N times)" for the N copies held back, written when a
/// different line comes or on Flush; a retrying error then costs the console two lines, not
/// hundreds. Other sinks still get every line.
class ConsoleSink : public LogSink {
 public:
  explicit ConsoleSink(std::FILE* out = stderr) : out_(out) {}
  ConsoleSink(const ConsoleSink&) = delete;
  ConsoleSink& operator=(const ConsoleSink&) = delete;
  ~ConsoleSink() override { Flush(); }
  void Write(LogLevel level, std::string_view text) override;
  /// Writes what a run held back, if anything: the line again for one repeat, else
  /// "(repeated N times)".
  void Flush();

 private:
  void EndRun();
  std::FILE* out_;
  std::mutex mutex_;
  bool hasLast_ = false;
  LogLevel lastLevel_ = LogLevel::Info;
  std::string lastText_;
  std::size_t heldBack_ = 0;
};

/// Appends lines to a file, flushed after each line so a crash loses nothing.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::filesystem::path& file);
  bool IsOpen() const { return out_.is_open(); }
  void Write(LogLevel level, std::string_view text) override;

 private:
  std::ofstream out_;
};

/// Keeps every line in memory, for tests to assert the exact texts.
class CaptureSink : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string text;
  };
  void Write(LogLevel level, std::string_view text) override;

  std::vector<Entry> Entries() const;
  /// Lines equal to `text`, at any level or only at `level`.
  std::size_t Count(std::string_view text) const;
  std::size_t Count(LogLevel level, std::string_view text) const;
  /// Lines that contain `fragment`.
  std::size_t CountContaining(std::string_view fragment) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  std::size_t CountLevel(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

const char* LevelName(LogLevel level);

}  // namespace engine
