#include "engine/image_decoder.h"

#include "engine/log.h"

#include <mutex>

namespace engine {
namespace {

// Web requests decode on whichever thread asks for their texture.
std::mutex& DecoderMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<const ImageDecoder>& Registered() {
  static std::shared_ptr<const ImageDecoder> decoder;
  return decoder;
}

}  // namespace

void SetImageDecoder(std::shared_ptr<const ImageDecoder> decoder) {
  std::lock_guard lock(DecoderMutex());
  Registered() = std::move(decoder);
}

std::shared_ptr<Image> DecodeImage(const std::vector<std::uint8_t>& bytes) {
  std::shared_ptr<const ImageDecoder> decoder;
  {
    std::lock_guard lock(DecoderMutex());
    decoder = Registered();
  }
  if (!decoder) {
    Log::Error("Image: no image decoder is registered, so the image is not decoded");
    return nullptr;
  }
  return decoder->Decode(bytes);
}

}  // namespace engine
