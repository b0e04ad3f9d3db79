/*
 * Keeps downloaded bundles in one folder, with an index in memory from URL hash to the single
 * version held. A start-up scan builds the index from the file names; a request's Run waits for
 * it, loads the cached file if there is one, and otherwise downloads to a temp file, checks the
 * bundle and renames it into place. Cache, scan thread and requests share one state object through
 * shared pointers, so a request can outlive its cache. After the scan, the index and the bundle
 * files change together under that state's mutex.
 */
#include "engine/net/content_cache.h"

#include "engine/log.h"
#include "engine/storage.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

// `options` is filled in before the scan starts and stays as it is, so it is read without the
// mutex; the mutex guards the other data.
struct ContentCacheState {
  ContentCacheOptions options;
  mutable std::mutex mutex;
  std::condition_variable readyChanged;
  // Set at the end of the scan even when the folder is unusable, so that waiting requests go on
  // and download without storing.
  bool ready = false;
  bool usable = false;  // the folder is there to store into
  std::string scanError;
  std::map<std::string, int> index;  // URL hash -> the version cached

  void WaitReady() {
    std::unique_lock lock(mutex);
    // The predicate is tested before sleeping, so a call made after the scan returns at once.
    readyChanged.wait(lock, [this] { return ready; });
  }
};

namespace {

constexpr std::string_view kSuffix = ".bundle";
// SHA-256 gives 32 bytes, written as two hex digits each.
constexpr std::size_t kHashChars = 64;

// Hashes the URL exactly as given, query included: two spellings of one address are two entries.
std::string UrlHash(const std::string& url) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xAF (175) gives 175 >> 4 = 10, 'a', then 175 & 15 = 15, 'f'. The
    // digits must stay lower case, since ParseCacheName refuses capitals.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// ParseCacheName must be able to read what this writes, or the next scan overlooks the file.
std::string CacheName(const std::string& hash, int version) {
  return hash + ".v" + std::to_string(version) + std::string(kSuffix);
}

// "<hash>.v<version>.bundle" back into its parts; false for any other name.
bool ParseCacheName(std::string_view name, std::string& hash, int& version) {
  // 64 + 2 + 7 = 73 characters are fixed, so a name needs at least 74 to leave room for a version.
  // This also keeps the substr calls below in range.
  if (name.size() <= kHashChars + 2 + kSuffix.size() || !name.ends_with(kSuffix)) return false;
  const std::string_view head = name.substr(0, kHashChars);
  if (!std::all_of(head.begin(), head.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
    return false;
  }
  if (name.substr(kHashChars, 2) != ".v") return false;
  const std::string_view number = name.substr(kHashChars + 2, name.size() - kHashChars - 2 - kSuffix.size());
  const auto [end, fault] = std::from_chars(number.data(), number.data() + number.size(), version);
  // The whole number must be used up: "12x" stops at the x and is refused, as is a value too big
  // for int. `version` may have been written by then, so callers use it only after true.
  if (fault != std::errc() || end != number.data() + number.size()) return false;
  hash = std::string(head);
  return true;
}

// Looks at the entry itself without following a symbolic link, so a link named like a bundle does
// not count. An entry that cannot be examined is not regular either.
bool IsRegularFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  return entry.symlink_status(error).type() == std::filesystem::file_type::regular;
}

bool RemoveFile(const std::filesystem::path& file, std::string& reason) {
  // A file that is already gone counts as removed.
  if (unlink(file.c_str()) == 0 || errno == ENOENT) return true;
  reason = "could not remove '" + file.string() + "': " + std::strerror(errno);
  return false;
}

// Works on local variables without the lock, then publishes index and flags in one step, so other
// threads see either no result or the complete one.
void Scan(ContentCacheState& shared) {
  const std::filesystem::path& folder = shared.options.folder;
  std::string reason;
  std::map<std::string, int> index;
  bool usable = CreatePrivateFolders(folder, reason) && NarrowFolderToOwner(folder, reason);
  if (usable) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
      usable = false;
      reason = "cannot list '" + folder.string() + "': " + error.message();
    }
    std::map<std::string, std::vector<int>> found;
    for (; usable && it != std::filesystem::directory_iterator(); it.increment(error)) {
      if (error) break;
      const std::string name = it->path().filename().string();
      if (!IsRegularFile(*it)) continue;
      // What a download killed before its rename left behind: never a bundle.
      if (name.find(".tmp-") != std::string::npos) {
        std::string ignored;
        RemoveFile(it->path(), ignored);
        continue;
      }
      std::string hash;
      int version = 0;
      if (ParseCacheName(name, hash, version)) found[hash].push_back(version);
    }
    for (auto& [hash, versions] : found) {
      // Found versions 3, 1 and 2 become 1, 2, 3: the index gets 3, and the loop below removes the
      // files of 1 and 2.
      std::sort(versions.begin(), versions.end());
      index[hash] = versions.back();
      // Two versions of one URL: a store stopped between its steps. The newer one stays.
      for (std::size_t i = 0; i + 1 < versions.size(); ++i) {
        std::string ignored;
        RemoveFile(folder / CacheName(hash, versions[i]), ignored);
      }
    }
  }
  if (!usable) Log::Warning("ContentCache: nothing will be cached: " + reason);
  {
    std::lock_guard lock(shared.mutex);
    shared.index = std::move(index);
    shared.usable = usable;
    shared.scanError = usable ? std::string() : reason;
    shared.ready = true;
  }
  // Several requests may be waiting, so all are woken, after the lock is released.
  shared.readyChanged.notify_all();
}

