/*
 * Serves one folder over HTTP on the loopback interface, collects posted batches, and can delay or
 * fail answers on request. Start checks the options, registers the handlers, binds the port and
 * runs the library's loop on a thread of its own. A request meets Route first, which answers
 * refusals itself and leaves files to the library's mount and batches to Collect; Log sees the
 * finished answer. Handlers run on the library's threads, so what they change is atomic or behind
 * a mutex. Stop wakes the delayed requests, ends the loop and joins the thread.
 */
#include "content_server/content_server.h"

#include "content_server/request_checks.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <mutex>
#include <random>
#include <sys/socket.h>
#include <system_error>
#include <thread>

namespace tools {
namespace {

constexpr const char* kHost = "127.0.0.1";
// How long Start waits for the listening thread to come up before giving up.
constexpr auto kStartCap = std::chrono::seconds(30);

// What Classify finds at a path; Route turns each value into an answer or hands the request on.
enum class Target { kFile, kCollector, kForbidden, kMissing };

void Answer(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text + "\n", "text/plain; charset=utf-8");
}

// Whether `path` (resolved) lies inside `root` (resolved).
bool Inside(const std::filesystem::path& path, const std::filesystem::path& root) {
  // Compares whole components, so "/srv/data2" is not inside "/srv/data", which a plain text
  // prefix would let through. The root counts as inside itself. Both paths must be resolved, since
  // ".." is compared here like any other name.
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

// Appends `line` and a line break to `file`, answering why not when it fails.
std::string AppendLine(const std::filesystem::path& file, const std::string& line) {
  std::FILE* out = std::fopen(file.c_str(), "ab");
  if (out == nullptr) return std::strerror(errno);
  const std::string text = line + "\n";
  std::string error;
  // The flush brings out write errors that buffering would hide, such as a full disk, and errno is
  // read before fclose can change it.
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    error = std::strerror(errno);
  }
  // The file is closed on every path, but a close error is reported only when no earlier one
  // explains the failure.
  if (std::fclose(out) != 0 && error.empty()) error = std::strerror(errno);
  return error;
}

// Whether `file` can be appended to (created when missing), answering why not.
std::string CanAppend(const std::filesystem::path& file) {
  // Append mode leaves existing content alone, so this probe changes nothing in a file that is
  // already there.
  std::FILE* out = std::fopen(file.c_str(), "ab");
  if (out == nullptr) return std::strerror(errno);
  std::fclose(out);
  return {};
}

// Judges by the headers alone, before any body is read: a Content-Length of "0" means none, while
// any Transfer-Encoding counts as one.
bool HasBody(const httplib::Request& request) {
  if (request.has_header("Transfer-Encoding")) return true;
  return request.has_header("Content-Length") && request.get_header_value("Content-Length") != "0";
}

}  // namespace

// The state shared by the owner and the handler threads. Start fills in the root and the port
// before its thread exists and handlers only read the options, so these need no lock.
struct ContentServer::Impl {
  ContentServerOptions options;
  std::filesystem::path root;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  bool started = false;
  // Set as the listening thread's last act; Start's wait and Stop's loop both watch it.
  std::atomic<bool> listenEnded{false};
  std::atomic<std::size_t> answered{0};
  std::atomic<std::size_t> delaying{0};

  std::mutex drawMutex;
  std::mt19937_64 draws;

  // Guards the stopping flag and pairs with stopSignal. Nothing sets the flag back to false.
  std::mutex stopMutex;
  std::condition_variable stopSignal;
  bool stopping = false;

  std::mutex logMutex;
  // Keeps two batches arriving together from mixing their lines in the collect file.
  std::mutex collectMutex;

  // In [0, 1), from the seeded generator's top 53 bits: the same on every platform.
  double Draw() {
    std::lock_guard lock(drawMutex);
    // Shifting 64 bits right by 11 leaves 53, as many as a double holds exactly. The largest
    // result is 1 - 2^-53, so a fail rate of 1 fails every draw.
    return static_cast<double>(draws() >> 11) * 0x1.0p-53;
  }

