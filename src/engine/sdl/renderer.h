#pragma once

#include "engine/draw_list.h"
#include "engine/letterbox.h"
#include "engine/sdl/software_raster.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl {

/// An axis-aligned quad in canvas units: edges (left < right, bottom < top) with the uv carried
/// along (a mirrored quad has u0 > u1 or v0 > v1).
struct QuadSpan {
  float x0, x1, y0, y1, u0, u1, v0, v1;
};

/// Draws a DrawList through an SDL renderer (a window's or a software one): in order, with
/// colour, alpha, rotation, scale and rectangle clipping (hard or soft), the canvas fitted to the
/// output with bars. Caches a texture per image (re-uploaded when its version changes) and per
/// text (rasterised again only when text, size, weight, wrap or alignment change).
/// Main thread only; does not own the SDL renderer, which must outlive it.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* renderer);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  /// For a software renderer drawing on `surface` (ARGB8888, not owned): everything is then
  /// blended straight into its pixels by our own raster (nearest texel, in bands on several
  /// cores), several times faster than SDL's generic software blitters.
  void SetSoftwareTarget(SDL_Surface* surface) { target_ = surface; }
  /// Clears the output (bars black, canvas navy) and draws `list`. Does not present.
  void Draw(const DrawList& list);
  /// The fit used by the last Draw (or for the current output size before any).
  Letterbox Fit() const;

  /// Texts rasterised since creation (cache misses).
  std::uint64_t TextRasterisations() const { return textRasterisations_; }
  /// Image uploads since creation (new images and changed versions).
  std::uint64_t ImageUploads() const { return imageUploads_; }
  /// Texts held in the cache now.
  std::size_t CachedTexts() const { return texts_.size(); }
  /// Frames a text or image may go unused before its texture is freed.
  static constexpr std::uint64_t kKeepUnusedFrames = 120;

 private:
  struct Textured {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// Premultiplied ARGB8888 copy of the texels, for a software target only (which has no texture).
    std::vector<std::uint32_t> pixels;
  };
  struct ImageEntry {
    std::weak_ptr<const Image> image;
    Textured tex;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };
  struct TextEntry {
    Textured tex;
    std::uint64_t lastUsed = 0;
  };

  void DrawToTarget(const DrawList& list, const SDL_Rect& viewport);
  void DrawOneQuad(const engine::DrawQuad& quad);
  void DrawOneText(const engine::DrawText& text);
  void DrawTextured(const Textured& tex, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4], const Color& color,
                    bool clipped, const Rect& clip, float softness);
  void DrawSpan(const Textured& tex, const QuadSpan& span, const Color& color);
  RasterItem RasterItemFor(const Textured& tex, const Color& color) const;
  /// Canvas units to the software target's pixels.
  glm::vec2 ToOutput(glm::vec2 canvasPoint) const;
  bool Usable(const Textured& tex) const { return target_ != nullptr ? !tex.pixels.empty() : tex.texture != nullptr; }
  const Textured* TextureFor(const std::shared_ptr<const Image>& image);
  const Textured* TextureFor(const engine::DrawText& text, int pixelLineHeight);
  void Evict();

  SDL_Renderer* renderer_;
  SDL_Surface* target_ = nullptr;
  glm::vec2 viewportOrigin_{0.0f};
  std::vector<RasterItem> items_;  // this frame's, for the software target
  Letterbox fit_;
  std::uint64_t frame_ = 0;
  std::unordered_map<const Image*, ImageEntry> images_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::uint64_t textRasterisations_ = 0;
  std::uint64_t imageUploads_ = 0;
};

}  // namespace engine::sdl
