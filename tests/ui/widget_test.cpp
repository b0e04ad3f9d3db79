/*
 * Checks how widgets and panels turn into draw commands: alpha, tint, hit area, draw order,
 * clipping and the rebuild in each frame. The tests build a small object tree inside a World, then
 * either ask the widgets and panels directly or let ui::System::Build fill a list and read back
 * its quads. Others step the world and look at the shared frame list, which they clear first so
 * that commands left there do not count. Depth sorts twice, first the panels and then the widgets
 * within one panel.
 */
#include "ui/widget.h"

#include "engine/draw_list.h"
#include "engine/testing/world.h"
#include "ui/panel.h"
#include "ui/system.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::testing::World;
using uitest::Make;
using uitest::Quad;

// Follows the draw order, so the result compares directly with the expected sequence. The kind is
// tested first because the index of a text command refers to a text, not to a quad.
std::vector<engine::Color> QuadColors(const engine::DrawList& list) {
  std::vector<engine::Color> colors;
  for (const auto& c : list.Order()) {
    if (c.kind == engine::DrawList::Command::Kind::Quad) colors.push_back(list.Quad(c.index).color);
  }
  return colors;
}

TEST(Widget, FinalAlphaMultipliesDownThroughWidgetsAndPanels) {
  World world;
  engine::SceneObject* root = Make("root");
  ui::Panel* outer = root->AddComponent<ui::Panel>();
  outer->SetAlpha(0.5f);
  ui::Widget* container = Make("container", root)->AddComponent<ui::Widget>();
  container->SetAlpha(0.5f);
  ui::Texture* leaf = Quad("leaf", &container->Object(), {}, {10, 10});
  leaf->SetAlpha(0.8f);
  // A panel below the container takes the container's final alpha; its widgets take the panel's.
  engine::SceneObject* innerObject = Make("inner", &container->Object());
  ui::Panel* inner = innerObject->AddComponent<ui::Panel>();
  inner->SetAlpha(0.5f);
  ui::Texture* innerLeaf = Quad("innerLeaf", innerObject, {}, {10, 10});
  // A widget on a panel's object multiplies that panel in.
  ui::Widget* onPanel = root->AddComponent<ui::Widget>();

  EXPECT_FLOAT_EQ(leaf->FinalAlpha(), 0.8f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(inner->FinalAlpha(), 0.5f * 0.25f);
  // The container counts once, through the panel's 0.125. Multiplying it in again for the leaf
  // would give 0.0625.
  EXPECT_FLOAT_EQ(innerLeaf->FinalAlpha(), 0.125f);
  EXPECT_FLOAT_EQ(onPanel->FinalAlpha(), 0.5f);
  EXPECT_EQ(innerLeaf->OwningPanel(), inner);
  EXPECT_EQ(inner->ParentPanel(), outer);
  EXPECT_EQ(leaf->OwningPanel(), outer);

  leaf->SetColor({0.2f, 0.4f, 0.6f, 2.0f});  // alpha clamps to 1 and is the colour's alpha
  EXPECT_FLOAT_EQ(leaf->Alpha(), 1.0f);
  EXPECT_FLOAT_EQ(leaf->Color().g, 0.4f);
}

TEST(Widget, ShadeColorFoldsBlendAndGammaIntoTheTint) {
  struct Case {
    engine::Color tint;
    engine::Color blend;
    float gamma;
    engine::Color expected;
  };
  // The tint moves toward the blend colour by the blend's alpha: red with half blue gives r = 1 *
  // 0.5 + 0 * 0.5 = 0.5 and b = 0.5. Gamma acts as the power 1 / gamma, so 0.25 with gamma 2
  // becomes its square root, 0.5. The expected alpha is 0.5 in each row because the call below
  // passes 0.5 as the final alpha.
  const Case cases[] = {
      {{1, 0, 0, 1}, {1, 1, 1, 0}, 1.0f, {1, 0, 0, 0.5f}},                          // no blend, no gamma
      {{1, 0, 0, 1}, {0, 0, 1, 0.5f}, 1.0f, {0.5f, 0, 0.5f, 0.5f}},                 // half blend
      {{0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 0}, 2.0f, {0.5f, 0.5f, 0.5f, 0.5f}},     // gamma 2 brightens
      {{0.25f, 0.25f, 0.25f, 1}, {1, 1, 1, 0}, 0.0f, {0.25f, 0.25f, 0.25f, 0.5f}},  // gamma <= 0 is 1
  };
  for (const Case& c : cases) {
    const engine::Color got = ui::ShadeColor(c.tint, c.blend, c.gamma, 0.5f);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5);
    EXPECT_NEAR(got.g, c.expected.g, 1e-5);
    EXPECT_NEAR(got.b, c.expected.b, 1e-5);
    EXPECT_FLOAT_EQ(got.a, c.expected.a);
  }
}

