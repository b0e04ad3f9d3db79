#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel::Utils {

/// The cipher of the encrypted-text format: AES-128-CBC with PKCS#7 padding, whose key and IV
/// are the same 16 bytes (the key text's UTF-8 bytes, cut to 16 or filled up with zero bytes).
/// Kept exactly so because stored texts and network peers depend on it; it is not a safe seal
/// (a fixed IV, no integrity): saves use the save store's authenticated encryption instead.
struct RijndaelManaged {
  std::array<std::uint8_t, 16> key{};
  std::array<std::uint8_t, 16> iv{};
};

/// Encryption of texts and bytes under a text key, as Base64 text; MD5 digests; a checksummed
/// variant and a variant for network messages. Keys are never logged.
class Encryption {
 public:
  using Bytes = std::vector<std::uint8_t>;
  /// Told whether a decryption step went well; may be empty.
  using ResultCallback = std::function<void(bool)>;

  /// The cipher for `secretKey`.
  static RijndaelManaged GetRijndaelManaged(std::string_view secretKey);
  /// The ciphertext of `plainBytes`.
  static Bytes Encrypt(std::span<const std::uint8_t> plainBytes, const RijndaelManaged& cipher);
  /// The plain bytes of `encryptedData`; none, with the reason in `error`, for a length that is
  /// not a whole number of blocks or wrong padding.
  static std::optional<Bytes> Decrypt(std::span<const std::uint8_t> encryptedData, const RijndaelManaged& cipher,
                                      std::string* error = nullptr);

  /// Base64 of the encrypted UTF-8 bytes of `plainText`; `result` is not called.
  static std::string Encrypt(std::string_view plainText, std::string_view key, const ResultCallback& result = {});
  /// Base64 of the encrypted `plainBytes`; `result` is not called.
  static std::string Encrypt(std::span<const std::uint8_t> plainBytes, std::string_view key,
                             const ResultCallback& result = {});
  /// The plain text of `encryptedText`: result(true) once it is Base64; on any failure a warning
  /// "Decode Exception: <reason>", result(false) and empty text. Invalid UTF-8 comes back as is.
  static std::string Decrypt(std::string_view encryptedText, std::string_view key, const ResultCallback& result = {});

  /// The same format as Encrypt(plainText, key).
  static std::string EncryptNetworkMessage(std::string_view plainText, std::string_view key);
  /// Like Decrypt without a callback; a failure logs the error "Decode Exception:<reason>".
  static std::string DecryptNetworkMessage(std::string_view encryptedText, std::string_view key);

  /// MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
  static std::string GetMD5Hash(std::string_view plainText);
  /// MD5 of `plainBytes` as 32 upper-case hexadecimal digits.
  static std::string GetMD5Hash(std::span<const std::uint8_t> plainBytes);

  /// Encrypt of GetMD5Hash(plainText) + "," + plainText.
  static std::string EncryptWithChecksum(std::string_view plainText, std::string_view key);
  /// True, with the text in `result`, when `encryptedText` decrypts to a digest, "," and a text
  /// whose digest it is; false, with `result` none, otherwise.
  static bool DecryptWithChecksum(std::string_view encryptedText, std::string_view key,
                                  std::optional<std::string>& result);

 private:
  static std::optional<std::string> TryDecrypt(std::string_view encryptedText, std::string_view key,
                                               const ResultCallback& result, std::string& error);
};

}  // namespace Quorvel::Utils
