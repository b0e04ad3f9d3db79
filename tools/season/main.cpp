// season_art SOURCES OUT: lays out the sources of the season's content bundles for make_bundle.
// Every folder of SOURCES that holds a bundle.json is copied to OUT/<folder>; the pictures its
// art.json names ({"path": "images/x.png", "art": "banner", "width": W, "height": H}) are drawn
// there. The output is the same on every run.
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

// A ribbon for the title: coral with a gold edge, bunting along its top and a star at each end.
void Banner(Canvas& c) {
  // The canvas need not be square. Edges, corners and stars are measured by the height alone, so a
  // wider banner gets a longer ribbon but no thicker border.
  const vec2 s = c.Size();
  const vec2 centre(s.x * 0.5f, s.y * 0.56f);
  const vec2 half(s.x * 0.46f, s.y * 0.34f);
  const auto ribbon = [=](vec2 p) { return tools::RoundBox(p, centre, half, s.y * 0.16f); };
  c.Shadow(ribbon, vec2(0, s.y * 0.05f), s.y * 0.06f, 0.5f);
  // The gold box is larger than the ribbon by 0.04 of the height on each side. The ribbon painted
  // over it leaves that much showing as the edge, 4 px on a banner 100 px high.
  c.Fill([=](vec2 p) { return tools::RoundBox(p, centre, half + vec2(s.y * 0.04f), s.y * 0.19f); }, Hex(0xFFC83D));
  // The gradient runs over the ribbon, not the canvas: at a height of 100 the ribbon spans y 22 to
  // 90, which map to 0 and 1.
  c.Fill(ribbon,
         [=](vec2 p) { return tools::Mix(Hex(0xFF7A66), Hex(0xC8453F), (p.y - centre.y + half.y) / (2 * half.y)); });
  // Bunting: small triangles in turn gold, chalk and sky along the top edge.
  const Rgba flags[] = {Hex(0xFFC83D), Hex(0xF4F1E8), Hex(0x4FC3F7)};
  const int count = 11;
  const float top = centre.y - half.y + s.y * 0.06f;
  for (int i = 0; i < count; ++i) {
    // The flags spread over 0.8 of the half width to each side. Dividing by count - 1 puts the
    // first and last exactly on those ends and flag 5 in the middle. The step is 0.16 of the half
    // width and a flag is 0.12 wide, so gaps remain between them.
    const float x = centre.x - half.x * 0.8f + half.x * 1.6f * static_cast<float>(i) / static_cast<float>(count - 1);
    const float w = half.x * 0.06f;
    c.Fill(
        [=](vec2 p) {
          return tools::Polygon(p, {{x - w, top}, {x + w, top}, {x, top + s.y * 0.16f}});
        },
        flags[i % 3]);
  }
  for (float side : {-1.0f, 1.0f}) {
    const vec2 at(centre.x + side * half.x * 0.86f, centre.y + s.y * 0.06f);
    c.Fill([=](vec2 p) { return tools::Star(p, at, 5, s.y * 0.16f, s.y * 0.07f); }, Hex(0xFFC83D));
  }
}

// A board over the outfield wall: navy with a chalk frame and two baseballs at its ends.
void Sign(Canvas& c) {
  const vec2 s = c.Size();
  const vec2 centre = c.Centre();
  const vec2 half(s.x * 0.48f, s.y * 0.42f);
  const auto board = [=](vec2 p) { return tools::RoundBox(p, centre, half, s.y * 0.1f); };
  c.Shadow(board, vec2(0, s.y * 0.04f), s.y * 0.05f, 0.5f);
  c.Fill(board, Hex(0xF4F1E8));
  // Taking the same amount off both half sizes leaves a frame of equal width all round, 6 px at a
  // height of 100.
  c.Fill([=](vec2 p) { return tools::RoundBox(p, centre, half - vec2(s.y * 0.06f), s.y * 0.07f); },
         [=](vec2 p) { return tools::Mix(Hex(0x2A2F6B), Hex(0x141B3A), (p.y - centre.y + half.y) / (2 * half.y)); });
  for (float side : {-1.0f, 1.0f}) {
    // The ball keeps its distance from the board's end whatever the width. At a height of 100 its
    // centre is 34 px in and its radius is 22, so it ends 12 px from the edge and 6 px from the
    // frame.
    const vec2 at(centre.x + side * (half.x - s.y * 0.34f), centre.y);
    const float r = s.y * 0.22f;
    c.Fill([=](vec2 p) { return tools::Circle(p, at, r); }, Hex(0xF4F1E8));
    // Both seams are rings centred 1.35 r to either side with radius r, so they pass 0.35 r from
    // the ball's centre; the intersection drops what lies outside the ball.
    for (float bend : {-1.0f, 1.0f}) {
      c.Fill(
          [=](vec2 p) {
            return tools::Intersect(tools::Ring(p, at + vec2(bend * r * 1.35f, 0), r, r * 0.06f),
                                    tools::Circle(p, at, r));
          },
          Hex(0xFF6B5B));
    }
  }
}

