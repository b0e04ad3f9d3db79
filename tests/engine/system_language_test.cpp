/*
 * Checks three ways to arrive at a language: from a locale string, from the environment variables
 * and from a name given on the command line. The environment is shared by the whole process, so
 * the test that changes it saves the variables first and restores them at the end.
 */
#include "engine/system_language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::SystemLanguage;

TEST(SystemLanguage, LocalesMapToTheirLanguageWithTheRegionPickingTheChineseScript) {
  // The encoding after the dot does not affect the result, and the region matters only for
  // Chinese. There a script modifier beats the region: zh_CN is Simplified, but zh_CN@Hant is
  // Traditional. A bare zh stays undecided between the two, and C and POSIX count as English.
  const struct {
    const char* locale;
    SystemLanguage language;
  } cases[] = {
      {"fr_FR.UTF-8", SystemLanguage::French},
      {"de_DE", SystemLanguage::German},
      {"id_ID.UTF-8", SystemLanguage::Indonesian},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"ko_KR.UTF-8", SystemLanguage::Korean},
      {"pt_BR", SystemLanguage::Portuguese},
      {"pt_PT.UTF-8", SystemLanguage::Portuguese},
      {"ru_RU.KOI8-R", SystemLanguage::Russian},
      {"es_MX.UTF-8", SystemLanguage::Spanish},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"zh_CN@Hant", SystemLanguage::ChineseTraditional},
      {"en_GB.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"nl_NL.UTF-8", SystemLanguage::Dutch},
      {"it_IT@euro", SystemLanguage::Italian},
      {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.language) << c.locale;
  }
}

TEST(SystemLanguage, TheEnvironmentIsReadLcAllThenLcMessagesThenLang) {
  // An empty optional records that a variable was unset, which differs from being set to an empty
  // string. The values are copied because later changes to the environment may invalidate the
  // pointers from getenv.
  std::optional<std::string> saved[3];
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; i++) {
    if (const char* value = std::getenv(names[i])) saved[i] = value;
  }
  const auto set = [](const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  };
  // The rows drop the variables in order of priority. Empty strings count as unset, so the third
  // row falls through to LANG. With nothing set the answer is English, whereas an empty locale
  // string passed directly gives Unknown.
  const struct {
    const char* all;
    const char* messages;
    const char* lang;
    SystemLanguage language;
  } cases[] = {
      {"ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", SystemLanguage::Japanese},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", SystemLanguage::French},
      {"", "", "ko_KR.UTF-8", SystemLanguage::Korean},
      {nullptr, nullptr, nullptr, SystemLanguage::English},
  };
  for (const auto& c : cases) {
    set("LC_ALL", c.all);
    set("LC_MESSAGES", c.messages);
    set("LANG", c.lang);
    EXPECT_EQ(engine::SystemLanguageFromEnvironment(), c.language) << (c.lang ? c.lang : "no LANG");
  }
  for (int i = 0; i < 3; i++) set(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

TEST(SystemLanguage, TheCommandLineTakesTheGamesNamesOrALocaleAndRefusesTheRest) {
  EXPECT_EQ(engine::SystemLanguageFromName("japanese"), SystemLanguage::Japanese);
  EXPECT_EQ(engine::SystemLanguageFromName("brazilian portuguese"), SystemLanguage::Portuguese);
  EXPECT_EQ(engine::SystemLanguageFromName("t.chinese"), SystemLanguage::ChineseTraditional);
  EXPECT_EQ(engine::SystemLanguageFromName("s.chinese"), SystemLanguage::ChineseSimplified);
  EXPECT_EQ(engine::SystemLanguageFromName("nl_NL.UTF-8"), SystemLanguage::Dutch);
  // A refused name gives no value at all, not Unknown, so the caller can tell a bad argument from
  // a language.
  EXPECT_EQ(engine::SystemLanguageFromName("klingon"), std::nullopt);
}

}  // namespace
