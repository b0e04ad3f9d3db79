#include "engine/sdl/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/log.h"
#include "engine/sdl/font_cache.h"
#include "engine/sdl/text.h"

namespace engine::sdl {
namespace {

// Navy of the palette, shown where nothing is drawn; the bars stay black.
constexpr SDL_Color kCanvasColor{20, 27, 58, 255};
constexpr float kAxisEpsilon = 1e-3f;
// Evicting walks every cached texture, so it runs now and then, not every frame.
constexpr std::uint64_t kEvictEvery = 30;

struct Vert {
  glm::vec2 p;
  glm::vec2 uv;
};

// A convex polygon: a quad cut by at most four lines has at most eight corners.
struct Poly {
  std::array<Vert, 16> v;
  int n = 0;
};

Uint8 ToByte(float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Keeps the part of `in` where the coordinate `axis` is >= `value` (or <= when !greater).
Poly ClipHalf(const Poly& in, int axis, float value, bool greater) {
  Poly out;
  auto inside = [&](const Vert& a) { return greater ? a.p[axis] >= value : a.p[axis] <= value; };
  for (int i = 0; i < in.n; i++) {
    const Vert& a = in.v[static_cast<std::size_t>(i)];
    const Vert& b = in.v[static_cast<std::size_t>((i + 1) % in.n)];
    const bool ia = inside(a);
    const bool ib = inside(b);
    if (ia && out.n < 16) out.v[static_cast<std::size_t>(out.n++)] = a;
    if (ia != ib && out.n < 16) {
      const float t = (value - a.p[axis]) / (b.p[axis] - a.p[axis]);
      out.v[static_cast<std::size_t>(out.n++)] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
    }
  }
  return out;
}

Poly ClipToRect(Poly poly, const Rect& r) {
  poly = ClipHalf(poly, 0, r.min.x, true);
  poly = ClipHalf(poly, 0, r.max.x, false);
  poly = ClipHalf(poly, 1, r.min.y, true);
  return ClipHalf(poly, 1, r.max.y, false);
}

// Splits a polygon at up to two lines on one axis; the pieces are convex.
void SplitAxis(const Poly& in, int axis, float low, float high, std::vector<Poly>& out) {
  Poly below = ClipHalf(in, axis, low, false);
  Poly rest = ClipHalf(in, axis, low, true);
  Poly middle = ClipHalf(rest, axis, high, false);
  Poly above = ClipHalf(rest, axis, high, true);
  for (Poly* p : {&below, &middle, &above}) {
    if (p->n >= 3) out.push_back(*p);
  }
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
  int w = 0;
  int h = 0;
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = Letterbox::For(w, h);
}

Renderer::~Renderer() {
  for (auto& [key, entry] : images_) {
    if (entry.tex.texture != nullptr) SDL_DestroyTexture(entry.tex.texture);
  }
  for (auto& [key, entry] : texts_) {
    if (entry.tex.texture != nullptr) SDL_DestroyTexture(entry.tex.texture);
  }
}

Letterbox Renderer::Fit() const { return fit_; }

void Renderer::Draw(const DrawList& list) {
  if (renderer_ == nullptr) return;
  frame_++;
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  fit_ = Letterbox::For(w, h);

  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (target_ == nullptr) SDL_RenderClear(renderer_);
  // Output rows run top to bottom, the letterbox's y runs up.
  const SDL_Rect viewport{static_cast<int>(std::lround(fit_.offset.x)),
                          static_cast<int>(std::lround(static_cast<float>(h) - fit_.offset.y - fit_.pixelSize.y)),
                          static_cast<int>(std::lround(fit_.pixelSize.x)), static_cast<int>(std::lround(fit_.pixelSize.y))};
  SDL_RenderSetViewport(renderer_, &viewport);
  viewport_ = {viewport.x, viewport.y, viewport.w, viewport.h};
  if (target_ != nullptr) {
    // Bars and canvas written straight into the surface: SDL's clear would touch it twice.
    const bool locked = SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) == 0;
    const std::uint32_t canvas = 0xFF000000u | (std::uint32_t{kCanvasColor.r} << 16) |
                                 (std::uint32_t{kCanvasColor.g} << 8) | kCanvasColor.b;
    for (int y = 0; y < target_->h; y++) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * target_->pitch);
      const bool inside = y >= viewport.y && y < viewport.y + viewport.h;
      const int from = inside ? std::max(0, viewport.x) : target_->w;
      const int to = inside ? std::min(target_->w, viewport.x + viewport.w) : target_->w;
      std::fill(row, row + from, 0xFF000000u);
      std::fill(row + from, row + to, canvas);
      std::fill(row + to, row + target_->w, 0xFF000000u);
    }
    if (locked) SDL_UnlockSurface(target_);
  } else {
    sdlQueued_ = true;
    SDL_SetRenderDrawColor(renderer_, kCanvasColor.r, kCanvasColor.g, kCanvasColor.b, kCanvasColor.a);
    SDL_RenderFillRect(renderer_, nullptr);
  }

