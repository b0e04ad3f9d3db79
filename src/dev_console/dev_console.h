#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene_object.h"
#include "ui/label.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The last lines of the log, for the console to show. Written from any thread.
class DevConsoleLog : public engine::LogSink {
 public:
  struct Line {
    engine::LogLevel level = engine::LogLevel::Info;
    std::string text;
  };
  static constexpr std::size_t kKept = 300;

  void Write(engine::LogLevel level, std::string_view text) override;
  /// The last `count` lines of `least` level and above, oldest first.
  std::vector<Line> Last(std::size_t count, engine::LogLevel least) const;

 private:
  mutable std::mutex mutex_;
  std::deque<Line> lines_;
};

/// The developer console, on the start-up manager's `gmCommand` object, kept across scenes and
/// drawn with the UI toolkit (so headless screenshots show it). While the object is active the
/// backquote key opens and closes it. Open, it shows the frames per second and frame time, the
/// last lines of the log (all, or warnings and errors, or errors: Tab or "log" switches), the
/// names of the scene's objects where they are on screen, and a command line: typed text,
/// Backspace, Enter runs it (DevCommands), Up and Down go through the earlier ones, Escape closes.
/// The keys it takes while open reach nothing else, and the space bar types a space, not a swing.
class DevConsole : public engine::Component {
 public:
  enum class Filter { All, Warning, Error };
  static constexpr std::size_t kLogLines = 22;
  static constexpr std::size_t kMaxInput = 200;
  static constexpr std::size_t kFrameWindow = 30;

  /// The open console's view; inactive while closed.
  engine::Ref<engine::SceneObject> go_view;
  engine::Ref<ui::Label> l_stats;
  engine::Ref<ui::Label> l_filter;
  /// The log's lines, top to bottom.
  std::vector<engine::Ref<ui::Label>> l_lines;
  engine::Ref<ui::Label> l_input;
  /// The gizmo labels' holder and its pool of labels.
  engine::Ref<engine::SceneObject> go_gizmos;
  std::vector<engine::Ref<ui::Label>> l_gizmos;

  /// The console on an active object, or none.
  static DevConsole* Current();
  static std::optional<Filter> ParseFilter(std::string_view text);
  /// "all lines", "warnings and errors", "errors".
  static std::string FilterName(Filter filter);

  bool isOpen() const { return _open; }
  void open();
  void close();
  Filter filter() const { return _filter; }
  void setFilter(Filter filter) { _filter = filter; }
  bool gizmosShown() const { return _gizmos; }
  void showGizmos(bool on);
  const std::string& input() const { return _input; }
  /// Frames per second and milliseconds per frame over the last frames (unscaled time).
  double framesPerSecond() const;
  double frameMilliseconds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void AfterUpdate() override;

 private:
  void takeKeys();
  void runInput();
  void recall(int step);
  void refreshView();
  void refreshGizmos();

  bool _open = false;
  Filter _filter = Filter::All;
  bool _gizmos = true;
  std::string _input;
  std::vector<std::string> _history;
  std::size_t _recalled = 0;
  std::deque<double> _frames;
  std::shared_ptr<DevConsoleLog> _log;
  engine::EventToken _inputToken;
};