// Writes all of `bytes` to `fd`; false on an error of the system.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // The system may take fewer bytes than asked: if 6 of 10 are written, the next round sends the
    // remaining 4 from offset 6. A signal before any byte was written only repeats the call.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path ContentCache::FolderFor(const std::filesystem::path& dataDir) {
  return dataDir / "content-cache";
}

ContentCache::ContentCache(ContentCacheOptions options) : shared_(std::make_shared<ContentCacheState>()) {
  shared_->options = std::move(options);
  if (shared_->options.synchronous) {
    Scan(*shared_);
    return;
  }
  try {
    // The thread holds its own reference to the state. If it cannot be started, the scan runs
    // right here, because requests would otherwise wait for `ready` forever.
    scan_ = std::thread([shared = shared_] { Scan(*shared); });
  } catch (const std::system_error&) {
    Scan(*shared_);
  }
}

ContentCache::~ContentCache() {
  // Destroying a thread that is still joinable would terminate the program.
  if (scan_.joinable()) scan_.join();
}

const std::filesystem::path& ContentCache::Folder() const { return shared_->options.folder; }

bool ContentCache::IsReady() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->ready;
}

std::string ContentCache::ScanError() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->scanError;
}

bool ContentCache::IsCached(const std::string& url, int version) const {
  const std::string hash = UrlHash(url);
  std::lock_guard lock(shared_->mutex);
  const auto it = shared_->index.find(hash);
  // The version must match exactly: with version 2 cached, asking for 1 or 3 answers false.
  return shared_->ready && it != shared_->index.end() && it->second == version;
}

std::filesystem::path ContentCache::FileFor(const std::string& url, int version) const {
  return shared_->options.folder / CacheName(UrlHash(url), version);
}

std::shared_ptr<ContentRequest> ContentCache::Request(std::string url, int version, std::uint32_t crc) {
  // The constructor is private, which rules out std::make_shared; as a friend, this class can call
  // new itself.
  std::shared_ptr<ContentRequest> request(new ContentRequest(shared_, std::move(url), version, crc));
  if (shared_->options.synchronous) {
    request->Run();
    return request;
  }
  // A small bundle already in the cache is read here: that costs less than the frame a caller
  // polling from a routine would wait for a worker's answer. Anything else goes to a worker.
  if (IsReady() && request->TakeFromCache(kTakeAtOnceBytes)) return request;
  try {
    // The worker gets a plain pointer: a shared one would keep the request alive from its own
    // thread, and dropping the caller's handle would no longer cancel it. The destructor's join
    // keeps the pointer valid.
    request->worker_ = std::thread([raw = request.get()] { raw->Run(); });
  } catch (const std::system_error& e) {
    request->Finish(nullptr, std::string("cannot start a worker thread: ") + e.what(), false);
  }
  return request;
}

