#include "foundation/encryption.h"

#include "engine/log.h"
#include "platform/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Quorvel::Utils {
namespace {

constexpr std::size_t kBlock = 16;

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string HexUpper(const unsigned char* bytes, std::size_t size) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xf];
  }
  return out;
}

}  // namespace

RijndaelManaged Encryption::GetRijndaelManaged(std::string_view secretKey) {
  RijndaelManaged cipher;
  const std::size_t used = std::min(secretKey.size(), cipher.key.size());
  std::copy_n(AsBytes(secretKey).begin(), used, cipher.key.begin());
  cipher.iv = cipher.key;
  return cipher;
}

Encryption::Bytes Encryption::Encrypt(std::span<const std::uint8_t> plainBytes, const RijndaelManaged& cipher) {
  if (plainBytes.size() > static_cast<std::size_t>(INT_MAX) - kBlock) {
    engine::Log::Error("Encryption: the data is too large to encrypt");
    return {};
  }
  Bytes out(plainBytes.size() + kBlock);
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, cipher.key.data(), cipher.iv.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out.data(), &length, plainBytes.data(), static_cast<int>(plainBytes.size())) != 1) {
    engine::Log::Error("Encryption: the cipher failed");
    return {};
  }
  const int total = length;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &length) != 1) {
    engine::Log::Error("Encryption: the cipher failed");
    return {};
  }
  out.resize(static_cast<std::size_t>(total + length));
  return out;
}

std::optional<Encryption::Bytes> Encryption::Decrypt(std::span<const std::uint8_t> encryptedData,
                                                     const RijndaelManaged& cipher, std::string* error) {
  auto fail = [&](const char* reason) -> std::optional<Bytes> {
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  if (encryptedData.empty() || encryptedData.size() % kBlock != 0 ||
      encryptedData.size() > static_cast<std::size_t>(INT_MAX)) {
    return fail("The length of the data to decrypt is not a whole number of blocks.");
  }
  Bytes out(encryptedData.size() + kBlock);
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, cipher.key.data(), cipher.iv.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out.data(), &length, encryptedData.data(), static_cast<int>(encryptedData.size())) !=
          1) {
    return fail("The cipher failed.");
  }
  const int total = length;
  if (EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &length) != 1) {
    return fail("Padding is invalid and cannot be removed.");
  }
  out.resize(static_cast<std::size_t>(total + length));
  return out;
}

std::string Encryption::Encrypt(std::string_view plainText, std::string_view key, const ResultCallback& /*result*/) {
  return platform::Base64::Encode(Encrypt(AsBytes(plainText), GetRijndaelManaged(key)));
}

std::string Encryption::Encrypt(std::span<const std::uint8_t> plainBytes, std::string_view key,
                                const ResultCallback& /*result*/) {
  return platform::Base64::Encode(Encrypt(plainBytes, GetRijndaelManaged(key)));
}

std::optional<std::string> Encryption::TryDecrypt(std::string_view encryptedText, std::string_view key,
                                                  const ResultCallback& result, std::string& error) {
  std::optional<Bytes> cipherText = platform::Base64::Decode(encryptedText);
  if (!cipherText) {
    error = "The input is not a valid Base-64 string.";
    return std::nullopt;
  }
  if (result) result(true);
  std::optional<Bytes> plain = Decrypt(*cipherText, GetRijndaelManaged(key), &error);
  if (!plain) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(plain->data()), plain->size());
}

std::string Encryption::Decrypt(std::string_view encryptedText, std::string_view key, const ResultCallback& result) {
  std::string error;
  std::optional<std::string> plain = TryDecrypt(encryptedText, key, result, error);
  if (plain) return std::move(*plain);
  engine::Log::Warning("Decode Exception: " + error);
  if (result) result(false);
  return {};
}

std::string Encryption::EncryptNetworkMessage(std::string_view plainText, std::string_view key) {
  return Encrypt(plainText, key);
}

std::string Encryption::DecryptNetworkMessage(std::string_view encryptedText, std::string_view key) {
  std::string error;
  std::optional<std::string> plain = TryDecrypt(encryptedText, key, {}, error);
  if (plain) return std::move(*plain);
  engine::Log::Error("Decode Exception:" + error);
  return {};
}

std::string Encryption::GetMD5Hash(std::string_view plainText) { return GetMD5Hash(AsBytes(plainText)); }

std::string Encryption::GetMD5Hash(std::span<const std::uint8_t> plainBytes) {
  // One-shot digests share nothing between calls, so any thread may ask.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(plainBytes.data(), plainBytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    engine::Log::Error("Encryption: MD5 is not available");
    return {};
  }
  return HexUpper(digest, size);
}

std::string Encryption::EncryptWithChecksum(std::string_view plainText, std::string_view key) {
  return Encrypt(GetMD5Hash(plainText) + "," + std::string(plainText), key);
}

bool Encryption::DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                     std::optional<std::string>& result) {
  result.reset();
  const std::string plain = Decrypt(encryptedText, key);
  const std::size_t comma = plain.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  const std::string digest = plain.substr(0, comma);
  std::string text = plain.substr(comma + 1);
  if (digest != GetMD5Hash(text)) return false;
  result = std::move(text);
  return true;
}

}  // namespace Quorvel::Utils
