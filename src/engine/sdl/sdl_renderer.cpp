/*
 * Draws the spans and convex polygons handed over by the base class through an SDL renderer.
 * BeginFrame comes first in a frame: it clears the output and leaves the viewport on the canvas,
 * and the draws after it give positions relative to that viewport. UploadImage and UploadText turn
 * pixels into SDL textures that stay in their Textured until Release. A draw whose Textured has no
 * texture becomes a fill in the plain colour.
 */
#include "engine/sdl/sdl_renderer.h"

#include "engine/log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

// A free function, since the base constructor needs the size before renderer_ is set. A null
// renderer gives 0.
int OutputWidth(SDL_Renderer* renderer) {
  int w = 0;
  if (renderer != nullptr) SDL_GetRendererOutputSize(renderer, &w, nullptr);
  return w;
}

int OutputHeight(SDL_Renderer* renderer) {
  int h = 0;
  if (renderer != nullptr) SDL_GetRendererOutputSize(renderer, nullptr, &h);
  return h;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : Renderer(OutputWidth(renderer), OutputHeight(renderer)), renderer_(renderer) {}

// The textures have to go here: once the base destructor runs, Release no longer resolves to this
// class.
SdlRenderer::~SdlRenderer() { ReleaseAll(); }

bool SdlRenderer::OutputSize(int& width, int& height) const {
  if (renderer_ == nullptr) return false;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  return true;
}

void SdlRenderer::BeginFrame(const SDL_Rect& viewport) {
  // The viewport puts the canvas in place, so output points need no origin here.
  origin_ = glm::vec2(0.0f);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // From here SDL offsets and cuts drawing to the canvas, so the fill without a rectangle covers
  // the canvas alone and the bars stay black.
  SDL_RenderSetViewport(renderer_, &viewport);
  SDL_SetRenderDrawColor(renderer_, kCanvasR, kCanvasG, kCanvasB, 255);
  SDL_RenderFillRect(renderer_, nullptr);
}

void SdlRenderer::DrawPolygon(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                              float softness) {
  // SDL's geometry fades only per vertex: split at the soft edges so each piece fades linearly.
  const std::vector<Poly> pieces = soft ? SplitAtSoftEdges(poly, clip, softness) : std::vector<Poly>{poly};
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  for (const Poly& piece : pieces) {
    // All pieces share one vertex array and one geometry call, so each piece's indices start at
    // its own first vertex.
    const int base = static_cast<int>(verts.size());
    for (int i = 0; i < piece.n; i++) {
      const PolyVertex& v = piece.v[static_cast<std::size_t>(i)];
      float fade = 1.0f;
      if (soft) {
        const auto edge = [softness](float d) { return std::clamp(d / softness, 0.0f, 1.0f); };
        // The four edge ramps multiply: with softness 10, a corner 5 units inside the left edge
        // and far from the others gets 0.5, and one 5 units from both left and top gets 0.25.
        fade =
            edge(v.p.x - clip.min.x) * edge(clip.max.x - v.p.x) * edge(v.p.y - clip.min.y) * edge(clip.max.y - v.p.y);
      }
      const glm::vec2 p = ToOutput(v.p);
      SDL_Vertex out;
      out.position = {p.x, p.y};
      out.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * fade)};
      out.tex_coord = {v.uv.x, v.uv.y};
      verts.push_back(out);
    }
    // A fan from the first corner, which needs a convex piece: four corners give (0, 1, 2) and (0,
    // 2, 3), fewer than three give nothing.
    for (int i = 1; i + 1 < piece.n; i++) {
      indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
  }
  // The vertices carry the colour here, while DrawSpan leaves its tint set on the texture.
  if (tex.texture != nullptr) {
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
  }
  SDL_RenderGeometry(renderer_, tex.texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SdlRenderer::DrawSpan(const Textured& tex, const QuadSpan& q, const Color& color) {
  SDL_FRect dst;
  SpanRect(q, dst.x, dst.y, dst.w, dst.h);
  if (tex.texture == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  // Texel rectangle: v0 is the bottom edge, v1 the top.
  float sx0 = q.u0 * static_cast<float>(tex.width), sx1 = q.u1 * static_cast<float>(tex.width);
  float sTop = q.v1 * static_cast<float>(tex.height), sBottom = q.v0 * static_cast<float>(tex.height);
  int flip = SDL_FLIP_NONE;
  // SDL wants a source rectangle of positive size, so a mirrored span is swapped and flagged: u
  // 0.75 to 0.25 of 64 texels becomes 16 to 48, flipped.
  if (sx0 > sx1) std::swap(sx0, sx1), flip |= SDL_FLIP_HORIZONTAL;
  if (sTop > sBottom) std::swap(sTop, sBottom), flip |= SDL_FLIP_VERTICAL;
  SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sTop)), 0, 0};
  // The size is the difference of the rounded edges, at least one texel: 10.1 to 10.4 would
  // otherwise be empty.
  src.w = std::max(1, static_cast<int>(std::lround(sx1)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(sBottom)) - src.y);
  SDL_SetTextureColorMod(tex.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
  SDL_SetTextureAlphaMod(tex.texture, ToByte(color.a));
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, tex.texture, &src, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, tex.texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
}

// Only the first upload creates the texture; later ones overwrite it, so the size must stay the
// same until Release.
bool SdlRenderer::UploadImage(Textured& tex, const std::vector<std::uint8_t>& argb) {
  if (tex.texture == nullptr) {
    // ARGB8888 is the software renderer's own format, so its blits take the fast paths.
    tex.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tex.width, tex.height);
    if (tex.texture == nullptr) {
      Log::Warning(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
      return false;
    }
    SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(tex.texture, nullptr, argb.data(), tex.width * 4);
  return true;
}

// The block is only read and stays the caller's. On failure the texture stays null, which Usable
// reports.
void SdlRenderer::UploadText(Textured& tex, SDL_Surface* block) {
  tex.texture = SDL_CreateTextureFromSurface(renderer_, block);
  if (tex.texture == nullptr) return;
  SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
}

void SdlRenderer::Release(Textured& tex) {
  if (tex.texture != nullptr) SDL_DestroyTexture(tex.texture);
  // Null again, so a second Release does nothing and UploadImage creates a new texture.
  tex.texture = nullptr;
}

}  // namespace engine::sdl
