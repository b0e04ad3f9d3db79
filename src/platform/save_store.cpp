#include "platform/save_store.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "platform/base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Key = std::array<std::uint8_t, 32>;

constexpr std::string_view kPrefsEntryPrefix = "saves/entry/";
constexpr std::string_view kPrefsSaltKey = "saves/salt";
constexpr const char* kFolder = "saves";
constexpr const char* kSaltFile = "store.salt";
constexpr const char* kEntryExtension = ".save";
// What engine::TempPathFor puts after a file's name: the sweep knows a killed writer's leftovers by it.
constexpr const char* kTempMarker = ".tmp-";
constexpr std::size_t kMaxName = 4096;
// Hex doubles a name; longer names are hashed so the file name stays under the usual 255 bytes.
constexpr std::size_t kMaxHexName = 100;
constexpr std::size_t kMaxEntryBytes = std::size_t{256} << 20;
// Fixed by the salt record's version: changing it needs a new version, or old stores stop reading.
constexpr int kKeyIterations = 100000;
constexpr std::string_view kSaltVersion = "1:";
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kDigestSize = 16;
constexpr std::size_t kHeaderSize = 4;
constexpr std::uint8_t kMagic0 = 'S';
constexpr std::uint8_t kMagic1 = 'V';
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kEncrypted = 0x80;
constexpr std::uint8_t kKindMask = 0x7f;
constexpr std::size_t kCachedKeys = 4;
// Leftovers of a write cut short by a crash; younger ones may belong to a write in progress.
constexpr auto kStaleTempAge = std::chrono::minutes(1);
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

enum class Kind : std::uint8_t { Text = 1, Texture = 2 };

const char* KindName(std::uint8_t kind) {
  switch (static_cast<Kind>(kind)) {
    case Kind::Text:
      return "a text";
    case Kind::Texture:
      return "a texture";
  }
  return "an unknown kind";
}

std::string ErrnoText() { return std::strerror(errno); }

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string AsText(std::span<const std::uint8_t> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::array<std::uint8_t, 32> Sha256(std::initializer_list<std::span<const std::uint8_t>> parts) {
  std::array<std::uint8_t, 32> digest{};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  unsigned int size = 0;
  if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) == 1) {
    for (std::span<const std::uint8_t> part : parts) EVP_DigestUpdate(ctx.get(), part.data(), part.size());
    EVP_DigestFinal_ex(ctx.get(), digest.data(), &size);
  }
  return digest;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xf];
  }
  return out;
}

// Lower-case hex cannot hold "/", ".." or an empty name, and cannot collide by case; hashed names
// start with "h", outside the hex digits, so the two forms never meet.
std::string FileNameFor(std::string_view name) {
  if (name.size() <= kMaxHexName) return Hex(AsBytes(name)) + kEntryExtension;
  const auto digest = Sha256({AsBytes(name)});
  return "h" + Hex(digest) + kEntryExtension;
}

bool CheckName(std::string_view name, const char* action) {
  if (name.empty()) {
    engine::Log::Error(std::string("SaveStore: cannot ") + action + " an entry without a name");
    return false;
  }
  if (name.size() > kMaxName) {
    engine::Log::Error(std::string("SaveStore: cannot ") + action + " " + engine::QuotedForLog(name) +
                       ": the name is longer than " + std::to_string(kMaxName) + " bytes");
    return false;
  }
  return true;
}

// ---- Storage backends -------------------------------------------------------------------------

struct Raw {
  SaveStatus status = SaveStatus::Missing;
  std::string bytes;
  std::string reason;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Exists(std::string_view name) = 0;
  /// The entry as kept.
  virtual Raw ReadStored(std::string_view name) = 0;
  /// The entry's sealed bytes.
  virtual Raw ReadBlob(std::string_view name) = 0;
  virtual bool WriteBlob(std::string_view name, std::span<const std::uint8_t> blob, std::string& reason) = 0;
  virtual engine::PlaceResult Rename(std::string_view from, std::string_view to, std::string& reason) = 0;
  virtual Raw ReadSalt() = 0;
  /// Stores `record` unless a salt is already there (then the caller reads that one back).
  virtual bool WriteSaltIfAbsent(std::string_view record, std::string& reason) = 0;
  /// Keeps an unusable salt record under another name, so a new one can be made.
  virtual bool MoveSaltAside(std::string& reason) = 0;
  /// Where the store lives, to tell stores apart in the key cache.
  virtual std::string Identity() const = 0;
};

