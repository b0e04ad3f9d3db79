/*
 * Runs WebRequest against temporary files, loopback sockets and an in-process HTTP server, so the
 * suite needs no outside network. A test starts a transfer with Get or Send, waits until it is
 * done, and only then reads the error, bytes, texture or status. Silent and closed ports stand for
 * servers that never answer or refuse, which is how timeouts, cancelling and failures are reached.
 * Synchronous mode is a static switch that outlives a single request, so the tests that use it
 * turn it off again right after sending.
 */
#include "engine/net/web_request.h"

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/sdl/png.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

// Waits for the worker; the bound only stops a broken build from hanging the suite.
bool WaitDone(const WebRequest& request) {
  // At most 3000 polls of 10 ms, about 30 seconds. The flag is read once more at the end, so
  // running out of polls comes back as false and fails the caller's assertion.
  for (int i = 0; i < 3000 && !request.IsDone(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return request.IsDone();
}

std::string FileUrl(const std::filesystem::path& path) { return "file://" + path.string(); }

// The stream is flushed and closed by its destructor on return, so the whole file is on disk
// before a request is pointed at it.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A local TCP port: listening (and never answering) while `listen` holds, otherwise closed.
struct LocalPort {
  explicit LocalPort(bool listenOn) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves sin_port at 0, which asks the kernel for a free port, so parallel runs do not
    // fight over a fixed number.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    // The chosen port is known only after bind, so the address is read back here and converted
    // from network byte order.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    if (listenOn) {
      // No accept is needed: the kernel completes the handshake from the backlog, so a client
      // connects and then waits for an answer that never comes.
      listen(fd, 1);
    } else {
      // The number was just free and now has no listener, so a connection to it is refused.
      close(fd);
      // Marks the descriptor as gone, so the destructor does not close a number that may since
      // belong to something else.
      fd = -1;
    }
  }
  ~LocalPort() {
    if (fd >= 0) close(fd);
  }
  int fd = -1;
  int port = 0;
};

class WebRequestTest : public ::testing::Test {
 protected:
  testing::LogCapture logs_;
  testing::TempFolder folder_;
};

TEST_F(WebRequestTest, FileUrlsDeliverTheBytes) {
  std::vector<std::uint8_t> bytes(300000);
  // The low byte of i * 7 goes 0, 7, 14 and so on, and wraps at i = 37 (259 becomes 3), so shifted
  // or reordered data shows in the comparison.
  for (std::size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<std::uint8_t>(i * 7);
  WriteFile(folder_.Path() / "data.bin", bytes);
  auto request = WebRequest::Get(FileUrl(folder_.Path() / "data.bin"));
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Bytes(), bytes);
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(request->Texture(), nullptr);               // not a PNG
  EXPECT_EQ(logs_->CountLevel(LogLevel::Warning), 1u);  // the PNG decoder said why
}

TEST_F(WebRequestTest, PngsDecodeIntoATexture) {
  // Two RGBA pixels, 2 * 1 * 4 = 8 bytes. The half-transparent blue one would come back as 0, 0,
  // 128, 128 if the decoder premultiplied alpha.
  const Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  WriteFile(folder_.Path() / "atlas.png", sdl::EncodePng(image));
  auto request = WebRequest::Get(FileUrl(folder_.Path() / "atlas.png"));
  ASSERT_TRUE(WaitDone(*request));
  const auto texture = request->Texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->rgba, image.rgba);
  // This compares pointers, not pixels: a second decode would give an equal image at another
  // address.
  EXPECT_EQ(request->Texture(), texture);  // decoded once
}

TEST_F(WebRequestTest, DecodeImageDecodesOnTheWorkerBeforeTheRequestIsDone) {
  const Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  WriteFile(folder_.Path() / "atlas.png", sdl::EncodePng(image));
  WriteFile(folder_.Path() / "notes.txt", {'h', 'i'});
  RequestOptions options;
  options.decodeImage = true;
  auto png = WebRequest::Send(FileUrl(folder_.Path() / "atlas.png"), options);
  // Both requests ask for decoding, but only this body is no PNG, so exactly one warning is due
  // once both are done.
  auto text = WebRequest::Send(FileUrl(folder_.Path() / "notes.txt"), options);
  ASSERT_TRUE(WaitDone(*png));
  ASSERT_TRUE(WaitDone(*text));
  // The decoder has already said why the text is no image, before anyone asked for a texture.
  EXPECT_EQ(logs_->CountLevel(LogLevel::Warning), 1u);
  EXPECT_EQ(text->Error(), "");  // a body that is no image is still a fine transfer
  EXPECT_EQ(text->Texture(), nullptr);
  ASSERT_NE(png->Texture(), nullptr);
  EXPECT_EQ(png->Texture()->rgba, image.rgba);
  EXPECT_EQ(png->Bytes(), sdl::EncodePng(image));  // the body stays readable
}

