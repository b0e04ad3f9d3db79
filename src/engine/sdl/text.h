#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own tag for TTF_Font

namespace engine::sdl {

/// Size in canvas units of `utf8` set in DejaVu Sans (Bold when `bold`), each character DejaVu
/// lacks in the CJK font behind it, at `fontSize` units per
/// line; lines break at '\n' and, when `maxWidth` > 0, between words to fit it. Needs no display;
/// main thread only. Zero size when the font cannot be opened.
glm::vec2 MeasureText(std::string_view utf8, float fontSize, bool bold, float maxWidth = 0.0f);

/// Text broken into lines, with each line's width, in canvas units.
struct TextLayout {
  std::vector<std::string> lines;
  std::vector<float> widths;
  glm::vec2 size{0.0f};
};

/// The line breaking that both MeasureText and the renderer use.
TextLayout LayoutText(std::string_view utf8, float fontSize, bool bold, float maxWidth = 0.0f);

/// A stretch of one line set in one font of the chain.
struct TextRun {
  std::string text;
  _TTF_Font* font = nullptr;
};

/// `line` cut into runs by font at `pointSize`: DejaVu where it has the character, else the CJK
/// font where that has it, else DejaVu (its box). Spaces stay in the run they are in. Empty when
/// DejaVu cannot be opened.
std::vector<TextRun> FontRuns(const std::string& line, bool bold, int pointSize);

/// Whether a font of the chain draws `codePoint` (not as a missing-glyph box).
bool FontChainProvides(char32_t codePoint, bool bold);

/// The code points of `utf8`; a malformed byte reads as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

/// The folder of the DejaVu fonts (default: Debian's fonts-dejavu-core folder). Fonts already
/// open stay open until the next CheckFonts or a change of folder.
void SetFontDir(std::filesystem::path dir);
const std::filesystem::path& FontDir();

/// Opens both fonts; on failure logs one error naming the file and the package, answers false.
bool CheckFonts();

}  // namespace engine::sdl
