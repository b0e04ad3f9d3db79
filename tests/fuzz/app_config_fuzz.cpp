// The application configuration document (appConfig/defaultConfig): any text answers a
// configuration or none, never a crash.

#include "fuzz_support.h"
#include "services/app_config.h"

#include <cstddef>
#include <cstdint>
#include <optional>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<AppConfig> config = AppConfig::FromJson(fuzz::Text(data, size), "fuzz");
  if (!config) return 0;
  fuzz::Check(ADTypeName(config->autoAdType)[0] != '?', "an accepted ad kind is a value of its enumeration");
  return 0;
}