TEST_F(WebRequestTest, FailuresReportTheirErrorAndNeverCrash) {
  LocalPort closed(false);
  struct Case {
    std::string url;
    std::string fragment;  // expected in the error text
  };
  // A missing file, a refused connection, a scheme that is not taken and text with no scheme. The
  // refused URL carries a query so that the last check has something to look for.
  const Case cases[] = {
      {FileUrl(folder_.Path() / "missing.png"), "missing.png"},
      {"http://127.0.0.1:" + std::to_string(closed.port) + "/atlas.png?token=secret", "127.0.0.1"},
      {"ftp://example.invalid/atlas.png", "unsupported URL"},
      {"no url at all", "unsupported URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_NE(request->Error().find(c.fragment), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Bytes().empty());
    EXPECT_EQ(request->Texture(), nullptr);
    // Progress reaches 1 on failure too, so a progress bar driven by it does not stick.
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
  }
  // One line for each of the four cases, including the two URLs that are refused as unsupported.
  EXPECT_EQ(logs_->CountContaining("WebRequest: GET "), 4u);
  EXPECT_EQ(logs_->CountContaining("secret"), 0u);  // queries may hold tokens: kept out of the log
}

TEST_F(WebRequestTest, DroppingARequestInFlightCancelsIt) {
  LocalPort silent(true);  // accepts the connection but never answers
  auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(silent.port) + "/slow");
  // Gives the worker time to connect and start waiting. The checks below hold even if it has not
  // got that far.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Error(), "");  // nothing to read until done
  EXPECT_FLOAT_EQ(request->Progress(), 0.0f);
  request.reset();  // joins the worker after curl gives up at the next progress check
  // Counted after the reset has joined the worker, so no late line can be missed: dropping a
  // request is not logged as a failure.
  EXPECT_EQ(logs_->CountContaining("WebRequest: GET "), 0u);
}

TEST_F(WebRequestTest, ATimeoutGivesUpASilentServer) {
  LocalPort silent(true);
  const std::string url = "http://127.0.0.1:" + std::to_string(silent.port) + "/slow";
  struct Case {
    bool logFailure;
    std::size_t lines;
  };
  // The same timeout with logging on and off: the flag and the error text are set either way, only
  // the log line differs.
  for (const Case c : {Case{true, 1}, Case{false, 0}}) {
    logs_->Clear();
    RequestOptions options;
    options.timeout = std::chrono::milliseconds(150);
    options.logFailure = c.logFailure;
    auto request = WebRequest::Send(url, options);
    // Far above the 150 ms limit, so this bound is reached only if the request's own timeout does
    // not fire.
    ASSERT_TRUE(request->WaitDone(std::chrono::seconds(60)));
    EXPECT_TRUE(request->TimedOut());
    EXPECT_EQ(request->Error(), "timed out after 150 ms");
    EXPECT_EQ(logs_->CountContaining("WebRequest: GET "), c.lines);
  }
}