bool ContentCache::Clear(std::string& reason) {
  // A scan still running would otherwise publish its index after the clearing and bring back
  // entries for removed files.
  shared_->WaitReady();
  std::lock_guard lock(shared_->mutex);
  shared_->index.clear();
  if (!shared_->usable) return true;
  bool ok = true;
  std::error_code error;
  // The names are gathered first and removed afterwards, so the folder does not change while it is
  // being listed.
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(shared_->options.folder, error), end; !error && it != end;
       it.increment(error)) {
    std::string hash;
    int version = 0;
    if (IsRegularFile(*it) && ParseCacheName(it->path().filename().string(), hash, version)) {
      files.push_back(it->path());
    }
  }
  if (error) {
    reason = "cannot list '" + shared_->options.folder.string() + "': " + error.message();
    ok = false;
  }
  // RemoveFile stands left of && so that each file is tried even after a failure; `reason` then
  // tells of the last one that failed.
  for (const auto& file : files) ok = RemoveFile(file, reason) && ok;
  SyncFolder(shared_->options.folder);
  return ok;
}

ContentRequest::ContentRequest(std::shared_ptr<ContentCacheState> cache, std::string url, int version,
                               std::uint32_t crc)
    : cache_(std::move(cache)), url_(std::move(url)), version_(version), crc_(crc) {}

ContentRequest::~ContentRequest() {
  // The flag comes before the join, which would otherwise wait for the download to run its full
  // course.
  progress_.cancel.store(true);
  if (worker_.joinable()) worker_.join();
}

float ContentRequest::Progress() const {
  if (IsDone()) return 1.0f;
  const std::uint64_t expected = progress_.expected.load(std::memory_order_relaxed);
  if (expected == 0) return 0.0f;
  // 50 of 200 bytes give 0.25; 200 of 200 give 0.999 until Finish has run.
  const double part =
      static_cast<double>(progress_.received.load(std::memory_order_relaxed)) / static_cast<double>(expected);
  // Not quite 1 until done: the bundle is still to be checked and stored.
  return static_cast<float>(std::clamp(part, 0.0, 0.999));
}

std::string ContentRequest::Error() const {
  if (!IsDone()) return {};
  std::lock_guard lock(mutex_);
  return error_;
}

std::shared_ptr<const ContentBundle> ContentRequest::Bundle() const {
  if (!IsDone()) return nullptr;
  std::lock_guard lock(mutex_);
  return bundle_;
}

bool ContentRequest::FromCache() const {
  if (!IsDone()) return false;
  std::lock_guard lock(mutex_);
  return fromCache_;
}

void ContentRequest::Finish(std::shared_ptr<const ContentBundle> bundle, std::string error, bool fromCache) {
  {
    std::lock_guard lock(mutex_);
    bundle_ = std::move(bundle);
    error_ = std::move(error);
    fromCache_ = fromCache;
  }
  // Set last, with release order: whoever sees IsDone() true also finds the bundle, error and
  // origin in place.
  done_.store(true, std::memory_order_release);
}

bool ContentRequest::TakeFromCache(std::uint64_t maxBytes) {
  ContentCacheState& cache = *cache_;
  const std::string hash = UrlHash(url_);
  const std::filesystem::path file = cache.options.folder / CacheName(hash, version_);
  {
    // Held just for the lookup, so that loading a large file does not block the other requests.
    std::lock_guard lock(cache.mutex);
    const auto it = cache.index.find(hash);
    if (!cache.usable || it == cache.index.end() || it->second != version_) return false;
  }
  if (maxBytes > 0) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Too big for the caller's thread, or of unknown size: the worker tries again with 0, which
    // skips this test.
    if (error || size > maxBytes) return false;
  }
  std::string error;
  std::shared_ptr<const ContentBundle> bundle = ContentBundle::LoadFromFile(file, crc_, error, cache.options.limits);
  if (bundle != nullptr) {
    Finish(std::move(bundle), {}, true);
    return true;
  }
  Log::Warning("ContentCache: the cached copy of " + PrintableUrl(url_) + " (version " + std::to_string(version_) +
               ") is unusable, so it is downloaded again: " + error);
  std::lock_guard lock(cache.mutex);
  // Looked up afresh, because the mutex was free during the load and another request may have
  // changed the entry.
  const auto it = cache.index.find(hash);
  if (it != cache.index.end() && it->second == version_) cache.index.erase(it);
  std::string ignored;
  RemoveFile(file, ignored);
  return false;
}