  for (const DrawList::Command& command : list.Order()) {
    if (command.kind == DrawList::Command::Kind::Quad) {
      DrawOneQuad(list.Quad(command.index));
    } else {
      DrawOneText(list.Text(command.index));
    }
  }
  if (frame_ % kEvictEvery == 0) Evict();
}

void Renderer::DrawOneQuad(const engine::DrawQuad& quad) {
  if (quad.color.a <= 0.0f) return;
  Textured flat;
  const Textured* tex = &flat;
  if (quad.image != nullptr) {
    tex = TextureFor(quad.image);
    if (tex == nullptr) return;
  }
  DrawTextured(*tex, quad.corners, quad.uv, quad.color, quad.clipped, quad.clip, quad.clipSoftness);
}

void Renderer::DrawOneText(const engine::DrawText& text) {
  if (text.color.a <= 0.0f || text.text.empty() || text.fontSize <= 0.0f) return;
  const int pixelLine = std::max(1, static_cast<int>(std::lround(text.fontSize * fit_.scale)));
  const Textured* tex = TextureFor(text, pixelLine);
  if (tex == nullptr || tex->texture == nullptr) return;
  // The box is the rasterised size, so the pivot lands on the drawn pixels.
  const glm::vec2 size = glm::vec2(static_cast<float>(tex->width), static_cast<float>(tex->height)) / fit_.scale;
  const glm::vec2 lo = -text.pivot * size;
  const glm::vec2 hi = (glm::vec2(1.0f) - text.pivot) * size;
  const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const float radians = text.rotationDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  glm::vec2 corners[4];
  for (int i = 0; i < 4; i++) {
    const glm::vec2 p = local[i] * text.scale;
    corners[i] = text.position + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c);
  }
  const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  DrawTextured(*tex, corners, uv, text.color, text.clipped, text.clip, 0.0f);
}

