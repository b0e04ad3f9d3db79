#include "services/dlc_loader.h"

#include "engine/application.h"
#include "engine/bounded_read.h"
#include "engine/image_decoder.h"
#include "engine/log.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace {

constexpr std::string_view kBundleEnding = ".assetbundle";
constexpr std::string_view kFileScheme = "file://";

engine::Ref<DLCLoader>& TheInstance() {
  static engine::Ref<DLCLoader> instance;
  return instance;
}

struct RunCache {
  std::shared_ptr<engine::ContentCache> cache;
  bool given = false;
};

RunCache& TheCache() {
  static RunCache cache;
  return cache;
}

std::vector<std::pair<std::string, int>>::iterator FindPath(std::vector<std::pair<std::string, int>>& list,
                                                            const std::string& path) {
  return std::find_if(list.begin(), list.end(), [&path](const auto& item) { return item.first == path; });
}

std::string Key(const std::string& path, int version) { return path + std::to_string(version); }

}  // namespace

// ---- DLCAsset ---------------------------------------------------------------------------------

std::optional<std::string> DLCAsset::Text() const {
  std::string text(bytes_.begin(), bytes_.end());
  if (!engine::IsUtf8(text)) return std::nullopt;
  return text;
}

std::shared_ptr<engine::Image> DLCAsset::Image() const { return engine::DecodeImage(bytes_); }

// ---- DLCLoadedBundle --------------------------------------------------------------------------

bool DLCLoadedBundle::InitFromContentBundle(std::shared_ptr<const engine::ContentBundle> bundle, std::string& error) {
  if (!bundle) {
    error = "there is no bundle";
    return false;
  }
  const std::optional<DLCBundle> descriptor = ReadDLCBundle(bundle->MainAssetText(), error);
  if (!descriptor) {
    error = "its descriptor cannot be read: " + error;
    return false;
  }
  contentBundle = std::move(bundle);
  m_b_isLocal = false;
  l_assets.clear();
  paths_ = descriptor->l_assets;
  for (const std::string& path : paths_) l_assets.push_back(DLCAssetName(path));
  return true;
}

void DLCLoadedBundle::InitFromLocalPath(const std::string& _s_localFullResourcesPathForDLC,
                                        const std::string& _s_localFullPathForThisDLC) {
  const std::string cut = _s_localFullResourcesPathForDLC + "/";
  std::string local = _s_localFullPathForThisDLC;
  for (std::size_t at = local.find(cut); at != std::string::npos; at = local.find(cut, at)) local.erase(at, cut.size());
  s_localPath = std::move(local);
  m_b_isLocal = true;
}

std::shared_ptr<const DLCAsset> DLCLoadedBundle::Load(const std::string& _asset) const {
  const auto listed = std::find(l_assets.begin(), l_assets.end(), _asset);
  if (listed == l_assets.end()) return nullptr;
  if (m_b_isLocal) {
    // A resource is named without its extension: the first file of the folder with that stem.
    std::error_code fault;
    const std::filesystem::path folder = engine::Application::ResourcesPath() / s_localPath;
    std::vector<std::filesystem::path> matches;
    for (std::filesystem::directory_iterator it(folder, fault), end; !fault && it != end; it.increment(fault)) {
      if (it->is_regular_file(fault) && it->path().stem().string() == _asset) matches.push_back(it->path());
    }
    if (matches.empty()) return nullptr;
    std::sort(matches.begin(), matches.end());
    engine::FileRead read = engine::ReadWholeFile(matches.front(), engine::kDataFileLimit);
    if (!read) return nullptr;
    return std::make_shared<const DLCAsset>(_asset, std::vector<std::uint8_t>(read.bytes.begin(), read.bytes.end()));
  }
  if (!contentBundle) return nullptr;
  const std::size_t index = static_cast<std::size_t>(listed - l_assets.begin());
  const std::string& entry = index < paths_.size() ? paths_[index] : _asset;
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes = contentBundle->LoadBytes(entry, error);
  if (!bytes) return nullptr;
  return std::make_shared<const DLCAsset>(_asset, std::move(*bytes));
}

