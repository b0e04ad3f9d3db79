#include "platform/save_keys.h"

#include "engine/log.h"
#include "platform/base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <utility>
#include <vector>

namespace platform::save_detail {
namespace {

// Fixed by the salt record's version: changing it needs a new version, or old stores stop reading.
constexpr int kKeyIterations = 100000;
constexpr std::string_view kSaltVersion = "1:";
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kCachedKeys = 4;

struct CachedKey {
  std::string store;
  std::array<std::uint8_t, 32> password{};  // a digest: the password itself is not kept
  std::string saltRecord;
  Key key{};
};

std::vector<CachedKey>& KeyCache() {
  static std::vector<CachedKey> cache;
  return cache;
}

std::uint64_t derivations = 0;

std::optional<Bytes> ParseSalt(const std::string& record) {
  if (record.rfind(kSaltVersion, 0) != 0) return std::nullopt;
  std::optional<Bytes> salt = Base64::Decode(std::string_view(record).substr(kSaltVersion.size()));
  if (!salt || salt->size() != kSaltSize) return std::nullopt;
  return salt;
}

std::optional<std::string> MakeSalt(Backend& backend, std::string& reason) {
  std::uint8_t salt[kSaltSize];
  if (RAND_bytes(salt, sizeof salt) != 1) {
    reason = "no random source for the salt";
    return std::nullopt;
  }
  const std::string record = std::string(kSaltVersion) + Base64::Encode(salt);
  if (!backend.WriteSaltIfAbsent(record, reason)) return std::nullopt;
  // Read back what is in place: another writer may have placed its salt first.
  Raw stored = backend.ReadSalt();
  if (stored.status != SaveStatus::Ok || !ParseSalt(stored.bytes)) {
    reason = "the new salt could not be read back";
    return std::nullopt;
  }
  return stored.bytes;
}

}  // namespace

KeyResult KeyFor(Backend& backend, const SaveConfig& config, bool create) {
  KeyResult result;
  Raw salt = backend.ReadSalt();
  if (salt.status == SaveStatus::Unavailable) return {std::nullopt, SaveStatus::Unavailable, salt.reason};
  std::string record = salt.bytes;
  const bool usable = salt.status == SaveStatus::Ok && ParseSalt(record);
  if (!usable) {
    if (!create) {
      const char* what = salt.status == SaveStatus::Missing ? "missing" : "unreadable";
      return {std::nullopt, SaveStatus::Unreadable, std::string("the store's salt is ") + what};
    }
    std::string reason;
    if (salt.status != SaveStatus::Missing) {
      // Entries sealed under the old salt can no longer be read; they are kept, and so is it.
      if (!backend.MoveSaltAside(reason)) return {std::nullopt, SaveStatus::Unavailable, reason};
      engine::Log::Warning("SaveStore: the store's salt was unreadable; kept it aside and made a new one");
    }
    std::optional<std::string> made = MakeSalt(backend, reason);
    if (!made) return {std::nullopt, SaveStatus::Unavailable, reason};
    record = *made;
  }

  const std::string store = backend.Identity();
  const auto password = Sha256({AsBytes(config.password)});
  std::vector<CachedKey>& cache = KeyCache();
  for (const CachedKey& cached : cache) {
    if (cached.store == store && cached.password == password && cached.saltRecord == record) {
      result.key = cached.key;
      return result;
    }
  }
  const Bytes saltBytes = *ParseSalt(record);
  Key key{};
  if (PKCS5_PBKDF2_HMAC(config.password.data(), static_cast<int>(config.password.size()), saltBytes.data(),
                        static_cast<int>(saltBytes.size()), kKeyIterations, EVP_sha256(), static_cast<int>(key.size()),
                        key.data()) != 1) {
    return {std::nullopt, SaveStatus::Unavailable, "the key could not be derived"};
  }
  derivations++;
  if (cache.size() >= kCachedKeys) {
    OPENSSL_cleanse(cache.front().key.data(), cache.front().key.size());
    cache.erase(cache.begin());
  }
  cache.push_back({store, password, record, key});
  result.key = key;
  return result;
}

std::uint64_t KeyDerivationCount() { return derivations; }

}  // namespace platform::save_detail