  bool Stopping() {
    std::lock_guard lock(stopMutex);
    return stopping;
  }

  // Latency, then the simulated failure. False when the request was answered here.
  bool Pass(httplib::Response& response) {
    if (options.latency.count() > 0) {
      ++delaying;
      // A wait function given in the options replaces the timed wait, and stopSignal does not cut
      // it short.
      if (options.wait) {
        options.wait(options.latency);
      } else {
        std::unique_lock lock(stopMutex);
        // The flag is tested before waiting, so a request that comes after Stop is not held at
        // all. The lock ends with this block, which it must, because Stopping takes the same mutex
        // below.
        stopSignal.wait_for(lock, options.latency, [this] { return stopping; });
      }
      --delaying;
      if (Stopping()) {
        Answer(response, 503, "the server is stopping");
        return false;
      }
    }
    // At a rate of 0.25 a draw of 0.2 fails and one of 0.25 passes. A rate of 0 uses up no draw.
    // With parallel requests, which one fails depends on the order they reach Draw.
    if (options.failRate > 0.0 && Draw() < options.failRate) {
      Answer(response, 503, "failed on purpose (--fail-rate)");
      return false;
    }
    return true;
  }

  Target Classify(const std::string& path) const {
    // Tested first, so the collector hides a file of the same path.
    if (path == options.collectPath) return Target::kCollector;
    const PathCheck check = CheckRequestPath(path);
    if (!check.ok) return Target::kForbidden;
    std::error_code error;
    // Resolving needs every part of the path to exist, so a missing file shows up here as an
    // error.
    const std::filesystem::path resolved = std::filesystem::canonical(root / check.relative, error);
    if (error) return Target::kMissing;
    // A symbolic link inside may point anywhere; what it resolves to must be inside too.
    if (!Inside(resolved, root)) return Target::kForbidden;
    // A folder inside the root counts as missing, so it is never listed.
    if (!std::filesystem::is_regular_file(resolved, error)) return Target::kMissing;
    return Target::kFile;
  }

  // Everything but a batch posted to the collector and a body to be read first.
  httplib::Server::HandlerResponse Route(const httplib::Request& request, httplib::Response& response) {
    using Handled = httplib::Server::HandlerResponse;
    const bool read = request.method == "GET" || request.method == "HEAD";
    // Collect calls Pass itself; going through it here too would delay the batch twice and use two
    // draws.
    if (request.method == "POST" && request.path == options.collectPath) return Handled::Unhandled;
    // The server reads the body of other methods before a handler: none matches, so a 404.
    if (!read && HasBody(request)) return Handled::Unhandled;
    // Comes before the path is looked at, so refusals are delayed and failed at the same rate as
    // files.
    if (!Pass(response)) return Handled::Handled;
    switch (Classify(request.path)) {
      case Target::kFile:
        if (read) return Handled::Unhandled;  // the mount serves it, with HEAD and Range
        response.set_header("Allow", "GET, HEAD");
        Answer(response, 405, request.method + " is not allowed on a file");
        return Handled::Handled;
      case Target::kCollector:
        response.set_header("Allow", "POST");
        Answer(response, 405, "analytics batches are POSTed to " + options.collectPath);
        return Handled::Handled;
      case Target::kForbidden:
        Answer(response, 403, "forbidden: " + CheckReason(request.path));
        return Handled::Handled;
      case Target::kMissing:
        Answer(response, 404, "not found: " + Printable(request.path));
        return Handled::Handled;
    }
    return Handled::Unhandled;
  }

  // When the request check finds nothing wrong, the refusal came from Classify's test of the
  // resolved path, so the reason must be a link leading outside.
  static std::string CheckReason(const std::string& path) {
    const PathCheck check = CheckRequestPath(path);
    return check.ok ? "the path leads out of the served folder" : check.why;
  }

