#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<ConsoleSink> console = std::make_shared<ConsoleSink>();
  bool consoleOn = true;
  LogLevel consoleLeast = LogLevel::Info;
  std::function<bool(LogLevel, std::string_view)> consoleKeep;
};

LogState& State() {
  static LogState state;
  return state;
}

char LevelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return 'I';
    case LogLevel::Warning:
      return 'W';
    case LogLevel::Error:
      return 'E';
  }
  return '?';
}

}  // namespace

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.consoleOn && level >= s.consoleLeast && (!s.consoleKeep || s.consoleKeep(level, text))) {
    s.console->Write(level, text);
  }
  for (const auto& sink : s.sinks) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase(s.sinks, sink);
}

void Log::SetConsole(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // A run held back before the console went quiet is still told.
  if (!on) s.console->Flush();
  s.consoleOn = on;
}

void Log::SetConsoleLevel(LogLevel least) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLeast = least;
}

bool Log::ConsoleOn() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.consoleOn;
}

void Log::SetConsoleFilter(std::function<bool(LogLevel, std::string_view)> keep) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleKeep = std::move(keep);
}

void Log::FlushConsole() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.console->Flush();
}

void ConsoleSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (hasLast_ && level == lastLevel_ && text == lastText_) {
    heldBack_++;
    return;
  }
  EndRun();
  hasLast_ = true;
  lastLevel_ = level;
  lastText_.assign(text);
  std::fprintf(out_, "%c %.*s\n", LevelLetter(level), static_cast<int>(text.size()), text.data());
}

// A single repeat shows as the line itself: a count would take the same room and read worse.
void ConsoleSink::EndRun() {
  if (heldBack_ == 1) {
    std::fprintf(out_, "%c %.*s\n", LevelLetter(lastLevel_), static_cast<int>(lastText_.size()), lastText_.data());
  } else if (heldBack_ > 1) {
    std::fprintf(out_, "(repeated %zu times)\n", heldBack_);
  }
  heldBack_ = 0;
}

void ConsoleSink::Flush() {
  std::lock_guard lock(mutex_);
  EndRun();
  // The next line shows even when it equals the last: the count above closed that run.
  hasLast_ = false;
  std::fflush(out_);
}

namespace {

// The log may hold the player's ids and paths: a file made for it is 0600, and an older, wider one
// is narrowed. Only a regular file: a log sent to a terminal or a pipe keeps that device's mode.
const std::filesystem::path& MadePrivate(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return file;  // the stream below fails to open too, and the caller says so
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
    fchmod(fd, info.st_mode & 0700);
  }
  close(fd);
  return file;
}

}  // namespace

FileSink::FileSink(const std::filesystem::path& file) : out_(MadePrivate(file), std::ios::app) {}

void FileSink::Write(LogLevel level, std::string_view text) {
  if (!out_) return;
  out_ << LevelLetter(level) << ' ' << text << '\n';
  out_.flush();
}

void CaptureSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(text)});
}

std::vector<CaptureSink::Entry> CaptureSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::size_t CaptureSink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text == text; }));
}

std::size_t CaptureSink::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [&](const Entry& e) { return e.level == level && e.text == text; }));
}

std::size_t CaptureSink::CountContaining(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; }));
}

std::size_t CaptureSink::CountLevel(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