class PrefsBackend : public Backend {
 public:
  bool Exists(std::string_view name) override { return engine::Prefs::HasKey(SaveStore::PrefsKey(name)); }

  Raw ReadStored(std::string_view name) override { return ReadKey(SaveStore::PrefsKey(name)); }

  Raw ReadBlob(std::string_view name) override {
    Raw raw = ReadStored(name);
    if (raw.status != SaveStatus::Ok) return raw;
    std::optional<Bytes> blob = Base64::Decode(raw.bytes);
    if (!blob) return {SaveStatus::Unreadable, {}, "the stored text is not Base64"};
    raw.bytes = AsText(*blob);
    return raw;
  }

  bool WriteBlob(std::string_view name, std::span<const std::uint8_t> blob, std::string& reason) override {
    return WriteKey(SaveStore::PrefsKey(name), Base64::Encode(blob), reason);
  }

  engine::PlaceResult Rename(std::string_view from, std::string_view to, std::string& reason) override {
    const std::string fromKey = SaveStore::PrefsKey(from);
    const std::string toKey = SaveStore::PrefsKey(to);
    if (engine::Prefs::HasKey(toKey)) return engine::PlaceResult::Taken;
    Raw raw = ReadKey(fromKey);
    if (raw.status != SaveStatus::Ok) {
      reason = raw.status == SaveStatus::Missing ? "there is no such entry" : raw.reason;
      return engine::PlaceResult::Failed;
    }
    // Copy first and drop the original only once the copy reads back: a failure keeps both.
    if (!WriteKey(toKey, raw.bytes, reason)) return engine::PlaceResult::Failed;
    engine::Prefs::DeleteKey(fromKey);
    if (engine::Prefs::HasKey(fromKey)) {
      reason = "the copy was made but the original could not be removed";
      return engine::PlaceResult::Failed;
    }
    return engine::PlaceResult::Done;
  }

  Raw ReadSalt() override { return ReadKey(std::string(kPrefsSaltKey)); }

  bool WriteSaltIfAbsent(std::string_view record, std::string& reason) override {
    const std::string key(kPrefsSaltKey);
    if (engine::Prefs::HasKey(key)) return true;
    return WriteKey(key, record, reason);
  }

  bool MoveSaltAside(std::string& reason) override {
    const std::string key(kPrefsSaltKey);
    Raw raw = ReadKey(key);
    if (raw.status == SaveStatus::Missing) return true;
    if (raw.status != SaveStatus::Ok) {
      reason = "the salt is not a text and cannot be copied aside";
      return false;
    }
    const auto copy = [&](const std::string& target) {
      if (engine::Prefs::HasKey(target)) return engine::PlaceResult::Taken;
      return WriteKey(target, raw.bytes, reason) ? engine::PlaceResult::Done : engine::PlaceResult::Failed;
    };
    if (!engine::PlaceAside(key, copy, reason)) return false;
    engine::Prefs::DeleteKey(key);
    return !engine::Prefs::HasKey(key);
  }

  std::string Identity() const override { return "prefs:" + (engine::Application::DataPath() / "prefs.db").string(); }

 private:
  static Raw ReadKey(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return {SaveStatus::Missing, {}, "there is no such entry"};
    // A value of another type reads as the default: an empty text is never a sealed entry.
    std::string value = engine::Prefs::GetString(key, "");
    if (value.empty()) return {SaveStatus::Unreadable, {}, "the stored value is not a text"};
    return {SaveStatus::Ok, std::move(value), {}};
  }

  // One SetString is one committed SQLite transaction: the old value or the new one.
  static bool WriteKey(const std::string& key, std::string_view value, std::string& reason) {
    if (engine::Prefs::SetString(key, value)) return true;
    reason = "Prefs did not keep the value (see the Prefs error above)";
    return false;
  }
};

void SyncFolder(const fs::path& folder) {
  if (!engine::SyncFolder(folder)) {
    engine::Log::Warning("SaveStore: could not flush the folder '" + folder.string() + "': " + ErrnoText());
  }
}

