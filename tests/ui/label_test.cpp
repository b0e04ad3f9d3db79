/*
 * Checks how a label measures itself and what it queues for drawing. Sizes are read straight from
 * the label after a setter, with no frame stepped, while drawing is checked by building the UI
 * into a fresh draw list and reading its texts in order. Effect copies come first in that list and
 * the text itself last, so the tests index it by position.
 */
#include "ui/label.h"

#include "engine/draw_list.h"
#include "engine/testing/world.h"
#include "ui/panel.h"
#include "ui/system.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using engine::testing::World;

TEST(Label, SizesItselfToItsTextOrShrinksTheTextIntoItsRectangle) {
  World world;
  ui::Label* label = uitest::Make("l")->AddComponent<ui::Label>();
  label->SetFontSize(40);
  label->SetText("SCORE 1234");
  const float wide = label->Width();
  EXPECT_GT(wide, 100.0f);
  EXPECT_FLOAT_EQ(label->Height(), 40.0f);
  label->SetText("SCORE 1234\nBEST 99");
  // Height is lines times font size: two lines at 40 give 80.
  EXPECT_FLOAT_EQ(label->Height(), 80.0f);
  label->SetWidth(10.0f);  // ignored while the size follows the text
  EXPECT_GT(label->Width(), 10.0f);

  label->SetOverflow(ui::Overflow::ShrinkContent);
  // Half the natural width forces the 40 font down to about 20. The height of 200 leaves ample
  // room, so width alone decides.
  label->SetSize(wide / 2.0f, 200.0f);
  EXPECT_NEAR(label->PrintedFontSize(), 20.0f, 1.0f);
  EXPECT_LE(label->PrintedSize().x, wide / 2.0f + 0.01f);

  // The width is now fixed and the font is back at 40, so the wrapped text takes two lines, 2 x 40
  // = 80.
  label->SetOverflow(ui::Overflow::ResizeHeight);
  label->SetWidth(wide / 2.0f);
  label->SetText("SCORE 1234");  // wraps at the space
  EXPECT_FLOAT_EQ(label->Height(), 80.0f);
}

TEST(Label, DrawsItsTextInItsColourAndAlphaCutByItsPanel) {
  World world;
  engine::SceneObject* p = uitest::Make("panel");
  ui::Panel* panel = p->AddComponent<ui::Panel>();
  panel->SetAlpha(0.5f);
  ui::Label* label = uitest::Make("l", p, {10, 20, 0})->AddComponent<ui::Label>();
  label->SetText("BEST: 7");
  label->SetColor({1, 0, 0, 1});
  label->SetEffect(ui::LabelEffect::Shadow);
  engine::DrawList list;
  ui::System::Build(list);
  ASSERT_EQ(list.Size(), 2u);  // shadow, then text
  const engine::DrawText& text = list.Text(1);
  EXPECT_EQ(text.text, "BEST: 7");
  EXPECT_EQ(text.position, glm::vec2(10, 20));
  // The label's alpha of 1 is multiplied by the panel's 0.5.
  EXPECT_EQ(text.color, (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_FALSE(text.clipped);

  panel->SetClipping(ui::Clipping::SoftClip);
  panel->SetBaseClipRegion({0, 0, 400, 400});
  engine::DrawList clipped;
  ui::System::Build(clipped);
  ASSERT_EQ(clipped.Size(), 2u);
  EXPECT_TRUE(clipped.Text(1).clipped);
  // Position 1000 is far beyond the 400 by 400 region, so neither shadow nor text is queued at
  // all.
  label->GetTransform().SetLocalPosition({1000, 0, 0});
  engine::DrawList outside;
  ui::System::Build(outside);
  EXPECT_EQ(outside.Size(), 0u);
  label->SetText("");
  EXPECT_FLOAT_EQ(label->Width(), 0.0f);
}

}  // namespace

namespace {

// A number over a busy ground (a damage label on the dirt) needs an outline: eight copies of
// the text in the effect's colour, the distance out in every direction, under the text.
TEST(Label, AnOutlineSurroundsTheTextWithEightCopiesUnderIt) {
  World world;
  ui::Label* label = uitest::Make("l", nullptr, {100, 50, 0})->AddComponent<ui::Label>();
  label->SetText("-60");
  label->SetColor({1, 0.4f, 0.35f, 1});
  label->SetEffect(ui::LabelEffect::Outline, {0, 0, 0.1f, 0.8f}, {5.0f, 5.0f});
  engine::DrawList list;
  ui::System::Build(list);
  ASSERT_EQ(list.Size(), 9u);
  std::set<std::pair<float, float>> offsets;
  for (std::size_t i = 0; i < 8; i++) {
    const engine::DrawText& copy = list.Text(i);
    EXPECT_EQ(copy.text, "-60");
    EXPECT_EQ(copy.color, (engine::Color{0, 0, 0.1f, 0.8f}));
    // Small whole numbers subtract exactly in float, so the offsets can be compared for equality.
    // The set ignores the order of the copies, and two copies at one offset would merge and fail
    // the comparison.
    offsets.insert({copy.position.x - 100.0f, copy.position.y - 50.0f});
  }
  EXPECT_EQ(offsets,
            (std::set<std::pair<float, float>>{{-5, -5}, {-5, 0}, {-5, 5}, {0, -5}, {0, 5}, {5, -5}, {5, 0}, {5, 5}}));
  EXPECT_EQ(list.Text(8).position, glm::vec2(100, 50));  // the text itself last, on top
  EXPECT_EQ(list.Text(8).color, (engine::Color{1, 0.4f, 0.35f, 1}));
}

}  // namespace
