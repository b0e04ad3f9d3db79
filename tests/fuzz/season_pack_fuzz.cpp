// The season's field theme and picture texts come inside downloaded bundles: any text is read or
// refused with a reason, never a crash, and a picture's text stays short enough to draw.
#include "fuzz_support.h"
#include "screens/season_pack.h"

#include <string>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  if (!ReadFieldTheme(text, error)) fuzz::Check(!error.empty(), "a refused theme says why");
  if (const std::optional<SeasonPicture> picture = ReadPictureText(text, "caption", "captionColour", error)) {
    fuzz::Check(picture->text.size() <= 40, "a picture's text is short");
  } else {
    fuzz::Check(!error.empty(), "a refused picture text says why");
  }
  (void)ReadHexColour(text);
  return 0;
}
