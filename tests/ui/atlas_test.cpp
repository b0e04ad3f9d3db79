/*
 * Checks how an atlas reads its sprite table, how sprites turn its rectangles into quads, and how
 * a texture loaded on demand is asked for and released. MakeAtlas supplies a small atlas that the
 * tests share as a recipe, not as an object. Sprites look their names up in it, and System::Build
 * writes the resulting quads to a draw list for inspection. FakeLoader registers itself as the
 * stream loader and records requests, so the test decides when a load is finished.
 */
#include "ui/atlas.h"

#include "engine/draw_list.h"
#include "engine/testing/world.h"
#include "ui/atlas_stream_loader.h"
#include "ui/material.h"
#include "ui/sprite.h"
#include "ui/system.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

// One sprite without a border and one with 10 pixels on each side, so that plain and sliced
// drawing can both be checked. The names are in sorted order, as SpriteNames is expected to return
// them.
constexpr const char* kTable = R"({"sprites": {
  "c0": {"x": 0, "y": 0, "w": 64, "h": 32},
  "panel": {"x": 64, "y": 0, "w": 30, "h": 30, "border": {"left": 10, "bottom": 10, "right": 10, "top": 10}}}})";

// Builds the atlas with an opaque white image of four bytes per pixel. Its 128 x 64 size matters
// to the texture coordinates: c0 is 64 wide and therefore covers half of it.
std::shared_ptr<ui::Atlas> MakeAtlas() {
  auto atlas = ui::Atlas::Create("ui");
  EXPECT_TRUE(atlas->LoadSpriteTable(kTable));
  auto image = std::make_shared<engine::Image>();
  image->width = 128;
  image->height = 64;
  image->rgba.assign(128 * 64 * 4, 255);
  atlas->SetTexture(image);
  return atlas;
}

TEST(Atlas, ReadsItsSpriteTableAndRefusesABadOneWhole) {
  World world;
  auto atlas = MakeAtlas();
  EXPECT_EQ(atlas->SpriteNames(), (std::vector<std::string>{"c0", "panel"}));
  ASSERT_NE(atlas->GetSprite("panel"), nullptr);
  EXPECT_TRUE(atlas->GetSprite("panel")->HasBorder());
  // Each table breaks a different rule: not JSON, no "sprites" object, zero width, incomplete
  // border, x far out of range, width one above 16384, and a negative border.
  const char* bad[] = {"not json", R"({"frames": {}})", R"({"sprites": {"x": {"x": 0, "y": 0, "w": 0, "h": 4}}})",
                       R"({"sprites": {"x": {"x": 0, "y": 0, "w": 4, "h": 4, "border": {"left": 1}}}})",
                       // Past any texture: x + w would have overflowed.
                       R"({"sprites": {"x": {"x": 2147483647, "y": 0, "w": 4, "h": 4}}})",
                       R"({"sprites": {"x": {"x": 0, "y": 0, "w": 16385, "h": 4}}})",
                       R"({"sprites": {"x": {"x": 0, "y": 0, "w": 4, "h": 4,
                           "border": {"left": -1, "bottom": 0, "right": 0, "top": 0}}}})"};
  // The tables go to an atlas that already holds two sprites, so the count of 2 afterwards shows
  // that a refused table changes nothing.
  for (const char* table : bad) EXPECT_FALSE(atlas->LoadSpriteTable(table, "test")) << table;
  EXPECT_EQ(world.Logs().CountContaining("the sprites are kept as they were"), 7u);
  EXPECT_EQ(world.Logs().CountContaining("each up to 16384"), 3u);
  EXPECT_EQ(atlas->SpriteCount(), 2u);
  // The bound applies to each number by itself: 16000 + 16384 is above 16384 and still accepted.
  // The image's own 128 x 64 size does not limit the table either.
  EXPECT_TRUE(atlas->LoadSpriteTable(R"({"sprites": {"x": {"x": 16000, "y": 0, "w": 16384, "h": 4}}})", "edge"));
  EXPECT_EQ(atlas->SpriteCount(), 1u) << "a good table at the bounds replaces the sprites";
}

TEST(Sprite, HasItsSpritesNaturalSizeAndAMissingNameWarnsOncePerName) {
  World world;
  auto atlas = MakeAtlas();
  ui::Sprite* s = uitest::Make("s")->AddComponent<ui::Sprite>();
  s->SetAtlas(atlas);
  s->SetSpriteName("c0");
  EXPECT_EQ(s->NaturalSize(), glm::vec2(64, 32));
  s->MakePixelPerfect();
  EXPECT_EQ(glm::vec2(s->Width(), s->Height()), glm::vec2(64, 32));
  engine::DrawList list;
  ui::System::Build(list);
  ASSERT_EQ(list.Size(), 1u);
  // 64 / 128 gives u = 0.5. The sprite lies at y 0, the top of the image, which is v = 0.
  EXPECT_EQ(list.Quad(0).uv[2], glm::vec2(0.5f, 0.0f));  // top right of the sprite's rectangle

  // An unknown name leaves the sprite without a size and without a quad. It is built three times
  // below because the warning must not be repeated each frame.
  s->SetSpriteName("c9b");
  EXPECT_EQ(s->NaturalSize(), glm::vec2(0));
  for (int i = 0; i < 3; i++) {
    engine::DrawList frame;
    ui::System::Build(frame);
    EXPECT_EQ(frame.Size(), 0u);
  }
  EXPECT_EQ(world.Logs().CountContaining("has no sprite \"c9b\""), 1u);
}

