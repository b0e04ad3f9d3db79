// The content table as the bundle maker reads it: any text answers a table or a reason, never a
// crash; an accepted table writes out and reads back the same, its paths below the base URL.

#include "fuzz_support.h"
#include "make_bundle/bundle_maker.h"

#include <cstddef>
#include <cstdint>
#include <string>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  const auto table = bundle_maker::ParseTable(text, error);
  if (!table) {
    fuzz::Check(!error.empty(), "a refused table says why");
    return 0;
  }
  const auto again = bundle_maker::ParseTable(bundle_maker::TableJson(*table), error);
  fuzz::Check(again.has_value(), "a written table reads back");
  fuzz::Check(again->version == table->version && again->entries.size() == table->entries.size(),
              "a table keeps its version and entries");
  for (std::size_t i = 0; i < table->entries.size(); ++i) {
    const auto& a = table->entries[i];
    const auto& b = again->entries[i];
    fuzz::Check(a.version == b.version && a.relativePath == b.relativePath && a.crc == b.crc,
                "an entry reads back the same");
    fuzz::Check(bundle_maker::RelativePathFault(a.relativePath).empty(), "an accepted path stays below the base");
  }
  return 0;
}
