#pragma once

#include "engine/engine.h"
#include "engine/sdl/input_mapper.h"
#include "engine/sdl/renderer.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

/// How the window opens.
struct WindowConfig {
  std::string title = "Slugger";
  /// Size in window points; portrait by default.
  int width = 540;
  int height = 960;
  bool fullScreen = false;
  /// PNG of the window's icon; empty or unreadable: the system's default icon (with a warning).
  std::filesystem::path icon;
};

/// How long a windowed run goes and what it captures.
struct WindowRun {
  /// Seconds of wall-clock play before the run ends; 0 runs until the window closes.
  double seconds = 0.0;
  /// Frames before the run ends; below 0 no limit.
  std::int64_t frames = -1;
  /// When the program started: the first frame shown is logged as so many milliseconds after it.
  std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();
  /// Runs once the first frame is on screen: slow start-up work (opening the audio device) that
  /// need not keep the player looking at an empty window.
  std::function<void()> afterFirstFrame;
  /// Runs after each frame is on screen (finishing work that afterFirstFrame started).
  std::function<void()> afterEachFrame;
  /// Where to write a PNG of the frame drawn once `screenshotAt` seconds have passed; the run
  /// ends after it. Empty: no screenshot.
  std::filesystem::path screenshot;
  double screenshotAt = 0.0;
  /// Frames per second at most (the engine's target frame rate lowers it).
  int maxFps = 60;
  /// A frame counts at most this long, so a stall (a dragged window) does not leap the game ahead.
  double maxDelta = 0.25;
};

/// The game's SDL window: portrait, resizable, the canvas fitted with bars, the pointer from the
/// mouse, the first finger or the space bar, F11 for full screen, closing to quit, Esc to quit
/// unless the game answers it (Application::EscapeHandledByGame).
/// Main thread only; one at a time.
class Window {
 public:
  /// Opens a window; none when there is no display, with the reason in `reason`.
  static std::unique_ptr<Window> Open(const WindowConfig& config, std::string* reason);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  /// Installs the renderer into `engine` and runs frames on the wall clock until quit; tells
  /// every component that the application quits. Answers the frames run and whether a requested
  /// screenshot was written in `screenshotWritten`.
  std::int64_t Run(Engine& engine, const WindowRun& run, bool* screenshotWritten = nullptr);
  /// The drawable size in pixels.
  glm::ivec2 PixelSize() const;

 private:
  Window() = default;
  void UpdateScreen(Engine& engine);
  void ApplyFullScreen(bool on);
  /// Sets the icon from a PNG file; false (with a warning) when it cannot be read.
  bool SetIcon(const std::filesystem::path& png);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Renderer> drawer_;
  InputMapper input_;
  bool fullScreen_ = false;
};

}  // namespace engine::sdl
