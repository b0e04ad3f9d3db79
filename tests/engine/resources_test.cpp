/*
 * Reads text resources through a real Engine whose resource folder is a small tree built in a
 * temporary folder. SetUp writes the files before it creates the engine, and the static Resources
 * calls then work on that engine's configured path. The captured log shows that a failed lookup is
 * reported as well as answered with nullopt.
 */
#include "engine/resources.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct ResourcesTest : ::testing::Test {
  void SetUp() override {
    fs::create_directories(root / "res" / "batProfiles");
    Write(root / "res" / "batProfiles" / "b0.json", "{\"id\":\"b0\"}");
    // Shares its stem with b0.json, so a lookup of "b0" has two candidates and must return the
    // JSON text.
    Write(root / "res" / "batProfiles" / "b0.txt", "not me");
    Write(root / "res" / "table.csv", "KEY,English");
    // Lies one level above the resource folder and really exists, so a path that climbs out would
    // find it if it were followed.
    Write(root / "secret.json", "outside");
    engine::EngineConfig config;
    config.resourcesPath = root / "res";
    config.dataPath = root / "data";
    engine = std::make_unique<engine::Engine>(config);
  }
  void TearDown() override { engine.reset(); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // engine looks for it.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

  engine::testing::LogCapture capture;
  engine::testing::TempFolder folder{"slugger-res"};
  const fs::path& root = folder.Path();
  std::unique_ptr<engine::Engine> engine;
};

TEST_F(ResourcesTest, ReadsByPathWithoutExtensionPreferringData) {
  EXPECT_EQ(engine::Resources::LoadText("batProfiles/b0"), "{\"id\":\"b0\"}");
  EXPECT_EQ(engine::Resources::LoadText("table"), "KEY,English");
}

TEST_F(ResourcesTest, MissingAndEscapingPathsAnswerNone) {
  // "batProfiles/../../secret" climbs from batProfiles to res to the root, and "./table" names an
  // existing resource yet is still refused for its form.
  const char* refused[] = {"../secret", "/etc/passwd", "batProfiles/../../secret", "./table", "", "a\\b"};
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    EXPECT_EQ(engine::Resources::LoadText(path), std::nullopt);
  }
  EXPECT_EQ(engine::Resources::LoadText("batProfiles/b9"), std::nullopt);
  EXPECT_TRUE(capture->Contains("Resources: no resource \"batProfiles/b9\""));
  // One warning per failed lookup: six refused paths and one missing resource make seven.
  EXPECT_EQ(capture->CountLevel(engine::LogLevel::Warning), std::size(refused) + 1);
}

}  // namespace
