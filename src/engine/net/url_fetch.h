#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// A streamed GET of a file:// or http(s):// URL on the calling thread: each chunk goes to the
// caller as it arrives, so a large body need not sit whole in memory before it is written.
namespace engine {

struct FetchOptions {
  /// A body larger than this is refused (also when the server announces it).
  std::uint64_t maxBytes = 256ull << 20;
  long connectTimeoutSeconds = 15;
  /// A transfer slower than 1 byte/s for this long is given up.
  long stallSeconds = 30;
  /// The whole transfer, however steady, ends after this long (0: no limit).
  long timeoutSeconds = 600;
};

/// Counters a fetch keeps up to date, readable from any thread while it runs.
struct FetchProgress {
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> expected{0};  // 0 while the size is unknown
  /// Set from any thread to end the fetch with the error "cancelled".
  std::atomic<bool> cancel{false};
};

/// How a fetch ended.
struct FetchResult {
  std::string error;         // empty when the whole body arrived with a 2xx status (or from a file)
  long status = 0;           // the HTTP status; 0 for file:// or when no response came
  bool sinkStopped = false;  // the sink answered false: the caller knows why
};

/// Fetches `url`, handing each chunk of the body to `sink` in order; `sink` answers false to stop
/// (sinkStopped, with the error "the body could not be stored"). Certificates are always checked
/// and redirects never lead to a file. A body that ends before its announced length is an error.
FetchResult FetchUrl(const std::string& url, const FetchOptions& options,
                     const std::function<bool(std::span<const std::uint8_t>)>& sink, FetchProgress& progress);

/// The URL without its query or fragment, for the log: those may carry tokens.
std::string PrintableUrl(const std::string& url);

}  // namespace engine
