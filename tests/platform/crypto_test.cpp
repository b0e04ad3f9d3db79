/*
 * Checks the MD5 and AES-128-CBC functions against known values, then the reasons decryption gives
 * for failing. Inputs are written as hex or text and turned into bytes by the small helpers, and
 * results come back as optionals that are tested before they are read.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using platform::crypto::Block;
using platform::crypto::Bytes;
using platform::crypto::DecryptFailure;

// Reads two digits a byte. An odd digit at the end is dropped, and std::stoi throws if a pair does
// not start with a hex digit.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// The text must not hold more bytes than a Block, as std::copy does not check the room in out.
// Fewer bytes leave zeros at the end.
Block BlockFromHex(std::string_view hex) {
  const Bytes bytes = FromHex(hex);
  Block out{};
  std::copy(bytes.begin(), bytes.end(), out.begin());
  return out;
}

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(Crypto, Md5MatchesTheKnownDigests) {
  struct Case {
    std::string_view text;
    std::string_view digest;
  };
  for (const Case& c :
       {Case{"", "d41d8cd98f00b204e9800998ecf8427e"}, Case{"abc", "900150983cd24fb0d6963f7d28e17f72"}}) {
    const std::optional<Block> digest = platform::crypto::Md5(Text(c.text));
    ASSERT_TRUE(digest.has_value()) << c.text;
    EXPECT_EQ(*digest, BlockFromHex(c.digest)) << c.text;
  }
}

// The first block is the published AES-128-CBC example; PKCS#7 then adds a whole block of padding.
TEST(Crypto, AesCbcEncryptsTheKnownVectorAndDecryptsItBack) {
  const Block key = BlockFromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Block iv = BlockFromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
  const std::optional<Bytes> sealed = platform::crypto::Aes128CbcEncrypt(plain, key, iv);
  ASSERT_TRUE(sealed.has_value());
  ASSERT_EQ(sealed->size(), 32u);
  EXPECT_EQ(Bytes(sealed->begin(), sealed->begin() + 16), FromHex("7649abac8119b246cee98e9b12e9197d"));
  EXPECT_EQ(platform::crypto::Aes128CbcDecrypt(*sealed, key, iv), plain);

  // Empty input still gives one block, all of it padding, and decrypts to empty bytes rather than
  // to a failure.
  const std::optional<Bytes> empty = platform::crypto::Aes128CbcEncrypt({}, key, iv);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->size(), 16u);
  EXPECT_EQ(platform::crypto::Aes128CbcDecrypt(*empty, key, iv), Bytes{});
}

TEST(Crypto, AesCbcDecryptSaysWhyItFails) {
  const Block key = BlockFromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Block iv{};
  const std::optional<Bytes> sealed = platform::crypto::Aes128CbcEncrypt(Text("hello"), key, iv);
  ASSERT_TRUE(sealed.has_value());

  struct Case {
    const char* name;
    Bytes cipherText;
    Block key;
    DecryptFailure why;
  };
  // "hello" seals to 16 bytes, so one fewer is not a whole block. A wrong key still deciphers
  // whole blocks and shows up in the padding; some wrong keys would pass by chance, but these
  // inputs are fixed.
  const Case cases[] = {
      {"empty", {}, key, DecryptFailure::kCipher},
      {"not whole blocks", Bytes(sealed->begin(), sealed->end() - 1), key, DecryptFailure::kCipher},
      {"wrong key", *sealed, BlockFromHex("000102030405060708090a0b0c0d0e0f"), DecryptFailure::kPadding},
  };
  for (const Case& c : cases) {
    // Starts at the reason not expected, so a call that leaves it unset fails the check.
    DecryptFailure why = c.why == DecryptFailure::kCipher ? DecryptFailure::kPadding : DecryptFailure::kCipher;
    EXPECT_FALSE(platform::crypto::Aes128CbcDecrypt(c.cipherText, c.key, iv, &why).has_value()) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

}  // namespace