  void Collect(const httplib::Request& request, httplib::Response& response) {
    // A batch failed on purpose is neither checked nor kept, so a client that sends it again does
    // not store it twice.
    if (!Pass(response)) return;
    const BatchCheck check = CheckBatch(request.body);
    if (!check.ok) {
      Answer(response, 400, "refused: " + check.error);
      return;
    }
    if (!options.collectFile.empty()) {
      std::lock_guard lock(collectMutex);
      // The append comes before the 200, so a batch is reported as accepted only once it has been
      // written.
      const std::string error = AppendLine(options.collectFile, OneLine(request.body));
      if (!error.empty()) {
        Answer(response, 500, "cannot keep the batch in " + options.collectFile.string() + ": " + error);
        return;
      }
    }
    response.status = 200;
    response.set_content("{\"accepted\": " + std::to_string(check.count) + "}", "application/json");
  }

  void Log(const httplib::Request& request, const httplib::Response& response) {
    // Counted before the early return, so the total is right without a log function too.
    ++answered;
    if (!options.log) return;
    std::string bytes = "0";
    // An answer to HEAD carries no body, so it logs 0 whatever its Content-Length says.
    if (request.method != "HEAD") {
      bytes = response.has_header("Content-Length") ? response.get_header_value("Content-Length")
                                                    : std::to_string(response.body.size());
    }
    // A dash stands in for an empty method or path, so the line keeps its four fields, as in "GET
    // /a.txt 200 12".
    const std::string method = request.method.empty() ? "-" : Printable(request.method);
    const std::string path = request.path.empty() ? "-" : Printable(request.path);
    const std::string line = method + " " + path + " " + std::to_string(response.status) + " " + bytes;
    std::lock_guard lock(logMutex);
    options.log(line);
  }
};

