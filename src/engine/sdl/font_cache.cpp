/*
 * Opens the bold and regular fonts and a fallback font at the sizes asked for, and keeps them open
 * for reuse. Requests for the main fonts all end in Open, while FallbackAt keeps its own map; both
 * start SDL_ttf on first need and load through OpenFile, which maps a font file once and shares
 * the bytes between sizes. Failures are remembered, so a missing font is logged once and not tried
 * again until Reset. The cache owns the fonts it returns, and a later request for another size may
 * close them.
 */
#include "engine/sdl/font_cache.h"

#include "engine/log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::sdl {
namespace {

// Text is measured at one size and scaled, so layout does not depend on the screen.
constexpr int kReferencePoints = 64;
// Enough distinct sizes for a screen of labels; older sizes are closed first.
constexpr std::size_t kMaxOpenFonts = 24;

}  // namespace

FontCache& FontCache::Get() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() : dir_(SLUGGER_FONT_DIR), fallbackFile_(SLUGGER_CJK_FONT_FILE) {}

int FontCache::ReferencePoints() { return kReferencePoints; }

FontCache::~FontCache() {
  // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  CloseAll();
  if (ttfReady_) TTF_Quit();
}

std::filesystem::path FontCache::FileOf(bool bold) const {
  return dir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

// The order matters: open fonts read from the mapped files as glyphs are needed, so unmapping
// first would leave them pointing at memory that is gone.
void FontCache::CloseAll() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  for (auto& [key, font] : fallbackFonts_) TTF_CloseFont(font);
  fallbackFonts_.clear();
  lastUse_.clear();
  // No font reads its file any more.
  for (auto& [file, mapping] : mappings_) munmap(const_cast<void*>(mapping.data), mapping.size);
  mappings_.clear();
}

_TTF_Font* FontCache::OpenFile(const std::filesystem::path& file, int pointSize) {
  auto it = mappings_.find(file);
  if (it == mappings_.end()) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // An empty file is turned away here too, because mmap refuses a length of zero.
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) {
      if (fd >= 0) close(fd);
      // SDL_ttf says why in its own words.
      return TTF_OpenFont(file.c_str(), pointSize);
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (data == MAP_FAILED) return TTF_OpenFont(file.c_str(), pointSize);
    it = mappings_.emplace(file, Mapping{data, size}).first;
  }
  // This only wraps the mapped bytes without copying them, so the mapping has to outlive the font.
  // The 1 passed below makes SDL_ttf free the wrapper along with the font, but not the bytes.
  SDL_RWops* bytes = SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
  return bytes != nullptr ? TTF_OpenFontRW(bytes, 1, pointSize) : nullptr;
}

void FontCache::SetDir(std::filesystem::path dir) {
  dir_ = std::move(dir);
  Reset();
}

void FontCache::SetFallbackFile(std::filesystem::path file) {
  fallbackFile_ = std::move(file);
  Reset();
}

// Forgets everything learned from the old files. Clearing the failure flags lets a font that could
// not be opened be tried again, and the line height ratios must be measured anew because another
// font may have other proportions.
void FontCache::Reset() {
  CloseAll();
  fallbackFailed_ = false;
  lineHeightPerPoint_[0] = lineHeightPerPoint_[1] = 0.0f;
  failed_[0] = failed_[1] = false;
}

