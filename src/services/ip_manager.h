#pragma once

#include <optional>
#include <string>

namespace Quorvel::CrossPromotion {

/// The device's local IPv4 address.
class IPManager {
 public:
  static constexpr const char* kNoIPv4Error = "No network adapters with an IPv4 address in the system!";

  /// The first IPv4 address, in dotted text, among the addresses the device's own host name
  /// resolves to; none when there is none (the caller reports kNoIPv4Error).
  static std::optional<std::string> GetLocalIPAddress();
  /// The same for any host name (a numeric address resolves to itself).
  static std::optional<std::string> FirstIPv4Address(const std::string& hostName);
  /// Resolves `hostName` instead of the device's own name from now on; none goes back to it.
  /// For tests that need a host without IPv4 ("::1").
  static void SetHostNameOverride(std::optional<std::string> hostName);
};

}  // namespace Quorvel::CrossPromotion
