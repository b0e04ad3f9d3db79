#pragma once

#include "engine/draw_list.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Turns encoded image bytes (PNG) into RGBA8 pixels; the window backend's image codec does it,
/// so that the web requests need no window library of their own.
class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  /// The pixels of `bytes`, rows top to bottom; none (and a logged warning) when they are not a
  /// readable image.
  virtual std::shared_ptr<Image> Decode(const std::vector<std::uint8_t>& bytes) const = 0;
  /// The same, with the texels the backend draws from made too (Image::texels), for a worker
  /// to spend that time rather than the frame that first draws it.
  virtual std::shared_ptr<Image> DecodeForDrawing(const std::vector<std::uint8_t>& bytes) const {
    return Decode(bytes);
  }
};

/// Makes `decoder` the one DecodeImage asks (none: no decoder). The backend registers its own at
/// start-up; any thread may decode once it is set, so set it before starting work that decodes.
void SetImageDecoder(std::shared_ptr<const ImageDecoder> decoder);

/// Turns pixels into encoded bytes (PNG), for storing a picture; the window backend's codec does it.
class ImageEncoder {
 public:
  virtual ~ImageEncoder() = default;
  /// The encoded bytes of `image`; empty (and a logged warning) when it cannot be encoded.
  virtual std::vector<std::uint8_t> Encode(const Image& image) const = 0;
};

/// Makes `encoder` the one EncodeImage asks (none: no encoder), as SetImageDecoder.
void SetImageEncoder(std::shared_ptr<const ImageEncoder> encoder);

/// The registered encoder's PNG bytes of `image`; empty, and a logged error, when nothing is registered.
std::vector<std::uint8_t> EncodeImage(const Image& image);

/// The registered decoder's pixels of `bytes`; none, and a logged error, when nothing is registered.
std::shared_ptr<Image> DecodeImage(const std::vector<std::uint8_t>& bytes);
/// The same with the backend's texels made too (see ImageDecoder::DecodeForDrawing).
std::shared_ptr<Image> DecodeImageForDrawing(const std::vector<std::uint8_t>& bytes);

}  // namespace engine
