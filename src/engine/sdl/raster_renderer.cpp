/*
 * Queues each draw call as a RasterItem and has the bands rasterise the queue into the surface at
 * the end of the frame. BeginFrame locks the surface, finds the part of the viewport that lies on
 * it and empties the queue; the draw methods append; EndFrame compares the queue with the last
 * frame's and redraws the area that differs. keep_, texturesChanged_ and capturedFrame_ say when
 * that comparison cannot hold. CaptureScene draws the queue in mid-frame, so that later items can
 * sample what lies behind them.
 */
#include "engine/sdl/raster_renderer.h"

#include <SDL2/SDL.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

RasterRenderer::RasterRenderer(SDL_Surface* surface)
    : Renderer(surface != nullptr ? surface->w : 0, surface != nullptr ? surface->h : 0), surface_(surface) {}

void RasterRenderer::SetSurface(SDL_Surface* surface) {
  surface_ = surface;
  // The new surface does not hold the shown items' pixels, so nothing can be kept.
  keep_ = false;
}

bool RasterRenderer::OutputSize(int& width, int& height) const {
  if (surface_ == nullptr) return false;
  width = surface_->w;
  height = surface_->h;
  return true;
}

void RasterRenderer::BeginFrame(const SDL_Rect& viewport) {
  // True only when a lock was needed and taken (SDL_LockSurface returns 0 on success), so EndFrame
  // unlocks just what was locked here.
  locked_ = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
  const std::array<int, 4> place{viewport.x, viewport.y, viewport.w, viewport.h};
  if (place != shownViewport_) keep_ = false;
  shownViewport_ = place;
  // The bars, black, around the viewport; the viewport's pixels are all drawn by the raster.
  for (int y = 0; y < (keep_ ? 0 : surface_->h); y++) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface_->pitch);
    const bool inside = y >= viewport.y && y < viewport.y + viewport.h;
    // On a row outside the viewport both bounds are the surface's width, so the first fill
    // blackens the row and the second is empty. Inside, a viewport of x 10 and width 80 on a 100
    // pixel surface fills columns 0..9 and 90..99.
    const int from = inside ? std::clamp(viewport.x, 0, surface_->w) : surface_->w;
    const int to = inside ? std::clamp(viewport.x + viewport.w, 0, surface_->w) : surface_->w;
    std::fill(row, row + from, 0xFF000000u);
    std::fill(row + to, row + surface_->w, 0xFF000000u);
  }
  // The viewport is kept inside the surface: bars may round a pixel past it.
  const int x0 = std::clamp(viewport.x, 0, surface_->w), y0 = std::clamp(viewport.y, 0, surface_->h);
  const int x1 = std::clamp(viewport.x + viewport.w, 0, surface_->w);
  const int y1 = std::clamp(viewport.y + viewport.h, 0, surface_->h);
  // ToOutput adds this, as it counts from the raster's top left. For a viewport that starts off
  // the surface it is not zero: with viewport.x = -1, x0 is 0 and origin_.x is -1.
  origin_ = {static_cast<float>(viewport.x - x0), static_cast<float>(viewport.y - y0)};
  rasterTop_ = y0;
  rasterLeft_ = x0;
  raster_ = RasterTarget{
      static_cast<std::uint32_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y0) * (surface_->pitch / 4) + x0,
      surface_->pitch / 4, x1 - x0, y1 - y0};

  // After the swap in EndFrame these hold the frame before the last, which is not compared any
  // more. shadeFor_ must go too: it points into shades_, and a later frame's Shading could have
  // the same address.
  items_.clear();
  shades_.clear();
  shadeFor_.clear();
  frames_++;
  // Captures of render textures nobody sampled for a while go.
  std::erase_if(captures_, [this](const auto& entry) { return entry.second.frame + kKeepUnusedFrames < frames_; });
  RasterItem canvas;
  canvas.r = kCanvasR, canvas.g = kCanvasG, canvas.b = kCanvasB;
  canvas.width = static_cast<float>(raster_.width);
  canvas.height = static_cast<float>(raster_.height);
  items_.push_back(canvas);
}

