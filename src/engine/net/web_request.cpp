/*
 * Runs one GET or POST per request object through a libcurl easy handle. Send builds the object
 * and starts Run on a worker thread, or calls it in place in synchronous mode. While the transfer
 * blocks in Run, curl calls back into WebRequestAccess, which fills the body and the progress
 * counters and passes a cancel on. Run then turns the outcome into an error text, decodes the
 * image if asked, and ends in Finish, which stores the results under the mutex before it sets
 * done_. The result accessors check done_ first and answer with an empty value until then.
 */
#include "engine/net/web_request.h"

#include "engine/image_decoder.h"
#include "engine/log.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

// A body larger than this is refused rather than filling memory: atlases are a few MB.
constexpr std::uint64_t kMaxBodyBytes = 256ull * 1024 * 1024;
constexpr long kConnectTimeoutSeconds = 15;
// A transfer slower than 1 byte/s for this long is given up.
constexpr long kStallSeconds = 30;

void InitCurlOnce() {
  static std::once_flag once;
  // Several workers can arrive here together; call_once makes the late ones wait until the global
  // setup is complete.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The URL without its query or fragment, for the log: those may carry tokens.
std::string Printable(const std::string& url) {
  // "a/b.png?k=1" becomes "a/b.png?..."; a cut at '#' gets the same "?..." ending.
  const std::size_t cut = url.find_first_of("?#");
  return cut == std::string::npos ? url : url.substr(0, cut) + "?...";
}

}  // namespace

// Static functions match the plain function pointers curl takes, and the friendship lets them
// reach the request's private members.
struct WebRequestAccess {
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    const std::size_t bytes = size * count;
    std::lock_guard lock(request->mutex_);
    // Returning fewer bytes than were offered makes curl stop with CURLE_WRITE_ERROR, which Run
    // reports as a response that is too large.
    if (request->body_.size() + bytes > kMaxBodyBytes) return 0;
    request->body_.insert(request->body_.end(), data, data + bytes);
    request->received_.store(request->body_.size(), std::memory_order_relaxed);
    return bytes;
  }

  static int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* request = static_cast<WebRequest*>(user);
    // curl passes 0 while the size is unknown, so expected_ stays 0 and Progress() answers 0.
    if (total > 0) request->expected_.store(static_cast<std::uint64_t>(total), std::memory_order_relaxed);
    if (now > 0) request->received_.store(static_cast<std::uint64_t>(now), std::memory_order_relaxed);
    // Non-zero aborts the transfer: the request is being destroyed.
    return request->cancel_.load(std::memory_order_relaxed) ? 1 : 0;
  }
};

namespace {
std::atomic<bool> synchronous{false};
}  // namespace

void WebRequest::SetSynchronous(bool on) { synchronous.store(on); }
bool WebRequest::IsSynchronous() { return synchronous.load(); }

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return Send(std::move(url), RequestOptions{}); }

std::shared_ptr<WebRequest> WebRequest::Send(std::string url, RequestOptions options) {
  // Read before the next line moves `options` away.
  const bool ownThread = options.ownThread;
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), std::move(options)));
  if (synchronous.load() && !ownThread) {
    request->Run();
    return request;
  }
  try {
    // The thread holds a raw pointer, which the join in the destructor keeps valid. A shared_ptr
    // here would keep an abandoned request alive, and the worker could drop the last reference and
    // try to join itself.
    request->worker_ = std::thread([raw = request.get()] { raw->Run(); });
  } catch (const std::system_error& e) {
    request->Finish(std::string("cannot start a worker thread: ") + e.what(), 0);
  }
  return request;
}

WebRequest::WebRequest(std::string url, RequestOptions options) : url_(std::move(url)), options_(std::move(options)) {}

WebRequest::~WebRequest() {
  // The flag goes first: Progress sees it and aborts the transfer, whereas a join alone would wait
  // for the transfer to run its course. A decode already under way is still waited for.
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
}

