#include "engine/sdl/text.h"

#include "engine/sdl/font_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace engine::sdl {
namespace {

// Layouts at a line height of one unit, by text, weight and wrap width over size: a label
// measured every frame costs one lookup.
struct LayoutKey {
  std::string text;
  bool bold;
  float unitMaxWidth;
  bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
  std::size_t operator()(const LayoutKey& k) const {
    return std::hash<std::string>()(k.text) ^ (std::hash<float>()(k.unitMaxWidth) * 31) ^ (k.bold ? 7 : 0);
  }
};

constexpr std::size_t kMaxCachedLayouts = 4096;

float LineWidth(TTF_Font* font, const std::string& line) {
  if (line.empty()) return 0.0f;
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

// Breaks at '\n', then greedily between words when a wrap width is set; a word wider than the
// wrap width keeps a line of its own rather than being cut.
TextLayout LayoutUnit(const std::string& text, bool bold, float unitMaxWidth) {
  TextLayout out;
  FontCache& fonts = FontCache::Get();
  TTF_Font* font = fonts.Reference(bold);
  const float lineHeight = fonts.ReferenceLineHeight(bold);
  if (font == nullptr || lineHeight <= 0.0f || text.empty()) return out;
  const float toUnit = 1.0f / lineHeight;
  const float maxPixels = unitMaxWidth * lineHeight;

  auto push = [&](std::string line, float width) {
    out.lines.push_back(std::move(line));
    out.widths.push_back(width * toUnit);
  };
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    if (unitMaxWidth <= 0.0f) {
      push(paragraph, LineWidth(font, paragraph));
    } else {
      std::string line;
      float lineWidth = 0.0f;
      std::size_t pos = 0;
      bool any = false;
      while (pos <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', pos);
        if (space == std::string::npos) space = paragraph.size();
        const std::string word = paragraph.substr(pos, space - pos);
        const std::string candidate = any ? line + " " + word : word;
        const float width = LineWidth(font, candidate);
        if (!any || width <= maxPixels) {
          line = candidate;
          lineWidth = width;
        } else {
          push(line, lineWidth);
          line = word;
          lineWidth = LineWidth(font, word);
        }
        any = true;
        pos = space + 1;
      }
      push(line, lineWidth);
    }
    start = end + 1;
  }
  for (float w : out.widths) out.size.x = std::max(out.size.x, w);
  out.size.y = static_cast<float>(out.lines.size());
  return out;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, float fontSize, bool bold, float maxWidth) {
  if (fontSize <= 0.0f || utf8.empty()) return {};
  static std::unordered_map<LayoutKey, TextLayout, LayoutKeyHash> cache;
  static std::filesystem::path cachedDir;
  if (cachedDir != FontDir()) {
    cache.clear();
    cachedDir = FontDir();
  }
  LayoutKey key{std::string(utf8), bold, maxWidth > 0.0f ? maxWidth / fontSize : 0.0f};
  auto it = cache.find(key);
  if (it == cache.end()) {
    TextLayout unit = LayoutUnit(key.text, bold, key.unitMaxWidth);
    // A failed font is not cached, so text appears once the font can be opened.
    if (unit.lines.empty()) return {};
    if (cache.size() >= kMaxCachedLayouts) cache.clear();
    it = cache.emplace(std::move(key), std::move(unit)).first;
  }
  TextLayout out = it->second;
  for (float& w : out.widths) w *= fontSize;
  out.size *= fontSize;
  return out;
}

glm::vec2 MeasureText(std::string_view utf8, float fontSize, bool bold, float maxWidth) {
  return LayoutText(utf8, fontSize, bold, maxWidth).size;
}

void SetFontDir(std::filesystem::path dir) { FontCache::Get().SetDir(std::move(dir)); }

const std::filesystem::path& FontDir() { return FontCache::Get().Dir(); }

bool CheckFonts() {
  FontCache& fonts = FontCache::Get();
  fonts.Reset();
  const bool regular = fonts.Reference(false) != nullptr;
  const bool bold = fonts.Reference(true) != nullptr;
  return regular && bold;
}

}  // namespace engine::sdl
