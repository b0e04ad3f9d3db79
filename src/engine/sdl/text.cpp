/*
 * Turns UTF-8 text into broken lines with their widths, and cuts each line into stretches that
 * share one font. Text is measured at one reference point size and stored with a line height of
 * one unit, so a single cached layout serves every font size. LayoutText looks up or builds that
 * unit layout and scales a copy, and MeasureText keeps only its size. Measuring goes through
 * FontRuns, so widths take account of characters set in the fallback font. Font handles come from
 * the shared FontCache, and a change of font folder or fallback file empties the layout cache.
 */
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
  // Wrap width divided by font size, 0 for no wrapping: 200 at size 20 and 100 at size 10 both
  // give 10 and share an entry.
  float unitMaxWidth;
  bool operator==(const LayoutKey&) const = default;
};

struct LayoutKeyHash {
  std::size_t operator()(const LayoutKey& k) const {
    return std::hash<std::string>()(k.text) ^ (std::hash<float>()(k.unitMaxWidth) * 31) ^ (k.bold ? 7 : 0);
  }
};

// On reaching this count the whole cache is dropped, which bounds memory without tracking the age
// of entries.
constexpr std::size_t kMaxCachedLayouts = 4096;

// Empty text and a failed measurement both count as zero width, so one bad run does not spoil the
// line's sum.
float RunWidth(TTF_Font* font, const std::string& text) {
  int w = 0;
  int h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

float LineWidth(bool bold, const std::string& line) {
  float width = 0.0f;
  for (const TextRun& run : FontRuns(line, bold, FontCache::ReferencePoints())) width += RunWidth(run.font, run.text);
  return width;
}

// The length of the UTF-8 sequence that starts with `lead`; 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// The code point at `at` and its byte length (one for a malformed byte, read as U+FFFD).
std::pair<char32_t, int> CodePointAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = SequenceLength(lead);
  // A sequence cut off by the end of the text consumes one byte, so the bytes after it are still
  // read on their own.
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return {0xFFFD, 1};
  if (length == 1) return {lead, 1};
  // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2, so C3 & 1F gives 3,
  // and (3 << 6) | 29 gives E9.
  char32_t cp = lead & (0x7F >> length);
  for (int i = 1; i < length; i++) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (next & 0x3F);
  }
  return {cp, length};
}

