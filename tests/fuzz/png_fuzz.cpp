// Downloaded images (cross promotion, season pictures, atlases): any bytes decode to an image or
// to none, and decoded for drawing they give the same pixels with texels made from them.

#include "engine/sdl/png.h"
#include "engine/sdl/software_raster.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::shared_ptr<engine::Image> plain = engine::sdl::DecodePng(bytes);
  const std::shared_ptr<engine::Image> drawn = engine::sdl::DecodePngForDrawing(bytes);
  fuzz::Check((plain == nullptr) == (drawn == nullptr), "both decodings accept the same bytes");
  if (plain == nullptr) return 0;
  const std::size_t count = static_cast<std::size_t>(plain->width) * static_cast<std::size_t>(plain->height);
  fuzz::Check(plain->width > 0 && plain->height > 0 && plain->rgba.size() == count * 4, "the size fits the pixels");
  fuzz::Check(drawn->rgba == plain->rgba, "decoding for drawing keeps the pixels");
  if (drawn->texels != nullptr) {
    std::vector<std::uint32_t> expected;
    engine::sdl::PremultipliedFromRgba(drawn->rgba, expected);
    fuzz::Check(std::vector<std::uint32_t>(drawn->texels.get(), drawn->texels.get() + count) == expected,
                "the texels are the pixels premultiplied");
  }
  return 0;
}
