/*
 * Turns a DrawList into calls on a backend's overrides: quads and texts become canvas geometry
 * plus a cached texture, and the backend makes the pixels. Draw fits the canvas to the output,
 * opens the frame, walks the commands in order, closes the frame and now and then evicts. Upright
 * quads without a soft edge are clipped as rectangles and go to DrawSpan; others, and shaded ones,
 * are clipped as polygons. Both texture caches stamp their entries with frame_, which also limits
 * each scene to one capture a frame.
 */
#include "engine/sdl/renderer.h"

#include "engine/log.h"
#include "engine/sdl/font_cache.h"
#include "engine/sdl/text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

constexpr float kAxisEpsilon = 1e-3f;
// Evicting walks every cached texture, so it runs now and then, not every frame.
constexpr std::uint64_t kEvictEvery = 30;

using Vert = PolyVertex;

// Keeps the part of `in` where the coordinate `axis` is >= `value` (or <= when !greater).
Poly ClipHalf(const Poly& in, int axis, float value, bool greater) {
  // Walks the edges from a to b, keeping a when it is inside and adding the crossing point when
  // the ends lie on different sides, so the corners stay in order. An empty polygon stays empty.
  Poly out;
  auto inside = [&](const Vert& a) { return greater ? a.p[axis] >= value : a.p[axis] <= value; };
  for (int i = 0; i < in.n; i++) {
    const Vert& a = in.v[static_cast<std::size_t>(i)];
    const Vert& b = in.v[static_cast<std::size_t>((i + 1) % in.n)];
    const bool ia = inside(a);
    const bool ib = inside(b);
    if (ia && out.n < 16) out.v[static_cast<std::size_t>(out.n++)] = a;
    if (ia != ib && out.n < 16) {
      // The ends lie on different sides, so the divisor is not zero. From 2 to 10 with value 4, t
      // is 0.25, and uv moves the same quarter.
      const float t = (value - a.p[axis]) / (b.p[axis] - a.p[axis]);
      out.v[static_cast<std::size_t>(out.n++)] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
    }
  }
  return out;
}

// Each pass adds at most one corner to a convex polygon, so a quad ends with 8 or fewer, within
// ClipHalf's 16. If the rectangle misses it, too few corners are left, which callers test as n <
// 3.
Poly ClipToRect(Poly poly, const Rect& r) {
  poly = ClipHalf(poly, 0, r.min.x, true);
  poly = ClipHalf(poly, 0, r.max.x, false);
  poly = ClipHalf(poly, 1, r.min.y, true);
  return ClipHalf(poly, 1, r.max.y, false);
}

// Clipping to `clip` moves edges and uv together.
enum class Aligned { No, Empty, Yes };

// No sends the quad to the polygon path, Empty means nothing is left to draw, and out is written
// only with Yes. Corners 0-1 and 2-3 must be level, 0-3 and 1-2 upright.
Aligned AxisAligned(const glm::vec2 (&c)[4], const glm::vec2 (&uv)[4], bool clipped, const Rect& clip, QuadSpan& out) {
  const auto near = [](float a, float b) { return std::abs(a - b) < kAxisEpsilon; };
  if (!near(c[0].y, c[1].y) || !near(c[2].y, c[3].y) || !near(c[0].x, c[3].x) || !near(c[1].x, c[2].x)) {
    return Aligned::No;
  }
  // A QuadSpan holds two values each of u and v, so u must be constant along the sides and v along
  // the level edges; a texture turned by 90 degrees fails here.
  if (!near(uv[0].x, uv[3].x) || !near(uv[1].x, uv[2].x) || !near(uv[0].y, uv[1].y) || !near(uv[2].y, uv[3].y)) {
    return Aligned::No;
  }
  QuadSpan q{c[0].x, c[1].x, c[0].y, c[3].y, uv[0].x, uv[1].x, uv[0].y, uv[3].y};
  // A mirrored quad swaps uv with its edges: x from 10 to 0 with u 0 to 1 becomes x 0 to 10 with u
  // 1 to 0, the same picture.
  if (q.x0 > q.x1) std::swap(q.x0, q.x1), std::swap(q.u0, q.u1);
  if (q.y0 > q.y1) std::swap(q.y0, q.y1), std::swap(q.v0, q.v1);
  if (q.x1 - q.x0 <= 0.0f || q.y1 - q.y0 <= 0.0f) return Aligned::Empty;
  if (clipped) {
    const float nx0 = std::max(q.x0, clip.min.x), nx1 = std::min(q.x1, clip.max.x);
    const float ny0 = std::max(q.y0, clip.min.y), ny1 = std::min(q.y1, clip.max.y);
    if (nx0 >= nx1 || ny0 >= ny1) return Aligned::Empty;
    const float du = (q.u1 - q.u0) / (q.x1 - q.x0), dv = (q.v1 - q.v0) / (q.y1 - q.y0);
    // u1 goes first, as both lines read the old u0: for x 0..10, u 0..1 and a clip of 2..6, u1 is
    // 0.6 and u0 is 0.2. The positions are replaced last for the same reason.
    q.u1 = q.u0 + (nx1 - q.x0) * du;
    q.u0 = q.u0 + (nx0 - q.x0) * du;
    q.v1 = q.v0 + (ny1 - q.y0) * dv;
    q.v0 = q.v0 + (ny0 - q.y0) * dv;
    q.x0 = nx0, q.x1 = nx1, q.y0 = ny0, q.y1 = ny1;
  }
  out = q;
  return Aligned::Yes;
}

