/*
 * Plugs text measuring, PNG decoding and encoding, and clipboard writing into the engine's
 * interfaces. The four adapter classes hold no state: each call is forwarded to a text, PNG or SDL
 * function. RegisterBackend creates one of each and hands it over as a shared pointer.
 */
#include "engine/sdl/backend.h"

#include "engine/clipboard.h"
#include "engine/image_decoder.h"
#include "engine/sdl/png.h"
#include "engine/sdl/text.h"
#include "engine/text_measure.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>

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
  std::shared_ptr<Image> DecodeForDrawing(const std::vector<std::uint8_t>& bytes) const override {
    return DecodePngForDrawing(bytes);
  }
};

class PngEncoder final : public ImageEncoder {
 public:
  std::vector<std::uint8_t> Encode(const Image& image) const override { return EncodePng(image); }
};

class SdlClipboard final : public ClipboardWriter {
 public:
  bool SetText(const std::string& text) const override {
    // Without a video subsystem (headless) there is no desktop clipboard to reach.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // SDL returns zero on success. It takes a C string, so text after an embedded NUL byte is not
    // copied.
    return SDL_SetClipboardText(text.c_str()) == 0;
  }
};

}  // namespace

// Each call makes new adapters, which answer just as the earlier ones did because they keep
// nothing between calls.
void RegisterBackend() {
  SetTextMeasurer(std::make_shared<SdlTextMeasurer>());
  SetImageDecoder(std::make_shared<PngDecoder>());
  SetImageEncoder(std::make_shared<PngEncoder>());
  SetClipboardWriter(std::make_shared<SdlClipboard>());
}

}  // namespace engine::sdl