TEST(Sprite, SlicedSpritesKeepTheirBorderUnstretched) {
  World world;
  ui::Sprite* s = uitest::Make("s")->AddComponent<ui::Sprite>();
  s->SetAtlas(MakeAtlas());
  s->SetSpriteName("panel");
  s->SetType(ui::SpriteType::Sliced);
  // The 30 x 30 sprite with 10 pixel borders is cut into 3 x 3 parts. At 300 x 100 the corners
  // stay 10 x 10 and the middle part stretches to 280 x 80.
  s->SetSize(300, 100);
  engine::DrawList list;
  ui::System::Build(list);
  ASSERT_EQ(list.Size(), 9u);
  const engine::DrawQuad& corner = list.Quad(0);  // bottom left part
  EXPECT_EQ(corner.corners[0], glm::vec2(-150, -50));
  EXPECT_EQ(corner.corners[2], glm::vec2(-140, -40));
}

/// Counts the loads it is asked for; finishes them by hand.
class FakeLoader : public engine::Component, public ui::AtlasStreamLoader {
 public:
  std::vector<std::string> loads;
  void LoadAtlasTextureFromStream(const std::string& texturePath, const std::string& /*materialPath*/,
                                  std::shared_ptr<ui::Atlas> /*atlas*/) override {
    loads.push_back(texturePath);
  }
  engine::Routine LoadAtlasTextureFromStreamRoutine(const std::string& texturePath, const std::string&,
                                                    std::shared_ptr<ui::Atlas>) override {
    loads.push_back(texturePath);
    // An empty routine is enough here, since the request is recorded on the line before and
    // nothing has to run.
    return {};
  }

 protected:
  // Registering on creation makes Instance() return this loader as soon as AddComponent is done,
  // with no step of the World needed.
  void OnCreate() override { SetInstance(this, this); }
};

TEST(Atlas, SpritesAskForADynamicTextureOnceWhileItLoads) {
  World world;
  auto atlas = MakeAtlas();
  atlas->b_loadTextureDynamic = true;
  atlas->s_loadTextureDynamicPath = "atlas/ui.png";
  ui::Sprite* first = uitest::Make("a")->AddComponent<ui::Sprite>();
  // With no loader registered the loading flag must stay false. If it were set here, the sprites
  // added later would take the texture for already on its way and not ask.
  first->SetAtlas(atlas);  // no loader yet: nothing asked
  EXPECT_FALSE(atlas->b_loadingTextureDynamic);

  FakeLoader* loader = uitest::Make("loader")->AddComponent<FakeLoader>();
  ASSERT_EQ(ui::AtlasStreamLoader::Instance(), loader);
  // The first of these two sprites asks and sets the loading flag. The second finds the flag set,
  // so the path is recorded once.
  uitest::Make("b")->AddComponent<ui::Sprite>()->SetAtlas(atlas);
  uitest::Make("c")->AddComponent<ui::Sprite>()->SetAtlas(atlas);
  EXPECT_EQ(loader->loads, std::vector<std::string>{"atlas/ui.png"});
  EXPECT_TRUE(atlas->b_loadingTextureDynamic);
  EXPECT_FALSE(atlas->CheckDynamicLoadingRoutine().Valid());

  // A loaded texture is used; releasing it goes back to the packaged one.
  auto loaded = std::make_shared<engine::Image>();
  loaded->width = 2;
  loaded->height = 2;
  // FakeLoader never finishes a load, so its result is put in place by hand: a material holding
  // the image, loading off and loaded on. Texture() then prefers that image to the packaged one.
  atlas->dynamicMaterial = ui::Material::Find("materials/ui");
  atlas->dynamicMaterial->SetMainTexture(loaded);
  atlas->b_loadingTextureDynamic = false;
  atlas->b_loadedTextureDynamic = true;
  EXPECT_EQ(atlas->Texture(), loaded);
  // The version has to grow on release, so that whoever remembers the old number can tell that the
  // texture has changed.
  const auto version = atlas->Version();
  atlas->OnReleaseDynamicMaterial();
  EXPECT_GT(atlas->Version(), version);
  EXPECT_FALSE(atlas->b_loadedTextureDynamic);
  EXPECT_EQ(atlas->dynamicMaterial, nullptr);
  EXPECT_NE(atlas->Texture(), loaded);

  // Destroying the loader's object also clears the static instance, which would otherwise point at
  // a dead component.
  engine::DestroyNow(&loader->Object());
  EXPECT_EQ(ui::AtlasStreamLoader::Instance(), nullptr);
}

}  // namespace
