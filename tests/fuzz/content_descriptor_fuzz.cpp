// A bundle's descriptor as the bundle maker reads it: any text answers a descriptor or a reason,
// never a crash; an accepted one writes out and reads back the same, its assets inside the bundle.

#include "engine/content_bundle.h"
#include "fuzz_support.h"
#include "make_bundle/bundle_maker.h"

#include <cstddef>
#include <cstdint>
#include <string>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  const auto descriptor = bundle_maker::ParseDescriptor(text, error);
  if (!descriptor) {
    fuzz::Check(!error.empty(), "a refused descriptor says why");
    return 0;
  }
  const auto again = bundle_maker::ParseDescriptor(bundle_maker::DescriptorJson(*descriptor), error);
  fuzz::Check(again.has_value(), "a written descriptor reads back");
  fuzz::Check(again->version == descriptor->version && again->relativePath == descriptor->relativePath &&
                  again->assets == descriptor->assets,
              "a descriptor reads back the same");
  for (const std::string& asset : descriptor->assets) {
    fuzz::Check(engine::ContentBundle::EntryNameFault(asset).empty(), "an accepted asset stays inside the bundle");
  }
  return 0;
}
