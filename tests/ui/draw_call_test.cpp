#include "ui/draw_call.h"

#include "engine/draw_list.h"
#include "engine/testing/world.h"
#include "engine/transform.h"
#include "ui/material.h"
#include "ui/panel.h"
#include "ui/system.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::testing::World;

// A widget with a draw call of its own that notes what it heard.
class Owner : public ui::Widget {
 public:
  struct Heard {
    int queue;
    std::size_t widgets;
    bool clipped;
  };
  std::vector<Heard> heard;
  bool OwnsDrawCall() const override { return true; }
  void WillRender(ui::DrawCall& call) override {
    heard.push_back({call.FinalRenderQueue(), call.WidgetCount(), call.ClipPanel() != nullptr});
  }
};

TEST(DrawCall, APassGroupsItsWidgetsNumbersTheCallsAndPublishesTheirClipping) {
  World world;
  engine::SceneObject* root = uitest::Make("root");
  auto* panel = root->AddComponent<ui::Panel>();
  panel->SetClipping(ui::Clipping::SoftClip);
  panel->SetBaseClipRegion({10, 20, 300, 200});
  panel->SetClipSoftness({6, 8});
  root->GetTransform().SetLocalEulerAngles({0, 0, 30});
  uitest::Quad("a", root, {0, 0, 0}, {10, 10}, 0);
  uitest::Quad("b", root, {0, 0, 0}, {10, 10}, 1);
  auto* owner = uitest::Make("owner", root)->AddComponent<Owner>();
  owner->SetDepth(2);
  uitest::Quad("c", root, {0, 0, 0}, {10, 10}, 3);
  // Over the whole UI: its own queue, numbered apart.
  uitest::Quad("over", root, {0, 0, 0}, {10, 10}, 4)->SetRenderQueue(4000);

  std::vector<ui::DrawCall::Clip> clips;
  const engine::EventToken token =
      ui::DrawCall::OnSetClipping().Add([&clips] { clips.push_back(ui::DrawCall::LastClip()); });
  engine::DrawList list;
  ui::System::Build(list);
  ui::DrawCall::OnSetClipping().Remove(token);

  // a and b share the first call; the owner has the second; c the third; "over" a fourth.
  ASSERT_EQ(owner->heard.size(), 1u);
  EXPECT_EQ(owner->heard[0].queue, ui::Widget::kUiRenderQueue + 1);
  EXPECT_EQ(owner->heard[0].widgets, 1u);
  EXPECT_TRUE(owner->heard[0].clipped);
  // Every call but the owner's set its clipping while the pass began (the owner sets its own
  // when it is told, if it wants to).
  ASSERT_EQ(clips.size(), 3u);
  const ui::DrawCall::Clip& clip = clips.front();
  EXPECT_EQ(clip.clipRange, glm::vec4(10, 20, 150, 100));
  EXPECT_EQ(clip.softness, glm::vec2(6, 8));
  EXPECT_NEAR(clip.angle, 30.0f, 1e-3f);
  EXPECT_EQ(clip.clipRangeId, ui::Material::PropertyToId("_ClipRange0"));
  EXPECT_EQ(clip.clipArgsId, ui::Material::PropertyToId("_ClipArgs0"));
}

TEST(Material, CopiesKeepEveryPropertyAndTheShadingFollowsThem) {
  World world;
  const auto material = ui::Material::Find("materials/effect");
  auto mask = std::make_shared<engine::Image>();
  material->SetVector("_Tint", {1, 0.5f, 0.25f, 1});
  const auto copy = material->Copy("materials/effect (Copy)");
  EXPECT_EQ(copy->Name(), "materials/effect (Copy)");
  EXPECT_EQ(copy->GetVector("_Tint"), glm::vec4(1, 0.5f, 0.25f, 1));
  copy->SetFloat("_Gamma", 2.0f);
  EXPECT_FALSE(material->GetFloat("_Gamma").has_value());

  struct Case {
    float clip;
    bool mask;
    engine::Shading::Clip kind;
  };
  for (const Case c : {Case{0, false, engine::Shading::Clip::None}, Case{1, false, engine::Shading::Clip::SoftRect},
                       Case{2, false, engine::Shading::Clip::Parallelogram},
                       Case{-1, true, engine::Shading::Clip::Texture}, Case{-1, false, engine::Shading::Clip::None}}) {
    SCOPED_TRACE(c.clip);
    copy->SetFloat("_Clip", c.clip);
    copy->SetTexture("_ClipTex", c.mask ? mask : nullptr);
    EXPECT_EQ(copy->Shading()->clip, c.kind);
  }
  // Kept while nothing changes, made again when something does.
  const auto kept = copy->Shading();
  copy->SetFloat("_Gamma", 2.0f);
  EXPECT_EQ(copy->Shading(), kept);
  copy->SetFloat("_Gamma", 1.5f);
  EXPECT_NE(copy->Shading(), kept);
  EXPECT_EQ(copy->Shading()->gamma, 1.5f);
  EXPECT_EQ(copy->Shading()->tint.g, 0.5f);
}

}  // namespace
