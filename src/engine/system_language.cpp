/*
 * Turns locale strings, environment variables and command-line names into a SystemLanguage, and a
 * SystemLanguage back into text. Everything funnels into the locale parser, which lower-cases its
 * input, strips the optional parts from the right and looks the remaining language code up in a
 * table. Chinese is handled apart, because its script depends on the region or modifier. The name
 * lookup tries the game's own names before it falls back to the parser.
 */
#include "engine/system_language.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 0x7f would be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

struct Code {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes, with the three-letter ones glibc uses for a few of them.
constexpr std::array kCodes{
    Code{"en", SystemLanguage::English},    Code{"fr", SystemLanguage::French},
    Code{"de", SystemLanguage::German},     Code{"id", SystemLanguage::Indonesian},
    Code{"in", SystemLanguage::Indonesian}, Code{"ind", SystemLanguage::Indonesian},
    Code{"ja", SystemLanguage::Japanese},   Code{"ko", SystemLanguage::Korean},
    Code{"pt", SystemLanguage::Portuguese}, Code{"ru", SystemLanguage::Russian},
    Code{"es", SystemLanguage::Spanish},    Code{"nl", SystemLanguage::Dutch},
    Code{"it", SystemLanguage::Italian},    Code{"ro", SystemLanguage::Romanian},
    Code{"pl", SystemLanguage::Polish},     Code{"tr", SystemLanguage::Turkish},
    Code{"th", SystemLanguage::Thai},       Code{"vi", SystemLanguage::Vietnamese},
    Code{"ar", SystemLanguage::Arabic},
};

struct Named {
  std::string_view name;
  SystemLanguage language;
};

// The game's language names, so that the command line can say "--lang japanese".
constexpr std::array kGameNames{
    Named{"english", SystemLanguage::English},
    Named{"french", SystemLanguage::French},
    Named{"german", SystemLanguage::German},
    Named{"indonesian", SystemLanguage::Indonesian},
    Named{"japanese", SystemLanguage::Japanese},
    Named{"korean", SystemLanguage::Korean},
    Named{"brazilian portuguese", SystemLanguage::Portuguese},
    Named{"russian", SystemLanguage::Russian},
    Named{"t.chinese", SystemLanguage::ChineseTraditional},
    Named{"s.chinese", SystemLanguage::ChineseSimplified},
    Named{"spanish", SystemLanguage::Spanish},
};

// Indexed by the enum's numeric value, so the order must match SystemLanguage exactly; a value
// added there needs its name at the same position here.
constexpr std::array kValueNames{
    "Unknown",
    "English",
    "French",
    "German",
    "Indonesian",
    "Japanese",
    "Korean",
    "Portuguese",
    "Russian",
    "Chinese",
    "ChineseTraditional",
    "ChineseSimplified",
    "Spanish",
    "Dutch",
    "Italian",
    "Romanian",
    "Polish",
    "Turkish",
    "Thai",
    "Vietnamese",
    "Arabic",
};

// Expects lower-case input. The modifier names the script outright and so beats the region:
// "zh_CN@Hant" is traditional.
SystemLanguage Chinese(std::string_view region, std::string_view modifier) {
  if (modifier == "hant") return SystemLanguage::ChineseTraditional;
  if (modifier == "hans") return SystemLanguage::ChineseSimplified;
  if (region == "tw" || region == "hk" || region == "mo") return SystemLanguage::ChineseTraditional;
  if (region == "cn" || region == "sg") return SystemLanguage::ChineseSimplified;
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string text = Lower(locale);
  // Tested before the codeset is cut off, so "C.UTF-8" is matched by its prefix.
  if (text == "c" || text == "posix" || text.starts_with("c.")) return SystemLanguage::English;
  std::string modifier;
  // The parts come off from the right: "zh_TW.UTF-8@Hant" gives the modifier "hant", then loses
  // ".utf-8", then splits into region "tw" and language "zh".
  if (const std::size_t at = text.find('@'); at != std::string::npos) {
    modifier = text.substr(at + 1);
    text.resize(at);
  }
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.resize(dot);
  std::string region;
  if (const std::size_t sep = text.find_first_of("_-"); sep != std::string::npos) {
    region = text.substr(sep + 1);
    text.resize(sep);
  }
  if (text == "zh" || text == "zho" || text == "chi") return Chinese(region, modifier);
  // The whole code must match and the region plays no part, so "pt_BR" and "pt_PT" are both
  // Portuguese.
  for (const Code& code : kCodes) {
    if (code.code == text) return code.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first one with text decides, even when its language
    // turns out Unknown; later ones are not tried.
    if (value != nullptr && *value != '\0') return SystemLanguageFromLocale(value);
  }
  return SystemLanguage::English;
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  const std::string lower = Lower(name);
  // Must come before the locale parser, which would cut "t.chinese" at the dot and look up "t".
  for (const Named& named : kGameNames) {
    if (named.name == lower) return named.language;
  }
  const SystemLanguage fromLocale = SystemLanguageFromLocale(name);
  if (fromLocale == SystemLanguage::Unknown) return std::nullopt;
  return fromLocale;
}

std::string SystemLanguageName(SystemLanguage language) {
  const auto index = static_cast<std::size_t>(language);
  // The bounds check covers a number cast to the enum from outside its range.
  return index < kValueNames.size() ? kValueNames[index] : "Unknown";
}

}  // namespace engine
