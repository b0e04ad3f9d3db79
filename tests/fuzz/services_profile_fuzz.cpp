// The simulated online services' profile (resources/sim/services.json): a profile it accepts has
// its latency and hourly limit in range and at most 20 messages whose pairs have keys.

#include "fuzz_support.h"
#include "platform/services_profile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::services::ServicesProfile;
  const auto parsed = ServicesProfile::Parse(fuzz::Text(data, size), "fuzz");
  if (const auto* error = std::get_if<std::string>(&parsed)) {
    fuzz::Check(error->find("fuzz") != std::string::npos, "a refusal names the file");
    return 0;
  }
  const ServicesProfile& p = std::get<ServicesProfile>(parsed);
  fuzz::Check(p.latency >= 0.0 && p.latency <= 60.0, "the latency is in range");
  fuzz::Check(p.fetchesPerHour >= 0 && p.fetchesPerHour <= 1000, "the hourly limit is in range");
  fuzz::Check(p.messages.size() <= 20, "not too many messages");
  for (const auto& message : p.messages) {
    for (const auto& [key, value] : message.data) fuzz::Check(!key.empty(), "a pair has a key");
  }
  return 0;
}
