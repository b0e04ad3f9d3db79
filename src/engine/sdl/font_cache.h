#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own tag for TTF_Font

namespace engine::sdl {

/// Open fonts by weight and point size, and the ratio of line height to point size: DejaVu, and
/// behind it a CJK font for the characters DejaVu lacks (Japanese, Korean, Chinese). Main thread
/// only. Lives for the program; fonts are closed when a folder changes.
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
  /// The point size of ForLineHeight's font; 0 when DejaVu cannot be opened.
  int PointsForLineHeight(bool bold, float pixelLineHeight);
  /// DejaVu at `pointSize`; none when it cannot be opened.
  _TTF_Font* At(bool bold, int pointSize);
  /// The CJK font at `pointSize` (bold drawn by the renderer when `bold`); none (warning logged
  /// once) when its file cannot be opened: those characters then show as DejaVu's boxes.
  _TTF_Font* FallbackAt(bool bold, int pointSize);
  /// The point size text is measured at.
  static int ReferencePoints();
  /// The CJK font's file (default: Debian's fonts-wqy-zenhei).
  const std::filesystem::path& FallbackFile() const { return fallbackFile_; }
  /// Closes every font; the next use opens the CJK font from `file`.
  void SetFallbackFile(std::filesystem::path file);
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
  bool StartTtf();
  void CloseAll();
  // The font at `pointSize` from `file`'s bytes, mapped once and shared by all its sizes, so a
  // new size reads nothing from disk; none (SDL_ttf's error set) when it cannot be opened.
  _TTF_Font* OpenFile(const std::filesystem::path& file, int pointSize);

  // A font file mapped read-only for as long as fonts opened from it live.
  struct Mapping {
    const void* data = nullptr;
    std::size_t size = 0;
  };

  std::filesystem::path dir_;
  std::filesystem::path fallbackFile_;
  std::map<std::pair<bool, int>, _TTF_Font*> fonts_;
  std::map<std::pair<bool, int>, _TTF_Font*> fallbackFonts_;
  std::map<std::filesystem::path, Mapping> mappings_;
  bool fallbackFailed_ = false;
  std::uint64_t useCounter_ = 0;
  std::map<std::pair<bool, int>, std::uint64_t> lastUse_;
  float lineHeightPerPoint_[2] = {0.0f, 0.0f};
  bool failed_[2] = {false, false};
  bool ttfReady_ = false;
};

}  // namespace engine::sdl
