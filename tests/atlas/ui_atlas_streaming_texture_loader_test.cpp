/*
 * Exercises the loading of atlas textures at run time. Giving a sprite an atlas marked for dynamic
 * loading starts a fetch from the streaming path, and the tests step frames until the atlas's
 * loading flag clears. They then check its texture, material, version and the log. A load needs a
 * loader component, found through its static Instance, and an application that counts as playing.
 * Files come from a temporary folder, or from a loopback server where requests have to be counted.
 */
#include "atlas/ui_atlas_streaming_texture_loader.h"

#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/sdl/png.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "support/loopback_server.h"
#include "ui/atlas.h"
#include "ui/material.h"
#include "ui/sprite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::testing::TempFolder;
using engine::testing::World;

// Dev mode makes the loader log a "Load Atlas dynamic: " line per fetch, which the tests count to
// tell how many loads were started.
World::Options DevMode() {
  World::Options options;
  options.devMode = true;
  return options;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Four bytes a pixel, each 200. The tests pick different sizes so that a texture's width tells
// which file it came from.
std::vector<std::uint8_t> Png(int width, int height) {
  engine::Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width * height * 4), 200);
  return engine::sdl::EncodePng(image);
}

struct AtlasLoaderTest : ::testing::Test {
  World world{DevMode()};
  TempFolder streaming{"slugger-streaming"};
  std::vector<std::string> loaded;
  // Collects the names of atlases in the order their loads succeed. The handler captures this
  // fixture, so the destructor has to remove it by its token, or a later load would write into a
  // destroyed vector.
  engine::EventToken onLoaded =
      ui::Atlas::OnDynamicallyLoaded().Add([this](ui::Atlas& a) { loaded.push_back(a.Name()); });

  AtlasLoaderTest() { world.GetEngine().AppFacts().streamingAssetsPath = streaming.Path(); }
  ~AtlasLoaderTest() override { ui::Atlas::OnDynamicallyLoaded().Remove(onLoaded); }