class FileBackend : public Backend {
 public:
  explicit FileBackend(fs::path folder) : folder_(std::move(folder)) {}

  bool Exists(std::string_view name) override {
    std::error_code ec;
    return fs::exists(fs::symlink_status(Path(name), ec));
  }

  Raw ReadStored(std::string_view name) override { return ReadFile(Path(name)); }
  Raw ReadBlob(std::string_view name) override { return ReadFile(Path(name)); }

  bool WriteBlob(std::string_view name, std::span<const std::uint8_t> blob, std::string& reason) override {
    return WriteAtomic(FileNameFor(name), blob, reason);
  }

  engine::PlaceResult Rename(std::string_view from, std::string_view to, std::string& reason) override {
    const fs::path source = Path(from);
    const fs::path target = Path(to);
    // link never replaces an existing name, so a kept copy is never overwritten.
    if (link(source.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) return engine::PlaceResult::Taken;
      reason = ErrnoText();
      return engine::PlaceResult::Failed;
    }
    if (unlink(source.c_str()) != 0) {
      reason = "the copy was made but the original could not be removed: " + ErrnoText();
      SyncFolder(folder_);
      return engine::PlaceResult::Failed;
    }
    SyncFolder(folder_);
    return engine::PlaceResult::Done;
  }

  Raw ReadSalt() override { return ReadFile(folder_ / kSaltFile); }

  bool WriteSaltIfAbsent(std::string_view record, std::string& reason) override {
    if (!EnsureFolder(reason)) return false;
    const fs::path salt = folder_ / kSaltFile;
    const bool placed = engine::PublishFileIfAbsent(salt, AsBytes(record), 0600, reason);
    SyncFolder(folder_);
    return placed;
  }

  bool MoveSaltAside(std::string& reason) override {
    const fs::path salt = folder_ / kSaltFile;
    std::string why;
    if (!engine::KeepFileAside(salt, why)) {
      if (why.empty()) return true;  // there was no salt to keep
      reason = "could not keep the old salt: " + why;
      return false;
    }
    SyncFolder(folder_);
    return true;
  }

  std::string Identity() const override { return "files:" + folder_.string(); }

  fs::path Path(std::string_view name) const { return folder_ / FileNameFor(name); }

 private:
  static Raw ReadFile(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) return {SaveStatus::Missing, {}, "there is no such entry"};
      return {SaveStatus::Unavailable, {}, "could not open '" + file.string() + "': " + ErrnoText()};
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      close(fd);
      return {SaveStatus::Unavailable, {}, "'" + file.string() + "' is not a regular file"};
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxEntryBytes) {
      close(fd);
      return {SaveStatus::Unreadable, {}, "the entry is larger than any the store writes"};
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        Raw failed{SaveStatus::Unavailable, {}, "could not read '" + file.string() + "': " + ErrnoText()};
        close(fd);
        return failed;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return {SaveStatus::Ok, std::move(bytes), {}};
  }

  bool EnsureFolder(std::string& reason) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
      reason = "could not create the folder '" + folder_.string() + "': " + ec.message();
      return false;
    }
    SweepOnce();
    return true;
  }

  // Temp file, fsync, rename over the entry, fsync of the folder: a crash leaves the old entry or
  // the new one.
  bool WriteAtomic(const std::string& fileName, std::span<const std::uint8_t> bytes, std::string& reason) {
    if (!EnsureFolder(reason)) return false;
    return engine::WriteFileAtomically(folder_ / fileName, bytes, reason, 0600);
  }

  // Removes temp files that a killed writer left, once per folder and process.
  void SweepOnce() {
    static std::set<std::string> swept;
    if (!swept.insert(folder_.string()).second) return;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool ours = name.find(std::string(kEntryExtension) + kTempMarker) != std::string::npos ||
                        name.rfind(std::string(kSaltFile) + kTempMarker, 0) == 0;
      if (!ours || !it->is_regular_file(ec)) continue;
      const auto written = it->last_write_time(ec);
      if (!ec && now - written > kStaleTempAge) fs::remove(it->path(), ec);
    }
  }

  fs::path folder_;
};