// ---- DLCLoader --------------------------------------------------------------------------------

DLCLoader* DLCLoader::Instance() { return TheInstance().Get(); }

std::shared_ptr<engine::ContentCache> DLCLoader::GetContentCache() {
  RunCache& run = TheCache();
  const std::filesystem::path folder = engine::ContentCache::FolderFor(engine::Application::DataPath());
  if (!run.cache || (!run.given && run.cache->Folder() != folder)) {
    engine::ContentCacheOptions options;
    options.folder = folder;
    run.cache = std::make_shared<engine::ContentCache>(std::move(options));
    run.given = false;
  }
  return run.cache;
}

void DLCLoader::UseContentCache(std::shared_ptr<engine::ContentCache> cache) {
  TheCache().cache = std::move(cache);
  TheCache().given = TheCache().cache != nullptr;
}

std::string DLCLoader::GetTableURL(const std::string& _s_baseURL) { return _s_baseURL + "/table.assetbundle"; }

std::string DLCLoader::GetBundleURL(const std::string& _s_baseURL, const std::string& _s_relativePath) {
  return _s_baseURL + "/" + _s_relativePath;
}

void DLCLoader::OnCreate() {
  TheInstance() = engine::Ref<DLCLoader>(this);
  const std::string streaming = engine::Application::StreamingAssetsPath().generic_string();
  s_localPathForDLC = streaming + "/Resources/DLC";
  s_localResourcesPathForDLC = streaming + "/Resources";
}

void DLCLoader::OnDestroy() {
  if (Instance() == this) TheInstance() = {};
}

std::shared_ptr<const engine::ContentBundle> DLCLoader::LoadFile(const std::string& url, std::uint32_t crc,
                                                                 std::string& error) {
  std::string_view path = url;
  if (path.starts_with(kFileScheme)) path.remove_prefix(kFileScheme.size());
  return engine::ContentBundle::LoadFromFile(std::filesystem::path(path), crc, error);
}

void DLCLoader::SetBaseURLAndLoadTable(const std::string& _s_baseURL, int _i_version, Callback _a_success,
                                       FailCallback _a_fail, std::uint32_t _u_crc, bool _b_local) {
  // A table routine still running goes on; the flag is raised again by the new one.
  m_b_loadingTable = false;
  s_baseURL = _s_baseURL;
  b_local = _b_local;
  tableRoutine_ =
      StartRoutine(TableRoutine(_s_baseURL, _i_version, std::move(_a_success), std::move(_a_fail), _u_crc, _b_local));
}

engine::Routine DLCLoader::TableRoutine(std::string baseURL, int version, Callback success, FailCallback fail,
                                        std::uint32_t crc, bool local) {
  m_b_loadingTable = true;
  const std::shared_ptr<engine::ContentCache> cache = GetContentCache();
  while (!cache->IsReady()) co_await engine::NextFrame{};

  const std::string key = "table" + std::to_string(version);
  const std::string url = GetTableURL(baseURL);
  std::shared_ptr<const engine::ContentBundle> bundle;
  if (const auto it = m_loadedBundleURLVERs.find(key); it != m_loadedBundleURLVERs.end()) {
    bundle = it->second;
  } else if (local) {
    std::string error;
    bundle = LoadFile(url, crc, error);
    if (!bundle) {
      if (fail) fail(DLCFailedRequest{nullptr, url, error});
      m_b_loadingTable = false;
      co_return;
    }
    m_loadedBundleURLVERs[key] = bundle;
  } else {
    std::shared_ptr<engine::ContentRequest> request = cache->Request(url, version, crc);
    tableRequest_ = request;
    while (!request->IsDone()) co_await engine::NextFrame{};
    bundle = request->Bundle();
    if (const std::string error = request->Error(); !error.empty() || !bundle) {
      if (fail) fail(DLCFailedRequest{request.get(), url, error.empty() ? "the request yielded no bundle" : error});
      if (tableRequest_ == request) tableRequest_.reset();
      m_b_loadingTable = false;
      co_return;
    }
    if (tableRequest_ == request) tableRequest_.reset();
    m_loadedBundleURLVERs[key] = bundle;
  }

  std::string error;
  if (!ReadTable(*bundle, error)) {
    // A table that cannot be read is not kept: the next request asks for it again.
    m_loadedBundleURLVERs.erase(key);
    if (fail) fail(DLCFailedRequest{nullptr, url, "the table cannot be read: " + error});
    m_b_loadingTable = false;
    co_return;
  }
  if (success) success();
  m_b_loadingTable = false;
}