_TTF_Font* FontCache::Open(bool bold, int pointSize) {
  const int weight = bold ? 1 : 0;
  if (failed_[weight] || !StartTtf()) return nullptr;
  const auto key = std::make_pair(bold, pointSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    lastUse_[key] = ++useCounter_;
    return it->second;
  }
  const std::string file = FileOf(bold).string();
  TTF_Font* font = OpenFile(file, pointSize);
  if (font == nullptr) {
    // Marks this weight only; the other one can still open.
    failed_[weight] = true;
    Log::Error("Fonts: cannot open " + file + " (" + TTF_GetError() + "); install Debian's fonts-dejavu-core package");
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (fonts_.size() >= kMaxOpenFonts) {
    auto oldest = std::min_element(lastUse_.begin(), lastUse_.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    // The reference fonts stay: every measurement uses them.
    if (oldest != lastUse_.end() && oldest->first.second != kReferencePoints) {
      TTF_CloseFont(fonts_[oldest->first]);
      fonts_.erase(oldest->first);
      // Erased last, since this iterator supplies the key for the two lines above.
      lastUse_.erase(oldest);
    }
  }
  fonts_[key] = font;
  lastUse_[key] = ++useCounter_;
  // Measured once per weight, from whichever size opens first, and then used for every size. A
  // font 75 pixels high at 64 points gives about 1.17.
  if (lineHeightPerPoint_[weight] <= 0.0f) {
    lineHeightPerPoint_[weight] = static_cast<float>(TTF_FontHeight(font)) / static_cast<float>(pointSize);
  }
  return font;
}

bool FontCache::StartTtf() {
  if (ttfReady_) return true;
  // With SDL_ttf not running, both flags can only be set by a failed TTF_Init below, so the start
  // is not attempted again.
  if (failed_[0] && failed_[1]) return false;
  // TTF needs no video subsystem, so this works on machines without a display.
  if (TTF_Init() != 0) {
    Log::Error(std::string("Fonts: SDL_ttf cannot start: ") + TTF_GetError());
    failed_[0] = failed_[1] = true;
    return false;
  }
  ttfReady_ = true;
  return true;
}

_TTF_Font* FontCache::FallbackAt(bool bold, int pointSize) {
  if (fallbackFailed_ || !StartTtf()) return nullptr;
  const auto key = std::make_pair(bold, pointSize);
  if (auto it = fallbackFonts_.find(key); it != fallbackFonts_.end()) return it->second;
  const std::string file = fallbackFile_.string();
  TTF_Font* font = OpenFile(file, pointSize);
  if (font == nullptr) {
    fallbackFailed_ = true;
    Log::Warning("Fonts: cannot open " + file + " (" + TTF_GetError() +
                 "); Japanese, Korean and Chinese text shows as boxes: install Debian's fonts-wqy-zenhei package");
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // The CJK font has one weight; SDL_ttf emboldens it to stand beside DejaVu Sans Bold.
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // Few sizes of CJK text show at once; past the limit they start over.
  if (fallbackFonts_.size() >= kMaxOpenFonts) {
    for (auto& [k, f] : fallbackFonts_) TTF_CloseFont(f);
    // Every fallback font handed out before this point is now closed.
    fallbackFonts_.clear();
  }
  fallbackFonts_[key] = font;
  return font;
}

_TTF_Font* FontCache::At(bool bold, int pointSize) { return Open(bold, pointSize); }

_TTF_Font* FontCache::Reference(bool bold) { return Open(bold, kReferencePoints); }

float FontCache::ReferenceLineHeight(bool bold) {
  TTF_Font* font = Reference(bold);
  return font != nullptr ? static_cast<float>(TTF_FontHeight(font)) : 0.0f;
}

// Turns a line height in pixels into a whole point size, or 0 when no font can be opened. With a
// ratio of 1.17, a height of 30 gives 25.6 and so 26 points. The result is held between 1 and
// 2000, so 0 stays free to mean failure.
int FontCache::PointsForLineHeight(bool bold, float pixelLineHeight) {
  const int weight = bold ? 1 : 0;
  // Reference is called for its side effect: opening the font fills in the ratio that the division
  // below needs to be above zero.
  if (lineHeightPerPoint_[weight] <= 0.0f && Reference(bold) == nullptr) return 0;
  const float points = pixelLineHeight / lineHeightPerPoint_[weight];
  return std::clamp(static_cast<int>(std::lround(points)), 1, 2000);
}

_TTF_Font* FontCache::ForLineHeight(bool bold, float pixelLineHeight) {
  const int points = PointsForLineHeight(bold, pixelLineHeight);
  return points > 0 ? Open(bold, points) : nullptr;
}

}  // namespace engine::sdl
