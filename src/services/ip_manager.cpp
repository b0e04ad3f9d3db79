/*
 * Resolves a host name through the system resolver and returns the first IPv4 address as dotted
 * text. The local address is that of the device's own name unless an override is set; the override
 * is one process-wide value behind a mutex.
 */
#include "services/ip_manager.h"

#include <arpa/inet.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quorvel::CrossPromotion {
namespace {

std::mutex& OverrideLock() {
  static std::mutex lock;
  return lock;
}

std::optional<std::string>& Override() {
  static std::optional<std::string> hostName;
  return hostName;
}

}  // namespace

std::optional<std::string> IPManager::FirstIPv4Address(const std::string& hostName) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(hostName.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  std::optional<std::string> address;
  // The hints leave the address family open, so IPv6 entries can come first and are stepped over;
  // a host with only "::1" ends with no address.
  for (const addrinfo* at = found; at != nullptr && !address; at = at->ai_next) {
    if (at->ai_family != AF_INET || at->ai_addr == nullptr) continue;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(at->ai_addr);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) != nullptr) address = std::string(text);
  }
  freeaddrinfo(found);
  return address;
}

std::optional<std::string> IPManager::GetLocalIPAddress() {
  std::optional<std::string> hostName;
  {
    // The lock covers only the copy, so a slow lookup does not hold up SetHostNameOverride.
    std::lock_guard guard(OverrideLock());
    hostName = Override();
  }
  if (!hostName) {
    // Zero-filled and passed one byte short, so the name stays terminated even when it is cut off.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    hostName = std::string(name);
  }
  return FirstIPv4Address(*hostName);
}

void IPManager::SetHostNameOverride(std::optional<std::string> hostName) {
  std::lock_guard guard(OverrideLock());
  Override() = std::move(hostName);
}

}  // namespace Quorvel::CrossPromotion
