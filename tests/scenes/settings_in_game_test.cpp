/*
 * Plays the settings panel through taps in the real game scene and checks the result in the
 * switches, the buttons' tints, the stored language and the buttons' places. Tests reach the panel
 * through OpenSettings, then mostly read it with Lit, which compares a button's colour with the
 * two tints the panel's own controller hands out. The music and sound switches are static, so they
 * outlive a scene: a test that turns one off has to turn it on again before it ends. Where two
 * scenes run in one test, the first is destroyed before the second is built.
 */
#include "audio/audio_controller.h"
#include "engine/prefs.h"
#include "engine/system_language.h"
#include "engine/testing/temp_folder.h"
#include "game_scene_rig.h"
#include "screens/settings_btn.h"
#include "screens/settings_view_controller.h"
#include "ui/localization.h"
#include "ui/sprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;

// The order matters: ShownLanguagePlaces returns places in this order, and the closing-ranks test
// expects it to match the order of the panel's cells.
constexpr const char* kLanguages[] = {
    "english", "french",    "german",    "indonesian", "japanese", "korean", "brazilian portuguese",
    "russian", "t.chinese", "s.chinese", "spanish"};

// A panel that can't be found counts as closed, and so does one that is active itself under an
// inactive parent.
bool Open(GameScene& scene) {
  const engine::SceneObject* panel = scene.Object("settings panel");
  return panel != nullptr && panel->ActiveInHierarchy();
}

// The title's gear, then the panel's slide.
void OpenSettings(GameScene& scene) {
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  ASSERT_TRUE(scene.Loaded());
  scene.Play(0.5);  // the panel closes itself as the scene starts
  ASSERT_FALSE(Open(scene));
  scene.TapOn("settings button", 0.6);
  ASSERT_TRUE(Open(scene));
}

// Whether the button's face shows the enabled tint (and not the disabled one).
bool Lit(GameScene& scene, std::string_view button) {
  const SettingsViewController* settings = SettingsViewController::GetInstance();
  const ui::Sprite* face = scene.Get<ui::Sprite>(button, scene.Object("settings panel"));
  EXPECT_NE(face, nullptr) << button;
  if (face == nullptr || settings == nullptr) return false;
  const engine::Color c = face->Color();
  const engine::Color on = settings->getColor(true);
  const engine::Color off = settings->getColor(false);
  // The face must wear exactly one of the two tints, so a colour in between fails here and does
  // not pass for "off". Alpha is not compared.
  EXPECT_TRUE((c.r == on.r && c.g == on.g && c.b == on.b) || (c.r == off.r && c.g == off.g && c.b == off.b)) << button;
  return c.r == on.r && c.g == on.g && c.b == on.b;
}

TEST(SettingsInGame, TheMusicAndSoundButtonsToggleTheirSwitchAndTintAndCloseSlidesThePanelAway) {
  GameScene scene;
  OpenSettings(scene);
  // Pointers to the static switches, so the loop reads their value afresh after each tap.
  const struct {
    const char* button;
    bool* on;
  } toggles[] = {{"music", &AudioController::IsMusicOn}, {"sound", &AudioController::IsSoundOn}};
  for (const auto& t : toggles) {
    ASSERT_TRUE(*t.on) << t.button;
    EXPECT_TRUE(Lit(scene, t.button));
    scene.TapOn(t.button, 0.2, scene.Object("settings panel"));
    EXPECT_FALSE(*t.on) << t.button;
    EXPECT_FALSE(Lit(scene, t.button));
    scene.TapOn(t.button, 0.2, scene.Object("settings panel"));
    EXPECT_TRUE(*t.on) << t.button;
    EXPECT_TRUE(Lit(scene, t.button));
  }
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);  // the taps did not reach the title under it
  scene.TapOn("close", 0.6, scene.Object("settings panel"));
  EXPECT_FALSE(Open(scene));
  EXPECT_EQ(GameScene::State(), GameState::TitleScreen);
  // Open again: it slides back in whole, and its buttons answer.
  scene.TapOn("settings button", 0.6);
  ASSERT_TRUE(Open(scene));
  // Zero is the panel's resting place; any offset left over from the closing slide would show
  // here.
  EXPECT_EQ(scene.Object("settings panel")->GetTransform().LocalPosition(), glm::vec3(0.0f));
  scene.TapOn("music", 0.2, scene.Object("settings panel"));
  EXPECT_FALSE(AudioController::IsMusicOn);
  // The second tap turns the music back on for whatever test runs next in this process.
  scene.TapOn("music", 0.2, scene.Object("settings panel"));
}

