#pragma once

#include "engine/sdl/renderer.h"

struct SDL_Renderer;

namespace engine::sdl {

/// The Renderer through an SDL renderer (the window's): textures, SDL's copies and geometry,
/// the canvas in an SDL viewport. Does not own the SDL renderer, which must outlive it.
class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer() override;

 private:
  bool OutputSize(int& width, int& height) const override;
  void BeginFrame(const SDL_Rect& viewport) override;
  void DrawSpan(const Textured& tex, const QuadSpan& span, const Color& color) override;
  void DrawPolygon(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                   float softness) override;
  bool UploadImage(Textured& tex, const std::vector<std::uint8_t>& argb) override;
  void UploadText(Textured& tex, SDL_Surface* block) override;
  bool Usable(const Textured& tex) const override { return tex.texture != nullptr; }
  void Release(Textured& tex) override;

  SDL_Renderer* renderer_;
};

}  // namespace engine::sdl
