// The encrypted-text format (Base64 of AES-CBC; stored texts and network messages): any text
// decrypts or is refused without a crash, and every text encrypts and decrypts back, plain or
// with its checksum.

#include "foundation/encryption.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

SLUGGER_FUZZ_QUIET_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Quorvel::Utils::Encryption;
  constexpr std::string_view kKey = "fuzz key";
  const std::string_view text = fuzz::Text(data, size);

  bool told = false;
  Encryption::Decrypt(text, kKey, [&told](bool) { told = true; });
  fuzz::Check(told, "a decryption always tells how it went");
  Encryption::DecryptNetworkMessage(text, kKey);
  std::optional<std::string> checked;
  if (Encryption::DecryptWithChecksum(text, kKey, checked)) {
    fuzz::Check(checked.has_value(), "a checksummed text that decrypts has a text");
  }

  fuzz::Check(Encryption::Decrypt(Encryption::Encrypt(text, kKey), kKey) == text, "an encrypted text decrypts back");
  std::optional<std::string> back;
  fuzz::Check(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum(text, kKey), kKey, back) && back == text,
              "a checksummed text decrypts back");
  return 0;
}
