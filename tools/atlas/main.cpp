// atlas_generator OUT_DIR: draws the game's sprites and writes OUT_DIR/game_atlas.png with its
// sprite table OUT_DIR/game_atlas.json (name -> x, y, w, h in pixels from the top left, and the
// slicing border of sliced sprites). The output is the same on every run.
#include "atlas/sprites.h"
#include "engine/draw_list.h"
#include "engine/sdl/offscreen_renderer.h"
#include "engine/sdl/png.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kAtlasWidth = 2048;
// Space between sprites, so filtering at an edge never picks up a neighbour.
constexpr int kPadding = 2;

struct Placed {
  const tools::Sprite* sprite;
  int x;
  int y;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::fprintf(stderr, "usage: atlas_generator OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  const std::vector<tools::Sprite> sprites = tools::DrawGameSprites();

  // Shelves, tallest sprites first.
  std::vector<const tools::Sprite*> order;
  for (const tools::Sprite& s : sprites) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](const tools::Sprite* a, const tools::Sprite* b) {
    return a->canvas.Height() > b->canvas.Height();
  });
  std::vector<Placed> placed;
  int x = kPadding;
  int y = kPadding;
  int shelf = 0;
  for (const tools::Sprite* s : order) {
    if (x + s->canvas.Width() + kPadding > kAtlasWidth) {
      x = kPadding;
      y += shelf + kPadding;
      shelf = 0;
    }
    placed.push_back({s, x, y});
    x += s->canvas.Width() + kPadding;
    shelf = std::max(shelf, s->canvas.Height());
  }
  // Rows rounded to 64: every GPU the game targets takes textures of any size.
  const int height = (y + shelf + kPadding + 63) / 64 * 64;

  engine::Image atlas;
  atlas.width = kAtlasWidth;
  atlas.height = height;
  atlas.rgba.assign(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(height) * 4, 0);
  nlohmann::json table;
  table["texture"] = "game_atlas.png";
  table["width"] = kAtlasWidth;
  table["height"] = height;
  nlohmann::json& entries = table["sprites"];
  entries = nlohmann::json::object();
  for (const Placed& p : placed) {
    const tools::Canvas& c = p.sprite->canvas;
    const std::vector<std::uint8_t> pixels = c.ToRgba8();
    for (int row = 0; row < c.Height(); row++) {
      std::memcpy(&atlas.rgba[(static_cast<std::size_t>(p.y + row) * kAtlasWidth + static_cast<std::size_t>(p.x)) * 4],
                  &pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(c.Width()) * 4],
                  static_cast<std::size_t>(c.Width()) * 4);
    }
    nlohmann::json entry = {{"x", p.x}, {"y", p.y}, {"w", c.Width()}, {"h", c.Height()}};
    const int* b = p.sprite->border;
    if (b[0] != 0 || b[1] != 0 || b[2] != 0 || b[3] != 0) {
      entry["border"] = {{"left", b[0]}, {"bottom", b[1]}, {"right", b[2]}, {"top", b[3]}};
    }
    entries[p.sprite->name] = entry;
  }

  const std::vector<std::uint8_t> png = engine::sdl::EncodePng(atlas);
  const std::string json = table.dump(2) + "\n";
  if (png.empty() || !engine::sdl::WriteFileAtomically(outDir / "game_atlas.png", png) ||
      !engine::sdl::WriteFileAtomically(outDir / "game_atlas.json",
                                        std::vector<std::uint8_t>(json.begin(), json.end()))) {
    std::fprintf(stderr, "atlas_generator: cannot write the atlas into %s\n", outDir.string().c_str());
    return 1;
  }
  std::printf("atlas_generator: %zu sprites in %d x %d, written to %s\n", sprites.size(), kAtlasWidth, height,
              outDir.string().c_str());
  return 0;
}
