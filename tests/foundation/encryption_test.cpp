/*
 * Pins down the text encryption: AES-128 in CBC mode, with the key also serving as IV and the
 * result written as Base64. Fixed ciphertexts made with openssl guard compatibility with data that
 * is already encrypted, while round trips cover many texts and keys. Failing input must answer
 * empty text, report through the callback and log one line. The checksummed form puts an MD5
 * digest in front of the text before encrypting, so it builds on both other parts.
 */
#include "foundation/encryption.h"

#include "engine/log.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Quorvel::Utils::Encryption;

// Made with: printf 'hello' | openssl enc -aes-128-cbc -K <key hex, zero-filled> -iv <the same> | base64
constexpr const char* kHelloUnderGameKey = "ch3R+yZ6KeIwvppHlMTeZg==";
constexpr const char* kEmptyUnderGameKey = "TRy50VS50x70kME6QOIPgQ==";
// Five bytes of text are padded to one 16-byte block, which takes 24 Base64 characters.
constexpr const char* kHelloUnderSixteen = "MOfLtxzZ0YgS4+5cPylFYw==";

class EncryptionTest : public ::testing::Test {
 protected:
  engine::testing::LogCapture log_;
};

TEST_F(EncryptionTest, MatchesTheStandardCipherWithTheKeyAsIv) {
  EXPECT_EQ(Encryption::Encrypt("hello", "Kq7mZt"), kHelloUnderGameKey) << "a 6-byte key is zero-filled to 16";
  EXPECT_EQ(Encryption::Encrypt("", "Kq7mZt"), kEmptyUnderGameKey);
  EXPECT_EQ(Encryption::Encrypt("hello", "0123456789abcdef"), kHelloUnderSixteen);
  EXPECT_EQ(Encryption::Encrypt("hello", "0123456789abcdefXYZ"), kHelloUnderSixteen) << "only 16 key bytes count";
  EXPECT_EQ(Encryption::Encrypt("hello", "Kq7mZt"), Encryption::Encrypt("hello", "Kq7mZt")) << "the IV is fixed";

  const auto cipher = Encryption::GetRijndaelManaged("Kq7mZt");
  EXPECT_EQ(cipher.key, cipher.iv);
  // Index 5 holds the last of the six key characters; 6 and 15 are the first and last bytes of the
  // zero fill.
  EXPECT_EQ(cipher.key[5], 't');
  EXPECT_EQ(cipher.key[6], 0);
  EXPECT_EQ(cipher.key[15], 0);

  const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
  // The explicit length is needed because the text starts with a NUL byte, where construction from
  // a plain literal would stop.
  EXPECT_EQ(Encryption::Encrypt(bytes, "Kq7mZt"), Encryption::Encrypt(std::string("\0\1\2\xff", 4), "Kq7mZt"));
}

TEST_F(EncryptionTest, DecryptReadsBackEveryText) {
  // 1000 bytes make 62 whole blocks plus 8 bytes, so chaining and padding are both used. The
  // multi-byte characters and the embedded NUL show that text is handled as plain bytes.
  const std::vector<std::string> texts = {"",
                                          "hello",
                                          "a,b,c",
                                          std::string(1000, 'x'),
                                          "h\xc3\xa9llo \xe2\x9a\xbe \xf0\x9f\x8e\x89",
                                          std::string("nul\0in", 6)};
  for (const std::string& text : texts) {
    for (const char* key : {"Kq7mZt", "a key longer than sixteen bytes", "k\xc3\xa9y"}) {
      std::vector<bool> calls;
      const std::string encrypted = Encryption::Encrypt(text, key);
      EXPECT_EQ(Encryption::Decrypt(encrypted, key, [&](bool ok) { calls.push_back(ok); }), text);
      // Success reports once, with true; there is no second call after the decryption step.
      EXPECT_EQ(calls, std::vector<bool>{true});
      EXPECT_EQ(Encryption::DecryptNetworkMessage(Encryption::EncryptNetworkMessage(text, key), key), text);
    }
  }
  EXPECT_EQ(log_->Entries().size(), 0u);
}

