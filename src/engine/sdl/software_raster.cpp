#include "engine/sdl/software_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::sdl {
namespace {

// Premultiplied texels blend with two multiplications for all four channels at once (red with
// blue, alpha with green).

// Every channel of `c` times f / 256, f in 0..256.
std::uint32_t ScaleChannels(std::uint32_t c, std::uint32_t f) {
  const std::uint32_t rb = (((c & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((c >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

// 0..255 to 0..256, so 255 keeps a channel whole.
std::uint32_t Factor(std::uint32_t a) { return a + (a >> 7); }

// x / 255 rounded, for x up to 255 * 255.
std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Premultiplied `s` over the opaque `d`.
std::uint32_t Over(std::uint32_t d, std::uint32_t s) {
  return 0xFF000000u | (s + ScaleChannels(d, 256 - Factor(s >> 24)));
}

// An item's tint as factors of 0..256 on premultiplied channels (the colours carry the alpha).
struct Tint {
  std::uint32_t r, g, b, a;
  bool coloured;       // r, g, b differ from a
  bool faded;          // a below 256
  std::uint32_t flat;  // the tint as a premultiplied pixel, for items without texels

  explicit Tint(const RasterItem& item)
      : r(Factor(Div255(std::uint32_t{item.r} * item.a))),
        g(Factor(Div255(std::uint32_t{item.g} * item.a))),
        b(Factor(Div255(std::uint32_t{item.b} * item.a))),
        a(Factor(item.a)),
        coloured(item.r != 255 || item.g != 255 || item.b != 255),
        faded(item.a != 255),
        flat((std::uint32_t{item.a} << 24) | (Div255(std::uint32_t{item.r} * item.a) << 16) |
             (Div255(std::uint32_t{item.g} * item.a) << 8) | Div255(std::uint32_t{item.b} * item.a)) {}

  std::uint32_t Apply(std::uint32_t s) const {
    if (coloured) {
      return (((s >> 24) * a >> 8) << 24) | ((((s >> 16) & 255) * r >> 8) << 16) | ((((s >> 8) & 255) * g >> 8) << 8) |
             ((s & 255) * b >> 8);
    }
    return faded ? ScaleChannels(s, a) : s;
  }
};

inline void WritePixel(std::uint32_t& d, std::uint32_t s) {
  const std::uint32_t alpha = s >> 24;
  if (alpha == 255) {
    d = s;
  } else if (alpha != 0) {
    d = Over(d, s);
  }
}

// Pixels whose centres fall in [from, to), clamped to [begin, limit).
void CentresIn(float from, float to, int begin, int limit, int& first, int& end) {
  first = std::max(begin, static_cast<int>(std::ceil(from - 0.5f)));
  end = std::min(limit, static_cast<int>(std::ceil(to - 0.5f)));
}

int Texel(float t, int size) { return std::clamp(static_cast<int>(std::floor(t)), 0, size - 1); }

void DrawRectangle(const RasterItem& item, const RasterTarget& target, int rowBegin, int rowEnd,
                   std::vector<int>& columns) {
  if (item.width <= 0.0f || item.height <= 0.0f) return;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  CentresIn(item.left, item.left + item.width, target.firstColumn, target.width, x0, x1);
  CentresIn(item.top, item.top + item.height, 0, target.height, y0, y1);
  y0 = std::max(y0, rowBegin);
  y1 = std::min(y1, rowEnd);
  if (x0 >= x1 || y0 >= y1) return;
  const Tint tint(item);
  const RasterTexture& tex = item.texture;
  if (tex.pixels == nullptr) {
    for (int y = y0; y < y1; y++) {
      std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
      if (item.a == 255) {
        std::fill(row + x0, row + x1, tint.flat);
      } else {
        for (int x = x0; x < x1; x++) row[x] = Over(row[x], tint.flat);
      }
    }
    return;
  }
  // Texel columns once per rectangle rather than once per pixel.
  columns.resize(static_cast<std::size_t>(x1 - x0));
  const float du = (item.u1 - item.u0) / item.width;
  for (int x = x0; x < x1; x++) {
    columns[static_cast<std::size_t>(x - x0)] =
        Texel(item.u0 + (static_cast<float>(x) + 0.5f - item.left) * du, tex.width);
  }
  const int* column = columns.data() - x0;
  const float dv = (item.v1 - item.v0) / item.height;
  for (int y = y0; y < y1; y++) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    const int ty = Texel(item.v0 + (static_cast<float>(y) + 0.5f - item.top) * dv, tex.height);
    const std::uint32_t* src = tex.pixels + static_cast<std::ptrdiff_t>(ty) * tex.width;
    if (!tint.coloured && !tint.faded) {
      for (int x = x0; x < x1; x++) WritePixel(row[x], src[column[x]]);
    } else {
      for (int x = x0; x < x1; x++) {
        const std::uint32_t s = src[column[x]];
        if (s != 0) WritePixel(row[x], tint.Apply(s));
      }
    }
  }
}

// Texel position as an affine function of the pixel position, from the polygon's widest triangle.
struct Gradient {
  float x0 = 0, y0 = 0, u0 = 0, v0 = 0;
  float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;

  static bool For(const RasterItem& item, Gradient& out) {
    const RasterVertex& a = item.vertices[0];
    float best = 0;
    int pick = -1;
    for (int i = 1; i + 1 < item.count; i++) {
      const RasterVertex& b = item.vertices[static_cast<std::size_t>(i)];
      const RasterVertex& c = item.vertices[static_cast<std::size_t>(i + 1)];
      const float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
      if (area > best) best = area, pick = i;
    }
    if (pick < 0 || best < 1e-6f) return false;
    const RasterVertex& b = item.vertices[static_cast<std::size_t>(pick)];
    const RasterVertex& c = item.vertices[static_cast<std::size_t>(pick + 1)];
    const float d = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    out.x0 = a.x, out.y0 = a.y, out.u0 = a.u, out.v0 = a.v;
    out.dudx = ((b.u - a.u) * (c.y - a.y) - (c.u - a.u) * (b.y - a.y)) / d;
    out.dudy = ((c.u - a.u) * (b.x - a.x) - (b.u - a.u) * (c.x - a.x)) / d;
    out.dvdx = ((b.v - a.v) * (c.y - a.y) - (c.v - a.v) * (b.y - a.y)) / d;
    out.dvdy = ((c.v - a.v) * (b.x - a.x) - (b.v - a.v) * (c.x - a.x)) / d;
    return true;
  }
};

}  // namespace

// How much of a pixel at canvas (x, y) the shade's clip keeps, 0..1.
float ClipKeeps(const RasterShade& s, float x, float y) {
  switch (s.clip) {
    case RasterShade::Clip::None:
      return 1.0f;
    case RasterShade::Clip::SoftRect: {
      const float ox = x - s.centreX, oy = y - s.centreY;
      const float dx = (ox * s.cosA - oy * s.sinA) * s.invHalfX;
      const float dy = (ox * s.sinA + oy * s.cosA) * s.invHalfY;
      return std::clamp((1.0f - std::abs(dx)) * s.sharpX, 0.0f, 1.0f) *
             std::clamp((1.0f - std::abs(dy)) * s.sharpY, 0.0f, 1.0f);
    }
    case RasterShade::Clip::Parallelogram: {
      const float px = x - s.ax, py = y - s.ay;
      const float t = (px * s.abx + py * s.aby) / s.ab2;
      const float u = (px * s.adx + py * s.ady) / s.ad2;
      return std::clamp(2.0f * std::min(t, 1.0f - t) * s.sharpX, 0.0f, 1.0f) *
             std::clamp(2.0f * std::min(u, 1.0f - u) * s.sharpY, 0.0f, 1.0f);
    }
    case RasterShade::Clip::Texture: {
      const float dx = (x - s.centreX) * s.invHalfX;
      const float dy = (y - s.centreY) * s.invHalfY;
      if (std::abs(dx) > 1.0f || std::abs(dy) > 1.0f || s.mask.pixels == nullptr) return 0.0f;
      // The mask's rows run top first, the canvas's y up.
      const int tx = Texel((dx * 0.5f + 0.5f) * static_cast<float>(s.mask.width), s.mask.width);
      const int ty = Texel((0.5f - dy * 0.5f) * static_cast<float>(s.mask.height), s.mask.height);
      return static_cast<float>(s.mask.pixels[static_cast<std::ptrdiff_t>(ty) * s.mask.width + tx] >> 24) / 255.0f;
    }
  }
  return 1.0f;
}

namespace {

// The scene's texel under target pixel (x, y), shifted by the wave at canvas (cx, cy).
std::uint32_t SceneTexel(const RasterShade& s, float x, float y, float cx, float cy) {
  const float u = x * s.sceneScaleX + s.waveX * std::sin(cy * s.waveFrequency + s.phase);
  const float v = y * s.sceneScaleY + s.waveY * std::cos(cx * s.waveFrequency + s.phase * 1.3f);
  return s.scene
      .pixels[static_cast<std::ptrdiff_t>(Texel(v, s.scene.height)) * s.scene.width + Texel(u, s.scene.width)];
}

// 65536 * 255 / a: a premultiplied channel times this, shifted down 16, is the straight one.
const std::array<std::uint32_t, 256>& Unpremultiplier() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t a = 1; a < 256; a++) t[a] = (255u * 65536u + a / 2) / a;
    return t;
  }();
  return table;
}

// A premultiplied pixel through the material's tint, blend and gamma, then kept by `keep`.
// The colour goes straight first, so the blend and gamma act on colour and not on coverage.
std::uint32_t ShadePixel(const RasterShade& s, std::uint32_t p, float keep) {
  const std::uint32_t a = p >> 24;
  const auto k = static_cast<std::uint32_t>(std::clamp(keep * s.tintA, 0.0f, 1.0f) * 256.0f);
  const std::uint32_t out = (a * k) >> 8;
  if (out == 0) return 0;
  const std::uint32_t up = Unpremultiplier()[a];
  const std::uint32_t r = s.red[std::min(255u, (((p >> 16) & 255) * up) >> 16)];
  const std::uint32_t g = s.green[std::min(255u, (((p >> 8) & 255) * up) >> 16)];
  const std::uint32_t b = s.blue[std::min(255u, ((p & 255) * up) >> 16)];
  return (out << 24) | (Div255(r * out) << 16) | (Div255(g * out) << 8) | Div255(b * out);
}

// The pixel columns [x0, x1) of the row at `yc` inside a convex polygon: where the row crosses
// its edges. False when the row misses it.
bool RowSpanOf(const RasterItem& item, float yc, int width, int& x0, int& x1) {
  float xl = std::numeric_limits<float>::max();
  float xr = std::numeric_limits<float>::lowest();
  for (int i = 0; i < item.count; i++) {
    const RasterVertex& p = item.vertices[static_cast<std::size_t>(i)];
    const RasterVertex& q = item.vertices[static_cast<std::size_t>((i + 1) % item.count)];
    if ((p.y <= yc) == (q.y <= yc)) continue;
    const float x = p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y);
    xl = std::min(xl, x);
    xr = std::max(xr, x);
  }
  if (xl >= xr) return false;
  CentresIn(xl, xr, 0, width, x0, x1);
  return true;
}

// Texel positions `steps` pixels along a row, added up as the drawing loop adds them: a row begun
// left of the columns drawn reaches the first of them with the texels a whole row has there.
void StepTo(float& u, float& v, const Gradient& grad, int steps) {
  for (int i = 0; i < steps; i++) u += grad.dudx, v += grad.dvdx;
}

// A polygon with a material: every pixel pays for its clip and colour, so only effects do.
void DrawShadedPolygon(const RasterItem& item, const Gradient& grad, const RasterTarget& target, int y0, int y1) {
  const RasterShade& shade = *item.shade;
  const Tint tint(item);
  const RasterTexture& tex = item.texture;
  const bool soft = item.softness > 0.0f;
  const bool scene = shade.scene.pixels != nullptr;
  const auto ramp = [&item](float d) { return std::clamp(d / item.softness, 0.0f, 1.0f); };
  // A textured sprite whose texels run along the pixel rows, cut by nothing or an unturned
  // rectangle, and no soft edge of the UI's own.
  const bool upright = !scene && !soft && tex.pixels != nullptr && grad.dudy == 0.0f && grad.dvdx == 0.0f &&
                       (item.shadeInside || shade.clip == RasterShade::Clip::None ||
                        (shade.clip == RasterShade::Clip::SoftRect && shade.sinA == 0.0f));
  for (int y = y0; y < y1; y++) {
    const float yc = static_cast<float>(y) + 0.5f;
    // Texel positions run from the row's own start, so a redraw of some columns only gives them
    // the pixels of a whole one.
    int xs = 0, x1 = 0;
    if (!RowSpanOf(item, yc, target.width, xs, x1)) continue;
    const int x0 = std::max(xs, target.firstColumn);
    if (x0 >= x1) continue;
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    const float rowFade = soft ? ramp(yc - item.fadeTop) * ramp(item.fadeBottom - yc) : 1.0f;
    const float cy = yc * shade.scaleY + shade.offsetY;
    // An unturned soft rectangle cuts a row by the same amount along y: once per row.
    const bool straight = !item.shadeInside && shade.clip == RasterShade::Clip::SoftRect && shade.sinA == 0.0f;
    const float rowKeep =
        straight ? std::clamp((1.0f - std::abs((cy - shade.centreY) * shade.invHalfY)) * shade.sharpY, 0.0f, 1.0f)
                 : 1.0f;
    if (rowKeep <= 0.0f) continue;
    const float us = grad.u0 + grad.dudx * (static_cast<float>(xs) + 0.5f - grad.x0) + grad.dudy * (yc - grad.y0);
    const float vs = grad.v0 + grad.dvdx * (static_cast<float>(xs) + 0.5f - grad.x0) + grad.dvdy * (yc - grad.y0);
    if (upright) {
      // An upright sprite (most particles): one texel row, columns stepped in fixed point.
      const std::uint32_t* src = tex.pixels + static_cast<std::ptrdiff_t>(Texel(vs, tex.height)) * tex.width;
      const auto stepU = static_cast<std::int64_t>(grad.dudx * 65536.0f);
      auto fixedU = static_cast<std::int64_t>(us * 65536.0f) + stepU * (x0 - xs);
      for (int x = x0; x < x1; x++, fixedU += stepU) {
        const std::uint32_t texel = src[std::clamp(static_cast<int>(fixedU >> 16), 0, tex.width - 1)];
        if (texel == 0) continue;
        float keep = rowKeep;
        if (straight) {
          const float cx = (static_cast<float>(x) + 0.5f) * shade.scaleX + shade.offsetX;
          keep *= std::clamp((1.0f - std::abs((cx - shade.centreX) * shade.invHalfX)) * shade.sharpX, 0.0f, 1.0f);
          if (keep <= 0.0f) continue;
        }
        WritePixel(row[x], ShadePixel(shade, tint.Apply(texel), keep));
      }
      continue;
    }
    float u = us, v = vs;
    StepTo(u, v, grad, x0 - xs);
    for (int x = x0; x < x1; x++, u += grad.dudx, v += grad.dvdx) {
      const float xc = static_cast<float>(x) + 0.5f;
      const float cx = xc * shade.scaleX + shade.offsetX;
      std::uint32_t s = 0;
      float keep = rowFade;
      if (scene) {
        // A haze: strongest at its centre (uv 0.5, 0.5), gone at its rim.
        const float du = u * 2.0f - 1.0f, dv = v * 2.0f - 1.0f;
        keep *= std::clamp(1.0f - (du * du + dv * dv), 0.0f, 1.0f);
        if (keep <= 0.0f) continue;
        s = tint.Apply(SceneTexel(shade, xc, yc, cx, cy));
      } else if (tex.pixels == nullptr) {
        s = tint.flat;
      } else {
        s = tint.Apply(tex.pixels[static_cast<std::ptrdiff_t>(Texel(v, tex.height)) * tex.width + Texel(u, tex.width)]);
      }
      if (s == 0) continue;
      if (straight) {
        keep *=
            rowKeep * std::clamp((1.0f - std::abs((cx - shade.centreX) * shade.invHalfX)) * shade.sharpX, 0.0f, 1.0f);
      } else if (!item.shadeInside) {
        keep *= ClipKeeps(shade, cx, cy);
      }
      if (soft) keep *= ramp(xc - item.fadeLeft) * ramp(item.fadeRight - xc);
      if (keep <= 0.0f) continue;
      WritePixel(row[x], ShadePixel(shade, s, keep));
    }
  }
}

void DrawPolygon(const RasterItem& item, const RasterTarget& target, int rowBegin, int rowEnd) {
  Gradient grad;
  if (item.count < 3 || !Gradient::For(item, grad)) return;
  float minY = std::numeric_limits<float>::max();
  float maxY = std::numeric_limits<float>::lowest();
  float minX = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest();
  for (int i = 0; i < item.count; i++) {
    const RasterVertex& p = item.vertices[static_cast<std::size_t>(i)];
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  // Wholly beside the columns drawn: no row needs its span.
  if (maxX <= static_cast<float>(target.firstColumn) || minX >= static_cast<float>(target.width)) return;
  int y0 = 0, y1 = 0;
  CentresIn(minY, maxY, 0, target.height, y0, y1);
  y0 = std::max(y0, rowBegin);
  y1 = std::min(y1, rowEnd);
  if (item.shade != nullptr) {
    DrawShadedPolygon(item, grad, target, y0, y1);
    return;
  }
  const Tint tint(item);
  const RasterTexture& tex = item.texture;
  const bool soft = item.softness > 0.0f;
  const auto ramp = [&item](float d) { return std::clamp(d / item.softness, 0.0f, 1.0f); };
  for (int y = y0; y < y1; y++) {
    const float yc = static_cast<float>(y) + 0.5f;
    int xs = 0, x1 = 0;
    if (!RowSpanOf(item, yc, target.width, xs, x1)) continue;
    const int x0 = std::max(xs, target.firstColumn);
    if (x0 >= x1) continue;
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    const float rowFade = soft ? ramp(yc - item.fadeTop) * ramp(item.fadeBottom - yc) : 1.0f;
    const float us = grad.u0 + grad.dudx * (static_cast<float>(xs) + 0.5f - grad.x0) + grad.dudy * (yc - grad.y0);
    const float vs = grad.v0 + grad.dvdx * (static_cast<float>(xs) + 0.5f - grad.x0) + grad.dvdy * (yc - grad.y0);
    float u = us, v = vs;
    StepTo(u, v, grad, x0 - xs);
    for (int x = x0; x < x1; x++, u += grad.dudx, v += grad.dvdx) {
      std::uint32_t s =
          tex.pixels == nullptr
              ? tint.flat
              : tint.Apply(
                    tex.pixels[static_cast<std::ptrdiff_t>(Texel(v, tex.height)) * tex.width + Texel(u, tex.width)]);
      if (soft) {
        const float xc = static_cast<float>(x) + 0.5f;
        const float fade = rowFade * ramp(xc - item.fadeLeft) * ramp(item.fadeRight - xc);
        s = ScaleChannels(s, static_cast<std::uint32_t>(fade * 256.0f));
      }
      WritePixel(row[x], s);
    }
  }
}

}  // namespace

void RasterItems(std::span<const RasterItem> items, const RasterTarget& target, int rowBegin, int rowEnd) {
  rowBegin = std::max(rowBegin, 0);
  rowEnd = std::min(rowEnd, target.height);
  if (target.pixels == nullptr || rowBegin >= rowEnd) return;
  std::vector<int> columns;
  for (const RasterItem& item : items) {
    if (item.a == 0) continue;
    if (item.polygon) {
      DrawPolygon(item, target, rowBegin, rowEnd);
    } else {
      DrawRectangle(item, target, rowBegin, rowEnd, columns);
    }
  }
}

void Premultiply(std::vector<std::uint32_t>& pixels) {
  for (std::uint32_t& p : pixels) {
    const std::uint32_t a = p >> 24;
    if (a != 255) p = (a << 24) | (ScaleChannels(p, Factor(a)) & 0x00FFFFFFu);
  }
}

namespace {

// One RGBA8 pixel (its bytes at `in`) as a premultiplied ARGB8888 texel. No branch and no call,
// so loops of it vectorise; an opaque pixel's factor is 256 and keeps it as it is.
std::uint32_t TexelOf(const std::uint8_t* in) {
  const std::uint32_t a = in[3];
  const std::uint32_t f = a + (a >> 7);
  return (a << 24) | (((in[0] * f) >> 8) << 16) | (((in[1] * f) >> 8) << 8) | ((in[2] * f) >> 8);
}

}  // namespace

void PremultipliedFromRgba(std::span<const std::uint8_t> rgba, std::vector<std::uint32_t>& out) {
  const std::size_t count = rgba.size() / 4;
  out.resize(count);
  for (std::size_t i = 0; i < count; i++) out[i] = TexelOf(&rgba[i * 4]);
}

void PremultiplyRgbaInPlace(std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; i++) {
    std::uint8_t bytes[4];
    std::memcpy(bytes, &pixels[i], 4);
    pixels[i] = TexelOf(bytes);
  }
}

}  // namespace engine::sdl