bool Renderer::DrawAxisAligned(const Textured& tex, const glm::vec2 (&c)[4], const glm::vec2 (&uv)[4],
                               const Color& color, bool clipped, const Rect& clip) {
  const auto near = [](float a, float b) { return std::abs(a - b) < kAxisEpsilon; };
  if (!near(c[0].y, c[1].y) || !near(c[2].y, c[3].y) || !near(c[0].x, c[3].x) || !near(c[1].x, c[2].x)) return false;
  if (!near(uv[0].x, uv[3].x) || !near(uv[1].x, uv[2].x) || !near(uv[0].y, uv[1].y) || !near(uv[2].y, uv[3].y)) {
    return false;
  }
  // Left to right and bottom to top, carrying the uv along (a mirrored quad flips the uv).
  float x0 = c[0].x, x1 = c[1].x, u0 = uv[0].x, u1 = uv[1].x;
  float y0 = c[0].y, y1 = c[3].y, v0 = uv[0].y, v1 = uv[3].y;
  if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
  if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
  if (x1 - x0 <= 0.0f || y1 - y0 <= 0.0f) return true;
  if (clipped) {
    const float nx0 = std::max(x0, clip.min.x), nx1 = std::min(x1, clip.max.x);
    const float ny0 = std::max(y0, clip.min.y), ny1 = std::min(y1, clip.max.y);
    if (nx0 >= nx1 || ny0 >= ny1) return true;
    const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
    u1 = u0 + (nx1 - x0) * du;
    u0 = u0 + (nx0 - x0) * du;
    v1 = v0 + (ny1 - y0) * dv;
    v0 = v0 + (ny0 - y0) * dv;
    x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
  }
  const float s = fit_.scale;
  const SDL_FRect dst{(x0 + fit_.canvas.x * 0.5f) * s, (fit_.canvas.y * 0.5f - y1) * s, (x1 - x0) * s, (y1 - y0) * s};
  if (target_ != nullptr && (tex.texture == nullptr || !tex.pixels.empty())) {
    const float texels[4] = {u0 * static_cast<float>(tex.width), v1 * static_cast<float>(tex.height),
                             u1 * static_cast<float>(tex.width), v0 * static_cast<float>(tex.height)};
    BlitToTarget(tex, dst.x, dst.y, dst.w, dst.h, texels, color);
    return true;
  }
  sdlQueued_ = true;
  if (tex.texture == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return true;
  }
  // Texel rectangle: v0 is the bottom edge, v1 the top.
  float sx0 = u0 * static_cast<float>(tex.width), sx1 = u1 * static_cast<float>(tex.width);
  float sTop = v1 * static_cast<float>(tex.height), sBottom = v0 * static_cast<float>(tex.height);
  int flip = SDL_FLIP_NONE;
  if (sx0 > sx1) std::swap(sx0, sx1), flip |= SDL_FLIP_HORIZONTAL;
  if (sTop > sBottom) std::swap(sTop, sBottom), flip |= SDL_FLIP_VERTICAL;
  SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sTop)), 0, 0};
  src.w = std::max(1, static_cast<int>(std::lround(sx1)) - src.x);
  src.h = std::max(1, static_cast<int>(std::lround(sBottom)) - src.y);
  SDL_SetTextureColorMod(tex.texture, ToByte(color.r), ToByte(color.g), ToByte(color.b));
  SDL_SetTextureAlphaMod(tex.texture, ToByte(color.a));
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, tex.texture, &src, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, tex.texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  return true;
}

