#pragma once

#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/sdl/frame_memo.h"
#include "engine/sdl/input_mapper.h"
#include "engine/sdl/raster_renderer.h"

#include <glm/vec2.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Surface;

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
  /// Also open on SDL's dummy or offscreen video driver, where nobody sees the window (tests).
  bool withoutScreen = false;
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
  /// Frames per second at most (the engine's target frame rate and the display's refresh rate
  /// lower it).
  int maxFps = 60;
  /// A frame counts at most this long, so a stall (a dragged window) does not leap the game ahead.
  double maxDelta = 0.25;
};

/// The game's SDL window: portrait, resizable, the canvas fitted with bars, the pointer from the
/// mouse, the first finger or the space bar, F11 for full screen, closing to quit, Esc to quit
/// unless the game answers it (Application::EscapeHandledByGame). The frame is the game's own
/// raster, as a headless screenshot draws it, shown through the window's surface; a frame whose
/// draw list is the last one's is neither drawn nor shown again (unless the window was exposed),
/// and of one that changed only the band that changed is drawn and sent.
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
  /// Frames drawn by the raster since the window opened (frames that changed nothing are not).
  std::int64_t FramesDrawn() const { return framesDrawn_; }
  /// Frames put on screen since the window opened: those drawn that changed pixels, and those
  /// shown again after the window was exposed.
  std::int64_t FramesShown() const { return framesShown_; }
  /// What the window shows now, read back from its surface; none (logged) when it cannot be read.
  std::shared_ptr<Image> ReadShown() const;

 private:
  Window() = default;
  void UpdateScreen(Engine& engine);
  /// Draws `list` unless it is the frame on screen, and shows it when drawn or exposed.
  void Show(const DrawList& list);
  /// A frame of the drawable's size for the raster; false (logged) when none can be made.
  bool FrameFits(glm::ivec2 size);
  /// Frames per second the display shows; 0 when it does not say.
  int DisplayRefreshRate() const;
  void ApplyFullScreen(bool on);
  /// Sets the icon from a PNG file; false (with a warning) when it cannot be read.
  bool SetIcon(const std::filesystem::path& png);

  SDL_Window* window_ = nullptr;
  // The raster draws on the frame; its changed rows are copied to the window's surface and shown.
  SDL_Surface* surface_ = nullptr;
  SDL_Surface* screen_ = nullptr;  // the window's, owned by SDL
  bool screenLost_ = false;
  std::unique_ptr<RasterRenderer> drawer_;
  FrameMemo shown_;
  bool exposed_ = false;
  int refreshRate_ = 0;
  std::int64_t framesDrawn_ = 0;
  std::int64_t framesShown_ = 0;
  InputMapper input_;
  bool fullScreen_ = false;
};

}  // namespace engine::sdl