TEST_F(EncryptionTest, DecryptFailuresWarnAndAnswerEmptyText) {
  struct Case {
    const char* name;
    std::string input;
    const char* key;
    // The callback values in order. A lone false means that the Base64 step failed; true followed
    // by false means that Base64 was read but decryption then failed.
    std::vector<bool> calls;
    const char* warning;
  };
  // "QU=D" has its padding in the third place, which Base64 doesn't allow. "QUJDREVG" is valid
  // Base64 but yields 6 bytes, not a multiple of 16. The wrong-key case depends on this pair of
  // keys producing bad padding, so changing either key may call for another one.
  const std::vector<Case> cases = {
      {"not Base64", "not base64!", "Kq7mZt", {false}, "Decode Exception: The input is not a valid Base-64 string."},
      {"misplaced padding", "QU=D", "Kq7mZt", {false}, "Decode Exception: The input is not a valid Base-64 string."},
      {"not whole blocks",
       "QUJDREVG",
       "Kq7mZt",
       {true, false},
       "Decode Exception: The length of the data to decrypt is not a whole number of blocks."},
      {"empty",
       "",
       "Kq7mZt",
       {true, false},
       "Decode Exception: The length of the data to decrypt is not a whole number of blocks."},
      {"wrong key",
       kHelloUnderGameKey,
       "another key",
       {true, false},
       "Decode Exception: Padding is invalid and cannot be removed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_->Clear();
    std::vector<bool> calls;
    EXPECT_EQ(Encryption::Decrypt(c.input, c.key, [&](bool ok) { calls.push_back(ok); }), "");
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(log_->Count(engine::LogLevel::Warning, c.warning), 1u);
    EXPECT_EQ(log_->Entries().size(), 1u);
    EXPECT_EQ(Encryption::Decrypt(c.input, c.key), "") << "no callback is fine too";

    // The call without a callback has logged again, so the log is emptied before the network
    // variant is counted.
    log_->Clear();
    // The network variant logs the same message as an error and without a space after the colon.
    // Adding the prefix's 18 characters to the pointer skips "Decode Exception: " and leaves the
    // bare message.
    const std::string error = std::string("Decode Exception:") + (c.warning + std::string("Decode Exception: ").size());
    EXPECT_EQ(Encryption::DecryptNetworkMessage(c.input, c.key), "");
    EXPECT_EQ(log_->Count(engine::LogLevel::Error, error), 1u);
  }
}

TEST_F(EncryptionTest, Md5IsUpperCaseHex) {
  EXPECT_EQ(Encryption::GetMD5Hash(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Encryption::GetMD5Hash("hello"), "5D41402ABC4B2A76B9719D911017C592");
  const std::vector<std::uint8_t> bytes = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(Encryption::GetMD5Hash(bytes), "5D41402ABC4B2A76B9719D911017C592");
}

TEST_F(EncryptionTest, ChecksummedTextsReadBackAndRejectChanges) {
  // The last literal is split because "d" and "e" are hex digits and would otherwise be read as
  // part of the \xb8 escape.
  for (const std::string text : {"", "plain", "with, commas, inside",
                                 "\xc3\xbcnic\xc3\xb8"
                                 "de"}) {
    std::optional<std::string> result;
    EXPECT_TRUE(Encryption::DecryptWithChecksum(Encryption::EncryptWithChecksum(text, "Kq7mZt"), "Kq7mZt", result));
    EXPECT_EQ(result, text);
  }
  // Fixes the layout inside the encryption: digest, comma, text. The digest has no comma, so the
  // first one ends it and later ones belong to the text.
  EXPECT_EQ(Encryption::Decrypt(Encryption::EncryptWithChecksum("hello", "k"), "k"),
            "5D41402ABC4B2A76B9719D911017C592,hello");

  struct Case {
    const char* name;
    std::string plain;  // what sits inside the encryption
  };
  // The lower-case digest is numerically right but still refused, so the comparison is
  // case-sensitive.
  const std::vector<Case> cases = {
      {"digest changed", "5D41402ABC4B2A76B9719D911017C593,hello"},
      {"digest in lower case", "5d41402abc4b2a76b9719d911017c592,hello"},
      {"text changed", "5D41402ABC4B2A76B9719D911017C592,hellp"},
      {"no comma", "5D41402ABC4B2A76B9719D911017C592hello"},
      {"comma first", ",hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts filled so that the check below proves a failure clears the old value.
    std::optional<std::string> result = "stale";
    EXPECT_FALSE(Encryption::DecryptWithChecksum(Encryption::Encrypt(c.plain, "k"), "k", result));
    EXPECT_EQ(result, std::nullopt);
  }
  std::optional<std::string> result = "stale";
  // "!" is not a Base64 character, so this fails before any digest can be compared.
  EXPECT_FALSE(Encryption::DecryptWithChecksum("garbage!", "k", result));
  EXPECT_EQ(result, std::nullopt);
}

}  // namespace