void Renderer::DrawTextured(const Textured& tex, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                            const Color& color, bool clipped, const Rect& clip, float softness) {
  bool soft = clipped && softness > 0.0f;
  if (soft) {
    // Wholly inside the sharp core of a soft clip: no fading to do.
    const Rect core{clip.min + softness, clip.max - softness};
    soft = !std::all_of(std::begin(corners), std::end(corners), [&](glm::vec2 p) { return core.Contains(p); });
  }
  if (!soft && DrawAxisAligned(tex, corners, uv, color, clipped, clip)) return;

  Poly poly;
  poly.n = 4;
  for (std::size_t i = 0; i < 4; i++) poly.v[i] = {corners[i], uv[i]};
  if (clipped) poly = ClipToRect(poly, clip);
  if (poly.n < 3) return;

  std::vector<Poly> pieces;
  if (soft) {
    std::vector<Poly> columns;
    SplitAxis(poly, 0, clip.min.x + softness, clip.max.x - softness, columns);
    for (const Poly& column : columns) SplitAxis(column, 1, clip.min.y + softness, clip.max.y - softness, pieces);
  } else {
    pieces.push_back(poly);
  }

  const float s = fit_.scale;
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  for (const Poly& piece : pieces) {
    const int base = static_cast<int>(verts.size());
    for (int i = 0; i < piece.n; i++) {
      const Vert& v = piece.v[static_cast<std::size_t>(i)];
      float fade = 1.0f;
      if (soft) {
        const auto edge = [softness](float d) { return std::clamp(d / softness, 0.0f, 1.0f); };
        fade = edge(v.p.x - clip.min.x) * edge(clip.max.x - v.p.x) * edge(v.p.y - clip.min.y) * edge(clip.max.y - v.p.y);
      }
      SDL_Vertex out;
      out.position = {(v.p.x + fit_.canvas.x * 0.5f) * s, (fit_.canvas.y * 0.5f - v.p.y) * s};
      out.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * fade)};
      out.tex_coord = {v.uv.x, v.uv.y};
      verts.push_back(out);
    }
    for (int i = 1; i + 1 < piece.n; i++) {
      indices.insert(indices.end(), {base, base + i, base + i + 1});
    }
  }
  if (tex.texture != nullptr) {
    SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex.texture, 255);
  }
  sdlQueued_ = true;
  SDL_RenderGeometry(renderer_, tex.texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

const Renderer::Textured* Renderer::TextureFor(const std::shared_ptr<const Image>& image) {
  auto it = images_.find(image.get());
  // Same address but the old image gone: a new image took its place.
  if (it != images_.end() && it->second.image.lock() != image) {
    if (it->second.tex.texture != nullptr) SDL_DestroyTexture(it->second.tex.texture);
    images_.erase(it);
    it = images_.end();
  }
  if (it != images_.end() && it->second.version == image->version) {
    it->second.lastUsed = frame_;
    return it->second.tex.texture != nullptr ? &it->second.tex : nullptr;
  }
  if (it == images_.end()) it = images_.emplace(image.get(), ImageEntry{image, {}, 0, frame_}).first;
  ImageEntry& entry = it->second;
  entry.version = image->version;
  entry.lastUsed = frame_;
  const std::size_t expected = static_cast<std::size_t>(std::max(image->width, 0)) *
                               static_cast<std::size_t>(std::max(image->height, 0)) * 4;
  if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected) {
    // Kept as an empty entry so a broken image warns once, not every frame.
    if (entry.tex.texture != nullptr) SDL_DestroyTexture(entry.tex.texture);
    entry.tex = {};
    Log::Warning("Renderer: an image of " + std::to_string(image->width) + " x " + std::to_string(image->height) +
                 " has " + std::to_string(image->rgba.size()) + " bytes; not drawn");
    return nullptr;
  }
  if (entry.tex.texture != nullptr && (entry.tex.width != image->width || entry.tex.height != image->height)) {
    SDL_DestroyTexture(entry.tex.texture);
    entry.tex = {};
  }
  if (entry.tex.texture == nullptr) {
    // ARGB8888 is the software renderer's own format, so its blits take the fast paths.
    entry.tex.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          image->width, image->height);
    if (entry.tex.texture == nullptr) {
      Log::Warning(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
      return nullptr;
    }
    entry.tex.width = image->width;
    entry.tex.height = image->height;
    SDL_SetTextureBlendMode(entry.tex.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.tex.texture, SDL_ScaleModeLinear);
  }
  std::vector<std::uint8_t> converted(expected);
  SDL_ConvertPixels(image->width, image->height, SDL_PIXELFORMAT_RGBA32, image->rgba.data(), image->width * 4,
                    SDL_PIXELFORMAT_ARGB8888, converted.data(), image->width * 4);
  SDL_UpdateTexture(entry.tex.texture, nullptr, converted.data(), image->width * 4);
  if (target_ != nullptr) {
    entry.tex.pixels.resize(expected / 4);
    std::memcpy(entry.tex.pixels.data(), converted.data(), expected);
  }
  imageUploads_++;
  return &entry.tex;
}