  UIAtlasStreamingTextureLoader* MakeLoader() {
    return engine::CreateObject("loader")->AddComponent<UIAtlasStreamingTextureLoader>();
  }
  // The texture path is relative to the streaming path. The material path is built from the
  // atlas's name, so atlases with different names get separate materials even when they share a
  // texture: "ui" gives "materials/ui".
  std::shared_ptr<ui::Atlas> StreamedAtlas(const std::string& name, const std::string& texturePath) {
    auto atlas = ui::Atlas::Create(name);
    atlas->SetSprite({.name = "c0", .x = 0, .y = 0, .width = 4, .height = 4});
    atlas->b_loadTextureDynamic = true;
    atlas->s_loadTextureDynamicPath = texturePath;
    atlas->s_loadMaterialDynamicPath = "materials/" + name;
    return atlas;
  }
  // Assigning the atlas is what sets off a load in these tests, before any frame has run, so the
  // loading flag can be checked directly afterwards.
  ui::Sprite* MakeSprite(const std::shared_ptr<ui::Atlas>& atlas) {
    auto* sprite = engine::CreateObject("sprite")->AddComponent<ui::Sprite>();
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName("c0");
    return sprite;
  }
  // The full address as the loader logs it. The folder's path is absolute, so it begins with three
  // slashes.
  std::string Url(const std::string& relative) const { return "file://" + (streaming.Path() / relative).string(); }
  /// Frames until `done`, giving the web request's worker real time to answer.
  bool RunUntil(const std::function<bool()>& done) {
    // Up to 2000 rounds of at least a millisecond each, so it gives up after two seconds or more.
    // The condition is tested before each step, so one that already holds advances no frame, and
    // once more after the last step.
    for (int i = 0; i < 2000; i++) {
      if (done()) return true;
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(AtlasLoaderTest, SpritesOfOneAtlasStartOneLoadAndTheTextureIsReleasedAtQuit) {
  WriteFile(streaming / "atlas/ui.png", Png(8, 4));
  UIAtlasStreamingTextureLoader* loader = MakeLoader();
  EXPECT_EQ(UIAtlasStreamingTextureLoader::Instance, loader);
  auto atlas = StreamedAtlas("ui", "atlas/ui.png");
  // Taken before the load, so that the higher version afterwards shows the atlas was marked as
  // changed when its texture arrived.
  const std::uint64_t before = atlas->Version();
  MakeSprite(atlas);
  MakeSprite(atlas);
  // The first sprite sets this flag at once; the second finds it set and starts nothing, hence the
  // single log line.
  EXPECT_TRUE(atlas->b_loadingTextureDynamic);
  EXPECT_EQ(world.LogCount("Load Atlas dynamic: " + Url("atlas/ui.png")), 1u);

  ASSERT_TRUE(RunUntil([&] { return !atlas->b_loadingTextureDynamic; }));
  EXPECT_TRUE(atlas->b_loadedTextureDynamic);
  ASSERT_NE(atlas->Texture(), nullptr);
  EXPECT_EQ(atlas->Texture()->width, 8);
  // The texture arrives through the material registered under the atlas's dynamic material path,
  // so atlas and material must end up sharing one image.
  EXPECT_EQ(atlas->dynamicMaterial, ui::Material::Find("materials/ui"));
  EXPECT_EQ(atlas->dynamicMaterial->MainTexture(), atlas->Texture());
  EXPECT_GT(atlas->Version(), before);
  EXPECT_EQ(loaded, std::vector<std::string>{"ui"});
  MakeSprite(atlas);  // loaded: nothing more to fetch
  EXPECT_EQ(world.Logs().CountContaining("Load Atlas dynamic: "), 1u);

  // Quitting undoes the load on both sides: the atlas drops its material and loaded flag, and the
  // material, which can still be found by its path, lets go of the texture.
  world.GetEngine().NotifyQuit();
  EXPECT_FALSE(atlas->b_loadedTextureDynamic);
  EXPECT_EQ(atlas->dynamicMaterial, nullptr);
  EXPECT_EQ(ui::Material::Find("materials/ui")->MainTexture(), nullptr);
  EXPECT_EQ(atlas->Texture(), nullptr);
}

TEST_F(AtlasLoaderTest, AFailedLoadIsLoggedAndTheNextSpriteTriesAgain) {
  WriteFile(streaming / "atlas/broken.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
  MakeLoader();
  struct Case {
    const char* path;
    const char* error;  // a part of the error text
  };
  // One file that does not exist and one that exists but cannot be decoded, so both the fetch and
  // the decoding get to fail.
  for (const Case& c : {Case{"atlas/missing.png", ""}, Case{"atlas/broken.png", "the file is not a PNG image"}}) {
    world.ClearLogs();
    auto atlas = StreamedAtlas("ui", c.path);
    MakeSprite(atlas);
    ASSERT_TRUE(RunUntil([&] { return !atlas->b_loadingTextureDynamic; })) << c.path;
    EXPECT_FALSE(atlas->b_loadedTextureDynamic);
    EXPECT_EQ(atlas->Texture(), nullptr);
    bool reported = false;
    for (const auto& e : world.Logs().Entries()) {
      // The message must end with a line break and the address. The size check comes first because
      // the unsigned subtraction would wrap for a text shorter than the tail.
      const std::string tail = "\n" + Url(c.path);
      reported |= e.level == engine::LogLevel::Error && e.text.rfind("Load Atlas Error: ", 0) == 0 &&
                  e.text.find(c.error) != std::string::npos && e.text.size() > tail.size() &&
                  e.text.compare(e.text.size() - tail.size(), tail.size(), tail) == 0;
    }
    EXPECT_TRUE(reported) << c.path;
    // A failure clears the loading flag without setting the loaded one, so another sprite may
    // start a new fetch. The count is two because the log was cleared at the start of the case.
    MakeSprite(atlas);
    EXPECT_TRUE(atlas->b_loadingTextureDynamic) << c.path;
    EXPECT_EQ(world.LogCount("Load Atlas dynamic: " + Url(c.path)), 2u);
    // Lets the second attempt end too, so that its error line cannot turn up in the next case's
    // log.
    ASSERT_TRUE(RunUntil([&] { return !atlas->b_loadingTextureDynamic; }));
  }
  EXPECT_TRUE(loaded.empty());
}

TEST_F(AtlasLoaderTest, WithoutALoaderOrOutsidePlayNothingIsFetched) {
  WriteFile(streaming / "atlas/ui.png", Png(4, 4));
  auto atlas = StreamedAtlas("ui", "atlas/ui.png");
  atlas->SetTexture(std::make_shared<engine::Image>());
  MakeSprite(atlas);
  EXPECT_FALSE(atlas->b_loadingTextureDynamic);

  UIAtlasStreamingTextureLoader* loader = MakeLoader();
  // Now there is a loader, but the application does not count as playing, and that alone must hold
  // the load back.
  world.GetEngine().AppFacts().playing = false;
  MakeSprite(atlas);
  EXPECT_FALSE(atlas->b_loadingTextureDynamic);
  world.GetEngine().AppFacts().playing = true;

  // Destroying the loader has to clear the static Instance, or the next sprite would reach a dead
  // component.
  engine::DestroyNow(loader);
  EXPECT_EQ(UIAtlasStreamingTextureLoader::Instance, nullptr);
  MakeSprite(atlas);
  world.Step(5);
  EXPECT_FALSE(atlas->b_loadingTextureDynamic);
  EXPECT_FALSE(atlas->b_loadedTextureDynamic);
  // The shorter prefix covers both the progress lines and the "Load Atlas Error: " lines.
  EXPECT_EQ(world.Logs().CountContaining("Load Atlas"), 0u);
}

TEST_F(AtlasLoaderTest, PreloadLoadsTheListedAtlasesOneAfterAnother) {
  WriteFile(streaming / "a.png", Png(2, 2));
  WriteFile(streaming / "b.png", Png(3, 3));
  UIAtlasStreamingTextureLoader* loader = MakeLoader();
  auto a = StreamedAtlas("a", "a.png");
  auto packaged = ui::Atlas::Create("packaged");
  auto b = StreamedAtlas("b", "b.png");
  // The list mixes in an atlas not marked for dynamic loading and a null entry. Both have to be
  // passed over without ending the routine, or b would not load.
  loader->l_preloadAtlas = {a, packaged, nullptr, b};
  // The routine runs up to its first wait within this call, so a is already loading before any
  // frame is stepped.
  loader->StartRoutine(loader->PreloadImportantUIAtlas());
  EXPECT_TRUE(a->b_loadingTextureDynamic);
  EXPECT_FALSE(b->b_loadingTextureDynamic);  // waits for a

  ASSERT_TRUE(RunUntil([&] { return b->b_loadedTextureDynamic; }));
  EXPECT_EQ(loaded, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(packaged->b_loadingTextureDynamic);
  // The start lines, kept in log order, show that exactly two loads were begun, a's before b's.
  const auto entries = world.Logs().Entries();
  std::vector<std::string> started;
  for (const auto& e : entries) {
    if (e.text.rfind("Load Atlas dynamic: ", 0) == 0) started.push_back(e.text);
  }
  EXPECT_EQ(started,
            (std::vector<std::string>{"Load Atlas dynamic: " + Url("a.png"), "Load Atlas dynamic: " + Url("b.png")}));
}

TEST_F(AtlasLoaderTest, APrefetchIsFetchedOnceAndTheNextLoadTakesIt) {
  testsupport::LoopbackServer server;
  server.Put("/atlas/ui.png", Png(8, 4));
  // The streaming path may be a web address as well as a folder; "atlas/ui.png" then becomes the
  // request "/atlas/ui.png" counted below.
  world.GetEngine().AppFacts().streamingAssetsPath = server.Url();
  // Where requests end when made, a fetch ahead gains nothing: none is made.
  engine::WebRequest::SetSynchronous(true);
  UIAtlasStreamingTextureLoader::Prefetch("atlas/ui.png");
  engine::WebRequest::SetSynchronous(false);
  EXPECT_EQ(server.Count("/atlas/ui.png"), 0);

  UIAtlasStreamingTextureLoader::Prefetch("atlas/ui.png");
  UIAtlasStreamingTextureLoader::Prefetch("atlas/ui.png");  // one fetch is enough
  // Waits until the request has reached the server. Swapping the file any earlier could hand the
  // new image to the prefetch.
  ASSERT_TRUE(RunUntil([&] { return server.Count("/atlas/ui.png") == 1; }));
  server.Put("/atlas/ui.png", Png(2, 2));  // what a fetch made from now on would get

  // The loader is made only now: a prefetch needs none, and its result waits for the first load of
  // that path.
  MakeLoader();
  auto atlas = StreamedAtlas("ui", "atlas/ui.png");
  MakeSprite(atlas);
  ASSERT_TRUE(RunUntil([&] { return atlas->b_loadedTextureDynamic; }));
  ASSERT_NE(atlas->Texture(), nullptr);
  // Width 8 can only come from the prefetch, since the server has been answering with a 2 pixel
  // wide image since the swap.
  EXPECT_EQ(atlas->Texture()->width, 8);

  // Taken once: another atlas of the same texture fetches it anew.
  auto again = StreamedAtlas("ui again", "atlas/ui.png");
  MakeSprite(again);
  ASSERT_TRUE(RunUntil([&] { return again->b_loadedTextureDynamic; }));
  EXPECT_EQ(again->Texture()->width, 2);
  // One request for the prefetch and one for the second atlas; the first atlas made none of its
  // own.
  EXPECT_EQ(server.Count("/atlas/ui.png"), 2);
}

TEST(AtlasLoaderGameAtlas, LoadsTheGeneratedAtlasFromTheDefaultStreamingFolder) {
  World world;  // not dev mode: no progress lines
  const std::filesystem::path folder = engine::Application::StreamingAssetsPath() / "atlas";
  if (!std::filesystem::exists(folder / "game_atlas.png")) GTEST_SKIP() << "build the game_atlas target first";
  std::ifstream table(folder / "game_atlas.json");
  const std::string json((std::istreambuf_iterator<char>(table)), std::istreambuf_iterator<char>());

  engine::CreateObject("loader")->AddComponent<UIAtlasStreamingTextureLoader>();
  auto atlas = ui::Atlas::Create("game");
  ASSERT_TRUE(atlas->LoadSpriteTable(json, "game_atlas.json"));
  atlas->b_loadTextureDynamic = true;
  atlas->s_loadTextureDynamicPath = "atlas/game_atlas.png";
  atlas->s_loadMaterialDynamicPath = "materials/game";
  auto* sprite = engine::CreateObject("ball")->AddComponent<ui::Sprite>();
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName("c0");
  // Ends when the load does, whether it succeeded or failed, so the loaded flag is asserted
  // afterwards. Had no load started, the loop would not run at all and that assertion would fail.
  for (int i = 0; i < 3000 && atlas->b_loadingTextureDynamic; i++) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(atlas->b_loadedTextureDynamic);
  EXPECT_EQ(world.Logs().CountContaining("Load Atlas"), 0u);
  const ui::SpriteData* ball = atlas->GetSprite("c0");
  ASSERT_NE(ball, nullptr);
  // The sprite table and the image are separate files; a rectangle reaching past the image would
  // mean that they do not belong together.
  EXPECT_LE(ball->x + ball->width, atlas->Texture()->width);
  EXPECT_LE(ball->y + ball->height, atlas->Texture()->height);
}

}  // namespace
