/*
 * Renders a draw list into a memory surface and saves it as a PNG. The constructor makes the
 * surface and the raster renderer on it; Draw fills it, Capture copies its pixels out, and SavePng
 * encodes that copy and writes it. RenderToPng runs the whole sequence once, and
 * WriteRequestedScreenshot does so when the game has asked for a picture.
 */
#include "engine/sdl/offscreen_renderer.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/sdl/png.h"
#include "engine/storage.h"

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <system_error>

namespace engine::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    Log::Error("Offscreen: cannot render at " + std::to_string(width) + " x " + std::to_string(height));
    // Leaving early keeps drawer_ null, which is what Ok() tests; Draw and Capture then do
    // nothing.
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) {
    Log::Error(std::string("Offscreen: cannot make a surface: ") + SDL_GetError());
    return;
  }
  // The raster draws on the surface's pixels: no video subsystem, no display.
  drawer_ = std::make_unique<RasterRenderer>(surface_);
}

OffscreenRenderer::~OffscreenRenderer() {
  // The renderer draws on the surface's pixels, so it goes before the surface is freed.
  drawer_.reset();
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::Draw(const DrawList& list) {
  if (!Ok()) return;
  drawer_->Draw(list);
}

std::shared_ptr<Image> OffscreenRenderer::Capture() const {
  if (!Ok()) return nullptr;
  auto image = std::make_shared<Image>();
  image->width = surface_->w;
  image->height = surface_->h;
  image->rgba.resize(static_cast<std::size_t>(surface_->w) * static_cast<std::size_t>(surface_->h) * 4);
  SDL_LockSurface(surface_);
  // The surface may pad its rows, so its pitch is passed; the image's rows are packed at width * 4
  // bytes.
  SDL_ConvertPixels(surface_->w, surface_->h, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch,
                    SDL_PIXELFORMAT_RGBA32, image->rgba.data(), surface_->w * 4);
  SDL_UnlockSurface(surface_);
  return image;
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
  const std::shared_ptr<Image> image = Capture();
  if (image == nullptr) return false;
  const std::vector<std::uint8_t> png = EncodePng(*image);
  // An empty result means encoding failed, and the file is then left untouched.
  return !png.empty() && WriteFileAtomically(file, png);
}

bool RenderToPng(const DrawList& list, int width, int height, const std::filesystem::path& file) {
  OffscreenRenderer offscreen(width, height);
  if (!offscreen.Ok()) return false;
  offscreen.Draw(list);
  return offscreen.SavePng(file);
}

void WriteRequestedScreenshot(const DrawList& list, int width, int height) {
  const std::optional<std::filesystem::path> file = Application::TakeScreenshotRequest();
  if (!file) return;
  if (RenderToPng(list, width, height, *file)) {
    Log::Info("Screenshot: wrote " + file->string());
  } else {
    Log::Error("Screenshot: cannot write " + file->string());
  }
}

bool WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  // An error here is not reported by itself: without the folder the write below fails and gives
  // the reason.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::string reason;
  // Qualified because this function hides the one of the same name in the outer namespace.
  if (!engine::WriteFileAtomically(file, bytes, reason)) {
    Log::Error("Offscreen: cannot write " + file.string() + ": " + reason);
    return false;
  }
  return true;
}

}  // namespace engine::sdl
