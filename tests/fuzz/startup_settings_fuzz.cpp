// The start-up settings' values (settings file or environment): whatever the text, a switch is
// only "true" or "false", an expiration is a finite number of hours in range, and a topic name
// holds only the characters the messaging service takes; the console's switch is also "dev".

#include "fuzz_support.h"
#include "services/startup_settings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Quorvel::Utils::StartupSettings;
  const std::string_view text = fuzz::Text(data, size);
  if (const std::optional<bool> on = StartupSettings::ParseSwitch(text)) {
    fuzz::Check(text == (*on ? "true" : "false"), "a switch reads only from true or false");
  }
  for (const bool dev : {false, true}) {
    if (const std::optional<bool> shown = StartupSettings::ParseConsoleSwitch(text, dev)) {
      fuzz::Check(text == "dev" ? *shown == dev : text == (*shown ? "true" : "false"),
                  "the console's switch reads only from true, false or dev");
    }
  }
  if (const std::optional<float> hours = StartupSettings::ParseFetchExpireHours(text)) {
    fuzz::Check(std::isfinite(*hours) && *hours >= 0.0f && *hours <= StartupSettings::kMaxFetchExpireHours,
                "an expiration is finite and in range");
  }
  if (StartupSettings::IsTopicName(text)) {
    fuzz::Check(!text.empty() && text.size() <= 900, "a topic has 1 to 900 characters");
    for (char c : text) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != '\0' && std::strchr("-_.~%", c) != nullptr);
      fuzz::Check(allowed, "a topic holds only letters, digits and -_.~%");
    }
  }
  return 0;
}