ContentServer::ContentServer(ContentServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

// Handlers hold a reference to the Impl, and destroying a thread that is still joinable ends the
// program, so the loop must be over first.
ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Start(std::string& error) {
  Impl& s = *impl_;
  // The flag is set only once the port is bound, so a Start refused by the checks below does not
  // trip it.
  if (s.started) {
    error = "the server was started before";
    return false;
  }
  const ContentServerOptions& o = s.options;
  std::error_code ec;
  // Gives an absolute root free of links, the form Inside relies on.
  const std::filesystem::path root = std::filesystem::canonical(o.dir, ec);
  if (ec || !std::filesystem::is_directory(root, ec)) {
    error = "\"" + o.dir.string() + "\" is not a folder" + (ec ? ": " + ec.message() : std::string());
    return false;
  }
  if (o.port < 0 || o.port > 65535) {
    error = "port " + std::to_string(o.port) + " is outside 0..65535";
    return false;
  }
  // Written as a negation so that NaN, for which both comparisons are false, is refused too.
  if (!(o.failRate >= 0.0 && o.failRate <= 1.0)) {
    error = "the fail rate must lie in 0..1";
    return false;
  }
  if (o.latency.count() < 0) {
    error = "the latency cannot be negative";
    return false;
  }
  if (o.collectPath.empty() || o.collectPath.front() != '/' || Printable(o.collectPath) != o.collectPath) {
    error = "the collect path must start with '/' and hold no control character";
    return false;
  }
  // Tried now, so that a file that cannot be written stops the start instead of failing the first
  // batch with a 500.
  if (!o.collectFile.empty()) {
    const std::string why = CanAppend(o.collectFile);
    if (!why.empty()) {
      error = "cannot append to \"" + o.collectFile.string() + "\": " + why;
      return false;
    }
  }
  s.root = root;
  s.draws.seed(o.seed);

  // The library's default also sets SO_REUSEPORT, which would let a second server share a busy
  // port and take half its requests; a port in use must be an error.
  s.server.set_socket_options([](socket_t socket) {
    // Lets a restarted server bind again while old connections on the port are still winding down.
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  s.server.set_payload_max_length(o.maxBodyBytes);
  s.server.set_pre_routing_handler(
      [&s](const httplib::Request& request, httplib::Response& response) { return s.Route(request, response); });
  // The library reads this pattern as a regular expression, in which the dot of "/a.b" would match
  // any character.
  s.server.Post(RegexLiteral(o.collectPath),
                [&s](const httplib::Request& request, httplib::Response& response) { s.Collect(request, response); });
  // Bodies for what the server answers on its own (a body too large, a bad request, no route).
  s.server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // Also runs for error answers made by Answer, whose text must be kept.
    if (!response.body.empty()) return;
    const char* reason = response.status == 413   ? "the request body is too large"
                         : response.status == 400 ? "bad request"
                         : response.status == 404 ? "not found"
                                                  : "refused";
    Answer(response, response.status, reason);
  });
  s.server.set_logger(
      [&s](const httplib::Request& request, const httplib::Response& response) { s.Log(request, response); });
  if (!s.server.set_mount_point("/", root.string())) {
    error = "cannot serve \"" + root.string() + "\"";
    return false;
  }

  // For port 0 the system picks a free one, and the number it chose is what Port and Url report.
  if (o.port == 0) {
    s.port = s.server.bind_to_any_port(kHost);
  } else {
    s.port = s.server.bind_to_port(kHost, o.port) ? o.port : -1;
  }
  if (s.port <= 0) {
    s.port = 0;
    error = "cannot listen on " + std::string(kHost) + ":" + std::to_string(o.port) +
            (o.port != 0 ? " (is the port in use?)" : "");
    return false;
  }
  s.started = true;
  try {
    s.thread = std::thread([&s] {
      s.server.listen_after_bind();
      s.listenEnded = true;
    });
  } catch (const std::system_error& e) {
    error = std::string("cannot start the server's thread: ") + e.what();
    s.server.stop();
    return false;
  }
  // Connections queue on the bound socket already; this is for Stop, which only reaches a
  // server that runs.
  const auto cap = std::chrono::steady_clock::now() + kStartCap;
  // Ends when the loop runs, when it has already ended, or when the cap is reached, so a listen
  // that fails at once does not cost the full wait.
  while (!s.server.is_running() && !s.listenEnded && std::chrono::steady_clock::now() < cap) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!s.server.is_running()) {
    error = "the server did not come up";
    // Joins the thread, so a failed start leaves none behind.
    Stop();
    return false;
  }
  return true;
}

void ContentServer::Stop() {
  Impl& s = *impl_;
  {
    // Set under the mutex, so a waiter cannot test the flag, miss the notification and then sleep
    // out its whole latency.
    std::lock_guard lock(s.stopMutex);
    s.stopping = true;
  }
  s.stopSignal.notify_all();
  // Nothing to join when Start never made a thread or an earlier Stop has joined it; this lets the
  // destructor call Stop again.
  if (!s.thread.joinable()) return;
  // Stop may race the thread's start-up in a failed Start; stop again until the loop has ended.
  while (!s.listenEnded) {
    s.server.stop();
    if (!s.listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  s.thread.join();
}

// Zero until a bind succeeds.
int ContentServer::Port() const { return impl_->port; }

std::string ContentServer::Url(std::string_view path) const {
  // The path is added as it stands, neither escaped nor given a leading slash.
  return "http://" + std::string(kHost) + ":" + std::to_string(impl_->port) + std::string(path);
}

// Empty until Start has accepted the options.
const std::filesystem::path& ContentServer::Root() const { return impl_->root; }

std::size_t ContentServer::Answered() const { return impl_->answered.load(); }

// A snapshot: requests may enter or leave their wait while it is being read.
std::size_t ContentServer::Delaying() const { return impl_->delaying.load(); }

}  // namespace tools