TEST(Widget, PivotPlacesTheRectangleAroundTheTransform) {
  World world;
  ui::Texture* w = Quad("w", nullptr, {100, 50, 0}, {40, 20});
  w->SetPivot(ui::Pivot::TopLeft);
  auto c = w->WorldCorners();
  EXPECT_EQ(glm::vec2(c[0]), glm::vec2(100, 30));  // bottom left
  EXPECT_EQ(glm::vec2(c[2]), glm::vec2(140, 50));  // top right
  EXPECT_TRUE(w->Contains({120, 40}));
  EXPECT_FALSE(w->Contains({90, 40}));
  w->SetWidth(-5.0f);
  EXPECT_FLOAT_EQ(w->Width(), 0.0f);
  // Rotation and scale are part of the hit area.
  w->SetPivot(ui::Pivot::Center);
  w->SetSize(40, 20);
  // The quarter turn makes the area x 90 to 110 and y 30 to 70. Without it, x 80 to 120 and y 40
  // to 60 would give the opposite answer for both points.
  w->GetTransform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(w->Contains({100, 68}));
  EXPECT_FALSE(w->Contains({118, 50}));
}

TEST(Drawing, PanelsDrawByDepthThenWidgetsByDepthSkippingHiddenOnes) {
  World world;
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  engine::SceneObject* a = Make("a");
  a->AddComponent<ui::Panel>()->SetDepth(1);
  Quad("red", a, {}, {10, 10}, 0, red);
  engine::SceneObject* b = Make("b");
  b->AddComponent<ui::Panel>()->SetDepth(0);
  Quad("green", b, {}, {10, 10}, 5, green);
  Quad("blue", b, {}, {10, 10}, -1, blue);
  // Three ways to be hidden: alpha 0, a disabled component and an inactive object. Their depths
  // lie between blue and green, so one that slipped through would show up in the middle of the
  // list.
  Quad("faded", b, {}, {10, 10}, 2)->SetAlpha(0.0f);
  Quad("disabled", b, {}, {10, 10}, 3)->SetEnabled(false);
  Quad("inactive", b, {}, {10, 10}, 4)->Object().SetActive(false);

  engine::DrawList list;
  ui::System::Build(list);
  EXPECT_EQ(QuadColors(list), (std::vector<engine::Color>{blue, green, red}));
}

TEST(Drawing, AWidgetWithoutAPanelGetsOneOnItsRootObject) {
  World world;
  engine::SceneObject* top = Make("top");
  Quad("w", Make("mid", top), {}, {10, 10});
  engine::DrawList list;
  ui::System::Build(list);
  EXPECT_NE(top->GetComponent<ui::Panel>(), nullptr);
  EXPECT_EQ(list.Size(), 1u);
}