// Breaks at '\n', then greedily between words when a wrap width is set; a word wider than the
// wrap width keeps a line of its own rather than being cut.
TextLayout LayoutUnit(const std::string& text, bool bold, float unitMaxWidth) {
  TextLayout out;
  FontCache& fonts = FontCache::Get();
  const TTF_Font* font = fonts.Reference(bold);
  const float lineHeight = fonts.ReferenceLineHeight(bold);
  // A layout without lines tells LayoutText that nothing could be measured.
  if (font == nullptr || lineHeight <= 0.0f || text.empty()) return out;
  const float toUnit = 1.0f / lineHeight;
  // Word widths are compared in reference pixels: a unit width of 10 with a line height of 50
  // allows 500.
  const float maxPixels = unitMaxWidth * lineHeight;

  auto push = [&](std::string line, float width) {
    out.lines.push_back(std::move(line));
    out.widths.push_back(width * toUnit);
  };
  std::size_t start = 0;
  // The bound is inclusive so that a trailing '\n' yields a last empty line: "a\n" becomes "a" and
  // "".
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string paragraph = text.substr(start, end - start);
    if (unitMaxWidth <= 0.0f) {
      push(paragraph, LineWidth(bold, paragraph));
    } else {
      std::string line;
      float lineWidth = 0.0f;
      std::size_t pos = 0;
      bool any = false;
      // Inclusive again, so an empty paragraph still pushes one line. Consecutive spaces give
      // empty words, which keeps them in the joined line.
      while (pos <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', pos);
        if (space == std::string::npos) space = paragraph.size();
        const std::string word = paragraph.substr(pos, space - pos);
        const std::string candidate = any ? line + " " + word : word;
        const float width = LineWidth(bold, candidate);
        // The first word is taken whatever its width. Later the whole candidate is measured again
        // rather than adding up word widths.
        if (!any || width <= maxPixels) {
          line = candidate;
          lineWidth = width;
        } else {
          push(line, lineWidth);
          line = word;
          lineWidth = LineWidth(bold, word);
        }
        any = true;
        pos = space + 1;
      }
      push(line, lineWidth);
    }
    start = end + 1;
  }
  for (float w : out.widths) out.size.x = std::max(out.size.x, w);
  // Each line is one unit high, so the height is the line count until LayoutText scales it.
  out.size.y = static_cast<float>(out.lines.size());
  return out;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, float fontSize, bool bold, float maxWidth) {
  if (fontSize <= 0.0f || utf8.empty()) return {};
  static std::unordered_map<LayoutKey, TextLayout, LayoutKeyHash> cache;
  static std::filesystem::path cachedDir;
  static std::filesystem::path cachedFallback;
  // Cached widths hold only for the fonts they were measured with.
  if (cachedDir != FontDir() || cachedFallback != FontCache::Get().FallbackFile()) {
    cache.clear();
    cachedDir = FontDir();
    cachedFallback = FontCache::Get().FallbackFile();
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
  // Scaling works on a copy, leaving the cached unit layout intact for other sizes.
  TextLayout out = it->second;
  for (float& w : out.widths) w *= fontSize;
  out.size *= fontSize;
  return out;
}

glm::vec2 MeasureText(std::string_view utf8, float fontSize, bool bold, float maxWidth) {
  return LayoutText(utf8, fontSize, bold, maxWidth).size;
}

std::vector<TextRun> FontRuns(const std::string& line, bool bold, int pointSize) {
  std::vector<TextRun> runs;
  FontCache& fonts = FontCache::Get();
  TTF_Font* primary = fonts.At(bold, pointSize);
  if (primary == nullptr) return runs;
  TTF_Font* fallback = nullptr;
  bool fallbackTried = false;
  for (std::size_t at = 0; at < line.size();) {
    const auto [cp, length] = CodePointAt(line, at);
    TTF_Font* font = primary;
    // A space follows the preceding run, so words in the fallback font are not split at each
    // space. A leading space has no run to follow and is tested like other characters.
    if (cp == ' ' && !runs.empty()) {
      font = runs.back().font;
    } else if (TTF_GlyphIsProvided32(primary, cp) == 0) {
      // The fallback is requested at most once per call, and only when the primary font lacks a
      // character.
      if (!fallbackTried) {
        fallback = fonts.FallbackAt(bold, pointSize);
        fallbackTried = true;
      }
      if (fallback != nullptr && TTF_GlyphIsProvided32(fallback, cp) != 0) font = fallback;
    }
    if (runs.empty() || runs.back().font != font) runs.push_back({std::string(), font});
    // The original bytes are copied, so joining the runs gives back the line even where a byte was
    // malformed.
    runs.back().text.append(line, at, static_cast<std::size_t>(length));
    at += static_cast<std::size_t>(length);
  }
  return runs;
}

bool FontChainProvides(char32_t codePoint, bool bold) {
  FontCache& fonts = FontCache::Get();
  TTF_Font* primary = fonts.Reference(bold);
  if (primary != nullptr && TTF_GlyphIsProvided32(primary, codePoint) != 0) return true;
  TTF_Font* fallback = fonts.FallbackAt(bold, FontCache::ReferencePoints());
  return fallback != nullptr && TTF_GlyphIsProvided32(fallback, codePoint) != 0;
}

std::vector<char32_t> DecodeUtf8(std::string_view utf8) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto [cp, length] = CodePointAt(utf8, at);
    out.push_back(cp);
    at += static_cast<std::size_t>(length);
  }
  return out;
}

void SetFontDir(std::filesystem::path dir) { FontCache::Get().SetDir(std::move(dir)); }

const std::filesystem::path& FontDir() { return FontCache::Get().Dir(); }

bool CheckFonts() {
  FontCache& fonts = FontCache::Get();
  fonts.Reset();
  // Both weights are tried before the results are combined, so a failure of the first does not
  // skip the second.
  const bool regular = fonts.Reference(false) != nullptr;
  const bool bold = fonts.Reference(true) != nullptr;
  return regular && bold;
}

}  // namespace engine::sdl