// False means the name is unknown and nothing was drawn; the caller must not write the canvas
// then.
bool Draw(const std::string& art, Canvas& canvas) {
  if (art == "banner") {
    Banner(canvas);
  } else if (art == "sign") {
    Sign(canvas);
  } else {
    return false;
  }
  return true;
}

bool Write(const std::filesystem::path& file, const Canvas& canvas) {
  engine::Image image;
  image.width = canvas.Width();
  image.height = canvas.Height();
  image.rgba = canvas.ToRgba8();
  const std::vector<std::uint8_t> png = engine::sdl::EncodePng(image);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The stream stays good when there is nothing to write, so an empty encoding is tested
  // separately. A failed open, for example in a folder that could not be made, shows in
  // out.good().
  return !png.empty() && out.good();
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "season_art: %s\n", text.c_str());
  return 1;
}

// The test for ".." looks at the text, not at path parts, so a harmless name like "a..b.png" is
// refused as well.
bool PlainRelative(const std::string& path) {
  return !path.empty() && !std::filesystem::path(path).is_absolute() && path.find("..") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: season_art SOURCES OUT\n");
    return 2;
  }
  const std::filesystem::path sources = argv[1];
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  // OUT is emptied first so that nothing from an earlier run remains. It must therefore not be
  // SOURCES or a folder above it, because the sources are read only after this.
  std::filesystem::remove_all(out, ec);
  std::vector<std::filesystem::path> folders;
  // The folders stay in directory order. Each is copied to its own folder under OUT, so that order
  // doesn't change the resulting files.
  for (std::filesystem::directory_iterator it(sources, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory() && std::filesystem::is_regular_file(it->path() / "bundle.json"))
      folders.push_back(it->path());
  }
  if (ec) return Fail("cannot list " + sources.string() + ": " + ec.message());
  for (const auto& folder : folders) {
    const std::filesystem::path target = out / folder.filename();
    // This makes OUT as well, which was just removed; copy would create only the last level of the
    // target.
    std::filesystem::create_directories(target, ec);
    std::filesystem::copy(folder, target,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
    if (ec) return Fail("cannot copy " + folder.string() + ": " + ec.message());
    const std::filesystem::path artFile = folder / "art.json";
    // Pictures are optional: a folder without art.json is finished once it is copied.
    if (!std::filesystem::exists(artFile)) continue;
    std::ifstream in(artFile);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json pictures = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || pictures.is_discarded() || !pictures.is_array()) return Fail(artFile.string() + " is not a JSON array");
    for (const auto& picture : pictures) {
      // value() works on objects only. Any other element gets an empty path and zero sizes, which
      // the check below refuses just like missing keys.
      const std::string path = picture.is_object() ? picture.value("path", "") : "";
      const int width = picture.is_object() ? picture.value("width", 0) : 0;
      const int height = picture.is_object() ? picture.value("height", 0) : 0;
      // The size is checked before the canvas is made, so a bad number never decides how large it
      // gets.
      if (!PlainRelative(path) || width < 1 || height < 1 || width > 4096 || height > 4096) {
        return Fail(artFile.string() + ": each picture needs a plain relative path and a size from 1 to 4096");
      }
      Canvas canvas(width, height);
      if (!Draw(picture.value("art", ""), canvas)) return Fail(artFile.string() + ": unknown art in " + path);
      // The picture goes into the copy, leaving SOURCES as it was. Since copying is done by now, a
      // drawn picture replaces a copied file of the same path.
      if (!Write(target / path, canvas)) return Fail("cannot write " + (target / path).string());
    }
  }
  return 0;
}