bool DLCLoader::ReadTable(const engine::ContentBundle& bundle, std::string& error) {
  // Read whole before anything changes, so a bad table leaves the last good one in place.
  std::optional<DLCTable> table = ReadDLCTable(bundle.MainAssetText(), error);
  if (!table) return false;
  m_table = std::move(*table);
  m_uncachedBundles.clear();
  m_cachedBundles.clear();
  m_bundles.clear();
  l_bundleKeys.clear();
  const std::shared_ptr<engine::ContentCache> cache = GetContentCache();
  for (const DLCEntry& entry : m_table.l_entries) {
    m_bundleCRCs[entry.s_relativePath] = entry.u_crc;
    const bool cached = cache->IsCached(GetBundleURL(s_baseURL, entry.s_relativePath), entry.i_version);
    (cached ? m_cachedBundles : m_uncachedBundles).emplace_back(entry.s_relativePath, entry.i_version);
  }
  return true;
}

engine::Routine DLCLoader::FetchBundle(std::string path, int version, const FailCallback* fail,
                                       const ProgressCallback* progress, Fetched* out) {
  const std::string key = Key(path, version);
  const std::string url = GetBundleURL(s_baseURL, path);
  const auto crcAt = m_bundleCRCs.find(path);
  const std::uint32_t crc = crcAt != m_bundleCRCs.end() ? crcAt->second : 0;
  if (const auto it = m_loadedBundleURLVERs.find(key); it != m_loadedBundleURLVERs.end()) {
    out->bundle = it->second;
  } else if (b_local) {
    // Not kept under the key: a file on the device costs nothing to open again.
    std::string error;
    out->bundle = LoadFile(url, crc, error);
    if (!out->bundle) {
      if (*fail) (*fail)(DLCFailedRequest{nullptr, url, error});
      out->failed = true;
      co_return;
    }
  } else {
    std::shared_ptr<engine::ContentRequest> request = GetContentCache()->Request(url, version, crc);
    std::shared_ptr<engine::ContentRequest>& slot = progress != nullptr ? bundleRequest_ : cachedRequest_;
    slot = request;
    while (!request->IsDone()) {
      if (progress != nullptr && *progress) (*progress)(request->Progress());
      co_await engine::NextFrame{};
    }
    const std::string error = request->Error();
    out->bundle = request->Bundle();
    // A request without an error text that still yields nothing fails too (for the cached ones
    // as well): there would be nothing to hand out.
    if (!error.empty() || !out->bundle) {
      if (*fail) (*fail)(DLCFailedRequest{request.get(), url, error.empty() ? "the request yielded no bundle" : error});
      if (slot == request) slot.reset();
      out->bundle.reset();
      out->failed = true;
      co_return;
    }
    m_loadedBundleURLVERs[key] = out->bundle;
    if (slot == request) slot.reset();
  }

  DLCLoadedBundle loaded;
  std::string error;
  if (!loaded.InitFromContentBundle(out->bundle, error)) {
    if (*fail) (*fail)(DLCFailedRequest{nullptr, url, error});
    out->bundle.reset();
    out->failed = true;
    co_return;
  }
  m_bundles[path] = std::move(loaded);
  l_bundleKeys.push_back(path);
}

void DLCLoader::DownloadUncachedBundles(Callback _a_success, FailCallback _a_fail, RemainingCallback _a_updateRemaining,
                                        ProgressCallback _a_updateProgress) {
  if (downloadRoutine_) StopRoutine(downloadRoutine_);
  downloadRoutine_ = StartRoutine(DownloadRoutine(std::move(_a_success), std::move(_a_fail),
                                                  std::move(_a_updateRemaining), std::move(_a_updateProgress)));
}