TEST(Clipping, RegionsMoveWithTheClipOffsetAndNestedPanelsCutByAll) {
  World world;
  engine::SceneObject* outerObject = Make("outer", nullptr, {100, 0, 0});
  ui::Panel* outer = outerObject->AddComponent<ui::Panel>();
  EXPECT_FALSE(outer->HasClipping());
  // Without clipping the final region is the visible canvas in the panel's space.
  EXPECT_EQ(outer->FinalClipRegion(), glm::vec4(-100, 0, 1080, 1920));
  EXPECT_FALSE(outer->WorldClipRect().has_value());

  outer->SetClipping(ui::Clipping::SoftClip);
  outer->SetBaseClipRegion({0, 0, 200, 100});
  outer->SetClipSoftness({8, 4});
  outer->SetClipOffset({20, 0});
  EXPECT_EQ(outer->FinalClipRegion(), glm::vec4(20, 0, 200, 100));
  ASSERT_TRUE(outer->WorldClipRect().has_value());
  // A region is a centre and a size. The panel stands at x 100 and the offset adds 20, so the
  // centre is 120 and the width of 200 covers x 20 to 220.
  EXPECT_EQ(*outer->WorldClipRect(), (engine::Rect{{20, -50}, {220, 50}}));
  EXPECT_FLOAT_EQ(outer->WorldSoftness(), 4.0f);

  engine::SceneObject* innerObject = Make("inner", outerObject);
  ui::Panel* inner = innerObject->AddComponent<ui::Panel>();
  EXPECT_TRUE(inner->HasCumulativeClipping());
  inner->SetClipping(ui::Clipping::SoftClip);
  inner->SetBaseClipRegion({0, 0, 100, 400});  // world x 50..150, cut by outer to 50..150, y -50..50
  EXPECT_EQ(*inner->WorldClipRect(), (engine::Rect{{50, -50}, {150, 50}}));

  EXPECT_TRUE(inner->IsVisible(glm::vec3(60, 0, 0)));
  EXPECT_FALSE(inner->IsVisible(glm::vec3(40, 0, 0)));
  ui::Texture* edge = Quad("edge", innerObject, {-60, 0, 0}, {30, 10});  // world x 25..55
  ui::Texture* outside = Quad("outside", innerObject, {200, 0, 0}, {30, 10});
  // Partial overlap is enough: edge reaches x 55, past the clip's left side at 50. The other quad
  // covers x 285 to 315 and misses the clip entirely.
  EXPECT_TRUE(inner->IsVisible(*edge));
  EXPECT_FALSE(inner->IsVisible(*outside));

  engine::DrawList list;
  ui::System::Build(list);
  ASSERT_EQ(list.Size(), 1u);  // the outside widget is culled
  const engine::DrawQuad& q = list.Quad(0);
  EXPECT_TRUE(q.clipped);
  EXPECT_EQ(q.clip, (engine::Rect{{50, -50}, {150, 50}}));

  // Scrolling the clip region over the outside widget shows it.
  inner->SetClipOffset({220, 0});
  // The inner region now covers world x 270 to 370. The outer clip ends at 220, so it has to be
  // off, or the two would have nothing in common and the widget would stay hidden.
  outer->SetClipping(ui::Clipping::None);
  EXPECT_TRUE(inner->IsVisible(*outside));
}

TEST(Screen, AChangeOfCanvasSizeIsAnnouncedAtTheNextFrame) {
  World world;
  Quad("w", nullptr, {}, {10, 10});
  // One frame passes before the handler is added, so an announcement made for the starting size is
  // not counted.
  world.Step();
  int resized = 0;
  ui::System::OnScreenResize().Add([&] { resized++; });
  world.Step();
  EXPECT_EQ(resized, 0);
  world.GetEngine().SetScreen(1080, 2400, 420.0f);  // taller: more canvas height
  world.Step();
  EXPECT_EQ(resized, 1);
  EXPECT_FLOAT_EQ(ui::Root::CanvasSize().y, 2400.0f);
  world.Step();
  EXPECT_EQ(resized, 1);
}

TEST(Drawing, EachFrameRebuildsTheUiFirstWithoutPilingUpAndKeepsWhatOthersAdded) {
  World world;
  engine::DrawList& frame = engine::DrawList::Frame();
  frame.Clear();
  ui::Texture* w = Quad("w", nullptr, {}, {10, 10});
  world.Step(3);  // nobody clears the list headless
  EXPECT_EQ(frame.Size(), 1u);
  engine::DrawText overlay;
  overlay.text = "debug";
  frame.Add(overlay);  // as an immediate-mode button adds during an update
  w->GetTransform().SetLocalPosition({50, 0, 0});
  world.Step();
  // The text survives the rebuild while the old quad is replaced; a leftover quad would make the
  // size 3. The new quad comes first although the text was already in the list.
  ASSERT_EQ(frame.Size(), 2u);
  EXPECT_EQ(frame.Order()[0].kind, engine::DrawList::Command::Kind::Quad);
  EXPECT_EQ(frame.Quad(frame.Order()[0].index).corners[0], glm::vec2(45, -5));
  EXPECT_EQ(frame.Text(frame.Order()[1].index).text, "debug");
  frame.Clear();  // as the window's renderer does after drawing
  world.Step();
  // The UI fills its quad in again. It keeps what others add but does not recreate it, so the text
  // stays gone.
  EXPECT_EQ(frame.Size(), 1u);
}

