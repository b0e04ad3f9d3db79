/*
 * Checks how a tweened number becomes label text. In digit mode the value rolls one decimal place
 * after another, and the tests collect the texts shown frame by frame. With that mode off, the
 * value passes through rounding, number format, padding and a surrounding text, which is sampled
 * directly at a given factor. The number formats are also tested without a label.
 */
#include "ui_animation/tween_label.h"

#include "engine/engine.h"
#include "engine/testing/world.h"
#include "ui/label.h"
#include "ui_animation/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

struct TweenLabelTest : ::testing::Test {
  World world;
  engine::SceneObject* object = engine::CreateObject("score");
  ui::Label* label = object->AddComponent<ui::Label>();
  TweenLabel* tween = object->AddComponent<TweenLabel>();

  void Show(float factor) {
    tween->SetFactor(factor);
    tween->Sample(factor, factor >= 1.0f);
  }
  /// Every distinct text the label shows during a run of `seconds`.
  std::vector<std::string> Run(float seconds) {
    // The reset comes before the first reading, so the list begins with the start value. The loop
    // ends when the tween disables itself; the limit of 600 frames, 10 s at 60 frames a second,
    // keeps a tween that does not finish from hanging the test.
    tween->SetDuration(seconds);
    tween->ResetToBeginning();
    tween->PlayForward();
    std::vector<std::string> shown{label->Text()};
    for (int i = 0; i < 600 && tween->Enabled(); i++) {
      world.Step();
      if (label->Text() != shown.back()) shown.push_back(label->Text());
    }
    return shown;
  }
};

TEST_F(TweenLabelTest, DigitRollMovesTheMostSignificantDigitFirstInWholeSteps) {
  tween->from = 0.0f;
  tween->to = 345.0f;
  // 345 rolls in 3 + 4 + 5 = 12 sections, each one step of 100, 10 or 1, so 2.4 s leaves 0.2 s for
  // a step. With the start value that makes 13 texts.
  const std::vector<std::string> shown = Run(2.4f);
  std::vector<std::string> expected{"0", "100", "200", "300", "310", "320", "330", "340"};
  for (int units = 341; units <= 345; units++) expected.push_back(std::to_string(units));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(tween->l_digits, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(tween->l_intv, (std::vector<float>{300.0f, 40.0f, 5.0f}));
  EXPECT_EQ(tween->_totalSections, 12);

  // Counting down rolls the same digits the other way.
  tween->from = 345.0f;
  tween->to = 0.0f;
  const std::vector<std::string> down = Run(2.4f);
  EXPECT_EQ(down.front(), "345");
  EXPECT_EQ(down.back(), "0");
  // The hundreds run out before the tens move: 345, 245, 145, 45. A value on a straight path could
  // pass 150, but the digit roll cannot.
  EXPECT_EQ(std::count(down.begin(), down.end(), "45"), 1);
  EXPECT_EQ(std::count(down.begin(), down.end(), "150"), 0);
}

TEST_F(TweenLabelTest, LessThanOneWholeStepInDigitModeLeavesTheLabelAlone) {
  label->SetText("10");
  tween->from = 10.0f;
  tween->to = 10.5f;
  for (float f : {0.0f, 0.5f, 1.0f}) Show(f);
  EXPECT_EQ(label->Text(), "10");
  EXPECT_TRUE(tween->l_digits.empty());
}

TEST_F(TweenLabelTest, PaddingFormatAndRoundingShapeTheText) {
  tween->b_disableTenth = true;
  tween->from = tween->to = 42.0f;
  tween->i_padding = 5;
  tween->c_paddingChar = '0';
  tween->s_format = "x{0}";
  Show(1.0f);
  EXPECT_EQ(label->Text(), "x00042");

  tween->i_padding = 0;
  tween->s_format = "";
  struct Case {
    float value;
    bool floor, ceil, round;
    const char* text;
  };
  // The flags are ranked: floor wins over ceil, and ceil over round. Rounding takes a half to the
  // even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  const std::vector<Case> cases{{2.5f, true, true, true, "2"},
                                {2.2f, false, true, true, "3"},
                                {2.5f, false, false, true, "2"},
                                {3.5f, false, false, true, "4"},
                                {2.25f, false, false, false, "2.25"}};
  for (const Case& c : cases) {
    tween->from = tween->to = c.value;
    tween->b_FloorToInt = c.floor;
    tween->b_CeilToInt = c.ceil;
    tween->b_RoundToInt = c.round;
    Show(1.0f);
    EXPECT_EQ(label->Text(), c.text) << c.value;
  }

  tween->from = tween->to = 1234.0f;
  tween->s_toStringFormat = "N0";
  Show(1.0f);
  EXPECT_EQ(label->Text(), "1,234");
  tween->s_toStringFormat = "Q7";
  Show(1.0f);
  EXPECT_EQ(label->Text(), "1234");
  EXPECT_EQ(world.Logs().CountContaining("unknown number format \"Q7\""), 1u);
}

TEST(NumberFormat, StandardAndCustomFormats) {
  struct Case {
    double value;
    const char* format;
    const char* text;
  };
  // Here a half goes away from zero, unlike the label's rounding flag: 2.5 with F0 gives 3. A
  // negative value that rounds to zero loses its sign.
  const std::vector<Case> cases{
      {345, "", "345"},
      {0.5, "", "0.5"},
      {-0.0, "", "0"},
      {1234.5, "N", "1,234.50"},
      {-1234567, "N0", "-1,234,567"},
      {2.345, "F2", "2.35"},
      {2.5, "F0", "3"},
      {-0.001, "F2", "0.00"},
      {42, "D5", "00042"},
      {-7, "d", "-7"},
      {1234, "#,##0", "1,234"},
      {0.5, "0.00", "0.50"},
      {0.5, "#.##", ".5"},
      {3.14159, "0.0#", "3.14"},
      {7, "x000", "x007"},
      {12, "G", "12"},
  };
  for (const Case& c : cases) {
    const auto text = FormatNumber(c.value, c.format);
    ASSERT_TRUE(text.has_value()) << c.format;
    EXPECT_EQ(*text, c.text) << c.value << " " << c.format;
  }
  // D is tried with 2.5 because it takes whole numbers, as the D5 row above shows. The other
  // formats are refused even for 1.
  for (const char* bad : {"Q", "F1x", "D", "text", "0.0.0"}) {
    EXPECT_FALSE(FormatNumber(bad == std::string("D") ? 2.5 : 1.0, bad).has_value()) << bad;
  }
}

}  // namespace
