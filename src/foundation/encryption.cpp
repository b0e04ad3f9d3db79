/*
 * Turns texts and bytes into Base64 AES ciphertext under a text key and back, and computes MD5
 * digests. The text overloads build a cipher from the key, pass the bytes to the overload that
 * takes that cipher, and encode the outcome. Decryption runs the other way through TryDecrypt,
 * which both public text decrypters share, so they differ just in how they log and report a
 * failure. The checksum pair sits on top and puts a digest in front of the text before encrypting.
 * No state is kept between calls.
 */
#include "foundation/encryption.h"

#include "engine/log.h"
#include "platform/base64.h"
#include "platform/crypto.h"

#include <algorithm>
#include <climits>

namespace Quorvel::Utils {
namespace {

constexpr std::size_t kBlock = 16;

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The high half of a byte comes first: 0x3C gives index 3, then 12, and so "3C".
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
  // A 20-byte key text gives 16 here and loses its last 4 bytes; a 5-byte one gives 5 and leaves
  // the 11 zero bytes that `key{}` put there.
  const std::size_t used = std::min(secretKey.size(), cipher.key.size());
  std::copy_n(AsBytes(secretKey).begin(), used, cipher.key.begin());
  cipher.iv = cipher.key;
  return cipher;
}

Encryption::Bytes Encryption::Encrypt(std::span<const std::uint8_t> plainBytes, const RijndaelManaged& cipher) {
  // PKCS#7 padding adds 1 to 16 bytes, so subtracting one block keeps the ciphertext's length
  // within an int too.
  if (plainBytes.size() > static_cast<std::size_t>(INT_MAX) - kBlock) {
    engine::Log::Error("Encryption: the data is too large to encrypt");
    return {};
  }
  std::optional<Bytes> out = platform::crypto::Aes128CbcEncrypt(plainBytes, cipher.key, cipher.iv);
  if (!out) {
    engine::Log::Error("Encryption: the cipher failed");
    return {};
  }
  return std::move(*out);
}

std::optional<Encryption::Bytes> Encryption::Decrypt(std::span<const std::uint8_t> encryptedData,
                                                     const RijndaelManaged& cipher, std::string* error) {
  auto fail = [&](const char* reason) -> std::optional<Bytes> {
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  // Padding makes even an empty text one full block long, so a length of 0 is as wrong as one of
  // 20, which leaves a remainder of 4.
  if (encryptedData.empty() || encryptedData.size() % kBlock != 0 ||
      encryptedData.size() > static_cast<std::size_t>(INT_MAX)) {
    return fail("The length of the data to decrypt is not a whole number of blocks.");
  }
  // Preset, so the test after a failed call reads a defined value even if the call does not set
  // it.
  platform::crypto::DecryptFailure failure = platform::crypto::DecryptFailure::kCipher;
  std::optional<Bytes> out = platform::crypto::Aes128CbcDecrypt(encryptedData, cipher.key, cipher.iv, &failure);
  if (!out) {
    return fail(failure == platform::crypto::DecryptFailure::kPadding ? "Padding is invalid and cannot be removed."
                                                                      : "The cipher failed.");
  }
  return out;
}

std::string Encryption::Encrypt(std::string_view plainText, std::string_view key, const ResultCallback& /*result*/) {
  // A failed encryption hands back an empty vector, which encodes to empty text. A successful one
  // cannot look the same, because its padding makes at least 16 bytes.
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
  // Reported before the cipher runs, so a wrong key can lead to result(true) here and then
  // result(false) from Decrypt. A callback has to let the last call count, as
  // FileUtilities::DecodeData does.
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
  // The empty callback is skipped by the check in TryDecrypt, so the log line is the one sign that
  // tells a failure from an empty message.
  std::optional<std::string> plain = TryDecrypt(encryptedText, key, {}, error);
  if (plain) return std::move(*plain);
  engine::Log::Error("Decode Exception:" + error);
  return {};
}

std::string Encryption::GetMD5Hash(std::string_view plainText) { return GetMD5Hash(AsBytes(plainText)); }

std::string Encryption::GetMD5Hash(std::span<const std::uint8_t> plainBytes) {
  const std::optional<platform::crypto::Block> digest = platform::crypto::Md5(plainBytes);
  if (!digest) {
    engine::Log::Error("Encryption: MD5 is not available");
    return {};
  }
  return HexUpper(digest->data(), digest->size());
}

std::string Encryption::EncryptWithChecksum(std::string_view plainText, std::string_view key) {
  return Encrypt(GetMD5Hash(plainText) + "," + std::string(plainText), key);
}

bool Encryption::DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                     std::optional<std::string>& result) {
  result.reset();
  const std::string plain = Decrypt(encryptedText, key);
  // The digest is hexadecimal and holds no comma, so the first one is the separator and later ones
  // belong to the text: 32 digits followed by ",a,b" split at position 32 and leave "a,b".
  const std::size_t comma = plain.find(',');
  // A failed Decrypt arrives here as empty text, finds no comma and ends as false.
  if (comma == std::string::npos || comma == 0) return false;
  const std::string digest = plain.substr(0, comma);
  std::string text = plain.substr(comma + 1);
  if (digest != GetMD5Hash(text)) return false;
  result = std::move(text);
  return true;
}

}  // namespace Quorvel::Utils
