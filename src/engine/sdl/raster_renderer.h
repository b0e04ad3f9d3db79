#pragma once

#include "engine/sdl/renderer.h"
#include "engine/sdl/software_raster.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

/// The Renderer into a surface's pixels by our own raster (nearest texel, in bands on several
/// cores), several times faster than SDL's generic software blitters: needs no display.
/// Does not own the surface (ARGB8888), which must outlive it.
class RasterRenderer final : public Renderer {
 public:
  explicit RasterRenderer(SDL_Surface* surface);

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
  bool UploadImage(Textured& tex, const std::vector<std::uint8_t>& argb) override;
  void UploadText(Textured& tex, SDL_Surface* block) override;
  bool Usable(const Textured& tex) const override { return !tex.pixels.empty(); }
  void Release(Textured& tex) override { tex.pixels.clear(); }
  RasterItem ItemFor(const Textured& tex, const Color& color) const;

  SDL_Surface* surface_;
  RasterTarget raster_;
  bool locked_ = false;
  std::vector<RasterItem> items_;   // this frame's
  std::deque<RasterShade> shades_;  // this frame's, where its items point
  std::unordered_map<const Shading*, const RasterShade*> shadeFor_;
  struct Capture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    std::uint64_t frame = 0;
  };
  std::unordered_map<const RenderTexture*, Capture> captures_;
  std::uint64_t frames_ = 0;
};

}  // namespace engine::sdl