std::unique_ptr<Backend> BackendFor(const SaveConfig& config, std::string& reason) {
  if (!engine::Engine::Exists()) {
    reason = "no engine is running";
    return nullptr;
  }
  if (config.location == SaveLocation::Files) {
    return std::make_unique<FileBackend>(engine::Application::DataPath() / kFolder);
  }
  if (!engine::Prefs::IsAttached()) {
    reason = "no Prefs store is attached";
    return nullptr;
  }
  return std::make_unique<PrefsBackend>();
}

// ---- Keys ---------------------------------------------------------------------------------------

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

struct KeyResult {
  std::optional<Key> key;
  SaveStatus status = SaveStatus::Ok;
  std::string reason;
};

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

// Reads the store's salt (making one first when `create`) and answers the key for it and the
// password; PBKDF2 runs only when that pair was not seen before in this process.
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

// ---- Sealing ------------------------------------------------------------------------------------
// An entry: "S" "V" version flags | encrypted: nonce ciphertext tag | plain: data digest.
// The header and the entry name are bound in (associated data, or the digest's input).

struct CipherCtx {
  CipherCtx() : ctx(EVP_CIPHER_CTX_new()) {}
  ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
  CipherCtx(const CipherCtx&) = delete;
  CipherCtx& operator=(const CipherCtx&) = delete;
  EVP_CIPHER_CTX* ctx;
};

std::array<std::uint8_t, kHeaderSize> Header(Kind kind, bool encrypted) {
  return {kMagic0, kMagic1, kVersion,
          static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) | (encrypted ? kEncrypted : 0))};
}

std::array<std::uint8_t, 32> PlainDigest(std::span<const std::uint8_t> header, std::string_view name,
                                         std::span<const std::uint8_t> data) {
  const std::uint64_t length = name.size();
  std::uint8_t lengthBytes[8];
  for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<std::uint8_t>(length >> (8 * i));
  return Sha256({header, lengthBytes, AsBytes(name), data});
}

// AES-256-GCM of `in` into `out` (as long as `in`), with the header and the entry name as
// associated data. Sealing writes the tag; opening checks it and fails on any change.
bool Gcm(bool seal, const Key& key, std::span<const std::uint8_t> nonce, std::span<const std::uint8_t> header,
         std::string_view name, std::span<const std::uint8_t> in, std::uint8_t* out, std::uint8_t* tag) {
  CipherCtx c;
  int length = 0;
  bool ok = c.ctx != nullptr &&
            EVP_CipherInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data(), seal ? 1 : 0) == 1 &&
            EVP_CipherUpdate(c.ctx, nullptr, &length, header.data(), static_cast<int>(header.size())) == 1 &&
            EVP_CipherUpdate(c.ctx, nullptr, &length, AsBytes(name).data(), static_cast<int>(name.size())) == 1;
  int written = 0;
  if (ok && !in.empty()) {
    ok = EVP_CipherUpdate(c.ctx, out, &length, in.data(), static_cast<int>(in.size())) == 1;
    written = length;
  }
  if (ok && !seal) ok = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1;
  ok = ok && EVP_CipherFinal_ex(c.ctx, out + written, &length) == 1;
  if (ok && seal) ok = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
  return ok;
}

std::optional<Bytes> Seal(Kind kind, std::string_view name, std::span<const std::uint8_t> data, const Key* key,
                          std::string& reason) {
  if (data.size() > kMaxEntryBytes) {
    reason = "the value is larger than " + std::to_string(kMaxEntryBytes) + " bytes";
    return std::nullopt;
  }
  const auto header = Header(kind, key != nullptr);
  Bytes blob(header.begin(), header.end());
  if (key == nullptr) {
    blob.insert(blob.end(), data.begin(), data.end());
    const auto digest = PlainDigest(header, name, data);
    blob.insert(blob.end(), digest.begin(), digest.begin() + kDigestSize);
    return blob;
  }
  std::uint8_t nonce[kNonceSize];
  if (RAND_bytes(nonce, sizeof nonce) != 1) {
    reason = "no random source for the nonce";
    return std::nullopt;
  }
  blob.insert(blob.end(), nonce, nonce + kNonceSize);
  const std::size_t cipherAt = blob.size();
  blob.resize(cipherAt + data.size() + kTagSize);
  if (!Gcm(true, *key, nonce, header, name, data, blob.data() + cipherAt, blob.data() + cipherAt + data.size())) {
    reason = "encryption failed";
    return std::nullopt;
  }
  return blob;
}

