// The desktop's locale (LC_ALL, LC_MESSAGES, LANG) and --lang: any text reads as some language, and
// the command line takes every known locale as the locale reads.

#include "engine/system_language.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const engine::SystemLanguage fromLocale = engine::SystemLanguageFromLocale(text);
  fuzz::Check(!engine::SystemLanguageName(fromLocale).empty(), "every language has a name");
  const std::optional<engine::SystemLanguage> fromName = engine::SystemLanguageFromName(text);
  // No name of the game reads as a locale, so a locale means the same on the command line.
  if (fromLocale != engine::SystemLanguage::Unknown) {
    fuzz::Check(fromName == fromLocale, "a locale the command line takes reads as the locale does");
  }
  fuzz::Check(fromName.has_value() || fromLocale == engine::SystemLanguage::Unknown, "a known locale is taken");
  return 0;
}
