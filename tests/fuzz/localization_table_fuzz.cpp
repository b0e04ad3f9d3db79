// The UI's translation table (resources/localization, replaceable with --resources): a table it
// refuses keeps the one before; a table it reads names at least one language, reads the same a
// second time, and answers every key in every language with some text.

#include "engine/testing/world.h"
#include "fuzz_support.h"
#include "ui/localization.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto world = std::make_unique<engine::testing::World>();
  const std::string_view text = fuzz::Text(data, size);
  ui::Localization::LoadCsv("KEY,english\nkept,Kept\n");
  if (!ui::Localization::LoadCsv(text)) {
    fuzz::Check(ui::Localization::Get("kept") == "Kept", "a refused table keeps the one before");
    return 0;
  }
  const std::vector<std::string> languages = ui::Localization::KnownLanguages();
  fuzz::Check(!languages.empty(), "a table read names a language");
  fuzz::Check(ui::Localization::LoadCsv(text) && ui::Localization::KnownLanguages() == languages,
              "a table reads the same twice");
  for (const std::string& language : languages) {
    ui::Localization::SetLanguage(language);
    fuzz::Check(ui::Localization::Language() == language, "every language of the header can be chosen");
    fuzz::Check(!ui::Localization::Get("kept").empty(), "a key answers some text");
  }
  // The texts are patterns too.
  (void)ui::FormatText(text, {"1", "2"});
  return 0;
}
