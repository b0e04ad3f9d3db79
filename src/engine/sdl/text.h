#pragma once

#include <glm/vec2.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

/// Size in canvas units of `utf8` set in DejaVu Sans (Bold when `bold`) at `fontSize` units per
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

/// The folder of the DejaVu fonts (default: Debian's fonts-dejavu-core folder). Fonts already
/// open stay open until the next CheckFonts or a change of folder.
void SetFontDir(std::filesystem::path dir);
const std::filesystem::path& FontDir();

/// Opens both fonts; on failure logs one error naming the file and the package, answers false.
bool CheckFonts();

}  // namespace engine::sdl