const Renderer::Textured* Renderer::TextureFor(const engine::DrawText& text, int pixelLine) {
  std::string key = text.text;
  key += '\x1f';
  key += text.bold ? 'b' : 'r';
  key += static_cast<char>('0' + static_cast<int>(text.align));
  key += std::to_string(pixelLine) + ':' + std::to_string(std::lround(text.maxWidth * 10.0f));
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.tex;
  }
  TextEntry& entry = texts_[key];
  entry.lastUsed = frame_;
  textRasterisations_++;

  const TextLayout layout = LayoutText(text.text, text.fontSize, text.bold, text.maxWidth);
  TTF_Font* font = FontCache::Get().ForLineHeight(text.bold, static_cast<float>(pixelLine));
  if (font == nullptr || layout.lines.empty()) return nullptr;
  const int lineHeight = TTF_FontHeight(font);
  const SDL_Color white{255, 255, 255, 255};
  std::vector<SDL_Surface*> lines;
  int width = 0;
  for (const std::string& line : layout.lines) {
    SDL_Surface* surface = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white);
    lines.push_back(surface);
    if (surface != nullptr) width = std::max(width, surface->w);
  }
  SDL_Surface* block = nullptr;
  if (lines.size() == 1) {
    block = lines[0];
  } else if (width > 0) {
    block = SDL_CreateRGBSurfaceWithFormat(0, width, lineHeight * static_cast<int>(lines.size()), 32,
                                           SDL_PIXELFORMAT_ARGB8888);
    for (std::size_t i = 0; i < lines.size(); i++) {
      if (block == nullptr || lines[i] == nullptr) continue;
      SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_NONE);
      int x = 0;
      if (text.align == TextAlign::Center) x = (width - lines[i]->w) / 2;
      if (text.align == TextAlign::Right) x = width - lines[i]->w;
      SDL_Rect at{x, static_cast<int>(i) * lineHeight, lines[i]->w, lines[i]->h};
      SDL_BlitSurface(lines[i], nullptr, block, &at);
    }
    for (SDL_Surface* surface : lines) {
      if (surface != nullptr) SDL_FreeSurface(surface);
    }
  }
  if (block == nullptr) return nullptr;
  entry.tex.texture = SDL_CreateTextureFromSurface(renderer_, block);
  entry.tex.width = block->w;
  entry.tex.height = block->h;
  if (target_ != nullptr && block->format->format == SDL_PIXELFORMAT_ARGB8888) {
    entry.tex.pixels.resize(static_cast<std::size_t>(block->w) * static_cast<std::size_t>(block->h));
    SDL_LockSurface(block);
    for (int y = 0; y < block->h; y++) {
      std::memcpy(&entry.tex.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(block->w)],
                  static_cast<const std::uint8_t*>(block->pixels) + static_cast<std::ptrdiff_t>(y) * block->pitch,
                  static_cast<std::size_t>(block->w) * 4);
    }
    SDL_UnlockSurface(block);
  }
  SDL_FreeSurface(block);
  if (entry.tex.texture == nullptr) {
    // The empty entry stays so this warns once while the text is shown.
    Log::Warning(std::string("Renderer: cannot make a texture for a text: ") + SDL_GetError());
    entry.tex = {};
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.tex.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.tex.texture, SDL_ScaleModeLinear);
  return &entry.tex;
}

void Renderer::FlushSdl() {
  if (!sdlQueued_) return;
  SDL_RenderFlush(renderer_);
  sdlQueued_ = false;
}