void WebRequest::Run() {
  InitCurlOnce();
  // Without "://" this takes the whole URL, and the test below refuses it.
  const std::string scheme = url_.substr(0, url_.find("://"));
  std::string lowered = scheme;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  if (url_.find("://") == std::string::npos || (lowered != "file" && lowered != "http" && lowered != "https")) {
    Finish("unsupported URL \"" + Printable(url_) + "\" (file://, http:// and https:// only)", 0);
    return;
  }
  const bool post = options_.method == "POST";
  if (!post && options_.method != "GET") {
    Finish("unsupported method \"" + options_.method + "\" (GET and POST only)", 0);
    return;
  }
  if (post && lowered == "file") {
    Finish("a file:// URL takes no POST", 0);
    return;
  }
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    Finish("cannot start curl", 0);
    return;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
  // A server must not send us to a local file.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for its timeouts, which is unsafe with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  // This works only when the size is announced up front; the check in Write covers a body of
  // unknown length.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Slugger");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequestAccess::Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  // Progress callbacks are off by default, and without them cancel_ would never be seen.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebRequestAccess::Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  curl_slist* headers = nullptr;
  if (post) {
    headers = curl_slist_append(headers, ("Content-Type: " + options_.contentType).c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl keeps this pointer without copying, so options_.body must stay unchanged until the
    // transfer ends. The explicit size lets the body contain NUL bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, options_.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options_.body.size()));
    // A POST is never re-sent to another address: the collector answers where it stands.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  }
  if (options_.timeout.count() > 0) {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.timeout.count()));
    // Replaces the limit in seconds set above: a timeout of 5000 ms allows 5000 ms to connect, one
    // of 60000 ms still only 15000 ms.
    curl_easy_setopt(
        curl, CURLOPT_CONNECTTIMEOUT_MS,
        static_cast<long>(std::min<std::int64_t>(options_.timeout.count(), kConnectTimeoutSeconds * 1000)));
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);

  std::string error;
  if (code != CURLE_OK) {
    error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED) {
      error = "the response is larger than " + std::to_string(kMaxBodyBytes / (1024 * 1024)) + " MB";
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) error = "cancelled";
    // Without a timeout of its own, a request that hits the connect or stall limit keeps curl's
    // text and TimedOut() stays false.
    if (code == CURLE_OPERATION_TIMEDOUT && options_.timeout.count() > 0) {
      error = "timed out after " + std::to_string(options_.timeout.count()) + " ms";
      std::lock_guard lock(mutex_);
      timedOut_ = true;
    }
  } else if (lowered != "file" && (status < 200 || status >= 300)) {
    // A redirect answering a POST ends here too, for instance as "HTTP 302", because it is not
    // followed.
    error = "HTTP " + std::to_string(status);
  }
  if (error.empty() && options_.decodeImage) {
    // At the caller's priority: what the decode is for (a title's atlas) is waited for soon.
    // Only this worker touches the body until the request is done.
    std::shared_ptr<const Image> texture = body_.empty() ? nullptr : DecodeImageForDrawing(body_);
    // Locked only after the decode, so other threads are not held up by it. textureDecoded_ is set
    // even when no image came out, so Texture() does not try again.
    std::lock_guard lock(mutex_);
    texture_ = std::move(texture);
    textureDecoded_ = true;
  }
  Finish(std::move(error), status);
}

void WebRequest::Finish(std::string error, long status) {
  {
    std::lock_guard lock(mutex_);
    error_ = std::move(error);
    status_ = status;
    // Drops a partial body or the page sent with an HTTP error; the status is kept.
    if (!error_.empty()) body_.clear();
  }
  if (!error_.empty() && !cancel_.load() && options_.logFailure) {
    Log::Warning("WebRequest: " + options_.method + " " + Printable(url_) + " failed: " + error_);
  }
  {
    // Under the lock, so that a WaitDone between its check and its wait cannot miss it.
    std::lock_guard lock(mutex_);
    done_.store(true, std::memory_order_release);
  }
  doneChanged_.notify_all();
}

bool WebRequest::WaitDone(std::chrono::milliseconds cap) const {
  std::unique_lock lock(mutex_);
  // The predicate returns at once if the request is already done, and goes back to waiting after a
  // spurious wakeup.
  doneChanged_.wait_for(lock, cap, [this] { return done_.load(std::memory_order_acquire); });
  return done_.load(std::memory_order_acquire);
}

bool WebRequest::TimedOut() const {
  if (!IsDone()) return false;
  std::lock_guard lock(mutex_);
  return timedOut_;
}

float WebRequest::Progress() const {
  if (IsDone()) return 1.0f;
  const std::uint64_t expected = expected_.load(std::memory_order_relaxed);
  if (expected == 0) return 0.0f;
  // 50 of 200 bytes gives 0.25; 200 of 200 gives 0.999 until done_ is set.
  const double part = static_cast<double>(received_.load(std::memory_order_relaxed)) / static_cast<double>(expected);
  // Not quite 1 until done: the body is only handed over at the end.
  return static_cast<float>(std::clamp(part, 0.0, 0.999));
}

std::string WebRequest::Error() const {
  if (!IsDone()) return {};
  std::lock_guard lock(mutex_);
  return error_;
}

std::vector<std::uint8_t> WebRequest::Bytes() const {
  if (!IsDone()) return {};
  std::lock_guard lock(mutex_);
  return body_;
}

long WebRequest::Status() const {
  if (!IsDone()) return 0;
  std::lock_guard lock(mutex_);
  return status_;
}

std::shared_ptr<const Image> WebRequest::Texture() const {
  if (!IsDone()) return nullptr;
  std::lock_guard lock(mutex_);
  if (!textureDecoded_) {
    // Set before decoding, so a body that yields no image is tried only once. The lock is held
    // throughout, so a second caller waits and gets the same image.
    textureDecoded_ = true;
    if (error_.empty() && !body_.empty()) texture_ = DecodeImage(body_);
  }
  return texture_;
}

}  // namespace engine
