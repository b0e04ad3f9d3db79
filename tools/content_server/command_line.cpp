/*
 * Turns the program's arguments into server options, or into one message saying why they are
 * refused. A walk over the list splits off each name, takes its value from behind an equals sign
 * or from the next argument, and has a strict reader convert it. The walk ends at the first
 * refusal, so options read before it stay filled in; a caller must look at the error before using
 * them.
 */
#include "content_server/command_line.h"

#include "content_server/request_checks.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>
#include <system_error>

namespace tools {
namespace {

// Ten minutes. The help text below spells this limit out by hand, so the two must change together.
constexpr long long kMaxLatencyMs = 600000;

// A whole decimal integer in [low, high], or false.
bool ReadInteger(std::string_view text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  // from_chars skips no spaces and takes no plus sign. For "80x" it stops at the x, short of the
  // end, so the whole text is refused; a number too big for the type comes back as an error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty() && value >= low && value <= high;
}

// For an unsigned type from_chars knows no minus sign, so "-1" is refused instead of wrapping
// round to a huge seed.
bool ReadUnsigned(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && !text.empty();
}

bool ReadRate(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  // The fixed format takes no exponent: "1e-1" stops at the e and is refused. Words such as "inf"
  // and "nan" do parse, hence the isfinite test. The number is stored before its range is checked,
  // so a refused 1.5 is still left in the caller's variable.
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  return error == std::errc() && stop == end && !text.empty() && std::isfinite(value) && value >= 0.0 && value <= 1.0;
}

}  // namespace

ContentServerCommandLine ParseContentServerArguments(const std::vector<std::string>& args) {
  ContentServerCommandLine line;
  ContentServerOptions& o = line.options;
  std::set<std::string> seen;
  bool haveDir = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool inlineValue = false;
    if (name.rfind("--", 0) == 0) {
      // Splits at the first equals sign, so "--dir=a=b" names the folder "a=b". "--dir=" counts as
      // an inline empty value and does not swallow the next argument.
      const std::size_t equals = name.find('=');
      if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        inlineValue = true;
      }
    }
    // Help does not end the walk: later arguments are still checked, so help and an error can both
    // be set.
    if (name == "--help" || name == "-h") {
      line.help = true;
      continue;
    }
    // Each name here takes a value and needs its own branch below; without one its value would be
    // consumed and dropped.
    static const std::set<std::string> kValued = {"--dir",  "--port",    "--latency-ms",  "--fail-rate",
                                                  "--seed", "--collect", "--collect-file"};
    if (!kValued.count(name)) {
      line.error = "unknown argument \"" + Printable(args[i]) + "\"";
      return line;
    }
    // The name has lost its value by now, so "--port 1 --port=2" is caught as a repeat.
    if (!seen.insert(name).second) {
      line.error = name + " is given twice";
      return line;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        line.error = name + " needs a value";
        return line;
      }
      // The next argument is taken whatever it looks like, even with leading dashes, and the
      // increment keeps the loop from reading it again as a name.
      value = args[++i];
    }
    const std::string shown = "\"" + Printable(value) + "\"";
    long long number = 0;
    if (name == "--dir") {
      // A file name handed to the system ends at its first NUL, so one inside the value would
      // silently name another folder.
      if (value.empty() || value.find('\0') != std::string::npos) {
        line.error = "--dir needs a folder";
        return line;
      }
      o.dir = value;
      haveDir = true;
    } else if (name == "--port") {
      if (!ReadInteger(value, 0, 65535, number)) {
        line.error = "--port " + shown + " is not a port number in 0..65535 (0: any free port)";
        return line;
      }
      o.port = static_cast<int>(number);
    } else if (name == "--latency-ms") {
      if (!ReadInteger(value, 0, kMaxLatencyMs, number)) {
        line.error =
            "--latency-ms " + shown + " is not a whole number of milliseconds in 0.." + std::to_string(kMaxLatencyMs);
        return line;
      }
      o.latency = std::chrono::milliseconds(number);
    } else if (name == "--fail-rate") {
      if (!ReadRate(value, o.failRate)) {
        line.error = "--fail-rate " + shown + " is not a share in 0..1 (such as 0.25)";
        return line;
      }
    } else if (name == "--seed") {
      if (!ReadUnsigned(value, o.seed)) {
        line.error = "--seed " + shown + " is not a whole number in 0..18446744073709551615";
        return line;
      }
    } else if (name == "--collect") {
      // A path that Printable would alter is refused; the server's Start applies the same test.
      if (value.empty() || value.front() != '/' || Printable(value) != value) {
        line.error = "--collect " + shown + " is not a request path starting with '/'";
        return line;
      }
      o.collectPath = value;
    } else if (name == "--collect-file") {
      if (value.empty() || value.find('\0') != std::string::npos) {
        line.error = "--collect-file needs a file name";
        return line;
      }
      o.collectFile = value;
    }
  }
  // Asking for help waives the folder. Refusals inside the loop have returned already, so this
  // overwrites no earlier message.
  if (!haveDir && !line.help) line.error = "--dir DIR is required: the folder to serve";
  return line;
}

std::string ContentServerUsage() {
  return "usage: content_server --dir DIR [options]\n"
         "Serves DIR over HTTP on 127.0.0.1 only, and collects analytics batches.\n"
         "The first line printed names the port; then one line per request\n"
         "(method, path, status, bytes). SIGINT or SIGTERM stops it.\n"
         "\n"
         "  --dir DIR            the folder to serve (required); no listing, nothing outside it\n"
         "  --port N             the port, 0..65535 (default 0: any free port)\n"
         "  --latency-ms N       wait N ms before every answer, 0..600000 (default 0)\n"
         "  --fail-rate R        answer this share of requests with 503, 0..1 (default 0)\n"
         "  --seed N             seeds the failures, so a run repeats (default 1)\n"
         "  --collect PATH       where analytics batches are POSTed (default /analytics):\n"
         "                       a JSON array of objects gets 200 {\"accepted\": N}, else 400\n"
         "  --collect-file FILE  append each accepted batch to FILE as one line\n"
         "                       (default: batches are checked and counted, not kept);\n"
         "                       a request body over 4 MB gets 413\n"
         "  --help               this text\n"
         "\n"
         "Exit status: 0 when stopped by a signal, 1 when it cannot serve, 2 for a bad argument.\n";
}

}  // namespace tools