void RasterRenderer::EndFrame() {
  // After a capture the items drawn before it are gone from the list: the frame is drawn whole.
  const bool whole = !keep_ || texturesChanged_ || capturedFrame_;
  const ChangedArea area = whole ? ChangedArea{0, raster_.height, raster_.width}
                                 : ChangedAreaOf(shown_, items_, raster_.width, raster_.height);
  // Columns beside the change are left as they are: the target ends there.
  RasterTarget clipped = raster_;
  // Columns still count from the raster's left edge, so the width is the right bound itself, not
  // right minus left.
  clipped.width = area.right;
  clipped.firstColumn = area.left;
  bands_.Draw(items_, clipped, {area.first, area.end});
  // Reported in surface coordinates: with rasterTop_ 20, raster rows 5..9 become 25..29. Without
  // keep_ BeginFrame painted the bars too, so the full surface counts.
  changed_ = keep_ ? ChangedArea{area.first + rasterTop_, area.end + rasterTop_, area.right + rasterLeft_,
                                 area.left + rasterLeft_}
                   : ChangedArea{0, surface_->h, surface_->w, 0};
  if (locked_) SDL_UnlockSurface(surface_);
  locked_ = false;
  // The shown items point into their frame's shades, so those stay with them.
  std::swap(shown_, items_);
  // Swapping deques does not move their elements, so the items' shade pointers stay good.
  std::swap(shownShades_, shades_);
  // What a capture drew is not among the shown items: the next frame cannot compare with them.
  keep_ = !capturedFrame_;
  capturedFrame_ = false;
  // Cleared here and not in BeginFrame: Evict runs after EndFrame, and a Release there must still
  // make the next frame draw whole.
  texturesChanged_ = false;
}

// Drops both the texture's own texels and its share of an image's. Items in shown_ may still hold
// the old address, where other texels could land later and look unchanged, hence the flag.
void RasterRenderer::Release(Textured& tex) {
  tex.pixels.clear();
  tex.shared.reset();
  texturesChanged_ = true;
}

RasterItem RasterRenderer::ItemFor(const Textured& tex, const Color& color) const {
  RasterItem item;
  if (tex.Texels() != nullptr) item.texture = {tex.Texels(), tex.width, tex.height};
  item.r = ToByte(color.r), item.g = ToByte(color.g), item.b = ToByte(color.b), item.a = ToByte(color.a);
  return item;
}

void RasterRenderer::DrawSpan(const Textured& tex, const QuadSpan& q, const Color& color) {
  RasterItem item = ItemFor(tex, color);
  SpanRect(q, item.left, item.top, item.width, item.height);
  // Texel corners: the top edge is the quad's y1, whose v is v1.
  item.u0 = q.u0 * static_cast<float>(tex.width), item.v0 = q.v1 * static_cast<float>(tex.height);
  // A text 20 rows high has v 1 at its bottom and 0 at its top, so item.v0 becomes 0 and item.v1
  // 20: texel row 0 lands on the top edge.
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
    // The canvas's y runs up, so the top left is min.x with max.y. The softness scales like the
    // corners: 10 canvas units at scale 1.5 are 15 pixels.
    const glm::vec2 topLeft = ToOutput({clip.min.x, clip.max.y});
    const glm::vec2 bottomRight = ToOutput({clip.max.x, clip.min.y});
    item.softness = softness * fit_.scale;
    item.fadeLeft = topLeft.x, item.fadeTop = topLeft.y;
    item.fadeRight = bottomRight.x, item.fadeBottom = bottomRight.y;
  }
  items_.push_back(item);
}