SaveRead<Bytes> Failed(SaveStatus status, std::string reason) { return {status, {}, std::move(reason)}; }

SaveRead<Bytes> OpenPlain(std::span<const std::uint8_t> header, std::span<const std::uint8_t> body,
                          std::string_view name) {
  if (body.size() < kDigestSize) return Failed(SaveStatus::Unreadable, "it is cut short");
  const auto data = body.first(body.size() - kDigestSize);
  const auto digest = PlainDigest(header, name, data);
  if (CRYPTO_memcmp(digest.data(), body.data() + data.size(), kDigestSize) != 0) {
    return Failed(SaveStatus::Unreadable, "it is damaged (its digest does not match)");
  }
  return {SaveStatus::Ok, Bytes(data.begin(), data.end()), {}};
}

SaveRead<Bytes> OpenSealed(Backend& backend, std::span<const std::uint8_t> header, std::span<const std::uint8_t> body,
                           std::string_view name, const SaveConfig& config) {
  if (config.password.empty()) return Failed(SaveStatus::Unavailable, "no password is set");
  if (body.size() < kNonceSize + kTagSize) return Failed(SaveStatus::Unreadable, "it is cut short");
  KeyResult key = KeyFor(backend, config, false);
  if (!key.key) return Failed(key.status, key.reason);
  const auto nonce = body.first(kNonceSize);
  const auto cipher = body.subspan(kNonceSize, body.size() - kNonceSize - kTagSize);
  Bytes tag(body.end() - kTagSize, body.end());
  Bytes plain(cipher.size() + 1);
  const bool ok = Gcm(false, *key.key, nonce, header, name, cipher, plain.data(), tag.data());
  OPENSSL_cleanse(key.key->data(), key.key->size());
  if (!ok) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return Failed(SaveStatus::Unreadable, "the password is wrong or it was damaged or changed");
  }
  plain.resize(cipher.size());
  return {SaveStatus::Ok, std::move(plain), {}};
}

SaveRead<Bytes> Open(Backend& backend, Kind kind, std::string_view name, const SaveConfig& config) {
  Raw raw = backend.ReadBlob(name);
  if (raw.status != SaveStatus::Ok) return Failed(raw.status, raw.reason);
  const std::span<const std::uint8_t> blob = AsBytes(raw.bytes);
  if (blob.size() < kHeaderSize || blob[0] != kMagic0 || blob[1] != kMagic1 || blob[2] != kVersion) {
    return Failed(SaveStatus::Unreadable, "it is not a save entry");
  }
  const std::uint8_t flags = blob[3];
  if ((flags & kKindMask) != static_cast<std::uint8_t>(kind)) {
    return Failed(SaveStatus::Unreadable, std::string("it holds ") + KindName(flags & kKindMask) + ", not " +
                                              KindName(static_cast<std::uint8_t>(kind)));
  }
  const std::span<const std::uint8_t> header = blob.first(kHeaderSize);
  const std::span<const std::uint8_t> body = blob.subspan(kHeaderSize);
  if ((flags & kEncrypted) != 0) return OpenSealed(backend, header, body, name, config);
  // A plain entry could be forged by anyone; with encryption on only sealed entries count.
  if (config.encrypt) return Failed(SaveStatus::Unreadable, "it was stored without encryption");
  return OpenPlain(header, body, name);
}

bool Write(Kind kind, std::string_view name, std::span<const std::uint8_t> data, const SaveConfig& config) {
  if (!CheckName(name, "save")) return false;
  auto fail = [&](const std::string& reason) {
    engine::Log::Error("SaveStore: could not save " + engine::QuotedForLog(name) + ": " + reason);
    return false;
  };
  if (config.encrypt && config.password.empty()) return fail("encryption is on but no password is set");
  std::string reason;
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  if (!backend) return fail(reason);
  std::optional<Key> key;
  if (config.encrypt) {
    KeyResult derived = KeyFor(*backend, config, true);
    if (!derived.key) return fail(derived.reason);
    key = derived.key;
  }
  std::optional<Bytes> blob = Seal(kind, name, data, key ? &*key : nullptr, reason);
  if (key) OPENSSL_cleanse(key->data(), key->size());
  if (!blob) return fail(reason);
  if (!backend->WriteBlob(name, *blob, reason)) return fail(reason);
  return true;
}

