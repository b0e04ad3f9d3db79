#pragma once

#include "engine/draw_list.h"
#include "engine/sdl/raster_renderer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine::sdl {

/// The game's frame drawn into memory by the software raster: needs no display.
/// Main thread only.
class OffscreenRenderer {
 public:
  /// A target of `width` x `height` pixels; check Ok().
  OffscreenRenderer(int width, int height);
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;
  ~OffscreenRenderer();

  /// False when the target could not be made (the reason was logged).
  bool Ok() const { return drawer_ != nullptr; }
  /// Draws `list` onto the target, replacing what was there.
  void Draw(const DrawList& list);
  /// The target's pixels now; none when not Ok().
  std::shared_ptr<Image> Capture() const;
  /// Writes the target as a PNG file; false (logged) on failure.
  bool SavePng(const std::filesystem::path& file) const;
  /// The renderer behind it, for its caches and fit.
  Renderer* Drawer() { return drawer_.get(); }

 private:
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<RasterRenderer> drawer_;
};

/// Draws `list` at `width` x `height` pixels without a display and writes it as a PNG file.
/// False (logged) on failure.
bool RenderToPng(const DrawList& list, int width, int height, const std::filesystem::path& file);

/// Writes the screenshot the game asked for this frame (Application::CaptureScreenshot), if it
/// asked: RenderToPng, then logs where it went or why it could not.
void WriteRequestedScreenshot(const DrawList& list, int width, int height);

/// Writes bytes to `file` through a temporary file and a rename, so a reader never sees half.
bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace engine::sdl
