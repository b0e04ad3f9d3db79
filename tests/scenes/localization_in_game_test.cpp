/*
 * Checks the translations against the running game: a phone's language reaches the title's labels,
 * the texts fit the labels that show them, and the fonts cover the characters of the shipped
 * table. The fit test collects pairs of label and key from a live scene, then switches the shared
 * language and measures the text of each key itself. The font test needs no scene and works on the
 * raw table.
 */
#include "engine/sdl/text.h"
#include "engine/system_language.h"
#include "engine/text_measure.h"
#include "game_scene_rig.h"
#include "ui/label.h"
#include "ui/localization.h"
#include "ui/localize.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using gametest::GameScene;

// Binary mode hands the bytes to the UTF-8 decoder unchanged. A file that cannot be opened gives
// an empty string, which the caller rejects before it checks anything.
std::string ShippedTable() {
  std::ifstream in(std::string(SLUGGER_RESOURCES_DIR) + "/localization/localization.csv", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The widest a placeholder gets: a best score of six digits, stage 88.
std::string Filled(const std::string& key, const std::string& text) {
  return ui::FormatText(text, {key == "hud/stage" ? "88" : "888888"});
}

// A missing label turns into a text such as "<no label best>", so the comparison fails with the
// name in its message instead of following a null pointer.
std::string Label(GameScene& scene, std::string_view name) {
  const ui::Label* label = scene.Get<ui::Label>(name);
  return label != nullptr ? label->Text() : "<no label " + std::string(name) + ">";
}

TEST(LocalizationInGame, TheTableNamesTheElevenLanguagesAndAFrenchPhoneGetsAFrenchTitle) {
  GameScene::Options options;
  options.language = engine::SystemLanguage::French;
  GameScene scene(options);
  ASSERT_TRUE(scene.Loaded());
  const std::vector<std::string> expected{
      "english", "french",    "german",    "indonesian", "japanese", "korean", "brazilian portuguese",
      "russian", "t.chinese", "s.chinese", "spanish"};
  EXPECT_EQ(ui::Localization::KnownLanguages(), expected);
  EXPECT_EQ(Label(scene, "tap to start"), "touchez pour jouer");
  EXPECT_EQ(Label(scene, "best"), "RECORD : 0");
  EXPECT_EQ(Label(scene, "stage name"), "NIVEAU 1");
}

// Every text of every language, in the label that shows it, at its font and size.
TEST(LocalizationInGame, EveryTextOfEveryLanguageFitsItsLabel) {
  GameScene scene;
  ASSERT_TRUE(scene.Loaded());
  struct Shown {
    // Owned by the scene, so the pairs are valid only while that scene stays loaded. One label may
    // appear in several pairs, as "rating text" does with its five keys.
    const ui::Label* label;
    std::string key;
  };
  std::vector<Shown> shown;
  for (const ui::Localize* localize : scene.World().GetEngine().FindAll<ui::Localize>(true)) {
    const ui::Label* label = localize->GetComponent<ui::Label>();
    ASSERT_NE(label, nullptr) << localize->Key();
    EXPECT_TRUE(ui::Localization::Exists(localize->Key())) << "no row for " << localize->Key();
    shown.push_back({label, localize->Key()});
  }
  // A lower bound, so that the test cannot pass merely because the search found few labels to
  // measure.
  EXPECT_GT(shown.size(), 40u);
  // The labels that the game fills itself.
  std::vector<std::pair<std::string, std::string>> filled{
      {"stage name", "hud/stage"},       {"best", "title/best"},          {"rating text", "rating/OK"},
      {"rating text", "rating/NICE"},    {"rating text", "rating/GREAT"}, {"rating text", "rating/HOMERUN"},
      {"rating text", "rating/PERFECT"},
  };
  for (int i = 0; i < 9; i++) filled.emplace_back("new bat", "bat/b" + std::to_string(i));  // a drawn bat's name
  for (const auto& [name, key] : filled) {
    // For a bat the label sits on an object called "name" inside "new bat", so the search is
    // limited to that parent; the other labels are found by their own name.
    const ui::Label* label =
        name == "new bat" ? scene.Get<ui::Label>("name", scene.Object("new bat")) : scene.Get<ui::Label>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_TRUE(ui::Localization::Exists(key)) << key;
    shown.push_back({label, key});
  }
  // The labels supply only font size, weight and width, and the text is fetched by key after the
  // switch, so no frame has to run between languages.
  for (const std::string& language : ui::Localization::KnownLanguages()) {
    ui::Localization::SetLanguage(language);
    // The boot scene's loading curtain, under the name: 52 units regular in 1000.
    const std::string caption = ui::FormatText(ui::Localization::Get("download/caption"), {"88", "88", "100"});
    EXPECT_LE(engine::MeasureText(caption, 52.0f, false).x, 1000.0f) << language << " \"" << caption << "\"";
    for (const Shown& s : shown) {
      const std::string text = Filled(s.key, ui::Localization::Get(s.key));
      const float width = engine::MeasureText(text, s.label->FontSize(), s.label->Bold()).x;
      EXPECT_LE(width, s.label->Width()) << language << " " << s.key << " \"" << text << "\" in "
                                         << s.label->Object().Name();
    }
  }
}

TEST(LocalizationInGame, EveryCharacterOfTheTableIsInTheFontChain) {
  const std::string table = ShippedTable();
  ASSERT_FALSE(table.empty());
  int checked = 0;
  for (const char32_t cp : engine::sdl::DecodeUtf8(table)) {
    // Control characters such as the table's line breaks are not drawn, so they need no glyph and
    // are not counted.
    if (cp < 0x20) continue;
    for (const bool bold : {false, true}) {
      EXPECT_TRUE(engine::sdl::FontChainProvides(cp, bold)) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
    checked++;
  }
  // Counts characters with their repeats, not distinct ones; it guards against a decoder that
  // returns next to nothing.
  EXPECT_GT(checked, 1000);
  // The check can fail: a character in neither font.
  EXPECT_FALSE(engine::sdl::FontChainProvides(U'\U0001F9FF', false));
}

}  // namespace
