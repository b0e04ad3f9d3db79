// Content bundles from bytes (a download, a cached file): any bytes answer a bundle or a reason,
// never a crash, and a bundle loaded once loads again with its own CRC and reads every asset
// it names.

#include "engine/content_bundle.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  // Small bounds, so an input that claims large entries is refused before it inflates.
  engine::BundleLimits limits;
  limits.maxEntryBytes = 1 << 20;
  limits.maxTotalBytes = 4 << 20;
  std::string error;
  const auto bundle = engine::ContentBundle::LoadFromBytes(bytes, 0, error, limits);
  if (bundle == nullptr) {
    fuzz::Check(!error.empty(), "a refused bundle says why");
    return 0;
  }
  fuzz::Check(engine::IsUtf8(bundle->MainAssetText()), "the main asset is UTF-8");
  fuzz::Check(bundle->Crc() == engine::ContentBundle::Crc32(bytes), "the bundle's CRC is its file's");
  const auto again = engine::ContentBundle::LoadFromBytes(bytes, bundle->Crc(), error, limits);
  fuzz::Check(again != nullptr, "a bundle loads again with its own CRC");
  for (const std::string& name : bundle->AssetNames()) {
    fuzz::Check(engine::ContentBundle::EntryNameFault(name).empty(), "an asset's name stays inside the bundle");
    fuzz::Check(bundle->Find(name) == name, "an asset is found by its own name");
    const auto read = bundle->LoadBytes(name, error);
    fuzz::Check(read.has_value() || !error.empty(), "an unreadable asset says why");
  }
  return 0;
}