// One line in the font chain: each run drawn in its font, on the primary font's baseline.
SDL_Surface* RenderLine(const std::string& line, bool bold, int points, TTF_Font* primary, SDL_Color colour) {
  const std::vector<TextRun> runs = FontRuns(line, bold, points);
  // A line all in DejaVu is drawn as it is; any other sits on DejaVu's line, so that labels keep
  // their height and baseline whatever their script.
  if (runs.size() == 1 && runs[0].font == primary) {
    return TTF_RenderUTF8_Blended(primary, runs[0].text.c_str(), colour);
  }
  std::vector<SDL_Surface*> parts;
  int width = 0;
  for (const TextRun& run : runs) {
    SDL_Surface* part = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), colour);
    // Failed runs are kept as null, so that parts[i] still belongs to runs[i] below.
    parts.push_back(part);
    if (part != nullptr) width += part->w;
  }
  SDL_Surface* out =
      width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontHeight(primary), 32, SDL_PIXELFORMAT_ARGB8888)
                : nullptr;
  int x = 0;
  for (std::size_t i = 0; i < parts.size(); i++) {
    SDL_Surface* part = parts[i];
    if (part == nullptr) continue;
    if (out != nullptr) {
      // Copies colour and alpha as they are; blending onto the empty surface would darken the
      // glyphs' soft edges.
      SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
      // A run with ascent 15 beside a primary of 20 starts 5 rows down, which lines the baselines
      // up; one with a larger ascent starts above the surface and is cut there.
      SDL_Rect at{x, TTF_FontAscent(primary) - TTF_FontAscent(runs[i].font), part->w, part->h};
      SDL_BlitSurface(part, nullptr, out, &at);
    }
    x += part->w;
    SDL_FreeSurface(part);
  }
  return out;
}

}  // namespace

Renderer::Renderer(int width, int height) : fit_(Letterbox::For(width, height)) {}

