// The content server's checks of outside text: a request path, an analytics batch and a command
// line (the input's lines) never crash, and what they accept keeps their promises.

#include "content_server/command_line.h"
#include "content_server/request_checks.h"
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Puts one input through four independent checks: as a request path, as an analytics batch, as
// text to be logged and, cut at its newlines, as command line arguments. A refusal by one does not
// end the run, so the later checks still see the same text.
SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);

  const tools::PathCheck path = tools::CheckRequestPath(text);
  if (path.ok) {
    const std::string& r = path.relative;
    fuzz::Check(r.empty() || r.front() != '/', "an accepted path is relative");
    fuzz::Check(r.find('\0') == std::string::npos && r.find('\\') == std::string::npos,
                "an accepted path holds no NUL or backslash");
    // The added slashes let one search catch ".." at the start, middle or end: "a/.." becomes
    // "/a/../" and matches, while "a..b" does not.
    fuzz::Check(("/" + r + "/").find("/../") == std::string::npos, "an accepted path holds no \"..\" segment");
  }

  const tools::BatchCheck batch = tools::CheckBatch(text);
  if (batch.ok) {
    const std::string line = tools::OneLine(text);
    fuzz::Check(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos,
                "a kept batch is one line");
    // Putting the batch on one line may change neither the verdict nor the count.
    const tools::BatchCheck again = tools::CheckBatch(line);
    fuzz::Check(again.ok && again.count == batch.count, "a batch on one line is the same batch");
  } else {
    fuzz::Check(!batch.error.empty(), "a refused batch says why");
  }

  const std::string printable = tools::Printable(text);
  fuzz::Check(printable.find('\n') == std::string::npos, "a logged path is one line");

  std::vector<std::string> args;
  std::size_t start = 0;
  // With <= the empty piece after a last newline still counts: "a\n" gives "a" and "", and empty
  // input gives one empty argument. Without a further newline, end is text.size(), so start passes
  // it and the loop stops.
  while (start <= text.size() && args.size() < 32) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  const tools::ContentServerCommandLine line = tools::ParseContentServerArguments(args);
  if (line.error.empty() && !line.help) {
    const tools::ContentServerOptions& o = line.options;
    fuzz::Check(o.failRate >= 0.0 && o.failRate <= 1.0, "an accepted fail rate is a share");
    fuzz::Check(o.port >= 0 && o.port <= 65535, "an accepted port is a port");
    fuzz::Check(!o.collectPath.empty() && o.collectPath.front() == '/', "an accepted collect path starts with '/'");
    fuzz::Check(!o.dir.empty(), "a folder is given");
  }
  return 0;
}