void RasterRenderer::DrawShaded(const Textured& tex, const Poly& poly, const Color& color, bool soft, const Rect& clip,
                                float softness, const Shading& shading, const Textured* mask) {
  DrawPolygon(tex, poly, color, soft, clip, softness);
  // Completes the item just queued; the reference stays valid as nothing more is pushed here.
  RasterItem& item = items_.back();
  // Without texels the uv stays 0..1, which a haze's rim fades by.
  if (tex.Texels() == nullptr) {
    for (int i = 0; i < poly.n; i++) {
      const PolyVertex& v = poly.v[static_cast<std::size_t>(i)];
      item.vertices[static_cast<std::size_t>(i)].u = v.uv.x;
      item.vertices[static_cast<std::size_t>(i)].v = v.uv.y;
    }
  }
  // Wholly where the clip keeps everything (the region is convex, so its corners tell).
  const auto inside = [&item](const RasterShade& shade) {
    if (shade.clip == RasterShade::Clip::Texture) return false;
    for (int i = 0; i < item.count; i++) {
      const RasterVertex& v = item.vertices[static_cast<std::size_t>(i)];
      if (ClipKeeps(shade, v.x * shade.scaleX + shade.offsetX, v.y * shade.scaleY + shade.offsetY) < 1.0f) return false;
    }
    return true;
  };
  // The quads of one effect share one material's shading, so they share its raster shade.
  if (auto known = shadeFor_.find(&shading); known != shadeFor_.end()) {
    item.shade = known->second;
    // Tested per item, as quads that share a shade have corners of their own.
    item.shadeInside = inside(*item.shade);
    return;
  }
  // A deque, so that growing it does not move the shades that earlier items point to.
  RasterShade& s = shades_.emplace_back();
  shadeFor_[&shading] = &s;
  // Target pixel to canvas: the inverse of ToOutput.
  s.scaleX = 1.0f / fit_.scale, s.offsetX = -origin_.x / fit_.scale - fit_.canvas.x * 0.5f;
  // With an 800 wide canvas, scale 2 and no origin, pixel 1000 gives 1000 * 0.5 - 400 = 100, which
  // ToOutput maps back to (100 + 400) * 2. For y the sign turns as well.
  s.scaleY = -1.0f / fit_.scale, s.offsetY = origin_.y / fit_.scale + fit_.canvas.y * 0.5f;
  switch (shading.clip) {
    case Shading::Clip::None:
      s.clip = RasterShade::Clip::None;
      break;
    case Shading::Clip::SoftRect:
      s.clip = RasterShade::Clip::SoftRect;
      break;
    case Shading::Clip::Parallelogram:
      s.clip = RasterShade::Clip::Parallelogram;
      break;
    case Shading::Clip::Texture:
      s.clip = mask != nullptr ? RasterShade::Clip::Texture : RasterShade::Clip::None;
      if (mask != nullptr) s.mask = {mask->Texels(), mask->width, mask->height};
      break;
  }
  const glm::vec4 r = shading.clipRange;
  // The centre is where p * z + x is 0: x = -2 and z = 0.02 give centre 100 and half width 1 /
  // 0.02 = 50. Scales near zero become 1e-12, which keeps the division from meeting a zero.
  const float ix = std::abs(r.z) > 1e-12f ? r.z : 1e-12f, iy = std::abs(r.w) > 1e-12f ? r.w : 1e-12f;
  s.centreX = -r.x / ix, s.centreY = -r.y / iy, s.invHalfX = ix, s.invHalfY = iy;
  s.sharpX = shading.clipArgs.x, s.sharpY = shading.clipArgs.y;
  s.sinA = shading.clipArgs.z, s.cosA = shading.clipArgs.w;
  s.ax = shading.aLengths.x, s.ay = shading.aLengths.y;
  s.abx = shading.abad.x, s.aby = shading.abad.y, s.adx = shading.abad.z, s.ady = shading.abad.w;
  s.ab2 = std::max(shading.aLengths.z, 1e-6f), s.ad2 = std::max(shading.aLengths.w, 1e-6f);
  s.tintA = std::max(0.0f, shading.tint.a);
  // Tint, then the mix towards the blend colour, then gamma: once per channel value.
  const float mix = std::clamp(shading.blend.a, 0.0f, 1.0f);
  const float gamma = shading.gamma > 0.0f ? 1.0f / shading.gamma : 1.0f;
  // With tint 1, blend 0 and mix 0.5, i = 128 gives 0.502, then 0.251, stored as 64; a
  // shading.gamma of 2 takes the square root, 0.501, stored as 128.
  const auto fill = [&](std::array<std::uint8_t, 256>& table, float tint, float blend) {
    for (int i = 0; i < 256; i++) {
      float c = static_cast<float>(i) / 255.0f * tint;
      c = std::clamp(c + (blend - c) * mix, 0.0f, 1.0f);
      table[static_cast<std::size_t>(i)] = ToByte(gamma == 1.0f ? c : std::pow(c, gamma));
    }
  };
  fill(s.red, shading.tint.r, shading.blend.r);
  fill(s.green, shading.tint.g, shading.blend.g);
  fill(s.blue, shading.tint.b, shading.blend.b);
  if (shading.scene != nullptr) {
    auto it = captures_.find(shading.scene.get());
    if (it != captures_.end() && !it->second.pixels.empty() && raster_.width > 0 && raster_.height > 0) {
      const Capture& c = it->second;
      s.scene = {c.pixels.data(), c.width, c.height};
      s.sceneScaleX = static_cast<float>(c.width) / static_cast<float>(raster_.width);
      s.sceneScaleY = static_cast<float>(c.height) / static_cast<float>(raster_.height);
      // The amplitude is in the pixels of the screen the material was told of.
      const glm::vec2 res = glm::max(shading.resolution, glm::vec2(1.0f));
      // A distortion of 8 on a 1920 wide screen becomes 2 texels of a 480 wide capture. The floor
      // of 1 on res avoids dividing by zero.
      s.waveX = shading.distortion * static_cast<float>(c.width) / res.x;
      s.waveY = shading.distortion * static_cast<float>(c.height) / res.y;
      s.phase = shading.phase * 2.5f;
    }
  }
  item.shade = &s;
  // Comes last, because the test reads the clip fields and the scale set above.
  item.shadeInside = inside(s);
}