TEST(Drawing, NothingIsFilledWhileNobodyLooks) {
  World world;
  engine::DrawList& frame = engine::DrawList::Frame();
  frame.Clear();
  Quad("w", nullptr, {}, {10, 10});
  world.GetEngine().SetDrawing(false);
  world.Step(2);
  EXPECT_EQ(frame.Size(), 0u);
  world.GetEngine().SetDrawing(true);
  world.Step();
  EXPECT_EQ(frame.Size(), 1u);
}

}  // namespace

namespace {

TEST(Drawing, LinksFollowReparentingAndPanelsAddedOrRemovedFromOneFrameToTheNext) {
  World world;
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
  engine::SceneObject* a = Make("a");
  a->AddComponent<ui::Panel>()->SetDepth(1);
  engine::SceneObject* b = Make("b");
  b->AddComponent<ui::Panel>()->SetDepth(0);
  ui::Texture* r = Quad("red", a, {}, {10, 10}, 0, red);
  Quad("green", b, {}, {10, 10}, 5, green);
  // Steps the world first so that a change made by the test passes through a normal frame, then
  // builds into a fresh list that holds nothing from earlier calls.
  auto frame = [&world] {
    world.Step();
    engine::DrawList list;
    ui::System::Build(list);
    return QuadColors(list);
  };
  using Colors = std::vector<engine::Color>;
  EXPECT_EQ(frame(), (Colors{green, red}));

  r->GetTransform().SetParent(&b->GetTransform());  // now under b, below green's depth
  EXPECT_EQ(frame(), (Colors{red, green}));
  // A panel on the widget's own object takes it from b. Panel depth 3 against 0 now outweighs the
  // widget depths, so red comes after green.
  ui::Panel* own = r->Object().AddComponent<ui::Panel>();
  own->SetDepth(3);
  EXPECT_EQ(frame(), (Colors{green, red}));
  engine::DestroyNow(own);
  EXPECT_EQ(frame(), (Colors{red, green}));
  r->Object().SetActive(false);
  EXPECT_EQ(frame(), (Colors{green}));
  r->Object().SetActive(true);
  EXPECT_EQ(frame(), (Colors{red, green}));

  // A panel added further up, between b and the widget, takes it; disabled, it draws nothing.
  engine::SceneObject* mid = Make("mid", b);
  r->GetTransform().SetParent(&mid->GetTransform());
  EXPECT_EQ(frame(), (Colors{red, green}));
  ui::Panel* above = mid->AddComponent<ui::Panel>();
  above->SetDepth(4);
  EXPECT_EQ(frame(), (Colors{green, red}));
  // The disabled panel still owns red. If red were handed on to b, it would be drawn here.
  above->SetEnabled(false);
  EXPECT_EQ(frame(), (Colors{green}));
  above->SetEnabled(true);
  above->SetDepth(-1);
  EXPECT_EQ(frame(), (Colors{red, green}));
  // Red is a child of mid and is destroyed with it, so r dangles until it is assigned a new quad
  // below.
  engine::DestroyNow(mid);
  EXPECT_EQ(frame(), (Colors{green}));
  r = Quad("red", b, {}, {10, 10}, 0, red);

  // A container widget put between them fades it; destroying the container lets it go.
  ui::Widget* fade = Make("fade", b)->AddComponent<ui::Widget>();
  fade->SetAlpha(0.5f);
  r->GetTransform().SetParent(&fade->GetTransform());
  EXPECT_EQ(frame(), (Colors{{1, 0, 0, 0.5f}, green}));
  // Red has to leave the container first, or it would be destroyed along with it.
  r->GetTransform().SetParent(&b->GetTransform());
  engine::DestroyNow(&fade->Object());
  EXPECT_EQ(frame(), (Colors{red, green}));
}

}  // namespace
