#pragma once

#include "engine/sdl/raster_bands.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/software_raster.h"

#include <array>
#include <deque>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

/// The Renderer into a surface's pixels by our own raster (nearest texel, in bands on several
/// cores, whose threads live as long as the renderer): needs no display. The window shows
/// these pixels and screenshots save them, so both show the same frame.
/// A frame redraws only the rows where it differs from the last one, so nothing else may write
/// on the surface in between. Does not own the surface (ARGB8888), which must outlive it (or
/// be replaced first).
class RasterRenderer final : public Renderer {
 public:
  explicit RasterRenderer(SDL_Surface* surface);

  /// Draws on `surface` from the next frame on, all of it (a window's new size); the caches are kept.
  void SetSurface(SDL_Surface* surface);
  /// Where on the surface the last Draw changed pixels; empty when it drew the same ones.
  ChangedArea Changed() const { return changed_; }

 private:
  bool OutputSize(int& width, int& height) const override;
  void BeginFrame(const SDL_Rect& viewport) override;
  void EndFrame() override;
  void DrawSpan(const Textured& tex, const QuadSpan& span, const Color& color) override;
  void DrawPolygon(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                   float softness) override;
  void DrawShaded(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                  float softness, const Shading& shading, const Textured* mask) override;
  void CaptureScene(RenderTexture& target) override;
  bool UploadImage(Textured& tex, const Image& image) override;
  void UploadText(Textured& tex, SDL_Surface* block) override;
  bool Usable(const Textured& tex) const override { return tex.Texels() != nullptr; }
  void Release(Textured& tex) override;
  RasterItem ItemFor(const Textured& tex, const Color& color) const;

  SDL_Surface* surface_;
  RasterTarget raster_;
  int rasterTop_ = 0;  // the raster's top left on the surface
  int rasterLeft_ = 0;
  RasterBands bands_;
  bool locked_ = false;
  std::vector<RasterItem> items_;        // this frame's
  std::deque<RasterShade> shades_;       // this frame's, where its items point
  std::deque<RasterShade> shownShades_;  // the shown items'
  std::unordered_map<const Shading*, const RasterShade*> shadeFor_;
  struct Capture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    std::uint64_t frame = 0;
  };
  std::unordered_map<const RenderTexture*, Capture> captures_;
  std::uint64_t frames_ = 0;
  // A capture drew this frame's first items already: the frame is drawn whole, and so is the next.
  bool capturedFrame_ = false;
  // The last frame's items, while the surface holds their pixels where they were drawn.
  std::vector<RasterItem> shown_;
  bool keep_ = false;
  std::array<int, 4> shownViewport_{};  // x, y, w, h
  // A texture was made, changed or freed: an unchanged item may point at other texels.
  bool texturesChanged_ = false;
  ChangedArea changed_;
};

}  // namespace engine::sdl
