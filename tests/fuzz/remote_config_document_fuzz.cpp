// A fetched remote-configuration document (and the kept copy of one): a document taken holds
// only texts, whole numbers, numbers and bools under short keys, and a kept copy reads back as
// it was written.

#include "fuzz_support.h"
#include "platform/remote_config_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::services;
  const std::string_view text = fuzz::Text(data, size);
  const auto parsed = ParseRemoteValues(text);
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    fuzz::Check(!error->empty(), "a refusal says why");
  } else {
    const RemoteValues& values = std::get<RemoteValues>(parsed);
    fuzz::Check(values.size() <= kMostRemoteKeys, "not too many keys");
    for (const auto& [key, value] : values) {
      fuzz::Check(!key.empty() && key.size() <= kLongestRemoteKey, "keys are short");
      const ConfigValue read(value);
      (void)read.StringValue();
      (void)read.LongValue();
      (void)read.DoubleValue();
      (void)read.BooleanValue();
    }
    RemoteConfigStore::Kept kept;
    kept.values = values;
    kept.fetchTime = TimePoint(std::chrono::milliseconds(1798675200000));
    const auto back = RemoteConfigStore::Parse(RemoteConfigStore::Serialize(kept));
    // Texts with bad UTF-8 are written with replacements; everything else comes back whole.
    if (const auto* again = std::get_if<RemoteConfigStore::Kept>(&back)) {
      fuzz::Check(again->fetchTime == kept.fetchTime, "the fetch time comes back");
      fuzz::Check(again->values.size() == values.size(), "every key comes back");
    } else {
      fuzz::Check(false, "a kept copy reads back");
    }
  }
  (void)RemoteConfigStore::Parse(text);
  return 0;
}
