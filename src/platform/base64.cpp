/*
 * Converts between bytes and Base64 text with OpenSSL's block functions. Both directions work in
 * chunks that fit an int length, and Decode checks alphabet and padding itself before it decodes.
 */
#include "platform/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace platform {
namespace {

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  // Each started group of 3 bytes takes 4 characters: 4 bytes give 4 * (6 / 3) = 8.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int length; split so that huge inputs stay within it.
  constexpr std::size_t kChunk = 3 * (1u << 20);
  std::size_t out = 0;
  // The chunk size is a multiple of 3, so only the last chunk can end in padding and the pieces
  // join into one valid text.
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t size = std::min(kChunk, bytes.size() - at);
    out += static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + out),
                                                    bytes.data() + at, static_cast<int>(size)));
  }
  text.resize(out);
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (!IsSpace(c)) clean += c;
  }
  if (clean.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    const char c = clean[i];
    if (c == '=') {
      // Padding only in the last two places, and nothing but padding after it.
      if (i + 2 < clean.size()) return std::nullopt;
      // Once padding has begun any other character is refused, so "AB=C" fails at the C.
      padding++;
    } else if (padding > 0 || !InAlphabet(c)) {
      return std::nullopt;
    }
  }
  std::vector<std::uint8_t> bytes(clean.size() / 4 * 3);
  constexpr std::size_t kChunk = 4 * (1u << 20);
  std::size_t out = 0;
  for (std::size_t at = 0; at < clean.size(); at += kChunk) {
    const std::size_t size = std::min(kChunk, clean.size() - at);
    const int n = EVP_DecodeBlock(bytes.data() + out, reinterpret_cast<const unsigned char*>(clean.data() + at),
                                  static_cast<int>(size));
    if (n < 0) return std::nullopt;
    // For "QQ==" this counts 3 bytes; taking off the 2 padding characters leaves 1.
    out += static_cast<std::size_t>(n);
  }
  // EVP_DecodeBlock counts padding as zero bytes.
  bytes.resize(out - padding);
  return bytes;
}

}  // namespace platform
