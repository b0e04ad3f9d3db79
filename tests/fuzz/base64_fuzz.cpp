// Base64: any bytes encode and decode back; any text that decodes encodes back to a text of the
// same length, which decodes to the same bytes.

#include "fuzz_support.h"
#include "platform/base64.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  const std::string encoded = platform::Base64::Encode(input);
  const std::optional<std::vector<std::uint8_t>> decoded = platform::Base64::Decode(encoded);
  fuzz::Check(decoded && std::equal(decoded->begin(), decoded->end(), input.begin(), input.end()),
              "encoded bytes decode back");

  const std::optional<std::vector<std::uint8_t>> read = platform::Base64::Decode(fuzz::Text(data, size));
  if (!read) return 0;
  std::size_t letters = 0;
  for (std::uint8_t c : input) letters += (c == ' ' || c == '\t' || c == '\r' || c == '\n') ? 0 : 1;
  const std::string again = platform::Base64::Encode(*read);
  fuzz::Check(again.size() == letters, "decoded text encodes to as many letters");
  fuzz::Check(platform::Base64::Decode(again) == read, "decoded text encodes back to the same bytes");
  return 0;
}