void Renderer::BlitToTarget(const Textured& tex, float left, float top, float width, float height,
                            const float (&texels)[4], const Color& color) {
  FlushSdl();
  if (width <= 0.0f || height <= 0.0f) return;
  // Pixels whose centres fall inside the rectangle, within the viewport.
  const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
  const int x1 = std::min(viewport_.w, static_cast<int>(std::ceil(left + width - 0.5f)));
  const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5f)));
  const int y1 = std::min(viewport_.h, static_cast<int>(std::ceil(top + height - 0.5f)));
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint32_t mr = ToByte(color.r), mg = ToByte(color.g), mb = ToByte(color.b), ma = ToByte(color.a);
  const bool tinted = mr != 255 || mg != 255 || mb != 255;
  const bool locked = SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) == 0;
  auto* base = static_cast<std::uint32_t*>(target_->pixels);
  const std::ptrdiff_t pitch = target_->pitch / 4;
  // x / 255 rounded, for x up to 255 * 255, without a division.
  auto div255 = [](std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
  auto blend = [div255](std::uint32_t d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    const std::uint32_t ia = 255 - a;
    const std::uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    return 0xFF000000u | (div255(r * a + dr * ia) << 16) | (div255(g * a + dg * ia) << 8) | div255(b * a + db * ia);
  };
  if (!tex.pixels.empty() && (tinted || ma != 255)) {
    // Tinting by table: four lookups a pixel instead of four multiplications and divisions.
    const std::uint32_t mods[4] = {mr, mg, mb, ma};
    for (int k = 0; k < 4; k++) {
      for (std::uint32_t v = 0; v < 256; v++) tint_[k][v] = static_cast<std::uint8_t>(div255(v * mods[k]));
    }
  }
  if (!tex.pixels.empty()) {
    // Texel columns once per blit rather than once per pixel.
    columns_.resize(static_cast<std::size_t>(x1 - x0));
    const float du = (texels[2] - texels[0]) / width;
    for (int x = x0; x < x1; x++) {
      const float u = texels[0] + (static_cast<float>(x) + 0.5f - left) * du;
      columns_[static_cast<std::size_t>(x - x0)] = std::clamp(static_cast<int>(std::floor(u)), 0, tex.width - 1);
    }
  }
  for (int y = y0; y < y1; y++) {
    std::uint32_t* row = base + (viewport_.y + y) * pitch + viewport_.x;
    if (tex.pixels.empty()) {
      if (ma == 255) {
        std::fill(row + x0, row + x1, 0xFF000000u | (mr << 16) | (mg << 8) | mb);
      } else {
        for (int x = x0; x < x1; x++) row[x] = blend(row[x], mr, mg, mb, ma);
      }
      continue;
    }
    const float v = texels[1] + (static_cast<float>(y) + 0.5f - top) * (texels[3] - texels[1]) / height;
    const int ty = std::clamp(static_cast<int>(std::floor(v)), 0, tex.height - 1);
    const std::uint32_t* src = tex.pixels.data() + static_cast<std::ptrdiff_t>(ty) * tex.width;
    const int* column = columns_.data() - x0;
    if (!tinted && ma == 255) {
      for (int x = x0; x < x1; x++) {
        const std::uint32_t s = src[column[x]];
        const std::uint32_t a = s >> 24;
        if (a == 255) {
          row[x] = s;
        } else if (a != 0) {
          row[x] = blend(row[x], (s >> 16) & 255, (s >> 8) & 255, s & 255, a);
        }
      }
      continue;
    }
    for (int x = x0; x < x1; x++) {
      const std::uint32_t s = src[column[x]];
      const std::uint32_t a = tint_[3][s >> 24];
      if (a == 0) continue;
      const std::uint32_t r = tint_[0][(s >> 16) & 255], g = tint_[1][(s >> 8) & 255], b = tint_[2][s & 255];
      row[x] = a == 255 ? (0xFF000000u | (r << 16) | (g << 8) | b) : blend(row[x], r, g, b, a);
    }
  }
  if (locked) SDL_UnlockSurface(target_);
}

void Renderer::Evict() {
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.image.expired() || it->second.lastUsed + kKeepUnusedFrames < frame_) {
      if (it->second.tex.texture != nullptr) SDL_DestroyTexture(it->second.tex.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed + kKeepUnusedFrames < frame_) {
      if (it->second.tex.texture != nullptr) SDL_DestroyTexture(it->second.tex.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::sdl
