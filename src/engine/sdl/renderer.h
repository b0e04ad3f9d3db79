#pragma once

#include "engine/draw_list.h"
#include "engine/letterbox.h"
#include "engine/render_texture.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Rect;
struct SDL_Surface;

namespace engine::sdl {

/// An axis-aligned quad in canvas units: edges (left < right, bottom < top) with the uv carried
/// along (a mirrored quad has u0 > u1 or v0 > v1).
struct QuadSpan {
  float x0, x1, y0, y1, u0, u1, v0, v1;
};

/// A corner of a polygon in canvas units, with its uv.
struct PolyVertex {
  glm::vec2 p;
  glm::vec2 uv;
};

/// A convex polygon: a quad cut by at most four lines has at most eight corners.
struct Poly {
  std::array<PolyVertex, 16> v;
  int n = 0;
};

/// Draws a DrawList: in order, with colour, alpha, rotation, scale and rectangle clipping (hard
/// or soft), the canvas fitted to the output with bars. Caches a texture per image (re-uploaded
/// when its version changes) and per text (rasterised again only when text, size, weight, wrap or
/// alignment change). The walk, the clipping, the canvas-to-output transform and the caches live
/// here; a backend (RasterRenderer) only clears, uploads and draws spans and polygons.
/// Main thread only.
class Renderer {
 public:
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;

  /// Clears the output (bars black, canvas navy) and draws `list`. Does not present.
  void Draw(const DrawList& list);
  /// The fit used by the last Draw (or for the current output size before any).
  Letterbox Fit() const { return fit_; }

  /// Texts rasterised since creation (cache misses).
  std::uint64_t TextRasterisations() const { return textRasterisations_; }
  /// Image uploads since creation (new images and changed versions).
  std::uint64_t ImageUploads() const { return imageUploads_; }
  /// Texts held in the cache now.
  std::size_t CachedTexts() const { return texts_.size(); }
  /// Frames a text or image may go unused before its texture is freed.
  static constexpr std::uint64_t kKeepUnusedFrames = 120;

 protected:
  /// What a backend draws from: premultiplied ARGB8888 texels for the raster.
  struct Textured {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    /// Texels made with the image (Image::texels), drawn instead of `pixels` when set.
    std::shared_ptr<const std::uint32_t> shared;
    /// The texels drawn from; none while there are none.
    const std::uint32_t* Texels() const { return shared ? shared.get() : (pixels.empty() ? nullptr : pixels.data()); }
  };

  /// The fit for an output of `width` x `height` pixels until the first Draw.
  Renderer(int width, int height);

  // The backend's part.
  /// The output's size now; false when there is nothing to draw on.
  virtual bool OutputSize(int& width, int& height) const = 0;
  /// Clears the bars and the canvas; `viewport` is the canvas's rectangle in output pixels.
  virtual void BeginFrame(const SDL_Rect& viewport) = 0;
  /// Everything of this frame has been handed over.
  virtual void EndFrame() {}
  virtual void DrawSpan(const Textured& tex, const QuadSpan& span, const Color& color) = 0;
  /// A convex polygon already cut to `clip`; `soft` fades it towards the clip's edges.
  virtual void DrawPolygon(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                           float softness) = 0;
  /// A convex polygon shaded per pixel by a material (already cut to `clip` when clipped);
  /// `mask` holds the shading's clip texture, when it has one. A backend without per-pixel
  /// shading draws it as a plain polygon, and leaves out what shows the scene behind it (it
  /// has no capture of it to show).
  virtual void DrawShaded(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                          float softness, const Shading& shading, const Textured* /*mask*/) {
    if (shading.scene == nullptr) DrawPolygon(tex, poly, color, soft, clip, softness);
  }
  /// Fills `target` with what has been drawn of this frame so far, at the target's size.
  virtual void CaptureScene(RenderTexture& /*target*/) {}
  /// Fills `tex` (its size set) from `image` (its size checked); false (logged) on failure.
  virtual bool UploadImage(Textured& tex, const Image& image) = 0;
  /// Fills `tex` from a rasterised text block (size set).
  virtual void UploadText(Textured& tex, SDL_Surface* block) = 0;
  virtual bool Usable(const Textured& tex) const = 0;
  /// Frees what `tex` holds of the backend's.
  virtual void Release(Textured& tex) = 0;

  /// Canvas units to output pixels, `origin` added (the part of the viewport cut off the output).
  glm::vec2 ToOutput(glm::vec2 canvasPoint) const;
  /// Releases every cached texture; a backend whose textures need freeing calls it on destruction.
  void ReleaseAll();
  static std::uint8_t ToByte(float c);
  /// The output rectangle of a span: its top left in output pixels, and its size.
  void SpanRect(const QuadSpan& span, float& left, float& top, float& width, float& height) const;

  /// Navy of the palette, shown where nothing is drawn; the bars stay black.
  static constexpr std::uint8_t kCanvasR = 20, kCanvasG = 27, kCanvasB = 58;

  Letterbox fit_;
  glm::vec2 origin_{0.0f};

 private:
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
  void DrawShadedQuad(const engine::DrawQuad& quad);
  void DrawOneText(const engine::DrawText& text);
  void DrawTextured(const Textured& tex, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4], const Color& color,
                    bool clipped, const Rect& clip, float softness);
  const Textured* TextureFor(const std::shared_ptr<const Image>& image);
  const Textured* TextureFor(const engine::DrawText& text, int pixelLineHeight);
  void Evict();

  std::uint64_t frame_ = 0;
  // The frame each render texture was last filled in, so several quads sampling one share it.
  std::unordered_map<const RenderTexture*, std::uint64_t> captured_;
  std::unordered_map<const Image*, ImageEntry> images_;
  std::unordered_map<std::string, TextEntry> texts_;
  std::uint64_t textRasterisations_ = 0;
  std::uint64_t imageUploads_ = 0;
};

}  // namespace engine::sdl
