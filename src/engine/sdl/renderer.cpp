#include "engine/sdl/renderer.h"

#include "engine/log.h"
#include "engine/sdl/font_cache.h"
#include "engine/sdl/software_raster.h"
#include "engine/sdl/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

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

// Clipping to `clip` moves edges and uv together.
enum class Aligned { No, Empty, Yes };

Aligned AxisAligned(const glm::vec2 (&c)[4], const glm::vec2 (&uv)[4], bool clipped, const Rect& clip, QuadSpan& out) {
  const auto near = [](float a, float b) { return std::abs(a - b) < kAxisEpsilon; };
  if (!near(c[0].y, c[1].y) || !near(c[2].y, c[3].y) || !near(c[0].x, c[3].x) || !near(c[1].x, c[2].x)) {
    return Aligned::No;
  }
  if (!near(uv[0].x, uv[3].x) || !near(uv[1].x, uv[2].x) || !near(uv[0].y, uv[1].y) || !near(uv[2].y, uv[3].y)) {
    return Aligned::No;
  }
  QuadSpan q{c[0].x, c[1].x, c[0].y, c[3].y, uv[0].x, uv[1].x, uv[0].y, uv[3].y};
  if (q.x0 > q.x1) std::swap(q.x0, q.x1), std::swap(q.u0, q.u1);
  if (q.y0 > q.y1) std::swap(q.y0, q.y1), std::swap(q.v0, q.v1);
  if (q.x1 - q.x0 <= 0.0f || q.y1 - q.y0 <= 0.0f) return Aligned::Empty;
  if (clipped) {
    const float nx0 = std::max(q.x0, clip.min.x), nx1 = std::min(q.x1, clip.max.x);
    const float ny0 = std::max(q.y0, clip.min.y), ny1 = std::min(q.y1, clip.max.y);
    if (nx0 >= nx1 || ny0 >= ny1) return Aligned::Empty;
    const float du = (q.u1 - q.u0) / (q.x1 - q.x0), dv = (q.v1 - q.v0) / (q.y1 - q.y0);
    q.u1 = q.u0 + (nx1 - q.x0) * du;
    q.u0 = q.u0 + (nx0 - q.x0) * du;
    q.v1 = q.v0 + (ny1 - q.y0) * dv;
    q.v0 = q.v0 + (ny0 - q.y0) * dv;
    q.x0 = nx0, q.x1 = nx1, q.y0 = ny0, q.y1 = ny1;
  }
  out = q;
  return Aligned::Yes;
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
  // Output rows run top to bottom, the letterbox's y runs up.
  const SDL_Rect viewport{static_cast<int>(std::lround(fit_.offset.x)),
                          static_cast<int>(std::lround(static_cast<float>(h) - fit_.offset.y - fit_.pixelSize.y)),
                          static_cast<int>(std::lround(fit_.pixelSize.x)),
                          static_cast<int>(std::lround(fit_.pixelSize.y))};

  if (target_ != nullptr) {
    DrawToTarget(list, viewport);
  } else {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &viewport);
    SDL_SetRenderDrawColor(renderer_, kCanvasColor.r, kCanvasColor.g, kCanvasColor.b, kCanvasColor.a);
    SDL_RenderFillRect(renderer_, nullptr);
    for (const DrawList::Command& command : list.Order()) {
      if (command.kind == DrawList::Command::Kind::Quad) {
        DrawOneQuad(list.Quad(command.index));
      } else {
        DrawOneText(list.Text(command.index));
      }
    }
  }
  if (frame_ % kEvictEvery == 0) Evict();
}

void Renderer::DrawToTarget(const DrawList& list, const SDL_Rect& viewport) {
  const bool locked = SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) == 0;
  // The bars, black, around the viewport; the viewport's pixels are all drawn by the raster.
  for (int y = 0; y < target_->h; y++) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target_->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * target_->pitch);
    const bool inside = y >= viewport.y && y < viewport.y + viewport.h;
    const int from = inside ? std::clamp(viewport.x, 0, target_->w) : target_->w;
    const int to = inside ? std::clamp(viewport.x + viewport.w, 0, target_->w) : target_->w;
    std::fill(row, row + from, 0xFF000000u);
    std::fill(row + to, row + target_->w, 0xFF000000u);
  }
  // The viewport is kept inside the surface: bars may round a pixel past it.
  const int x0 = std::clamp(viewport.x, 0, target_->w), y0 = std::clamp(viewport.y, 0, target_->h);
  const int x1 = std::clamp(viewport.x + viewport.w, 0, target_->w);
  const int y1 = std::clamp(viewport.y + viewport.h, 0, target_->h);
  viewportOrigin_ = {static_cast<float>(viewport.x - x0), static_cast<float>(viewport.y - y0)};
  RasterTarget raster{
      static_cast<std::uint32_t*>(target_->pixels) + static_cast<std::ptrdiff_t>(y0) * (target_->pitch / 4) + x0,
      target_->pitch / 4, x1 - x0, y1 - y0};

  items_.clear();
  RasterItem canvas;
  canvas.r = kCanvasColor.r, canvas.g = kCanvasColor.g, canvas.b = kCanvasColor.b;
  canvas.width = static_cast<float>(raster.width);
  canvas.height = static_cast<float>(raster.height);
  items_.push_back(canvas);
  for (const DrawList::Command& command : list.Order()) {
    if (command.kind == DrawList::Command::Kind::Quad) {
      DrawOneQuad(list.Quad(command.index));
    } else {
      DrawOneText(list.Text(command.index));
    }
  }
  RasterItemsInBands(items_, raster);
  if (locked) SDL_UnlockSurface(target_);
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
  if (tex == nullptr) return;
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