void RasterRenderer::CaptureScene(RenderTexture& target) {
  // What is queued so far lands first, so the capture sees everything behind the sampler.
  bands_.Draw(items_, raster_);
  // These are on the surface already; drawn again in EndFrame, translucent ones would blend twice.
  // The canvas item goes too, so later items land on the pixels already there.
  items_.clear();
  capturedFrame_ = true;
  Capture& c = captures_[&target];
  c.frame = frames_;
  c.width = target.Width();
  c.height = target.Height();
  c.pixels.assign(static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height), 0xFF000000u);
  Image& image = *target.GetImage();
  image.rgba.resize(c.pixels.size() * 4);
  if (raster_.pixels == nullptr || raster_.width <= 0 || raster_.height <= 0) return;
  const float sx = static_cast<float>(raster_.width) / static_cast<float>(c.width);
  const float sy = static_cast<float>(raster_.height) / static_cast<float>(c.height);
  for (int y = 0; y < c.height; y++) {
    // Four target pixels around each texel's centre, averaged.
    const float fy = (static_cast<float>(y) + 0.5f) * sy;
    // With 1080 rows captured into 270, sy is 4: texel row 0 has fy = 2, so ya = 1 and yb = 2, the
    // middle two of its four rows.
    const int ya = std::clamp(static_cast<int>(fy - 0.5f), 0, raster_.height - 1);
    const int yb = std::min(ya + 1, raster_.height - 1);
    const std::uint32_t* rowA = raster_.pixels + static_cast<std::ptrdiff_t>(ya) * raster_.pitch;
    const std::uint32_t* rowB = raster_.pixels + static_cast<std::ptrdiff_t>(yb) * raster_.pitch;
    for (int x = 0; x < c.width; x++) {
      const float fx = (static_cast<float>(x) + 0.5f) * sx;
      const int xa = std::clamp(static_cast<int>(fx - 0.5f), 0, raster_.width - 1);
      const int xb = std::min(xa + 1, raster_.width - 1);
      const std::uint32_t p[4] = {rowA[xa], rowA[xb], rowB[xa], rowB[xb]};
      std::uint32_t r = 0, g = 0, b = 0;
      for (std::uint32_t q : p) r += (q >> 16) & 255, g += (q >> 8) & 255, b += q & 255;
      // Adding 2 rounds to nearest: a sum of 6 gives 2, and the largest, 1020, gives 255.
      r = (r + 2) / 4, g = (g + 2) / 4, b = (b + 2) / 4;
      const std::size_t i =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x);
      c.pixels[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
      image.rgba[i * 4] = static_cast<std::uint8_t>(r);
      image.rgba[i * 4 + 1] = static_cast<std::uint8_t>(g);
      image.rgba[i * 4 + 2] = static_cast<std::uint8_t>(b);
      image.rgba[i * 4 + 3] = 255;
    }
  }
  // TextureFor compares versions, so a quad that draws this image gets the new pixels.
  image.version++;
}

bool RasterRenderer::UploadImage(Textured& tex, const Image& image) {
  // The pixels may be rewritten in place, where an unchanged address would hide the new content
  // from a comparison of items.
  texturesChanged_ = true;
  const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  // Prepared texels count only while their version is the image's; after a change the pixels are
  // converted below instead.
  if (image.texels && image.texelsVersion == image.version && count > 0) {
    // Made with the image, off this thread: shared, not copied.
    tex.shared = image.texels;
    tex.pixels.clear();
    return true;
  }
  tex.shared.reset();
  PremultipliedFromRgba(image.rgba, tex.pixels);
  return true;
}

// Must copy the block, since TextureFor frees it right afterwards. An early return leaves no
// texels, which TextureFor notices through Usable.
void RasterRenderer::UploadText(Textured& tex, SDL_Surface* block) {
  texturesChanged_ = true;
  // TTF's blended text is ARGB8888 already; anything else is left undrawn (and warned about).
  if (block->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  tex.pixels.resize(static_cast<std::size_t>(block->w) * static_cast<std::size_t>(block->h));
  SDL_LockSurface(block);
  // Copied row by row, as the surface's pitch may exceed 4 * w while tex.pixels is packed.
  for (int y = 0; y < block->h; y++) {
    std::memcpy(&tex.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(block->w)],
                static_cast<const std::uint8_t*>(block->pixels) + static_cast<std::ptrdiff_t>(y) * block->pitch,
                static_cast<std::size_t>(block->w) * 4);
  }
  SDL_UnlockSurface(block);
  Premultiply(tex.pixels);
}

}  // namespace engine::sdl
