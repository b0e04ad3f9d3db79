#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The language the device's user interface is set to.
enum class SystemLanguage {
  Unknown,
  English,
  French,
  German,
  Indonesian,
  Japanese,
  Korean,
  Portuguese,
  Russian,
  Chinese,
  ChineseTraditional,
  ChineseSimplified,
  Spanish,
  Dutch,
  Italian,
  Romanian,
  Polish,
  Turkish,
  Thai,
  Vietnamese,
  Arabic,
};

/// The language of a POSIX locale name ("fr_FR.UTF-8", "pt_BR", "zh_TW", "de"): its language
/// code, with the region telling the two Chinese scripts apart ("zh_TW", "zh_HK", "zh_MO" and
/// "@Hant" traditional; "zh_CN", "zh_SG" and "@Hans" simplified; "zh" alone neither). "C" and
/// "POSIX" are English; an empty or unknown name is Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// The desktop's language: the first set of LC_ALL, LC_MESSAGES and LANG, read as a locale.
/// English when none is set.
SystemLanguage SystemLanguageFromEnvironment();

/// The language named by `name`, as the command line takes it: a locale ("ja_JP.UTF-8") or one
/// of the game's language names ("japanese", "brazilian portuguese", "t.chinese"). None when
/// neither fits.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

/// "English", "ChineseTraditional", ...: the value's own name, for logs.
std::string SystemLanguageName(SystemLanguage language);

}  // namespace engine
