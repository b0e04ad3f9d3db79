/*
 * Keeps one decoder and one encoder for the whole process and passes image work on to them. A
 * single mutex guards both registrations, but it is held only while a shared pointer is copied or
 * replaced. The codec itself runs outside the lock, so threads can decode at the same time, and a
 * codec replaced meanwhile lives on until its running calls end.
 */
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

// The reference is to shared state, so it may be used only while DecoderMutex is held.
std::shared_ptr<const ImageDecoder>& Registered() {
  static std::shared_ptr<const ImageDecoder> decoder;
  return decoder;
}

std::shared_ptr<const ImageEncoder>& RegisteredEncoder() {
  static std::shared_ptr<const ImageEncoder> encoder;
  return encoder;
}

}  // namespace

void SetImageDecoder(std::shared_ptr<const ImageDecoder> decoder) {
  std::lock_guard lock(DecoderMutex());
  // A previous decoder with no other owner is destroyed here, under the lock, so its destructor
  // must not call back into these functions.
  Registered() = std::move(decoder);
}

namespace {

std::shared_ptr<const ImageDecoder> CurrentDecoder() {
  std::shared_ptr<const ImageDecoder> decoder;
  {
    std::lock_guard lock(DecoderMutex());
    decoder = Registered();
  }
  if (!decoder) Log::Error("Image: no image decoder is registered, so the image is not decoded");
  return decoder;
}

}  // namespace

std::shared_ptr<Image> DecodeImage(const std::vector<std::uint8_t>& bytes) {
  const std::shared_ptr<const ImageDecoder> decoder = CurrentDecoder();
  return decoder ? decoder->Decode(bytes) : nullptr;
}

std::shared_ptr<Image> DecodeImageForDrawing(const std::vector<std::uint8_t>& bytes) {
  const std::shared_ptr<const ImageDecoder> decoder = CurrentDecoder();
  return decoder ? decoder->DecodeForDrawing(bytes) : nullptr;
}

void SetImageEncoder(std::shared_ptr<const ImageEncoder> encoder) {
  std::lock_guard lock(DecoderMutex());
  RegisteredEncoder() = std::move(encoder);
}

std::vector<std::uint8_t> EncodeImage(const Image& image) {
  std::shared_ptr<const ImageEncoder> encoder;
  {
    std::lock_guard lock(DecoderMutex());
    encoder = RegisteredEncoder();
  }
  if (!encoder) {
    Log::Error("Image: no image encoder is registered, so the image is not encoded");
    return {};
  }
  return encoder->Encode(image);
}

}  // namespace engine
