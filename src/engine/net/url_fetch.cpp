/*
 * Runs one blocking curl transfer per call and turns its outcome into a FetchResult. FetchUrl
 * refuses unsupported schemes, sets up the handle and points both curl callbacks at a Transfer on
 * its own stack. Write passes chunks to the caller's sink and holds them to the size limit;
 * Progress publishes the expected size and watches the cancel flag. Both run on the calling thread
 * inside curl_easy_perform, so the Transfer needs no lock, while the counters shared with other
 * threads are atomic.
 */
#include "engine/net/url_fetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine {
namespace {

// Requests fetch on several threads at once, and call_once makes the later ones wait until curl's
// global set-up is complete.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  CURL* curl;
  const FetchOptions* options;
  const std::function<bool(std::span<const std::uint8_t>)>* sink;
  FetchProgress* progress;
  std::uint64_t received = 0;
  // Both flags record why Write answered 0, since curl reports the same write error for either.
  bool sinkStopped = false;
  bool tooLarge = false;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The announced length is known by the first chunk: the sink can size its buffer once.
  if (transfer->received == 0) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0) {
      transfer->progress->expected.store(static_cast<std::uint64_t>(length), std::memory_order_relaxed);
    }
  }
  // A body of exactly maxBytes passes: with a limit of 100 and 60 received, a chunk of 40 is taken
  // and one of 41 refused before the sink sees it.
  if (transfer->received + bytes > transfer->options->maxBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  if (!(*transfer->sink)(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), bytes))) {
    transfer->sinkStopped = true;
    return 0;
  }
  transfer->received += bytes;
  transfer->progress->received.store(transfer->received, std::memory_order_relaxed);
  return bytes;
}

int Progress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (total > 0) transfer->progress->expected.store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
  // Non-zero aborts the transfer.
  return transfer->progress->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

std::string Lowered(std::string text) {
  // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::string PrintableUrl(const std::string& url) {
  const std::size_t cut = url.find_first_of("?#");
  // "a.bundle?x=1" and "a.bundle#x" both become "a.bundle?...", which still shows that something
  // was cut.
  return cut == std::string::npos ? url : url.substr(0, cut) + "?...";
}

FetchResult FetchUrl(const std::string& url, const FetchOptions& options,
                     const std::function<bool(std::span<const std::uint8_t>)>& sink, FetchProgress& progress) {
  FetchResult result;
  const std::size_t schemeEnd = url.find("://");
  // Without "://" the scheme stays empty and is refused below; lowering it lets "HTTPS" pass.
  const std::string scheme = schemeEnd == std::string::npos ? std::string() : Lowered(url.substr(0, schemeEnd));
  if (scheme != "file" && scheme != "http" && scheme != "https") {
    result.error = "unsupported URL \"" + PrintableUrl(url) + "\" (file://, http:// and https:// only)";
    return result;
  }
  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    result.error = "cannot start curl";
    return result;
  }
  Transfer transfer{curl, &options, &sink, &progress};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
  // A server must not send us to a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its timeouts, which would not suit fetches on worker
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
  // Turns away a body whose announced size is too large before it is transferred; the count in
  // Write catches those of unannounced size.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Slugger");
  // Larger reads than curl's 16 KB: a bundle of megabytes arrives in fewer, larger writes.
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L << 10);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Curl leaves the progress callback uncalled unless this is 0, and cancelling depends on that
  // callback.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);

  if (code == CURLE_OK) {
    // Curl counts a 404 as a completed transfer, so the status is checked here. The sink has
    // already received the error page by then: callers must look at `error` before using the body.
    if (scheme != "file" && (result.status < 200 || result.status >= 300)) {
      result.error = "HTTP " + std::to_string(result.status);
    }
    return result;
  }
  result.sinkStopped = transfer.sinkStopped;
  // The flags are tested before the general codes, so the caller reads the actual cause and not
  // curl's write error.
  if (transfer.sinkStopped) {
    result.error = "the body could not be stored";
  } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "the response is larger than " + std::to_string(options.maxBytes) + " bytes";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.error = "cancelled";
  } else if (code == CURLE_PARTIAL_FILE) {
    result.error = "the transfer ended early (" + std::to_string(transfer.received) + " bytes of " +
                   std::to_string(progress.expected.load()) + ")";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = "timed out: " + std::string(errorText[0] != '\0' ? errorText : curl_easy_strerror(code));
  } else {
    result.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
  }
  return result;
}

}  // namespace engine