TEST(SettingsInGame, SwitchesTurnedOffStayOffAfterARestart) {
  engine::testing::TempFolder data;
  {
    // The inner block destroys this scene before the next one opens the same data folder, which
    // outlives both.
    GameScene::Options options;
    options.dataPath = data.Path();
    GameScene scene(options);
    OpenSettings(scene);
    scene.TapOn("music", 0.2, scene.Object("settings panel"));
    scene.TapOn("sound", 0.2, scene.Object("settings panel"));
    ASSERT_FALSE(AudioController::IsMusicOn);
    ASSERT_FALSE(AudioController::IsSoundOn);
  }
  // Without this reset the switches would still be off from the first scene, and the checks below
  // would pass even if nothing had been read back.
  AudioController::IsMusicOn = AudioController::IsSoundOn = true;  // what a new process starts with
  GameScene::Options options;
  options.dataPath = data.Path();
  GameScene scene(options);
  EXPECT_FALSE(AudioController::IsMusicOn);
  EXPECT_FALSE(AudioController::IsSoundOn);
  OpenSettings(scene);
  EXPECT_FALSE(Lit(scene, "music"));
  EXPECT_FALSE(Lit(scene, "sound"));
  scene.TapOn("music", 0.2, scene.Object("settings panel"));
  EXPECT_TRUE(AudioController::IsMusicOn);
  // Music came back on with the tap above; sound is reset directly, for the tests that follow.
  AudioController::IsSoundOn = true;
}

TEST(SettingsInGame, OnlyTheLanguageInUseIsLitAndTappingOneChangesNothing) {
  GameScene::Options options;
  options.language = engine::SystemLanguage::Japanese;
  GameScene scene(options);
  OpenSettings(scene);
  for (const char* language : kLanguages) {
    EXPECT_EQ(Lit(scene, std::string("language ") + language), std::string(language) == "japanese") << language;
  }
  scene.TapOn("language french", 0.2, scene.Object("settings panel"));
  EXPECT_EQ(engine::Prefs::GetString("selectedLanguage"), "japanese");
  EXPECT_TRUE(Lit(scene, "language japanese"));
  EXPECT_FALSE(Lit(scene, "language french"));
}

// The shipped resources, but a table without its Korean column.
class WithoutKorean {
 public:
  WithoutKorean() {
    const std::filesystem::path shipped = SLUGGER_RESOURCES_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      // The localization folder must not be linked: the table written below would then go through
      // the link and overwrite the shipped one.
      if (entry.path().filename() == "localization") continue;
      std::filesystem::create_directory_symlink(entry.path(), folder_.Path() / entry.path().filename());
    }
    std::ifstream in(shipped / "localization" / "localization.csv", std::ios::binary);
    std::filesystem::create_directories(folder_.Path() / "localization");
    std::ofstream out(folder_.Path() / "localization" / "localization.csv", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // Korean's column follows the key and five languages; no text holds a comma or a quote.
      std::vector<std::string> fields;
      std::stringstream row(line);
      for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
      // The key is field 0 and the five languages are fields 1 to 5, so Korean is field 6. A row
      // of six fields or fewer has no Korean text and is copied as it is.
      if (fields.size() > 6) fields.erase(fields.begin() + 6);
      for (std::size_t i = 0; i < fields.size(); i++) out << (i > 0 ? "," : "") << fields[i];
      out << "\n";
    }
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  engine::testing::TempFolder folder_;
};

// Places of the language buttons that are switched on themselves, in kLanguages order; a missing
// or inactive button leaves no gap in the list.
std::vector<glm::vec3> ShownLanguagePlaces(GameScene& scene) {
  std::vector<glm::vec3> places;
  for (const char* language : kLanguages) {
    const engine::SceneObject* button = scene.Object(std::string("language ") + language);
    if (button != nullptr && button->ActiveSelf()) places.push_back(button->GetTransform().LocalPosition());
  }
  return places;
}

TEST(SettingsInGame, ALanguageTheTableLacksHasNoButtonAndTheRestCloseRanks) {
  std::vector<glm::vec3> full;
  {
    GameScene scene;
    OpenSettings(scene);
    full = ShownLanguagePlaces(scene);
    ASSERT_EQ(full.size(), 11u);
  }
  // Declared before the scene that reads from it, so it is destroyed after that scene.
  WithoutKorean resources;
  GameScene::Options options;
  options.resourcesPath = resources.Path();
  GameScene scene(options);
  OpenSettings(scene);
  EXPECT_EQ(ui::Localization::KnownLanguages().size(), 10u);
  // The button's object is still in the scene, only inactive.
  EXPECT_FALSE(scene.Object("language korean")->ActiveSelf());
  const std::vector<glm::vec3> shown = ShownLanguagePlaces(scene);
  // Must hold before the loop, which uses the same index into both lists. Korean is entry 5 of the
  // full list, so shown[5] is Brazilian Portuguese and has to stand as far from the first button
  // as Korean did.
  ASSERT_EQ(shown.size(), 10u);
  // Cell after cell, as without the gap (the block itself stays centred).
  for (std::size_t i = 0; i < shown.size(); i++) EXPECT_EQ(shown[i] - shown[0], full[i] - full[0]) << i;
  // The button after Korean's took its place, and taps land on it.
  scene.TapOn("language brazilian portuguese", 0.2, scene.Object("settings panel"));
  EXPECT_TRUE(Open(scene));
}

}  // namespace
