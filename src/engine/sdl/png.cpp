#include "engine/sdl/png.h"

#include "engine/log.h"
#include "engine/sdl/software_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace engine::sdl {
namespace {

// An SDL stream that appends to a byte vector, so PNGs are encoded without a temporary file.
struct VectorSink {
  std::vector<std::uint8_t>* out;
  Sint64 position = 0;
};

Sint64 SinkSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<VectorSink*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* sink = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = sink->position;
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink->out->size());
  if (base + offset < 0) return -1;
  sink->position = base + offset;
  return sink->position;
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* sink = static_cast<VectorSink*>(rw->hidden.unknown.data1);
  const std::size_t bytes = size * count;
  const auto at = static_cast<std::size_t>(sink->position);
  if (sink->out->size() < at + bytes) sink->out->resize(at + bytes);
  if (bytes > 0) std::memcpy(sink->out->data() + at, data, bytes);
  sink->position += static_cast<Sint64>(bytes);
  return count;
}

int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

namespace {

// The pixels of PNG `bytes` as an RGBA32 surface (R, G, B, A in memory whatever the byte order,
// as Image keeps them), and the image with them copied; none (warned) when not a readable PNG.
std::shared_ptr<Image> Decode(const std::vector<std::uint8_t>& bytes, bool forDrawing) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Warning("PNG: no bytes to decode");
    return nullptr;
  }
  SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (in == nullptr || !IMG_isPNG(in)) {
    if (in != nullptr) SDL_RWclose(in);
    Log::Warning("PNG: the bytes are not a PNG image");
    return nullptr;
  }
  SDL_Surface* decoded = IMG_LoadPNG_RW(in);
  SDL_RWclose(in);
  if (decoded == nullptr) {
    Log::Warning(std::string("PNG: cannot decode: ") + IMG_GetError());
    return nullptr;
  }
  // A PNG with alpha decodes to RGBA32 already; only other PNGs pay for a conversion.
  SDL_Surface* rgba = decoded;
  if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
      Log::Warning(std::string("PNG: cannot convert pixels: ") + SDL_GetError());
      return nullptr;
    }
  }
  std::shared_ptr<SDL_Surface> surface(rgba, SDL_FreeSurface);
  auto image = std::make_shared<Image>();
  image->width = rgba->w;
  image->height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  // Appended row by row rather than zeroed first and overwritten: an atlas is megabytes.
  image->rgba.reserve(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; y++) {
    const auto* from = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    image->rgba.insert(image->rgba.end(), from, from + row);
  }
  // The surface's own memory becomes the texels: a fresh buffer of that size costs more in page
  // faults than the conversion itself.
  if (forDrawing && static_cast<std::size_t>(rgba->pitch) == row) {
    auto* texels = static_cast<std::uint32_t*>(rgba->pixels);
    PremultiplyRgbaInPlace(texels, static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    image->texels = std::shared_ptr<const std::uint32_t>(surface, texels);
    image->texelsVersion = image->version;
  }
  SDL_UnlockSurface(rgba);
  return image;
}

}  // namespace

std::shared_ptr<Image> DecodePng(const std::vector<std::uint8_t>& bytes) { return Decode(bytes, false); }

std::shared_ptr<Image> DecodePngForDrawing(const std::vector<std::uint8_t>& bytes) { return Decode(bytes, true); }

std::vector<std::uint8_t> EncodePng(const Image& image) {
  const std::size_t expected =
      static_cast<std::size_t>(std::max(image.width, 0)) * static_cast<std::size_t>(std::max(image.height, 0)) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected ||
      image.width > std::numeric_limits<int>::max() / 4) {
    Log::Warning("PNG: cannot encode an image of " + std::to_string(image.width) + " x " +
                 std::to_string(image.height) + " with " + std::to_string(image.rgba.size()) + " bytes");
    return {};
  }
  // SDL only reads the pixels, but its signature takes them mutable.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                            image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Warning(std::string("PNG: cannot wrap pixels: ") + SDL_GetError());
    return {};
  }
  std::vector<std::uint8_t> out;
  VectorSink sink{&out};
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) {
    SDL_FreeSurface(surface);
    return {};
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  rw->hidden.unknown.data1 = &sink;
  const int result = IMG_SavePNG_RW(surface, rw, 1);
  SDL_FreeSurface(surface);
  if (result != 0) {
    Log::Warning(std::string("PNG: cannot encode: ") + IMG_GetError());
    return {};
  }
  return out;
}

}  // namespace engine::sdl
