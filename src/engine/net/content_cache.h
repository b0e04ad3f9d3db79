#pragma once

#include "engine/content_bundle.h"
#include "engine/net/url_fetch.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The content cache: downloaded content bundles kept on disk, keyed by URL and version, under
// <data dir>/content-cache. A file's name is "<SHA-256 of the URL in hex>.v<version>.bundle", never
// a path taken from a URL. The cache holds one version per URL: storing one removes the others.
namespace engine {

struct ContentCacheOptions {
  /// The cache's own folder (ContentCache::FolderFor gives the usual one); made 0700 if missing.
  std::filesystem::path folder;
  /// Bounds of a downloaded bundle (maxBytes is also the largest body accepted) and the timeouts.
  FetchOptions fetch;
  BundleLimits limits;
  /// The scan and every request finish inside the call that starts them: headless runs repeat
  /// frame for frame.
  bool synchronous = false;
};

class ContentCache;
// The cache's folder, options and index, shared by the cache and its requests (content_cache.cpp).
struct ContentCacheState;

/// One bundle asked of the cache: taken from it, or downloaded, checked and stored in it. Poll
/// IsDone() from a routine; every accessor is safe from the main thread while the worker runs.
class ContentRequest {
 public:
  ContentRequest(const ContentRequest&) = delete;
  ContentRequest& operator=(const ContentRequest&) = delete;
  /// Cancels a download still running (nothing is stored) and waits for its worker.
  ~ContentRequest();

  const std::string& Url() const { return url_; }
  int Version() const { return version_; }
  /// True once the request ended, fine or failed.
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  /// 0..1: bytes received over bytes expected (0 while unknown), 1 once done.
  float Progress() const;
  /// Empty when fine; otherwise why it failed. Empty until done.
  std::string Error() const;
  /// The loaded bundle; none until done and on failure.
  std::shared_ptr<const ContentBundle> Bundle() const;
  /// Whether the bundle came from the cache without a download. False until done.
  bool FromCache() const;

 private:
  friend class ContentCache;
  ContentRequest(std::shared_ptr<ContentCacheState> cache, std::string url, int version, std::uint32_t crc);
  void Run();
  // Finishes the request from the cache when it holds the bundle (at most `maxBytes` big; 0: any
  // size); false otherwise, a cached copy found unusable being removed.
  bool TakeFromCache(std::uint64_t maxBytes);
  void Finish(std::shared_ptr<const ContentBundle> bundle, std::string error, bool fromCache);

  std::shared_ptr<ContentCacheState> cache_;
  std::string url_;
  int version_;
  std::uint32_t crc_;
  mutable std::mutex mutex_;
  std::shared_ptr<const ContentBundle> bundle_;
  std::string error_;
  bool fromCache_ = false;
  FetchProgress progress_;
  std::atomic<bool> done_{false};
  std::thread worker_;
};

/// The cache on disk and the index of what it holds. Create it at start: a worker scans the
/// folder (removing what an interrupted download left) and IsReady() turns true when it is done.
class ContentCache {
 public:
  /// A cached bundle up to this size is taken within Request, on the caller's thread.
  static constexpr std::uint64_t kTakeAtOnceBytes = 256 * 1024;

  /// "<dataDir>/content-cache".
  static std::filesystem::path FolderFor(const std::filesystem::path& dataDir);

  explicit ContentCache(ContentCacheOptions options);
  ContentCache(const ContentCache&) = delete;
  ContentCache& operator=(const ContentCache&) = delete;
  /// Waits for the scan. Requests still running keep what they need and finish on their own.
  ~ContentCache();

  const std::filesystem::path& Folder() const;
  /// True once the start-up scan has finished (also when the folder could not be made: then
  /// nothing is cached and requests download without storing, and ScanError() says why).
  bool IsReady() const;
  std::string ScanError() const;
  /// Whether the cache holds `url` at `version`. False until ready.
  bool IsCached(const std::string& url, int version) const;
  /// Starts taking `url` at `version` from the cache, or downloading it (http, https, file).
  /// A CRC other than 0 is checked against the whole file, from the cache as from the network;
  /// a cached file that fails its check is removed and downloaded again. A download is stored
  /// atomically (a temp file in the cache folder, renamed into place), and only when it is a
  /// whole, well-formed bundle that passes its check; the URL's other versions are removed then.
  /// A request made before the cache is ready waits for the scan. A small cached bundle (up to
  /// kTakeAtOnceBytes) is done when this returns. Never none.
  std::shared_ptr<ContentRequest> Request(std::string url, int version, std::uint32_t crc);
  /// Removes every cached bundle. False with `reason` when some file could not be removed.
  bool Clear(std::string& reason);

  /// The file a cached `url` at `version` is kept in (whether or not it is there).
  std::filesystem::path FileFor(const std::string& url, int version) const;

 private:
  std::shared_ptr<ContentCacheState> shared_;
  std::thread scan_;
};

}  // namespace engine
