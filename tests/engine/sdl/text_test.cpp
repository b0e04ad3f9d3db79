/*
 * Measures and wraps text with the installed fonts, so most checks compare one result with another
 * instead of with fixed pixel widths. Measuring gives a width and height, layout splits the text
 * into lines with one width each, and font runs split it by the font that draws each part. The
 * last two tests change the font folder or the fallback file, settings that later calls share, so
 * each puts the earlier value back before it ends.
 */
#include "engine/sdl/text.h"

#include "engine/sdl/font_cache.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace engine::sdl {
namespace {

TEST(Text, MeasuresInCanvasUnitsProportionalToTheSize) {
  const glm::vec2 small = MeasureText("Slugger 123", 40.0f, false);
  const glm::vec2 big = MeasureText("Slugger 123", 80.0f, false);
  EXPECT_GT(small.x, 100.0f);
  EXPECT_FLOAT_EQ(small.y, 40.0f);
  EXPECT_NEAR(big.x, small.x * 2.0f, 0.01f);
  EXPECT_GT(MeasureText("Slugger 123", 40.0f, true).x, small.x);  // bold is wider
  EXPECT_GT(MeasureText("WWW", 40.0f, false).x, MeasureText("iii", 40.0f, false).x);
  EXPECT_EQ(MeasureText("", 40.0f, false), glm::vec2(0.0f));
  EXPECT_EQ(MeasureText("x", 0.0f, false), glm::vec2(0.0f));
}

TEST(Text, BreaksAtNewlinesAndBetweenWordsToFit) {
  const TextLayout two = LayoutText("BEST\nSCORE", 50.0f, true);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(two.lines[1], "SCORE");
  EXPECT_FLOAT_EQ(two.size.y, 100.0f);

  const float oneLine = MeasureText("tap to start the game", 40.0f, false).x;
  // Sixty percent of the full width is too narrow for one line but leaves room for two. Joining
  // the first two lines with a space must restore the sentence, so the space at the break belongs
  // to neither line.
  const TextLayout wrapped = LayoutText("tap to start the game", 40.0f, false, oneLine * 0.6f);
  ASSERT_GE(wrapped.lines.size(), 2u);
  for (float w : wrapped.widths) EXPECT_LE(w, oneLine * 0.6f);
  EXPECT_EQ(wrapped.lines[0] + " " + wrapped.lines[1], "tap to start the game");
  // A word wider than the wrap width keeps its own line rather than being cut.
  const TextLayout longWord = LayoutText("a homerunnnnnn b", 40.0f, false, 60.0f);
  // The long word already exceeds 60 units, so nothing can join it: "a", "homerunnnnnn" and "b"
  // each get a line.
  ASSERT_EQ(longWord.lines.size(), 3u);
  EXPECT_EQ(longWord.lines[1], "homerunnnnnn");
}

TEST(Text, AMissingFontIsAnErrorNamingTheFileAndThePackage) {
  testing::LogCapture logs;
  testing::TempFolder empty;
  const std::filesystem::path before = FontDir();
  // The folder exists but holds no font, so it is opening the files that fails.
  SetFontDir(empty.Path());
  EXPECT_FALSE(CheckFonts());
  EXPECT_EQ(MeasureText("no font", 40.0f, false), glm::vec2(0.0f));
  const std::string expected = "Fonts: cannot open " + (empty.Path() / "DejaVuSans.ttf").string();
  EXPECT_EQ(logs->CountContaining(expected), 1u);                                      // once, not once per measurement
  EXPECT_EQ(logs->CountContaining("install Debian's fonts-dejavu-core package"), 2u);  // both weights
  SetFontDir(before);
  EXPECT_TRUE(CheckFonts());
  // A width above zero shows that the earlier failure was not remembered past the change of
  // folder.
  EXPECT_GT(MeasureText("font again", 40.0f, false).x, 0.0f);
}

TEST(Text, CharactersDejaVuLacksComeFromTheCjkFontAndWithoutItShowAsBoxesAfterOneWarning) {
  const std::vector<TextRun> runs = FontRuns("Aa 日本 b", false, 64);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Aa ");
  EXPECT_EQ(runs[1].text, "日本 ");  // a space stays in the run it is in
  EXPECT_EQ(runs[2].text, "b");
  EXPECT_EQ(runs[0].font, runs[2].font);
  EXPECT_NE(runs[0].font, runs[1].font);
  EXPECT_TRUE(FontChainProvides(U'한', true));
  EXPECT_TRUE(FontChainProvides(U'Ж', false));
  // A CJK character is about as wide as the line is high, as the CJK font draws it.
  EXPECT_NEAR(MeasureText("日本語", 40.0f, true).x, 120.0f, 20.0f);
  // The bytes E6 97 A5 encode one character, while FF never occurs in UTF-8 and decodes to the
  // replacement character U+FFFD.
  EXPECT_EQ(DecodeUtf8("a\xE6\x97\xA5\xFF"), (std::vector<char32_t>{U'a', U'日', 0xFFFD}));

  testing::LogCapture logs;
  testing::TempFolder empty;
  FontCache& fonts = FontCache::Get();
  const std::filesystem::path before = fonts.FallbackFile();
  fonts.SetFallbackFile(empty.Path() / "none.ttc");
  // Without the fallback no character switches font, so what were three runs become one.
  EXPECT_EQ(FontRuns("Aa 日本 b", false, 64).size(), 1u);
  EXPECT_FALSE(FontChainProvides(U'日', false));
  EXPECT_GT(MeasureText("韓国語", 40.0f, false).x, 0.0f);  // boxes, still laid out
  EXPECT_EQ(logs->CountContaining("install Debian's fonts-wqy-zenhei package"), 1u);
  fonts.SetFallbackFile(before);
  EXPECT_TRUE(FontChainProvides(U'日', false));
}

}  // namespace
}  // namespace engine::sdl
