#pragma once

#include "engine/component.h"
#include "engine/content_bundle.h"
#include "engine/draw_list.h"
#include "engine/net/content_cache.h"
#include "engine/routine.h"
#include "services/dlc_data.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// One asset handed out by a loaded bundle: its bytes, readable as text or decoded as an image.
class DLCAsset {
 public:
  DLCAsset(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

  const std::string& Name() const { return name_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  /// The bytes as text; none when they are not UTF-8.
  std::optional<std::string> Text() const;
  /// The bytes decoded as an image (PNG) through the registered decoder; none when they are not one.
  std::shared_ptr<engine::Image> Image() const;

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

/// A bundle ready for use: its assets are loaded by name.
class DLCLoadedBundle {
 public:
  std::shared_ptr<const engine::ContentBundle> contentBundle;
  /// The file names, without folder and extension, of the descriptor's assets, in order.
  std::vector<std::string> l_assets;
  /// For content in the resources folder: the folder below the resources root.
  std::string s_localPath;
  /// Assets come from the resources folder instead of the bundle.
  bool m_b_isLocal = false;

  /// Keeps `bundle` and reads its descriptor. False with `error` when there is no bundle or its
  /// descriptor is not a DLCBundle; nothing is kept then.
  bool InitFromContentBundle(std::shared_ptr<const engine::ContentBundle> bundle, std::string& error);
  /// For content placed in the resources folder: the local path is the second path with every
  /// "<first path>/" taken out.
  void InitFromLocalPath(const std::string& _s_localFullResourcesPathForDLC,
                         const std::string& _s_localFullPathForThisDLC);
  /// The asset `_asset` when l_assets lists that exact name (from the resources folder when
  /// local, else from the bundle); none otherwise, even when the bundle holds such an asset.
  std::shared_ptr<const DLCAsset> Load(const std::string& _asset) const;

 private:
  // The descriptor's asset paths, beside l_assets: the entry each name is loaded from.
  std::vector<std::string> paths_;
};

/// What failed: the download cache's request when there was one (valid during the callback
/// only; none for a file loaded directly or a bundle that could not be read), its URL and why.
struct DLCFailedRequest {
  const engine::ContentRequest* request = nullptr;
  std::string url;
  std::string error;
};

/// Brings content that is not shipped: a table of bundles published under a base URL, and the
/// bundles it lists, downloaded into (or taken from) the run's content cache, then handed out by
/// name. Each operation is a routine of this component that advances once per frame on the main
/// thread and reports through the callbacks given; the loader logs nothing itself.
class DLCLoader : public engine::Component {
 public:
  using Callback = std::function<void()>;
  using FailCallback = std::function<void(const DLCFailedRequest&)>;
  using RemainingCallback = std::function<void(int)>;
  using ProgressCallback = std::function<void(float)>;

  /// The loader created last; none once it is destroyed.
  static DLCLoader* Instance();

  /// The run's download cache: the one given here (made at start by the program over its data
  /// folder), else one made on first use under <data dir>/content-cache (again when the data
  /// folder changed). Never none.
  static std::shared_ptr<engine::ContentCache> GetContentCache();
  static void UseContentCache(std::shared_ptr<engine::ContentCache> cache);

  static std::string GetTableURL(const std::string& _s_baseURL);
  static std::string GetBundleURL(const std::string& _s_baseURL, const std::string& _s_relativePath);

  /// Loads the table "table.assetbundle" under `_s_baseURL` at `_i_version` (CRC `_u_crc`, 0:
  /// unchecked): from the cache or the network, or from the folder directly when `_b_local`.
  /// Success: the table is read and its entries sorted into cached and uncached. Failure: the
  /// table request failed, or the table is not a DLCTable (a path that leaves the base URL or is
  /// listed twice included); the previous table and lists are left as they were.
  void SetBaseURLAndLoadTable(const std::string& _s_baseURL, int _i_version, Callback _a_success, FailCallback _a_fail,
                              std::uint32_t _u_crc, bool _b_local);
  int GetCurrentUncachedBundlesCount() const { return static_cast<int>(m_uncachedBundles.size()); }
  /// Downloads the uncached bundles in table order, reporting the count left (first all of them)
  /// and each download's progress every frame; the first failure ends it.
  void DownloadUncachedBundles(Callback _a_success, FailCallback _a_fail, RemainingCallback _a_updateRemaining,
                               ProgressCallback _a_updateProgress);
  /// Loads the cached bundles; the first failure ends it and leaves the cached list as it was.
  void LoadCachedBundles(Callback _a_finish, FailCallback _a_fail);
  /// The bundle under `_key`, ".assetbundle" appended when missing; none when not loaded.
  const DLCLoadedBundle* GetBundle(const std::string& _key) const;
  /// Whether the cache holds the table under `_s_baseURL` at `_i_ver`.
  bool IsTableCached(const std::string& _s_baseURL, int _i_ver) const;

  /// The bundles loaded so far, by relative path.
  const std::map<std::string, DLCLoadedBundle>& d_bundles() const { return m_bundles; }

  // Debugging aids, for a developer at a console.
  void d_debug();
  void d_debug_uncached();
  void d_debug_cached();
  void d_cache();
  void d_watch();
  void d_debug_local() {}
  void DebugLoadDLCs() {}

  std::string s_baseURL;
  bool b_local = false;
  DLCTable m_table;
  std::map<std::string, std::uint32_t> m_bundleCRCs;
  /// Relative path -> version, in table order.
  std::vector<std::pair<std::string, int>> m_uncachedBundles;
  std::vector<std::pair<std::string, int>> m_cachedBundles;
  std::map<std::string, DLCLoadedBundle> m_bundles;
  std::vector<std::string> l_bundleKeys;
  std::map<std::string, std::shared_ptr<const engine::ContentBundle>> m_loadedBundleURLVERs;
  bool m_b_loadingTable = false;
  std::string s_localPathForDLC;
  std::string s_localResourcesPathForDLC;

  // What d_watch copied, for inspection.
  std::vector<std::string> d_watchUncached;
  std::vector<std::string> d_watchCached;
  std::vector<std::string> d_watchBundles;
  std::vector<std::string> d_watchLoaded;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Fetched {
    std::shared_ptr<const engine::ContentBundle> bundle;
    bool failed = false;
  };

  engine::Routine TableRoutine(std::string baseURL, int version, Callback success, FailCallback fail, std::uint32_t crc,
                               bool local);
  engine::Routine DownloadRoutine(Callback success, FailCallback fail, RemainingCallback remaining,
                                  ProgressCallback progress);
  engine::Routine CachedRoutine(Callback finish, FailCallback fail);
  // One bundle of the table, by key, from a file or the cache; reports a failure through `fail`.
  engine::Routine FetchBundle(std::string path, int version, const FailCallback* fail, const ProgressCallback* progress,
                              Fetched* out);
  bool ReadTable(const engine::ContentBundle& bundle, std::string& error);
  static std::shared_ptr<const engine::ContentBundle> LoadFile(const std::string& url, std::uint32_t crc,
                                                               std::string& error);

  engine::RoutineHandle tableRoutine_;
  engine::RoutineHandle downloadRoutine_;
  engine::RoutineHandle cachedRoutine_;
  std::shared_ptr<engine::ContentRequest> tableRequest_;
  std::shared_ptr<engine::ContentRequest> bundleRequest_;
  std::shared_ptr<engine::ContentRequest> cachedRequest_;
};
