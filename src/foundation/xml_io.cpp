#include "foundation/xml_io.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace xml {
namespace {

constexpr std::size_t kMaxShown = 40;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class StringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

template <typename T>
bool ParseReal(std::string_view text, T& value) {
  if (text == "INF") {
    value = std::numeric_limits<T>::infinity();
    return true;
  }
  if (text == "-INF") {
    value = -std::numeric_limits<T>::infinity();
    return true;
  }
  if (text == "NaN") {
    value = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // from_chars would also take "inf" and "nan"; only the XML spellings above count.
  if (text.empty() || std::isalpha(static_cast<unsigned char>(text.front()))) return false;
  if (text.size() > 1 && text.front() == '-' && std::isalpha(static_cast<unsigned char>(text[1]))) return false;
  T parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

std::string ShortName(const std::type_info& type) { return engine::ShortTypeName(type); }

std::string Capitalized(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string FloatText(double value, bool single) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  return single ? engine::ShortestText(static_cast<float>(value)) : engine::ShortestText(value);
}

bool ParseFloat(std::string_view text, float& value) { return ParseReal(Trim(text), value); }
bool ParseFloat(std::string_view text, double& value) { return ParseReal(Trim(text), value); }

bool ParseBool(std::string_view text, bool& value) {
  text = Trim(text);
  if (text == "true" || text == "1") {
    value = true;
    return true;
  }
  if (text == "false" || text == "0") {
    value = false;
    return true;
  }
  return false;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsXmlText(std::string_view text, std::string& error) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xe0) == 0xc0) {
      length = 2;
      code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      length = 3;
      code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      length = 4;
      code = lead & 0x07;
    } else {
      error = "the text is not UTF-8 (byte " + std::to_string(i) + ")";
      return false;
    }
    if (i + length > text.size()) {
      error = "the text is not UTF-8 (cut short at byte " + std::to_string(i) + ")";
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) {
        error = "the text is not UTF-8 (byte " + std::to_string(i + k) + ")";
        return false;
      }
      code = (code << 6) | (next & 0x3f);
    }
    static constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
      error = "the text is not UTF-8 (byte " + std::to_string(i) + ")";
      return false;
    }
    // The characters XML 1.0 allows; anything else would make the document unreadable.
    const bool allowed = code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff) ||
                         (code >= 0xe000 && code <= 0xfffd) || code >= 0x10000;
    if (!allowed) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      error = std::string("the text holds the character ") + hex + ", which XML cannot carry";
      return false;
    }
    i += length;
  }
  return true;
}

bool ElementText(pugi::xml_node element, std::string& text, std::string& error) {
  text.clear();
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    } else if (child.type() == pugi::node_element) {
      error = "<" + std::string(element.name()) + "> holds elements, not a value";
      return false;
    }
  }
  return IsXmlText(text, error);
}

pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view name) {
  return parent.append_child(std::string(name).c_str());
}

pugi::xml_node ChildElement(pugi::xml_node parent, std::string_view name) {
  return parent.child(std::string(name).c_str());
}

void WarnOutOfRange(std::string_view record, std::string_view field, std::string_view text, const std::string& min,
                    const std::string& max, const std::string& used, Fallback fallback) {
  engine::Log::Warning("Save: " + std::string(record) + "." + std::string(field) + " " + Shown(text) + " is outside " +
                       min + " to " + max + "; using " + used +
                       (fallback == Fallback::NearestBound ? " (the nearest bound)" : " (the value of a new record)"));
}

std::string Shown(std::string_view text) {
  std::string out = "'";
  for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  if (text.size() > kMaxShown) out += "...";
  return out + "'";
}

std::string DocumentText(const pugi::xml_document& document) {
  StringWriter writer;
  document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
  return std::move(writer.text);
}

bool ParseDocument(pugi::xml_document& document, std::string_view text, std::string& error) {
  // Whitespace-only text of a value is kept (a string of spaces); between elements it is dropped.
  // Line ends are not normalised: the writer puts a carriage return in as it is, and it must read
  // back as one. Parsed as a fragment, because otherwise pugixml silently drops text outside the
  // root element (JSON, "coins=5") and extra root elements, which XML does not allow.
  const unsigned flags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  auto broken = [&](const std::string& what, std::ptrdiff_t at) {
    error = "it is not well-formed XML (" + what + " at byte " + std::to_string(at) + ")";
    return false;
  };
  if (!result) return broken(result.description(), result.offset);
  int roots = 0;
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    const bool isText = node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
    if (isText && !Trim(node.value()).empty()) return broken("text outside the root element", node.offset_debug());
    if (node.type() == pugi::node_element && ++roots > 1) return broken("a second root element", node.offset_debug());
  }
  // No root element at all is an empty document, not a broken one.
  return true;
}

}  // namespace xml
