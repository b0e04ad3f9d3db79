#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::crypto {

using Bytes = std::vector<std::uint8_t>;
using Block = std::array<std::uint8_t, 16>;

/// Why an AES-128-CBC decryption gave no bytes.
enum class DecryptFailure {
  /// The cipher could not run (out of memory, an input too large, a length that is not whole blocks).
  kCipher,
  /// The last block's PKCS#7 padding is wrong: a wrong key, or damaged data.
  kPadding,
};

/// AES-128-CBC with PKCS#7 padding of `plain` under `key` and `iv`; none when the cipher fails or
/// the input is too large for it.
std::optional<Bytes> Aes128CbcEncrypt(std::span<const std::uint8_t> plain, const Block& key, const Block& iv);

/// The plain bytes of AES-128-CBC, PKCS#7-padded `cipherText`; none, with the reason in `failure`
/// (when given), otherwise.
std::optional<Bytes> Aes128CbcDecrypt(std::span<const std::uint8_t> cipherText, const Block& key, const Block& iv,
                                      DecryptFailure* failure = nullptr);

/// The MD5 digest of `bytes`; none when the library offers no MD5. Any thread.
std::optional<Block> Md5(std::span<const std::uint8_t> bytes);

}  // namespace platform::crypto
