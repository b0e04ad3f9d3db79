#pragma once

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::testing {

/// A fresh engine for one test: a temporary data folder (removed afterwards unless one is
/// given), a frozen device clock, a seeded generator, the console quiet and the log captured.
class World {
 public:
  struct Options {
    std::uint64_t seed = 1;
    bool devMode = false;
    PlatformKind platform = PlatformKind::Android;
    /// The device's language, whatever the machine running the test is set to.
    SystemLanguage systemLanguage = SystemLanguage::English;
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// Empty: a new temporary folder, deleted when the world ends.
    std::filesystem::path dataPath;
    /// Empty: the shipped resources.
    std::filesystem::path resourcesPath;
    /// The device clock's instant at start; it moves only with AdvanceClock.
    Clock::TimePoint clockStart = Clock::TimePoint(std::chrono::seconds(1798675200));  // 2026-12-31T00:00:00Z
  };

  World();
  explicit World(const Options& options);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  Engine& GetEngine() { return *engine_; }
  const std::filesystem::path& DataPath() const { return dataPath_; }

  /// Runs `frames` frames at the fixed step.
  void Step(std::int64_t frames = 1);
  /// Runs frames at the fixed step until `seconds` of unscaled time have passed.
  void RunFor(double seconds);
  /// Runs frames until `done` answers true, at most `maxSeconds`; answers whether it did.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds = 60.0);

  /// Moves the real-time clock without frames (the application in the background).
  void AdvanceRealtime(double seconds) { engine_->AdvanceRealtime(seconds); }
  /// Moves the device's date and time.
  void AdvanceClock(std::chrono::seconds by) { Clock::Advance(by); }

  /// A press and release of the primary pointer at `screenPosition` (pixels, origin bottom left),
  /// seen by the next frame. With no position: the centre of the screen.
  void Tap(glm::vec2 screenPosition);
  void Tap();
  void PressKey(Key key);
  /// Text typed on the keyboard (UTF-8), seen by the next frame.
  void Type(std::string text);

  /// Loads a registered scene now.
  bool LoadScene(const std::string& name) { return engine_->LoadSceneNow(name); }
  /// The first live object of the active scene named `name` (inside `under` when given), active
  /// or not, else the first of the objects kept across scenes; none when there is no such object.
  SceneObject* Find(std::string_view name, const SceneObject* under = nullptr) const;

  const CaptureSink& Logs() const { return capture_.Sink(); }
  bool Logged(std::string_view text) const { return capture_->Contains(text); }
  std::size_t LogCount(std::string_view text) const { return capture_->Count(text); }
  void ClearLogs() { capture_->Clear(); }

 private:
  std::unique_ptr<TempFolder> tempFolder_;
  std::filesystem::path dataPath_;
  LogCapture capture_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::testing
