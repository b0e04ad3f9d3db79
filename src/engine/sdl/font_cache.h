#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own tag for TTF_Font

namespace engine::sdl {

/// Open DejaVu fonts by weight and point size, and the ratio of line height to point size.
/// Main thread only. Lives for the program; fonts are closed when the folder changes.
class FontCache {
 public:
  static FontCache& Get();

  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  /// The font whose line is about `pixelLineHeight` pixels high; none (error logged once per
  /// file) when its file cannot be opened.
  _TTF_Font* ForLineHeight(bool bold, float pixelLineHeight);
  /// The same as ForLineHeight at the size text is measured at.
  _TTF_Font* Reference(bool bold);
  /// Line height in pixels of the reference font.
  float ReferenceLineHeight(bool bold);
  /// Closes every font; the next use reopens them from `dir`.
  void SetDir(std::filesystem::path dir);
  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path FileOf(bool bold) const;
  /// Closes every font and forgets which files failed, so they are tried (and reported) anew.
  void Reset();

 private:
  FontCache();
  _TTF_Font* Open(bool bold, int pointSize);
  void CloseAll();

  std::filesystem::path dir_;
  std::map<std::pair<bool, int>, _TTF_Font*> fonts_;
  std::uint64_t useCounter_ = 0;
  std::map<std::pair<bool, int>, std::uint64_t> lastUse_;
  float lineHeightPerPoint_[2] = {0.0f, 0.0f};
  bool failed_[2] = {false, false};
  bool ttfReady_ = false;
};

}  // namespace engine::sdl