TEST_F(WebRequestTest, PostsSendTheirBodyAndOtherMethodsAreRefused) {
  httplib::Server server;
  // Echoes the content type and the body, so one comparison shows what the server received of
  // both.
  server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content(request.get_header_value("Content-Type") + "|" + request.body, "text/plain");
  });
  // Binding before the thread starts makes the port known here; listen_after_bind then blocks its
  // thread until stop is called.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  RequestOptions post;
  post.method = "POST";
  post.body = R"([{"id":"a-1"}])";
  auto sent = WebRequest::Send("http://127.0.0.1:" + std::to_string(port) + "/echo", post);
  ASSERT_TRUE(sent->WaitDone(std::chrono::seconds(60)));
  EXPECT_EQ(sent->Error(), "");
  EXPECT_EQ(sent->Status(), 200);
  const std::vector<std::uint8_t> bytes = sent->Bytes();
  // The options name no content type, so application/json is what a POST sends by default.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "application/json|" + post.body);
  EXPECT_FALSE(sent->TimedOut());

  // x.json is never written, yet the error speaks of the method: the POST is refused rather than
  // reported as a missing file.
  auto toFile = WebRequest::Send(FileUrl(folder_.Path() / "x.json"), post);
  ASSERT_TRUE(toFile->WaitDone(std::chrono::seconds(60)));
  EXPECT_EQ(toFile->Error(), "a file:// URL takes no POST");
  RequestOptions put;
  put.method = "PUT";
  auto refused = WebRequest::Send("http://127.0.0.1:" + std::to_string(port) + "/echo", put);
  ASSERT_TRUE(refused->WaitDone(std::chrono::seconds(60)));
  EXPECT_EQ(refused->Error(), "unsupported method \"PUT\" (GET and POST only)");
  // Must come before the join, since the server thread returns only once it is told to stop.
  server.stop();
  thread.join();
}

TEST_F(WebRequestTest, OwnThreadRequestsRunApartInSynchronousModeAndCanBeCancelled) {
  LocalPort silent(true);
  WebRequest::SetSynchronous(true);
  RequestOptions options;
  // Without its own thread this request would run inside Send while synchronous mode is on, and
  // the silent server would hold the test there.
  options.ownThread = true;
  auto request = WebRequest::Send("http://127.0.0.1:" + std::to_string(silent.port) + "/slow", options);
  WebRequest::SetSynchronous(false);
  EXPECT_FALSE(request->WaitDone(std::chrono::milliseconds(20)));
  request->Cancel();
  // Cancel only asks for the end; the error is read after the worker has really finished.
  ASSERT_TRUE(request->WaitDone(std::chrono::seconds(60)));
  EXPECT_EQ(request->Error(), "cancelled");
  EXPECT_EQ(logs_->CountContaining("WebRequest: "), 0u);
}

class Fetcher : public Component {
 public:
  std::string url;
  std::shared_ptr<const Image> texture;
  bool finished = false;

 protected:
  void OnStart() override { StartRoutine(Fetch()); }

 private:
  Routine Fetch() {
    // The request lives in the coroutine frame, so the reference held by the wait condition stays
    // valid across every suspension.
    auto request = WebRequest::Get(url);
    co_await WaitUntil{[&request] { return request->IsDone(); }};
    texture = request->Texture();
    // Set last, so whoever sees finished also sees the final texture, which is null if the
    // transfer failed.
    finished = true;
  }
};

TEST_F(WebRequestTest, SynchronousRequestsAreDoneWhenGetReturns) {
  WriteFile(folder_.Path() / "a.txt", {'o', 'k'});
  WebRequest::SetSynchronous(true);
  auto fine = WebRequest::Get(FileUrl(folder_.Path() / "a.txt"));
  auto missing = WebRequest::Get(FileUrl(folder_.Path() / "none.txt"));
  WebRequest::SetSynchronous(false);
  // There is no waiting before this check on purpose: both the success and the failure must be
  // complete when Get returns.
  ASSERT_TRUE(fine->IsDone());
  EXPECT_EQ(fine->Bytes(), (std::vector<std::uint8_t>{'o', 'k'}));
  ASSERT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Error().empty());
}

TEST_F(WebRequestTest, RoutinesPollItWithWaitUntil) {
  testing::World world;
  WriteFile(folder_.Path() / "a.png", sdl::EncodePng(Image{1, 1, {1, 2, 3, 4}}));
  Fetcher* fetcher = CreateObject("fetcher")->AddComponent<Fetcher>();
  // Set before the first frame runs, because OnStart starts the routine that reads it.
  fetcher->url = FileUrl(folder_.Path() / "a.png");
  // Real time passes for the worker while frames run.
  ASSERT_TRUE(world.RunUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return fetcher->finished;
  }));
  ASSERT_NE(fetcher->texture, nullptr);
  EXPECT_EQ(fetcher->texture->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine
