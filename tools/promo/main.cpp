// promo_images UNITS_JSON OUT_ROOT: draws the promotion image of each of the maker's apps listed
// in UNITS_JSON, at its "imagePath" (standard, 180 px) and "imagePath_HD" (360 px) under
// OUT_ROOT, so that a file or http server rooted there serves them at the paths the units name.
// The unit's "art" picks the drawing. Writes OUT_ROOT/crossPromotion/images.stamp last. The
// output is the same on every run.
#include "atlas/canvas.h"
#include "engine/draw_list.h"
#include "engine/sdl/png.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using glm::vec2;
using tools::Canvas;
using tools::Hex;
using tools::Rgba;

// Draws each listed unit twice, at the standard and the HD size, and saves the pictures as PNGs
// below the output root. main reads the units, checks each path, and hands a fresh canvas to Draw,
// which picks one of the art functions by name; Write then encodes and stores the result. The art
// functions give every position and width as a fraction of the canvas side, so one function serves
// both sizes. Later fills cover earlier ones, so the order of the calls within a drawing matters.
// The first failure ends the run before the stamp is written.
constexpr int kStandardSize = 180;
constexpr int kHdSize = 360;

// The icon's ground: a rounded square, lighter at the top.
void Ground(Canvas& c, Rgba top, Rgba bottom) {
  // The canvas is square here, so its width stands for both sides. At 180 px the box is centred on
  // 90 and reaches 84.6 px each way, which leaves a margin of 5.4 px.
  const float s = c.Size().x;
  c.Fill([=](vec2 p) { return tools::RoundBox(p, vec2(s * 0.5f), vec2(s * 0.47f), s * 0.2f); },
         [=](vec2 p) { return tools::Mix(top, bottom, p.y / s); });
}

void Basketball(Canvas& c) {
  Ground(c, Hex(0x2A2F6B), Hex(0x141B3A));
  const float s = c.Size().x;
  const vec2 o(s * 0.5f, s * 0.52f);
  const float r = s * 0.32f;
  // The shadow goes down before the ball, which then covers all but the part that sticks out
  // below.
  c.Shadow([=](vec2 p) { return tools::Circle(p, o, r); }, vec2(0, s * 0.03f), s * 0.04f, 0.5f);
  c.Fill([=](vec2 p) { return tools::Circle(p, o, r); },
         [=](vec2 p) {
           return tools::Shade(Hex(0xF08A24), -0.3f * std::clamp((p.x + p.y - 2 * o.x) / (2 * r), 0.f, 1.f));
         });
  const Rgba seam = Hex(0x3A1A08);
  const float w = s * 0.012f;
  // Intersecting with the ball's circle trims the stroke, so no seam end sticks out past the rim.
  c.Fill(
      [=](vec2 p) {
        return tools::Intersect(tools::Segment(p, o - vec2(r, 0), o + vec2(r, 0), w), tools::Circle(p, o, r));
      },
      seam);
  c.Fill(
      [=](vec2 p) {
        return tools::Intersect(tools::Segment(p, o - vec2(0, r), o + vec2(0, r), w), tools::Circle(p, o, r));
      },
      seam);
  for (float side : {-1.0f, 1.0f}) {
    c.Fill(
        [=](vec2 p) {
          return tools::Intersect(tools::Ring(p, o + vec2(side * r * 1.25f, 0), r * 0.85f, w), tools::Circle(p, o, r));
        },
        seam);
  }
}

void Puck(Canvas& c) {
  Ground(c, Hex(0x4FC3F7), Hex(0x1F6FA8));
  const float s = c.Size().x;
  const vec2 o(s * 0.5f, s * 0.56f);
  // Ice lines, then the puck: a dark disc seen from above at a slant.
  c.Fill([=](vec2 p) { return tools::Segment(p, vec2(s * 0.1f, s * 0.3f), vec2(s * 0.9f, s * 0.3f), s * 0.015f); },
         Hex(0xFF6B5B, 0.8f));
  c.Shadow([=](vec2 p) { return tools::Ellipse(p, o, vec2(s * 0.3f, s * 0.16f)); }, vec2(0, s * 0.04f), s * 0.04f,
           0.5f);
  // The puck's side is the same ellipse moved down by 0.06 s, joined to a box that fills the
  // height between the two. At 180 px the box runs from y 100.8 to 111.6.
  c.Fill(
      [=](vec2 p) {
        return tools::Union(tools::Ellipse(p, o + vec2(0, s * 0.06f), vec2(s * 0.3f, s * 0.16f)),
                            tools::RoundBox(p, o + vec2(0, s * 0.03f), vec2(s * 0.3f, s * 0.03f), 0));
      },
      Hex(0x0B0E1C));
  // The top face must come after the side, whose box would otherwise cover its lower half.
  c.Fill([=](vec2 p) { return tools::Ellipse(p, o, vec2(s * 0.3f, s * 0.16f)); }, Hex(0x2B3150));
  c.Fill([=](vec2 p) { return tools::Star(p, vec2(s * 0.5f, s * 0.26f), 5, s * 0.09f, s * 0.04f); }, Hex(0xFFC83D));
}

void Golf(Canvas& c) {
  Ground(c, Hex(0xA5E65A), Hex(0x2E8B57));
  const float s = c.Size().x;
  c.Fill([=](vec2 p) { return tools::Segment(p, vec2(s * 0.68f, s * 0.22f), vec2(s * 0.68f, s * 0.62f), s * 0.012f); },
         Hex(0xF4F1E8));
  c.Fill(
      [=](vec2 p) {
        return tools::Polygon(p, {vec2(s * 0.69f, s * 0.2f), vec2(s * 0.86f, s * 0.27f), vec2(s * 0.69f, s * 0.34f)});
      },
      Hex(0xFF6B5B));
  // The hole is painted after the pole and starts slightly above the pole's lower end (0.615 s
  // against 0.62 s), so it hides the foot.
  c.Fill([=](vec2 p) { return tools::Ellipse(p, vec2(s * 0.68f, s * 0.64f), vec2(s * 0.08f, s * 0.025f)); },
         Hex(0x14301F));
  const vec2 o(s * 0.38f, s * 0.62f);
  const float r = s * 0.17f;
  c.Shadow([=](vec2 p) { return tools::Circle(p, o, r); }, vec2(0, s * 0.03f), s * 0.03f, 0.45f);
  c.Fill([=](vec2 p) { return tools::Circle(p, o, r); }, Hex(0xF4F1E8));
  // Seven dimples sit evenly on a circle of 0.55 r, about 51.4 degrees apart, beginning at the
  // right. Each reaches out to 0.67 r at most, well inside the ball.
  for (int i = 0; i < 7; ++i) {
    const float a = static_cast<float>(i) * tools::kPi * 2.0f / 7.0f;
    const vec2 d = o + vec2(std::cos(a), std::sin(a)) * r * 0.55f;
    c.Fill([=](vec2 p) { return tools::Circle(p, d, r * 0.12f); }, Hex(0xC9C4B4));
  }
}

void Bowling(Canvas& c) {
  Ground(c, Hex(0xFF6B5B), Hex(0x8E2A33));
  const float s = c.Size().x;
  // A pin is a head, a body and a neck. The head ends at 0.34 s and the body begins at 0.4 s; the
  // neck box, from 0.32 s to 0.48 s, overlaps both and closes the gap. `dx` is in pixels, not a
  // fraction.
  const auto pin = [=](vec2 p, float dx) {
    const vec2 base(s * 0.5f + dx, 0);
    return tools::Union(tools::Union(tools::Circle(p, base + vec2(0, s * 0.27f), s * 0.07f),
                                     tools::Ellipse(p, base + vec2(0, s * 0.6f), vec2(s * 0.12f, s * 0.2f))),
                        tools::RoundBox(p, base + vec2(0, s * 0.4f), vec2(s * 0.045f, s * 0.08f), s * 0.02f));
  };
  for (float dx : {-0.2f, 0.2f}) {
    c.Fill([=](vec2 p) { return pin(p, s * dx); }, Hex(0xE9E3D3, 0.85f));
  }
  c.Shadow([=](vec2 p) { return pin(p, 0); }, vec2(0, s * 0.02f), s * 0.03f, 0.5f);
  c.Fill([=](vec2 p) { return pin(p, 0); }, Hex(0xF4F1E8));
  // The stripe is drawn wider than the neck and cut to the pin's outline: at 180 px a 36 px bar
  // becomes 16.2 px wide.
  c.Fill(
      [=](vec2 p) {
        return tools::Intersect(tools::RoundBox(p, vec2(s * 0.5f, s * 0.37f), vec2(s * 0.1f, s * 0.012f), 0),
                                pin(p, 0));
      },
      Hex(0xD8403A));
}

bool Draw(const std::string& art, Canvas& canvas) {
  if (art == "basketball")
    Basketball(canvas);
  else if (art == "puck")
    Puck(canvas);
  else if (art == "golf")
    Golf(canvas);
  else if (art == "bowling")
    Bowling(canvas);
  else
    return false;
  return true;
}

bool Write(const std::filesystem::path& file, const Canvas& canvas) {
  engine::Image image;
  image.width = canvas.Width();
  image.height = canvas.Height();
  image.rgba = canvas.ToRgba8();
  const std::vector<std::uint8_t> png = engine::sdl::EncodePng(image);
  // The error code is not looked at, because a folder that could not be made shows up as a failed
  // open in out.good() below.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // An empty encoding needs its own test: writing zero bytes leaves the stream good.
  return !png.empty() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: promo_images UNITS_JSON OUT_ROOT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
  // catches along with a file that did not open.
  const nlohmann::json units = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || units.is_discarded() || !units.is_array()) {
    std::fprintf(stderr, "promo_images: %s is not a JSON array of units\n", argv[1]);
    return 1;
  }
  const std::filesystem::path root = argv[2];
  for (const auto& unit : units) {
    const std::string art = unit.value("art", "");
    for (const auto& [key, size] : {std::pair{"imagePath", kStandardSize}, std::pair{"imagePath_HD", kHdSize}}) {
      // A missing key gives an empty path, which is refused below, so each unit needs both paths.
      const std::string path = unit.value(key, "");
      // Only plain relative paths: the images stay under the root.
      if (path.empty() || std::filesystem::path(path).is_absolute() || path.find("..") != std::string::npos) {
        std::fprintf(stderr, "promo_images: a unit has no plain relative %s\n", key);
        return 1;
      }
      Canvas canvas(size, size);
      // Drawing comes before writing, so an unknown art name leaves no file behind.
      if (!Draw(art, canvas)) {
        std::fprintf(stderr, "promo_images: unknown art \"%s\"\n", art.c_str());
        return 1;
      }
      if (!Write(root / path, canvas)) {
        std::fprintf(stderr, "promo_images: cannot write %s\n", (root / path).string().c_str());
        return 1;
      }
    }
  }
  // An ofstream makes no folders: crossPromotion must exist by now, for instance because an image
  // was written below it. An empty array still gets here and is stamped "0 units".
  std::ofstream stamp(root / "crossPromotion" / "images.stamp", std::ios::trunc);
  stamp << units.size() << " units\n";
  return stamp.good() ? 0 : 1;
}
