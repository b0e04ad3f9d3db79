// The content cache's speed: downloading and storing a 20 MB bundle from a loopback server, side
// by side with a plain libcurl download of the same file to disk (goal: at least 80% of its
// throughput), and loading a named asset from a cached bundle (goal: under 1 ms median).

#include "engine/content_bundle.h"
#include "engine/net/content_cache.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "make_bundle/bundle_maker.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kBundleBytes = 20u << 20;

std::vector<std::uint8_t> Noise(std::size_t size, std::uint32_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 24);
  return bytes;
}

// A 20 MB bundle: a large stored image-like asset, a 256 KB one and a 64 KB JSON text.
std::vector<std::uint8_t> BigBundle() {
  std::string json = "{\"rows\": [";
  while (json.size() < (64u << 10)) json += "{\"name\": \"row" + std::to_string(json.size()) + "\", \"value\": 1.5},";
  json += "{}]}";
  std::string error;
  auto bytes = bundle_maker::PackZip({{"main.json", {'{', '}'}},
                                      {"art/field.png", Noise(kBundleBytes - (320u << 10), 7)},
                                      {"art/banner.png", Noise(256u << 10, 9)},
                                      {"data/rows.json", std::vector<std::uint8_t>(json.begin(), json.end())}},
                                     error);
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// Serves one body at "/big.assetbundle" on a free loopback port, for the whole program.
class Server {
 public:
  Server() : body_(BigBundle()) {
    const std::string content(body_.begin(), body_.end());
    server_.Get("/big.assetbundle", [content](const httplib::Request&, httplib::Response& response) {
      response.set_content(content, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big.assetbundle"; }
  const std::vector<std::uint8_t>& Body() const { return body_; }

 private:
  std::vector<std::uint8_t> body_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

Server& TheServer() {
  static Server server;
  return server;
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

// libcurl alone: GET the URL into a file, nothing else.
bool PlainDownload(const std::string& url, const std::filesystem::path& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (out == nullptr) return false;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  const bool closed = std::fclose(out) == 0;
  return code == CURLE_OK && closed;
}

struct CacheBench {
  engine::testing::LogCapture logs;
  engine::testing::TempFolder folder{"slugger-content-bench"};
  engine::ContentCache cache{[this] {
    engine::ContentCacheOptions options;
    options.folder = engine::ContentCache::FolderFor(folder.Path());
    options.synchronous = true;
    return options;
  }()};
};

// Empties the cache, so the next request downloads; not part of what is timed.
void Empty(CacheBench& bench) {
  std::string reason;
  bench.cache.Clear(reason);
}

// One whole download through the cache: fetched, CRC-checked, opened, flushed and renamed.
bool CacheDownload(CacheBench& bench, const std::string& url, std::uint32_t crc) {
  const auto request = bench.cache.Request(url, 1, crc);
  return request->IsDone() && request->Bundle() != nullptr && !request->FromCache();
}

void BM_PlainCurlDownloadToDisk(benchmark::State& state) {
  Server& server = TheServer();
  engine::testing::TempFolder folder{"slugger-content-bench"};
  for (auto _ : state) {
    // As the cache's own benchmark empties the cache: each download writes a new file.
    state.PauseTiming();
    std::filesystem::remove(folder / "plain.bin");
    state.ResumeTiming();
    if (!PlainDownload(server.Url(), folder / "plain.bin")) state.SkipWithError("the plain download failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * server.Body().size()));
}
BENCHMARK(BM_PlainCurlDownloadToDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ContentCacheDownloadAndStore(benchmark::State& state) {
  Server& server = TheServer();
  CacheBench bench;
  const std::uint32_t crc = engine::ContentBundle::Crc32(server.Body());
  for (auto _ : state) {
    state.PauseTiming();
    Empty(bench);
    state.ResumeTiming();
    if (!CacheDownload(bench, server.Url(), crc)) state.SkipWithError("the cache download failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * server.Body().size()));
}
BENCHMARK(BM_ContentCacheDownloadAndStore)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both, alternating within one run so they meet the same machine load; "ratio" is the cache's
// throughput over the plain download's (goal >= 0.8).
void BM_CacheVersusPlainCurl(benchmark::State& state) {
  Server& server = TheServer();
  CacheBench bench;
  const std::uint32_t crc = engine::ContentBundle::Crc32(server.Body());
  using Clock = std::chrono::steady_clock;
  Clock::duration plain{};
  Clock::duration cached{};
  const std::filesystem::path plainFile = bench.folder / "plain.bin";
  const auto timePlain = [&] {
    std::filesystem::remove(plainFile);
    const auto start = Clock::now();
    if (!PlainDownload(server.Url(), plainFile)) state.SkipWithError("the plain download failed");
    plain += Clock::now() - start;
  };
  const auto timeCache = [&] {
    Empty(bench);
    const auto start = Clock::now();
    if (!CacheDownload(bench, server.Url(), crc)) state.SkipWithError("the cache download failed");
    cached += Clock::now() - start;
  };
  // Each goes first every other time: the one that follows meets the other's writes on their
  // way to the disk. Both start with their file gone, untimed.
  bool plainFirst = true;
  for (auto _ : state) {
    if (plainFirst) {
      timePlain();
      timeCache();
    } else {
      timeCache();
      timePlain();
    }
    plainFirst = !plainFirst;
  }
  const double megabytes =
      static_cast<double>(server.Body().size()) / (1 << 20) * static_cast<double>(state.iterations());
  const double plainSeconds = std::chrono::duration<double>(plain).count();
  const double cacheSeconds = std::chrono::duration<double>(cached).count();
  state.counters["plain_MBps"] = megabytes / plainSeconds;
  state.counters["cache_MBps"] = megabytes / cacheSeconds;
  state.counters["ratio"] = plainSeconds / cacheSeconds;
}
BENCHMARK(BM_CacheVersusPlainCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// A named asset from a bundle the cache holds, opened once as the loader keeps it.
void BM_LoadNamedAssetFromCachedBundle(benchmark::State& state) {
  Server& server = TheServer();
  CacheBench bench;
  bench.cache.Request(server.Url(), 1, 0);
  const auto request = bench.cache.Request(server.Url(), 1, 0);
  const auto bundle = request->Bundle();
  if (bundle == nullptr || !request->FromCache()) {
    state.SkipWithError("no cached bundle");
    return;
  }
  const char* name = state.range(0) == 0 ? "rows" : "banner";
  std::string error;
  for (auto _ : state) {
    auto bytes = bundle->LoadBytes(name, error);
    if (!bytes) state.SkipWithError("the asset did not load");
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_LoadNamedAssetFromCachedBundle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