glm::vec2 Renderer::ToOutput(glm::vec2 p) const {
  return glm::vec2(p.x + fit_.canvas.x * 0.5f, fit_.canvas.y * 0.5f - p.y) * fit_.scale + viewportOrigin_;
}

void Renderer::DrawTextured(const Textured& tex, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                            const Color& color, bool clipped, const Rect& clip, float softness) {
  bool soft = clipped && softness > 0.0f;
  if (soft) {
    // Wholly inside the sharp core of a soft clip: no fading to do.
    const Rect core{clip.min + softness, clip.max - softness};
    soft = !std::all_of(std::begin(corners), std::end(corners), [&](glm::vec2 p) { return core.Contains(p); });
  }
  QuadSpan span{};
  const Aligned fit = soft ? Aligned::No : AxisAligned(corners, uv, clipped, clip, span);
  if (fit == Aligned::Empty) return;
  if (fit == Aligned::Yes) {
    DrawSpan(tex, span, color);
    return;
  }

  Poly poly;
  poly.n = 4;
  for (std::size_t i = 0; i < 4; i++) poly.v[i] = {corners[i], uv[i]};
  if (clipped) poly = ClipToRect(poly, clip);
  if (poly.n < 3) return;

  if (target_ != nullptr) {
    RasterItem item = RasterItemFor(tex, color);
    item.polygon = true;
    item.count = poly.n;
    for (int i = 0; i < poly.n; i++) {
      const Vert& v = poly.v[static_cast<std::size_t>(i)];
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
    return;
  }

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
        fade =
            edge(v.p.x - clip.min.x) * edge(clip.max.x - v.p.x) * edge(v.p.y - clip.min.y) * edge(clip.max.y - v.p.y);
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
  SDL_RenderGeometry(renderer_, tex.texture, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

RasterItem Renderer::RasterItemFor(const Textured& tex, const Color& color) const {
  RasterItem item;
  if (!tex.pixels.empty()) item.texture = {tex.pixels.data(), tex.width, tex.height};
  item.r = ToByte(color.r), item.g = ToByte(color.g), item.b = ToByte(color.b), item.a = ToByte(color.a);
  return item;
}

void Renderer::DrawSpan(const Textured& tex, const QuadSpan& q, const Color& color) {
  const float s = fit_.scale;
  const SDL_FRect dst{(q.x0 + fit_.canvas.x * 0.5f) * s, (fit_.canvas.y * 0.5f - q.y1) * s, (q.x1 - q.x0) * s,
                      (q.y1 - q.y0) * s};
  if (target_ != nullptr) {
    RasterItem item = RasterItemFor(tex, color);
    item.left = dst.x + viewportOrigin_.x, item.top = dst.y + viewportOrigin_.y;
    item.width = dst.w, item.height = dst.h;
    // Texel corners: the top edge is the quad's y1, whose v is v1.
    item.u0 = q.u0 * static_cast<float>(tex.width), item.v0 = q.v1 * static_cast<float>(tex.height);
    item.u1 = q.u1 * static_cast<float>(tex.width), item.v1 = q.v0 * static_cast<float>(tex.height);
    items_.push_back(item);
    return;
  }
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
    return Usable(it->second.tex) ? &it->second.tex : nullptr;
  }
  if (it == images_.end()) it = images_.emplace(image.get(), ImageEntry{image, {}, 0, frame_}).first;
  ImageEntry& entry = it->second;
  entry.version = image->version;
  entry.lastUsed = frame_;
  const std::size_t expected =
      static_cast<std::size_t>(std::max(image->width, 0)) * static_cast<std::size_t>(std::max(image->height, 0)) * 4;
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
  entry.tex.width = image->width;
  entry.tex.height = image->height;
  if (target_ == nullptr && entry.tex.texture == nullptr) {
    // ARGB8888 is the software renderer's own format, so its blits take the fast paths.
    entry.tex.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
    if (entry.tex.texture == nullptr) {
      Log::Warning(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.tex.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.tex.texture, SDL_ScaleModeLinear);
  }
  std::vector<std::uint8_t> converted(expected);
  SDL_ConvertPixels(image->width, image->height, SDL_PIXELFORMAT_RGBA32, image->rgba.data(), image->width * 4,
                    SDL_PIXELFORMAT_ARGB8888, converted.data(), image->width * 4);
  if (target_ == nullptr) {
    SDL_UpdateTexture(entry.tex.texture, nullptr, converted.data(), image->width * 4);
  } else {
    entry.tex.pixels.resize(expected / 4);
    std::memcpy(entry.tex.pixels.data(), converted.data(), expected);
    Premultiply(entry.tex.pixels);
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
    return Usable(it->second.tex) ? &it->second.tex : nullptr;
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
  if (target_ == nullptr) entry.tex.texture = SDL_CreateTextureFromSurface(renderer_, block);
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
    Premultiply(entry.tex.pixels);
  }
  SDL_FreeSurface(block);
  if (!Usable(entry.tex)) {
    // The empty entry stays so this warns once while the text is shown.
    Log::Warning(std::string("Renderer: cannot make a texture for a text: ") + SDL_GetError());
    entry.tex = {};
    return nullptr;
  }
  if (entry.tex.texture != nullptr) {
    SDL_SetTextureBlendMode(entry.tex.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.tex.texture, SDL_ScaleModeLinear);
  }
  return &entry.tex;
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
