#pragma once

#include "engine/draw_list.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::sdl {

/// Decodes PNG bytes into RGBA8 pixels, rows top to bottom. None (and a logged warning) when
/// the bytes are not a readable PNG.
std::shared_ptr<Image> DecodePng(const std::vector<std::uint8_t>& bytes);
/// The same, with the raster's texels (Image::texels) made from the decoded pixels.
std::shared_ptr<Image> DecodePngForDrawing(const std::vector<std::uint8_t>& bytes);

/// Encodes `image` as PNG bytes. Empty (and a logged warning) when the image is empty or its
/// pixel buffer does not match its size.
std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace engine::sdl
