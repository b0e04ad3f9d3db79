// The currency amounts as XML (the save entry and the shipped defaults): what reads must write,
// and what it writes reads back to the same text (amounts may be NaN, so texts are compared).

#include "foundation/serializable_dictionary.h"
#include "foundation/xml_serializer.h"
#include "fuzz_support.h"
#include "progression/currency_type.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

using Amounts = SerializableDictionary<CurrencyType, float>;

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<Amounts> read = XMLSerializer::Deserialize2<Amounts>(fuzz::Text(data, size));
  if (!read) return 0;
  std::string error;
  const std::optional<std::string> written = xml::ToDocument(*read, error);
  fuzz::Check(written.has_value(), "amounts that read write");
  const std::optional<Amounts> again = XMLSerializer::Deserialize2<Amounts>(*written);
  fuzz::Check(again.has_value(), "written amounts read back");
  fuzz::Check(again->Count() == read->Count(), "written amounts keep every kind");
  const std::optional<std::string> rewritten = xml::ToDocument(*again, error);
  fuzz::Check(rewritten && *rewritten == *written, "written amounts read back to the same text");
  return 0;
}
