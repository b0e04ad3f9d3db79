// Reading the season's theme and picture texts from bundles: colours, required keys, and the
// refusals of text that came from a server.

#include "screens/season_pack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Six digits mean full opacity; a further pair gives the alpha, so 80 reads as 128 / 255, about
// 0.5.
TEST(SeasonHexColour, ReadsSixOrEightDigits) {
  const std::optional<engine::Color> opaque = ReadHexColour("#FF8000");
  ASSERT_TRUE(opaque);
  EXPECT_FLOAT_EQ(opaque->r, 1.0f);
  EXPECT_NEAR(opaque->g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(opaque->b, 0.0f);
  EXPECT_FLOAT_EQ(opaque->a, 1.0f);
  EXPECT_NEAR(ReadHexColour("#00000080")->a, 128.0f / 255.0f, 1e-6f);
  // Covers a missing #, five, seven and ten digits, letters beyond F and a trailing space.
  // "#+F8000" has the right length, but its sign is one that common number parsers accept.
  for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG8000", "#+F8000", "#FF8000 ", "#ff8000ffff"}) {
    EXPECT_FALSE(ReadHexColour(bad)) << bad;
  }
}

// A theme is refused as a whole if one colour is missing, is not a text or does not read as a
// colour, and the error names the key at fault.
TEST(SeasonFieldTheme, NeedsEveryColour) {
  std::string error;
  const std::optional<FieldTheme> theme =
      ReadFieldTheme(R"({"grass": "#3A9D5D", "dirt": "#D8A96E", "wall": "#7A2E3A", "lights": "#FFE6A0"})", error);
  ASSERT_TRUE(theme) << error;
  EXPECT_NEAR(theme->grass.g, 0x9D / 255.0f, 1e-6f);
  struct Case {
    std::string json;
    std::string why;
  };
  // The error text is not cleared between cases, so each refusal has to write its own message to
  // pass.
  for (const Case& c : std::vector<Case>{
           {"[]", "object"},
           {"{", "not valid JSON"},
           {R"({"dirt": "#D8A96E", "wall": "#7A2E3A", "lights": "#FFE6A0"})", "grass is missing"},
           {R"({"grass": 3, "dirt": "#D8A96E", "wall": "#7A2E3A", "lights": "#FFE6A0"})", "grass must be a text"},
           {R"({"grass": "green", "dirt": "#D8A96E", "wall": "#7A2E3A", "lights": "#FFE6A0"})",
            "grass must be a colour"},
       }) {
    EXPECT_FALSE(ReadFieldTheme(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.json << ": " << error;
  }
}

// The caller names the two keys to read. Only a text and its colour come from here, so the image
// stays null.
TEST(SeasonPictureText, ReadsAShortTextAndItsColour) {
  std::string error;
  const std::optional<SeasonPicture> picture =
      ReadPictureText(R"({"caption": "SUMMER SERIES", "captionColour": "#F4F1E8"})", "caption", "captionColour", error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->text, "SUMMER SERIES");
  EXPECT_EQ(picture->image, nullptr);
  struct Case {
    std::string json;
    std::string why;
  };
  // Both keys are required, and the last case is 41 characters long, one over the limit of 40.
  for (const Case& c : std::vector<Case>{
           {R"({"captionColour": "#F4F1E8"})", "caption is missing"},
           {R"({"caption": "SUMMER"})", "captionColour is missing"},
           {R"({"caption": ")" + std::string(41, 'X') + R"(", "captionColour": "#F4F1E8"})", "longer than 40"},
       }) {
    EXPECT_FALSE(ReadPictureText(c.json, "caption", "captionColour", error)) << c.json;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.json << ": " << error;
  }
}

// A null loader is allowed and yields an empty pack.
TEST(SeasonPackRead, NothingWithoutALoader) { EXPECT_TRUE(ReadSeasonPack(nullptr).Empty()); }

}  // namespace