std::uint8_t Renderer::ToByte(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Renderer::SpanRect(const QuadSpan& q, float& left, float& top, float& width, float& height) const {
  const glm::vec2 topLeft = ToOutput({q.x0, q.y1});
  left = topLeft.x, top = topLeft.y;
  width = (q.x1 - q.x0) * fit_.scale, height = (q.y1 - q.y0) * fit_.scale;
}

void Renderer::ReleaseAll() {
  for (auto& [key, entry] : images_) Release(entry.tex);
  for (auto& [key, entry] : texts_) Release(entry.tex);
}

void Renderer::Draw(const DrawList& list) {
  int w = 0;
  int h = 0;
  if (!OutputSize(w, h)) return;
  frame_++;
  fit_ = Letterbox::For(w, h);
  // Output rows run top to bottom, the letterbox's y runs up.
  const SDL_Rect viewport{static_cast<int>(std::lround(fit_.offset.x)),
                          static_cast<int>(std::lround(static_cast<float>(h) - fit_.offset.y - fit_.pixelSize.y)),
                          static_cast<int>(std::lround(fit_.pixelSize.x)),
                          static_cast<int>(std::lround(fit_.pixelSize.y))};
  BeginFrame(viewport);
  for (const DrawList::Command& command : list.Order()) {
    if (command.kind == DrawList::Command::Kind::Quad) {
      DrawOneQuad(list.Quad(command.index));
    } else {
      DrawOneText(list.Text(command.index));
    }
  }
  EndFrame();
  // Runs after EndFrame, since queued items may still point at texels that Release drops.
  if (frame_ % kEvictEvery == 0) Evict();
}

void Renderer::DrawOneQuad(const engine::DrawQuad& quad) {
  // Skipped before TextureFor, so an invisible image is neither uploaded nor marked as used.
  if (quad.color.a <= 0.0f) return;
  if (quad.shading != nullptr) {
    DrawShadedQuad(quad);
    return;
  }
  Textured flat;
  const Textured* tex = &flat;
  if (quad.image != nullptr) {
    tex = TextureFor(quad.image);
    if (tex == nullptr) return;
  }
  DrawTextured(*tex, quad.corners, quad.uv, quad.color, quad.clipped, quad.clip, quad.clipSoftness);
}
void Renderer::DrawShadedQuad(const engine::DrawQuad& quad) {
  const Shading& shading = *quad.shading;
  Textured flat;
  const Textured* tex = &flat;
  if (shading.scene != nullptr) {
    // The scene behind: filled once a frame, at the first quad that samples it.
    std::uint64_t& filled = captured_[shading.scene.get()];
    if (filled != frame_) {
      // Later quads of the frame that sample the same scene share this capture, so they do not see
      // what was drawn in between.
      CaptureScene(*shading.scene);
      filled = frame_;
    }
  } else if (quad.image != nullptr) {
    tex = TextureFor(quad.image);
    if (tex == nullptr) return;
  }
  const Textured* mask = nullptr;
  if (shading.clip == Shading::Clip::Texture && shading.clipTexture != nullptr) {
    mask = TextureFor(shading.clipTexture);
    if (mask == nullptr) return;
  }
  Poly poly;
  poly.n = 4;
  for (std::size_t i = 0; i < 4; i++) poly.v[i] = {quad.corners[i], quad.uv[i]};
  if (quad.clipped) poly = ClipToRect(poly, quad.clip);
  if (poly.n < 3) return;
  // A material that clips cuts the soft edges itself; the panel's rectangle only bounds it.
  const bool soft = quad.clipped && quad.clipSoftness > 0.0f && shading.clip == Shading::Clip::None;
  DrawShaded(*tex, poly, quad.color, soft, quad.clip, quad.clipSoftness, shading, mask);
}

void Renderer::DrawOneText(const engine::DrawText& text) {
  if (text.color.a <= 0.0f || text.text.empty() || text.fontSize <= 0.0f) return;
  // The text is rasterised at its size on the output: 20 units at scale 1.5 make a 30 pixel line.
  const int pixelLine = std::max(1, static_cast<int>(std::lround(text.fontSize * fit_.scale)));
  const Textured* tex = TextureFor(text, pixelLine);
  if (tex == nullptr) return;
  // The box is the rasterised size, so the pivot lands on the drawn pixels.
  const glm::vec2 size = glm::vec2(static_cast<float>(tex->width), static_cast<float>(tex->height)) / fit_.scale;
  // A pivot of 0.5 and a size of 100 x 20 give corners from (-50, -10) to (50, 10) around the
  // position.
  const glm::vec2 lo = -text.pivot * size;
  const glm::vec2 hi = (glm::vec2(1.0f) - text.pivot) * size;
  const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const float radians = text.rotationDegrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  glm::vec2 corners[4];
  for (int i = 0; i < 4; i++) {
    // Scaled before it is turned, both about the pivot; with y up, 90 degrees takes (50, 0) to (0,
    // 50).
    const glm::vec2 p = local[i] * text.scale;
    corners[i] = text.position + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c);
  }
  const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  DrawTextured(*tex, corners, uv, text.color, text.clipped, text.clip, 0.0f);
}

// From the canvas, centred with y up, to the backend's pixels with y down: on an 800 x 600 canvas
// at scale 2, (0, 0) goes to (800, 600) and (-400, 300) to (0, 0), before origin_ is added.
// RasterRenderer::DrawShaded inverts this formula, so the two must change together.
glm::vec2 Renderer::ToOutput(glm::vec2 p) const {
  return glm::vec2(p.x + fit_.canvas.x * 0.5f, fit_.canvas.y * 0.5f - p.y) * fit_.scale + origin_;
}

