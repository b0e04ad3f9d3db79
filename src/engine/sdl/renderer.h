#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw_list.h"
#include "engine/sdl/letterbox.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::sdl {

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

  /// For a software renderer drawing on `surface` (ARGB8888, not owned): axis-aligned quads and
  /// texts are then blended straight into its pixels (nearest texel), several times faster than
  /// SDL's generic scaling blitters; everything else still goes through SDL, in order.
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
    /// ARGB8888 copy of the texels, kept for a software target only.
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

  void DrawOneQuad(const engine::DrawQuad& quad);
  void DrawOneText(const engine::DrawText& text);
  void DrawTextured(const Textured& tex, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                    const Color& color, bool clipped, const Rect& clip, float softness);
  bool DrawAxisAligned(const Textured& tex, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                       const Color& color, bool clipped, const Rect& clip);
  const Textured* TextureFor(const std::shared_ptr<const Image>& image);
  const Textured* TextureFor(const engine::DrawText& text, int pixelLineHeight);
  void Evict();
  /// Blends an axis-aligned rectangle into the software target; `texels` is in texel units
  /// (x0, y0, x1, y1, reversed for mirrored axes); without pixels, a flat fill.
  void BlitToTarget(const Textured& tex, float left, float top, float width, float height, const float (&texels)[4],
                    const Color& color);
  /// Hands what SDL has queued to the surface before pixels are written directly.
  void FlushSdl();

  SDL_Renderer* renderer_;
  SDL_Surface* target_ = nullptr;
  struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
  } viewport_;
  bool sdlQueued_ = false;
  std::vector<int> columns_;
  std::uint8_t tint_[4][256] = {};
  Letterbox fit_;
  std::uint64_t frame_ = 0;
  std::unordered_map<const Image*, ImageEntry> images_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::uint64_t textRasterisations_ = 0;
  std::uint64_t imageUploads_ = 0;
};

}  // namespace engine::sdl
