#include "engine/sdl/raster_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace engine::sdl {

RasterRenderer::RasterRenderer(SDL_Surface* surface)
    : Renderer(surface != nullptr ? surface->w : 0, surface != nullptr ? surface->h : 0), surface_(surface) {}

void RasterRenderer::SetSurface(SDL_Surface* surface) {
  surface_ = surface;
  keep_ = false;
}

bool RasterRenderer::OutputSize(int& width, int& height) const {
  if (surface_ == nullptr) return false;
  width = surface_->w;
  height = surface_->h;
  return true;
}

void RasterRenderer::BeginFrame(const SDL_Rect& viewport) {
  locked_ = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
  const std::array<int, 4> place{viewport.x, viewport.y, viewport.w, viewport.h};
  if (place != shownViewport_) keep_ = false;
  shownViewport_ = place;
  // The bars, black, around the viewport; the viewport's pixels are all drawn by the raster.
  for (int y = 0; y < (keep_ ? 0 : surface_->h); y++) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface_->pitch);
    const bool inside = y >= viewport.y && y < viewport.y + viewport.h;
    const int from = inside ? std::clamp(viewport.x, 0, surface_->w) : surface_->w;
    const int to = inside ? std::clamp(viewport.x + viewport.w, 0, surface_->w) : surface_->w;
    std::fill(row, row + from, 0xFF000000u);
    std::fill(row + to, row + surface_->w, 0xFF000000u);
  }
  // The viewport is kept inside the surface: bars may round a pixel past it.
  const int x0 = std::clamp(viewport.x, 0, surface_->w), y0 = std::clamp(viewport.y, 0, surface_->h);
  const int x1 = std::clamp(viewport.x + viewport.w, 0, surface_->w);
  const int y1 = std::clamp(viewport.y + viewport.h, 0, surface_->h);
  origin_ = {static_cast<float>(viewport.x - x0), static_cast<float>(viewport.y - y0)};
  rasterTop_ = y0;
  rasterLeft_ = x0;
  raster_ = RasterTarget{
      static_cast<std::uint32_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y0) * (surface_->pitch / 4) + x0,
      surface_->pitch / 4, x1 - x0, y1 - y0};

  items_.clear();
  RasterItem canvas;
  canvas.r = kCanvasR, canvas.g = kCanvasG, canvas.b = kCanvasB;
  canvas.width = static_cast<float>(raster_.width);
  canvas.height = static_cast<float>(raster_.height);
  items_.push_back(canvas);
}

void RasterRenderer::EndFrame() {
  const ChangedArea area = keep_ && !texturesChanged_ ? ChangedAreaOf(shown_, items_, raster_.width, raster_.height)
                                                      : ChangedArea{0, raster_.height, raster_.width};
  // Columns right of the change are left as they are: the target ends there.
  RasterTarget clipped = raster_;
  clipped.width = area.right;
  bands_.Draw(items_, clipped, {area.first, area.end});
  changed_ = keep_ ? ChangedArea{area.first + rasterTop_, area.end + rasterTop_, area.right + rasterLeft_}
                   : ChangedArea{0, surface_->h, surface_->w};
  if (locked_) SDL_UnlockSurface(surface_);
  locked_ = false;
  std::swap(shown_, items_);
  keep_ = true;
  texturesChanged_ = false;
}

void RasterRenderer::Release(Textured& tex) {
  tex.pixels.clear();
  texturesChanged_ = true;
}

RasterItem RasterRenderer::ItemFor(const Textured& tex, const Color& color) const {
  RasterItem item;
  if (!tex.pixels.empty()) item.texture = {tex.pixels.data(), tex.width, tex.height};
  item.r = ToByte(color.r), item.g = ToByte(color.g), item.b = ToByte(color.b), item.a = ToByte(color.a);
  return item;
}

void RasterRenderer::DrawSpan(const Textured& tex, const QuadSpan& q, const Color& color) {
  RasterItem item = ItemFor(tex, color);
  SpanRect(q, item.left, item.top, item.width, item.height);
  // Texel corners: the top edge is the quad's y1, whose v is v1.
  item.u0 = q.u0 * static_cast<float>(tex.width), item.v0 = q.v1 * static_cast<float>(tex.height);
  item.u1 = q.u1 * static_cast<float>(tex.width), item.v1 = q.v0 * static_cast<float>(tex.height);
  items_.push_back(item);
}

void RasterRenderer::DrawPolygon(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                                 float softness) {
  RasterItem item = ItemFor(tex, color);
  item.polygon = true;
  item.count = poly.n;
  for (int i = 0; i < poly.n; i++) {
    const PolyVertex& v = poly.v[static_cast<std::size_t>(i)];
    const glm::vec2 p = ToOutput(v.p);
    item.vertices[static_cast<std::size_t>(i)] = {p.x, p.y, v.uv.x * static_cast<float>(tex.width),
                                                  v.uv.y * static_cast<float>(tex.height)};
  }
  if (soft) {
    const glm::vec2 topLeft = ToOutput({clip.min.x, clip.max.y});
    const glm::vec2 bottomRight = ToOutput({clip.max.x, clip.min.y});
    item.softness = softness * fit_.scale;
    item.fadeLeft = topLeft.x, item.fadeTop = topLeft.y;
    item.fadeRight = bottomRight.x, item.fadeBottom = bottomRight.y;
  }
  items_.push_back(item);
}

bool RasterRenderer::UploadImage(Textured& tex, const std::vector<std::uint8_t>& argb) {
  texturesChanged_ = true;
  tex.pixels.resize(argb.size() / 4);
  std::memcpy(tex.pixels.data(), argb.data(), argb.size());
  Premultiply(tex.pixels);
  return true;
}

void RasterRenderer::UploadText(Textured& tex, SDL_Surface* block) {
  texturesChanged_ = true;
  // TTF's blended text is ARGB8888 already; anything else is left undrawn (and warned about).
  if (block->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  tex.pixels.resize(static_cast<std::size_t>(block->w) * static_cast<std::size_t>(block->h));
  SDL_LockSurface(block);
  for (int y = 0; y < block->h; y++) {
    std::memcpy(&tex.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(block->w)],
                static_cast<const std::uint8_t*>(block->pixels) + static_cast<std::ptrdiff_t>(y) * block->pitch,
                static_cast<std::size_t>(block->w) * 4);
  }
  SDL_UnlockSurface(block);
  Premultiply(tex.pixels);
}

}  // namespace engine::sdl