engine::Routine DLCLoader::DownloadRoutine(Callback success, FailCallback fail, RemainingCallback remaining,
                                           ProgressCallback progress) {
  const std::vector<std::pair<std::string, int>> snapshot = m_uncachedBundles;
  const int count = static_cast<int>(snapshot.size());
  if (remaining) remaining(count);
  for (int i = 0; i < count; ++i) {
    const auto& [path, version] = snapshot[static_cast<std::size_t>(i)];
    Fetched fetched;
    // Awaited by name: GCC 12 destroys a co_await operand's temporaries twice.
    engine::Routine fetch = FetchBundle(path, version, &fail, &progress, &fetched);
    co_await fetch;
    if (fetched.failed) co_return;
    if (const auto it = FindPath(m_uncachedBundles, path); it != m_uncachedBundles.end()) m_uncachedBundles.erase(it);
    if (remaining) remaining(count - i - 1);
  }
  if (success) success();
}

void DLCLoader::LoadCachedBundles(Callback _a_finish, FailCallback _a_fail) {
  if (cachedRoutine_) StopRoutine(cachedRoutine_);
  cachedRoutine_ = StartRoutine(CachedRoutine(std::move(_a_finish), std::move(_a_fail)));
}

engine::Routine DLCLoader::CachedRoutine(Callback finish, FailCallback fail) {
  const std::vector<std::pair<std::string, int>> snapshot = m_cachedBundles;
  for (const auto& [path, version] : snapshot) {
    Fetched fetched;
    engine::Routine fetch = FetchBundle(path, version, &fail, nullptr, &fetched);
    co_await fetch;
    if (fetched.failed) co_return;
  }
  m_cachedBundles.clear();
  if (finish) finish();
}

const DLCLoadedBundle* DLCLoader::GetBundle(const std::string& _key) const {
  std::string key = _key;
  if (!key.ends_with(kBundleEnding)) key += kBundleEnding;
  const auto it = m_bundles.find(key);
  return it != m_bundles.end() ? &it->second : nullptr;
}

bool DLCLoader::IsTableCached(const std::string& _s_baseURL, int _i_ver) const {
  return GetContentCache()->IsCached(GetTableURL(_s_baseURL), _i_ver);
}

// ---- Debugging aids ---------------------------------------------------------------------------

void DLCLoader::d_debug() {
  const std::string base = std::string(kFileScheme) + engine::Application::StreamingAssetsPath().generic_string() +
                           "/Resources/DLC_output/osx";
  SetBaseURLAndLoadTable(
      base, 0, nullptr,
      [](const DLCFailedRequest& failed) { engine::Log::Info(failed.error.empty() ? "FAIL" : failed.error); }, 0,
      false);
}

void DLCLoader::d_debug_uncached() {
  DownloadUncachedBundles(
      nullptr, [](const DLCFailedRequest&) { engine::Log::Info("FAIL"); },
      [](int left) { engine::Log::Info("UPDATE: " + std::to_string(left)); },
      [](float progress) {
        // As a float prints by default: "0.45", "1".
        std::ostringstream text;
        text << "PROGRESS: " << progress;
        engine::Log::Info(text.str());
      });
}

void DLCLoader::d_debug_cached() {
  LoadCachedBundles(nullptr, [](const DLCFailedRequest&) { engine::Log::Info("FAIL"); });
}

void DLCLoader::d_cache() {
  std::string reason;
  if (!GetContentCache()->Clear(reason))
    engine::Log::Warning("DLCLoader: the content cache was not emptied: " + reason);
}

void DLCLoader::d_watch() {
  d_watchUncached.clear();
  d_watchCached.clear();
  d_watchBundles.clear();
  d_watchLoaded.clear();
  for (const auto& [path, version] : m_uncachedBundles)
    d_watchUncached.push_back(path + " v" + std::to_string(version));
  for (const auto& [path, version] : m_cachedBundles) d_watchCached.push_back(path + " v" + std::to_string(version));
  for (const auto& [path, bundle] : m_bundles) d_watchBundles.push_back(path);
  for (const auto& [key, bundle] : m_loadedBundleURLVERs) d_watchLoaded.push_back(key);
}