void ContentRequest::Run() {
  ContentCacheState& cache = *cache_;
  cache.WaitReady();
  if (TakeFromCache(0)) return;
  const ContentCacheOptions& options = cache.options;
  const std::string hash = UrlHash(url_);
  const std::filesystem::path file = options.folder / CacheName(hash, version_);
  const std::string printable = PrintableUrl(url_);
  bool usable = false;
  {
    std::lock_guard lock(cache.mutex);
    usable = cache.usable;
  }

  // The download goes to a temp file beside its final name and to memory at once: the bundle is
  // checked from memory, and only a whole, good one is renamed into place.
  const std::filesystem::path temp = TempPathFor(file);
  int fd = -1;
  // Trouble with storing does not fail the request: the bundle is still delivered from memory, and
  // this text ends up in the log.
  std::string storeProblem;
  if (usable) {
    // O_EXCL and O_NOFOLLOW refuse a name that already exists, links included. The umask can take
    // bits away from the mode given here, so fchmod sets it exactly.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || fchmod(fd, 0600) != 0)
      storeProblem = "could not create '" + temp.string() + "': " + std::strerror(errno);
  }
  std::vector<std::uint8_t> body;
  // The CRC runs as the body arrives, in the time curl waits for the network, instead of after it.
  std::uint32_t bodyCrc = 0;
  const auto sink = [&](std::span<const std::uint8_t> chunk) {
    if (body.empty()) {
      // Growing a 20 MB body by doubling copies it about twice over.
      const std::uint64_t expected = progress_.expected.load(std::memory_order_relaxed);
      if (expected > 0 && expected <= options.fetch.maxBytes) body.reserve(static_cast<std::size_t>(expected));
    }
    body.insert(body.end(), chunk.begin(), chunk.end());
    // Each chunk continues from the CRC of those before it, so chunks must be added in order, each
    // once.
    bodyCrc = ContentBundle::Crc32(chunk, bodyCrc);
    // After the first failure no more is written, but the sink still answers true and the download
    // goes on in memory.
    if (fd >= 0 && storeProblem.empty() && !WriteAll(fd, chunk)) {
      storeProblem = "could not write '" + temp.string() + "': " + std::strerror(errno);
    }
    return true;
  };
  const FetchResult fetched = FetchUrl(url_, options.fetch, sink, progress_);
  const auto dropTemp = [&] {
    if (fd >= 0) close(fd);
    fd = -1;
    if (usable) unlink(temp.c_str());
  };
  // An HTTP error status lands here too, after its body has passed through the sink, so what was
  // collected is dropped.
  if (!fetched.error.empty()) {
    dropTemp();
    Finish(nullptr, "cannot download " + printable + ": " + fetched.error, false);
    return;
  }
  std::string error;
  std::shared_ptr<const ContentBundle> bundle =
      ContentBundle::LoadFromBytesWithCrc(std::move(body), bodyCrc, crc_, error, options.limits);
  if (bundle == nullptr) {
    dropTemp();
    Finish(nullptr, "the bundle from " + printable + " is refused: " + error, false);
    return;
  }
  // No fsync of the body: a kill leaves the temp file, never a bundle, and what a power cut may
  // tear is caught by the check every cached copy passes as it is loaded, and downloaded again.
  // Waiting for the disk cost a third of the download's speed.
  if (fd >= 0 && close(fd) != 0 && storeProblem.empty()) {
    storeProblem = "could not close '" + temp.string() + "': " + std::strerror(errno);
  }
  fd = -1;
  if (usable && storeProblem.empty()) {
    // Held over removal, rename and index update, so no other thread finds the index naming a
    // version that was just replaced. With 3 cached and 4 downloaded, file and entry of 3 go, then
    // 4 is renamed in and entered.
    std::lock_guard lock(cache.mutex);
    // The other versions go first: a crash after this leaves none cached, never two.
    const auto it = cache.index.find(hash);
    if (it != cache.index.end() && it->second != version_) {
      std::string ignored;
      RemoveFile(options.folder / CacheName(hash, it->second), ignored);
      cache.index.erase(it);
    }
    if (rename(temp.c_str(), file.c_str()) == 0) {
      SyncFolder(options.folder);
      cache.index[hash] = version_;
    } else {
      storeProblem = "could not rename '" + temp.string() + "': " + std::strerror(errno);
    }
  }
  // With an unusable folder the text is empty and nothing is logged here; the scan has already
  // warned about it.
  if (!storeProblem.empty()) {
    unlink(temp.c_str());
    Log::Warning("ContentCache: " + printable + " is not cached: " + storeProblem);
  }
  // Comes after the storing, so a caller that sees the request done finds the index already
  // updated.
  Finish(std::move(bundle), {}, false);
}

}  // namespace engine
