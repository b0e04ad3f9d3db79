// The player's GameData save as XML: what reads must write, and what it writes reads back equal.

#include "foundation/xml_serializer.h"
#include "fuzz_support.h"
#include "progression/game_data.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<GameData> read = XMLSerializer::Deserialize2<GameData>(fuzz::Text(data, size));
  if (!read) return 0;
  std::string error;
  // A save that loads but cannot be written again would lose every later change.
  const std::optional<std::string> written = xml::ToDocument(*read, error);
  fuzz::Check(written.has_value(), "a GameData that reads writes");
  const std::optional<GameData> again = XMLSerializer::Deserialize2<GameData>(*written);
  fuzz::Check(again.has_value(), "written GameData reads back");
  fuzz::Check(*again == *read, "written GameData reads back equal");
  const std::optional<std::string> rewritten = xml::ToDocument(*again, error);
  fuzz::Check(rewritten && *rewritten == *written, "GameData writes the same text twice");
  return 0;
}