void Renderer::DrawTextured(const Textured& tex, const glm::vec2 (&corners)[4], const glm::vec2 (&uv)[4],
                            const Color& color, bool clipped, const Rect& clip, float softness) {
  bool soft = clipped && softness > 0.0f;
  if (soft) {
    // Wholly inside the sharp core of a soft clip: no fading to do.
    const Rect core{clip.min + softness, clip.max - softness};
    // A clip of 0..100 with softness 10 has its core at 10..90; a quad from 20 to 80 then counts
    // as hard clipped and can still become a span.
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
  DrawPolygon(tex, poly, color, soft, clip, softness);
}

const Renderer::Textured* Renderer::TextureFor(const std::shared_ptr<const Image>& image) {
  auto it = images_.find(image.get());
  // Same address but the old image gone: a new image took its place.
  if (it != images_.end() && it->second.image.lock() != image) {
    Release(it->second.tex);
    images_.erase(it);
    it = images_.end();
  }
  if (it != images_.end() && it->second.version == image->version) {
    it->second.lastUsed = frame_;
    return Usable(it->second.tex) ? &it->second.tex : nullptr;
  }
  if (it == images_.end()) it = images_.emplace(image.get(), ImageEntry{image, {}, 0, frame_}).first;
  ImageEntry& entry = it->second;
  // Recorded before the checks, so a broken image is not tried again until its version changes.
  entry.version = image->version;
  entry.lastUsed = frame_;
  const std::size_t expected =
      static_cast<std::size_t>(std::max(image->width, 0)) * static_cast<std::size_t>(std::max(image->height, 0)) * 4;
  if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected) {
    // Kept as an empty entry so a broken image warns once, not every frame.
    Release(entry.tex);
    entry.tex = {};
    Log::Warning("Renderer: an image of " + std::to_string(image->width) + " x " + std::to_string(image->height) +
                 " has " + std::to_string(image->rgba.size()) + " bytes; not drawn");
    return nullptr;
  }
  if (entry.tex.width != image->width || entry.tex.height != image->height) {
    Release(entry.tex);
    entry.tex = {};
  }
  entry.tex.width = image->width;
  entry.tex.height = image->height;
  if (!UploadImage(entry.tex, *image)) return nullptr;
  imageUploads_++;
  return &entry.tex;
}

const Renderer::Textured* Renderer::TextureFor(const engine::DrawText& text, int pixelLine) {
  // The key holds what shapes the pixels: "Hi" in bold, align 0, 30 pixels high, with maxWidth
  // 200, gives Hi, the separator, then b030:2000. Colour is left out, as glyphs are rasterised
  // white and get their colour when drawn.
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
  // Made before rasterising, so that a text that fails leaves an empty entry and is not tried anew
  // each frame.
  TextEntry& entry = texts_[key];
  entry.lastUsed = frame_;
  textRasterisations_++;

  const TextLayout layout = LayoutText(text.text, text.fontSize, text.bold, text.maxWidth);
  const int points = FontCache::Get().PointsForLineHeight(text.bold, static_cast<float>(pixelLine));
  TTF_Font* font = points > 0 ? FontCache::Get().At(text.bold, points) : nullptr;
  if (font == nullptr || layout.lines.empty()) return nullptr;
  const int lineHeight = TTF_FontHeight(font);
  const SDL_Color white{255, 255, 255, 255};
  std::vector<SDL_Surface*> lines;
  int width = 0;
  for (const std::string& line : layout.lines) {
    // An empty line has no surface but keeps its index, and so its row in the block.
    SDL_Surface* surface = line.empty() ? nullptr : RenderLine(line, text.bold, points, font, white);
    lines.push_back(surface);
    if (surface != nullptr) width = std::max(width, surface->w);
  }
  SDL_Surface* block = nullptr;
  if (lines.size() == 1) {
    // The single line becomes the block itself and is freed as such below.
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
  entry.tex.width = block->w;
  entry.tex.height = block->h;
  // The backend has to copy the pixels, as the block is freed next.
  UploadText(entry.tex, block);
  SDL_FreeSurface(block);
  if (!Usable(entry.tex)) {
    // The empty entry stays so this warns once while the text is shown.
    Log::Warning(std::string("Renderer: cannot make a texture for a text: ") + SDL_GetError());
    entry.tex = {};
    return nullptr;
  }
  return &entry.tex;
}

void Renderer::Evict() {
  std::erase_if(captured_, [this](const auto& entry) { return entry.second + kKeepUnusedFrames < frame_; });
  for (auto it = images_.begin(); it != images_.end();) {
    // An image freed elsewhere goes at the next eviction, a living one after more than
    // kKeepUnusedFrames without use. erase returns the next entry, so the loop advances by itself
    // only when it keeps one.
    if (it->second.image.expired() || it->second.lastUsed + kKeepUnusedFrames < frame_) {
      // Release comes before the erase, so the backend learns that these texels go.
      Release(it->second.tex);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.lastUsed + kKeepUnusedFrames < frame_) {
      Release(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::sdl