SaveRead<Bytes> Read(Kind kind, std::string_view name, const SaveConfig& config) {
  SaveRead<Bytes> result;
  if (!CheckName(name, "load")) {
    result.status = SaveStatus::Unavailable;
    result.reason = "the name is not allowed";
    return result;
  }
  std::unique_ptr<Backend> backend = BackendFor(config, result.reason);
  if (!backend) {
    result.status = SaveStatus::Unavailable;
  } else {
    result = Open(*backend, kind, name, config);
  }
  if (result.status == SaveStatus::Unavailable) {
    engine::Log::Error("SaveStore: could not load " + engine::QuotedForLog(name) + ": " + result.reason);
  }
  return result;
}

}  // namespace

bool SaveStore::Exists(std::string_view name, const SaveConfig& config) {
  if (name.empty() || name.size() > kMaxName) return false;
  std::string reason;
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  return backend && backend->Exists(name);
}

bool SaveStore::SaveText(std::string_view name, std::string_view text, const SaveConfig& config) {
  return Write(Kind::Text, name, AsBytes(text), config);
}

bool SaveStore::SaveTexture(std::string_view name, std::span<const std::uint8_t> png, const SaveConfig& config) {
  if (png.size() < sizeof kPngSignature ||
      !std::equal(std::begin(kPngSignature), std::end(kPngSignature), png.begin())) {
    engine::Log::Error("SaveStore: could not save " + engine::QuotedForLog(name) + ": the bytes are not a PNG image");
    return false;
  }
  return Write(Kind::Texture, name, png, config);
}

SaveRead<std::string> SaveStore::LoadText(std::string_view name, const SaveConfig& config) {
  SaveRead<Bytes> read = Read(Kind::Text, name, config);
  return {read.status, AsText(read.value), std::move(read.reason)};
}

SaveRead<std::vector<std::uint8_t>> SaveStore::LoadTexture(std::string_view name, const SaveConfig& config) {
  SaveRead<Bytes> read = Read(Kind::Texture, name, config);
  const bool png = read.value.size() >= sizeof kPngSignature &&
                   std::equal(std::begin(kPngSignature), std::end(kPngSignature), read.value.begin());
  if (read.Ok() && !png) return {SaveStatus::Unreadable, {}, "it is not a PNG image"};
  return read;
}

std::optional<std::string> SaveStore::MoveAside(std::string_view name, const SaveConfig& config) {
  if (!CheckName(name, "move aside")) return std::nullopt;
  std::string reason;
  auto fail = [&]() -> std::optional<std::string> {
    engine::Log::Error("SaveStore: could not move " + engine::QuotedForLog(name) + " aside: " + reason);
    return std::nullopt;
  };
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  if (!backend) return fail();
  const auto rename = [&](const std::string& target) {
    return backend->Exists(target) ? engine::PlaceResult::Taken : backend->Rename(name, target, reason);
  };
  if (std::optional<std::string> kept = engine::PlaceAside(name, rename, reason)) return kept;
  return fail();
}

std::optional<std::string> SaveStore::StoredBytes(std::string_view name, const SaveConfig& config) {
  if (name.empty() || name.size() > kMaxName) return std::nullopt;
  std::string reason;
  std::unique_ptr<Backend> backend = BackendFor(config, reason);
  if (!backend) return std::nullopt;
  Raw raw = backend->ReadStored(name);
  if (raw.status == SaveStatus::Unavailable)
    engine::Log::Error("SaveStore: could not read " + engine::QuotedForLog(name) + ": " + raw.reason);
  if (raw.status != SaveStatus::Ok) return std::nullopt;
  return std::move(raw.bytes);
}

std::string SaveStore::PrefsKey(std::string_view name) { return std::string(kPrefsEntryPrefix) + std::string(name); }

std::filesystem::path SaveStore::FilePath(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || !engine::Engine::Exists()) return {};
  return FileBackend(engine::Application::DataPath() / kFolder).Path(name);
}

std::uint64_t SaveStore::KeyDerivations() { return derivations; }

}  // namespace platform
