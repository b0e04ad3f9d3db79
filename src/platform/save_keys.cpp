#include "platform/save_keys.h"

#include "engine/cores.h"
#include "engine/log.h"
#include "platform/base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <future>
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

// A key being derived on a worker, for one store, password and salt. The worker sees copies of
// the password and salt only; the main thread takes the key when it first needs it.
struct PendingKey {
  std::string store;
  std::array<std::uint8_t, 32> password{};
  std::string saltRecord;
  std::future<std::optional<Key>> key;
};

std::optional<PendingKey>& Pending() {
  static std::optional<PendingKey> pending;
  return pending;
}

std::optional<Key> Derive(const std::string& password, const Bytes& salt) {
  Key key{};
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                        kKeyIterations, EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1) {
    return std::nullopt;
  }
  return key;
}

void Remember(const std::string& store, const std::array<std::uint8_t, 32>& password, const std::string& record,
              const Key& key) {
  std::vector<CachedKey>& cache = KeyCache();
  if (cache.size() >= kCachedKeys) {
    OPENSSL_cleanse(cache.front().key.data(), cache.front().key.size());
    cache.erase(cache.begin());
  }
  cache.push_back({store, password, record, key});
}

const CachedKey* Cached(const std::string& store, const std::array<std::uint8_t, 32>& password,
                        const std::string& record) {
  for (const CachedKey& cached : KeyCache()) {
    if (cached.store == store && cached.password == password && cached.saltRecord == record) return &cached;
  }
  return nullptr;
}

// The key the worker derived for this store, password and salt, waiting for it if it is not done
// yet; none when no such derivation was started (or it failed).
std::optional<Key> TakePending(const std::string& store, const std::array<std::uint8_t, 32>& password,
                               const std::string& record) {
  std::optional<PendingKey>& pending = Pending();
  if (!pending || pending->store != store || pending->password != password || pending->saltRecord != record) {
    return std::nullopt;
  }
  std::optional<Key> key = pending->key.get();
  pending.reset();
  return key;
}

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
  if (const CachedKey* cached = Cached(store, password, record)) {
    result.key = cached->key;
    return result;
  }
  std::optional<Key> key = TakePending(store, password, record);
  if (!key) {
    key = Derive(config.password, *ParseSalt(record));
    if (!key) return {std::nullopt, SaveStatus::Unavailable, "the key could not be derived"};
    derivations++;
  }
  Remember(store, password, record, *key);
  result.key = key;
  OPENSSL_cleanse(key->data(), key->size());
  return result;
}

bool StartDerivingKey(Backend& backend, const SaveConfig& config, bool yieldToFrames) {
  if (!config.encrypt || config.password.empty()) return false;
  // The salt is read (or made) here, on the main thread, as the first save would.
  Raw salt = backend.ReadSalt();
  std::string record = salt.bytes;
  if (salt.status == SaveStatus::Missing) {
    std::string reason;
    std::optional<std::string> made = MakeSalt(backend, reason);
    if (!made) return false;
    record = *made;
  } else if (salt.status != SaveStatus::Ok || !ParseSalt(record)) {
    // An unusable salt is left for the first load to report and the first save to replace.
    return false;
  }
  const std::string store = backend.Identity();
  const auto password = Sha256({AsBytes(config.password)});
  if (Cached(store, password, record) != nullptr) return false;
  std::optional<PendingKey>& pending = Pending();
  if (pending && pending->store == store && pending->password == password && pending->saltRecord == record) {
    return false;
  }
  derivations++;
  pending.reset();  // one on its way for another store is let finish and dropped
  pending.emplace(PendingKey{store, password, record, {}});
  pending->key =
      std::async(std::launch::async, [secret = config.password, bytes = *ParseSalt(record), yieldToFrames]() mutable {
        if (yieldToFrames) engine::LowerThisThreadsPriority();
        std::optional<Key> key = Derive(secret, bytes);
        OPENSSL_cleanse(secret.data(), secret.size());
        return key;
      });
  return true;
}

std::uint64_t KeyDerivationCount() { return derivations; }

}  // namespace platform::save_detail
