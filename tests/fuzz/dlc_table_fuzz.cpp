// The DLC table and bundle descriptors come from a server: any text is refused or read, never a
// crash, and a table read holds only paths that stay below the base URL, each once.
#include "fuzz_support.h"
#include "services/dlc_data.h"

#include <set>
#include <string>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  if (const std::optional<DLCTable> table = ReadDLCTable(text, error)) {
    std::set<std::string> seen;
    for (const DLCEntry& entry : table->l_entries) {
      fuzz::Check(DLCRelativePathFault(entry.s_relativePath).empty(), "a table path leaves the base URL");
      fuzz::Check(seen.insert(entry.s_relativePath).second, "a table path is listed twice");
    }
  } else {
    fuzz::Check(!error.empty(), "a refused table says why");
  }
  if (const std::optional<DLCBundle> bundle = ReadDLCBundle(text, error)) {
    for (const std::string& asset : bundle->l_assets) (void)DLCAssetName(asset);
  } else {
    fuzz::Check(!error.empty(), "a refused descriptor says why");
  }
  return 0;
}
