/*
 * Wraps OpenSSL's EVP calls for AES-128-CBC and MD5 so that failures come back as an empty
 * optional. Each cipher call makes its own context, which the smart pointer frees on every return
 * path, then runs init, update and final in that order. Nothing is kept between calls.
 */
#include "platform/crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform::crypto {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

constexpr std::size_t kBlockSize = 16;

// EVP takes int lengths; encrypting adds up to a block, decrypting only takes away.
bool FitsEncrypt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX) - kBlockSize; }
bool FitsDecrypt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

}  // namespace

std::optional<Bytes> Aes128CbcEncrypt(std::span<const std::uint8_t> plain, const Block& key, const Block& iv) {
  if (!FitsEncrypt(plain.size())) return std::nullopt;
  // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes become 32 in a buffer of
  // 36, and 16 bytes become 32, filling it exactly.
  Bytes out(plain.size() + kBlockSize);
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data(), &length, plain.data(), static_cast<int>(plain.size())) != 1) {
    return std::nullopt;
  }
  const int total = length;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &length) != 1) return std::nullopt;
  out.resize(static_cast<std::size_t>(total + length));
  return out;
}

std::optional<Bytes> Aes128CbcDecrypt(std::span<const std::uint8_t> cipherText, const Block& key, const Block& iv,
                                      DecryptFailure* failure) {
  auto fail = [&](DecryptFailure why) -> std::optional<Bytes> {
    if (failure != nullptr) *failure = why;
    return std::nullopt;
  };
  // A padded text has at least one block, so empty input is refused along with partial blocks.
  if (cipherText.empty() || cipherText.size() % kBlockSize != 0 || !FitsDecrypt(cipherText.size())) {
    return fail(DecryptFailure::kCipher);
  }
  Bytes out(cipherText.size() + kBlockSize);
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out.data(), &length, cipherText.data(), static_cast<int>(cipherText.size())) != 1) {
    return fail(DecryptFailure::kCipher);
  }
  // Update holds back the last block until its padding can be checked. For 32 bytes hiding 20, it
  // writes 16 here and Final adds 4 behind them.
  const int total = length;
  if (EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &length) != 1) return fail(DecryptFailure::kPadding);
  out.resize(static_cast<std::size_t>(total + length));
  return out;
}

std::optional<Block> Md5(std::span<const std::uint8_t> bytes) {
  // One-shot digests share nothing between calls, so any thread may ask.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // The size check guarantees that the copy below fills all 16 bytes from written ones.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1 || size != 16) {
    return std::nullopt;
  }
  Block out{};
  std::copy_n(digest, out.size(), out.begin());
  return out;
}

}  // namespace platform::crypto
