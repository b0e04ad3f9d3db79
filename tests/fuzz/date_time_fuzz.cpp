// ISO 8601 dates (saved times, remote configuration): a date that parses writes a text that parses
// back to the same date, and that text is canonical (written again, it does not change).

#include "foundation/date_time.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<DateTime> parsed = DateTime::ParseIso8601(fuzz::Text(data, size));
  if (!parsed) return 0;
  fuzz::Check(parsed->Ticks() >= 0 && parsed->Ticks() <= DateTime::kMaxTicks, "a parsed date lies in year 1 to 9999");
  const std::string written = parsed->ToIso8601();
  const std::optional<DateTime> again = DateTime::ParseIso8601(written);
  fuzz::Check(again.has_value(), "a written date parses");
  fuzz::Check(*again == *parsed, "a written date parses back equal");
  fuzz::Check(again->ToIso8601() == written, "a written date is canonical");
  return 0;
}
