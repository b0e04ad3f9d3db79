#include "engine/sdl/backend.h"

#include "engine/image_decoder.h"
#include "engine/sdl/png.h"
#include "engine/sdl/text.h"
#include "engine/text_measure.h"

#include <memory>

namespace engine::sdl {
namespace {

class SdlTextMeasurer final : public TextMeasurer {
 public:
  glm::vec2 Measure(std::string_view utf8, float fontSize, bool bold, float maxWidth) const override {
    return MeasureText(utf8, fontSize, bold, maxWidth);
  }
};

class PngDecoder final : public ImageDecoder {
 public:
  std::shared_ptr<Image> Decode(const std::vector<std::uint8_t>& bytes) const override { return DecodePng(bytes); }
};

}  // namespace

void RegisterBackend() {
  SetTextMeasurer(std::make_shared<SdlTextMeasurer>());
  SetImageDecoder(std::make_shared<PngDecoder>());
}

}  // namespace engine::sdl
