/*
 * Checks the shared translation table: parsing CSV text, looking up keys in the current language,
 * and pushing changes to labels. The table and language are reached through static calls, so a
 * World is created first in each test to start from an empty table. Loading or switching language
 * refreshes enabled Localize components at once, without a frame. The chosen language is kept in
 * the preferences and picked up again by a later load.
 */
#include "ui/localization.h"

#include "engine/prefs.h"
#include "engine/testing/temp_folder.h"
#include "engine/testing/world.h"
#include "ui/label.h"
#include "ui/localize.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::testing::World;
using ui::Localization;

// Packs the parser's edge cases together: mixed line endings, a quoted comma, doubled quotes, a
// backslash and n that must become a line break, an empty translation, a blank line and a repeated
// key.
constexpr const char* kTable =
    "KEY,english,french\r\n"
    "hello,Hello,Bonjour\r\n"
    "quote,\"Say \"\"hi\"\", then go\",\"Dis \"\"salut\"\"\"\n"
    "lines,One\\nTwo,\n"
    "\n"
    "hello,repeated,repeated\n";

TEST(Localization, ReadsTheHeaderAsLanguagesAndLooksKeysUp) {
  World world;
  ASSERT_TRUE(Localization::LoadCsv(kTable));
  EXPECT_EQ(Localization::KnownLanguages(), (std::vector<std::string>{"english", "french"}));
  EXPECT_EQ(Localization::Language(), "english");  // nothing stored: the first language
  EXPECT_EQ(Localization::Get("hello"), "Hello");  // the first row of a repeated key wins
  // The repeat is reported once, yet the load still succeeds.
  EXPECT_EQ(world.Logs().CountContaining("the key \"hello\" is repeated"), 1u);
  EXPECT_EQ(Localization::Get("quote"), "Say \"hi\", then go");
  EXPECT_EQ(Localization::Get("lines"), "One\nTwo");
  EXPECT_EQ(Localization::Get("missing"), "missing");
  EXPECT_TRUE(Localization::Exists("lines"));
  EXPECT_FALSE(Localization::Exists("missing"));

  Localization::SetLanguage("french");
  EXPECT_EQ(Localization::Get("quote"), "Dis \"salut\"");
  EXPECT_EQ(Localization::Get("lines"), "lines");  // an empty translation shows the key
  EXPECT_EQ(engine::Prefs::GetString("Language"), "french");
  // An unknown language is refused with a log entry, and the current one stays.
  Localization::SetLanguage("klingon");
  EXPECT_EQ(Localization::Language(), "french");
  EXPECT_EQ(world.Logs().CountContaining("the table has no language \"klingon\""), 1u);
}

TEST(Localization, LabelsFollowTheLanguageWhileTheirLocalizeIsEnabled) {
  World world;
  Localization::LoadCsv(kTable);
  engine::SceneObject* o = uitest::Make("label");
  ui::Label* label = o->AddComponent<ui::Label>();
  ui::Localize* localize = o->AddComponent<ui::Localize>();
  localize->SetKey("hello");
  // SetKey alone fills the label; no Step is needed.
  EXPECT_EQ(label->Text(), "Hello");
  int raised = 0;
  Localization::OnLocalize().Add([&] { raised++; });
  Localization::SetLanguage("french");
  EXPECT_EQ(label->Text(), "Bonjour");
  EXPECT_EQ(raised, 1);
  // While disabled the component ignores the switch, so the label keeps its French text until it
  // is enabled again.
  localize->SetEnabled(false);
  Localization::SetLanguage("english");
  EXPECT_EQ(label->Text(), "Bonjour");
  localize->SetEnabled(true);  // catches up when enabled again
  EXPECT_EQ(label->Text(), "Hello");
}

TEST(Localization, TheLoadFunctionIsReadAtOnceRefreshingLabelsAndTheStoredLanguageComesBack) {
  World world;
  // Stored before any table exists, so the load has to choose French over the first column.
  engine::Prefs::SetString("Language", "french");
  // A label that starts before the table is there shows its key, then its text.
  engine::SceneObject* o = uitest::Make("label");
  ui::Label* label = o->AddComponent<ui::Label>();
  o->AddComponent<ui::Localize>()->SetKey("hello");
  EXPECT_EQ(label->Text(), "hello");
  std::vector<std::string> asked;
  // The function is called during SetLoadFunction itself, with the name "Localization". It
  // captures the local list by reference, so it must not be called after this test ends.
  Localization::SetLoadFunction([&](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
    asked.push_back(path);
    const std::string text = kTable;
    return std::vector<std::uint8_t>(text.begin(), text.end());
  });
  EXPECT_EQ(asked, std::vector<std::string>{"Localization"});
  EXPECT_EQ(Localization::Language(), "french");
  EXPECT_EQ(label->Text(), "Bonjour");
  // A lookup uses the table already read and does not ask the function again.
  Localization::Get("hello");
  EXPECT_EQ(asked.size(), 1u);
  Localization::SetLoadFunction([](const std::string&) { return std::optional<std::vector<std::uint8_t>>(); });
  EXPECT_EQ(world.Logs().CountContaining("the load function gave no table"), 1u);
  EXPECT_EQ(label->Text(), "Bonjour");  // the table read before stays
}

TEST(Localization, AMalformedTableIsAnErrorThatKeepsTheOldOne) {
  World world;
  Localization::LoadCsv(kTable);
  // In order: a quote that never closes, empty text, a header without a language column, and a
  // header whose language names are blank. Each is refused and logs one entry, hence four.
  const char* bad[] = {"KEY,english\nhello,\"never closed\n", "", "KEY\nhello\n", "KEY,,\nhello,x\n"};
  for (const char* csv : bad) EXPECT_FALSE(Localization::LoadCsv(csv)) << csv;
  EXPECT_EQ(world.Logs().CountContaining("the old table is kept"), 4u);
  EXPECT_EQ(Localization::Get("hello"), "Hello");
}

TEST(Localization, ANewEngineRunStartsWithoutTheLastRunsTable) {
  {
    // The scope destroys the first world before the second is created.
    World first;
    Localization::LoadCsv(kTable);
    EXPECT_EQ(Localization::KnownLanguages().size(), 2u);
  }
  World second;
  EXPECT_TRUE(Localization::KnownLanguages().empty());
  EXPECT_EQ(Localization::Get("hello"), "hello");
}

TEST(Localization, TheLanguageSwitchedToComesBackAfterARestart) {
  // Declared before both worlds so that the folder outlives them. Sharing its path is what lets
  // the second run find the language stored by the first.
  engine::testing::TempFolder data;
  World::Options options;
  options.dataPath = data.Path();
  {
    World first(options);
    Localization::LoadCsv(kTable);
    Localization::SetLanguage("french");
  }
  World second(options);
  // The table itself does not survive the restart and must be loaded again.
  Localization::LoadCsv(kTable);
  EXPECT_EQ(Localization::Language(), "french");
}

}  // namespace
