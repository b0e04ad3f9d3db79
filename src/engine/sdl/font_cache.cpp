#include "engine/sdl/font_cache.h"

#include "engine/log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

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

FontCache::FontCache() : dir_(SLUGGER_FONT_DIR) {}

FontCache::~FontCache() {
  CloseAll();
  if (ttfReady_) TTF_Quit();
}

std::filesystem::path FontCache::FileOf(bool bold) const {
  return dir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

void FontCache::CloseAll() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
  lastUse_.clear();
}

void FontCache::SetDir(std::filesystem::path dir) {
  dir_ = std::move(dir);
  Reset();
}

void FontCache::Reset() {
  CloseAll();
  lineHeightPerPoint_[0] = lineHeightPerPoint_[1] = 0.0f;
  failed_[0] = failed_[1] = false;
}

_TTF_Font* FontCache::Open(bool bold, int pointSize) {
  const int weight = bold ? 1 : 0;
  if (failed_[weight]) return nullptr;
  if (!ttfReady_) {
    // TTF needs no video subsystem, so this works on machines without a display.
    if (TTF_Init() != 0) {
      Log::Error(std::string("Fonts: SDL_ttf cannot start: ") + TTF_GetError());
      failed_[0] = failed_[1] = true;
      return nullptr;
    }
    ttfReady_ = true;
  }
  const auto key = std::make_pair(bold, pointSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    lastUse_[key] = ++useCounter_;
    return it->second;
  }
  const std::string file = FileOf(bold).string();
  TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
  if (font == nullptr) {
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
      lastUse_.erase(oldest);
    }
  }
  fonts_[key] = font;
  lastUse_[key] = ++useCounter_;
  if (lineHeightPerPoint_[weight] <= 0.0f) {
    lineHeightPerPoint_[weight] = static_cast<float>(TTF_FontHeight(font)) / static_cast<float>(pointSize);
  }
  return font;
}

_TTF_Font* FontCache::Reference(bool bold) { return Open(bold, kReferencePoints); }

float FontCache::ReferenceLineHeight(bool bold) {
  TTF_Font* font = Reference(bold);
  return font != nullptr ? static_cast<float>(TTF_FontHeight(font)) : 0.0f;
}

_TTF_Font* FontCache::ForLineHeight(bool bold, float pixelLineHeight) {
  const int weight = bold ? 1 : 0;
  if (lineHeightPerPoint_[weight] <= 0.0f && Reference(bold) == nullptr) return nullptr;
  const float points = pixelLineHeight / lineHeightPerPoint_[weight];
  return Open(bold, std::clamp(static_cast<int>(std::lround(points)), 1, 2000));
}

}  // namespace engine::sdl
