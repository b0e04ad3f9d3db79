/*
 * Turns a value into the bytes a backend stores and back again, either encrypted with AES-256-GCM
 * or plain with a shortened SHA-256 digest. Seal writes a four-byte header and then the body; Open
 * reads the blob from the backend, checks the header, and lets its flag bit, not the config,
 * decide how the body is opened. Both forms cover the header and the entry name, so a blob copied
 * as it is under another name does not open there. Seal is handed its key, while opening gets one
 * through KeyFor.
 */
#include "platform/save_sealing.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <utility>

namespace platform::save_detail {
namespace {

constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
// Half of a SHA-256 digest: Seal stores the first 16 of its 32 bytes and OpenPlain compares just
// those.
constexpr std::size_t kDigestSize = 16;
constexpr std::size_t kHeaderSize = 4;
constexpr std::uint8_t kMagic0 = 'S';
constexpr std::uint8_t kMagic1 = 'V';
constexpr std::uint8_t kVersion = 1;
constexpr std::uint8_t kEncrypted = 0x80;
// The low seven bits of the flags byte hold the kind and the top bit tells encryption, so an
// encrypted texture has 0x02 | 0x80 = 0x82.
constexpr std::uint8_t kKindMask = 0x7f;

// Takes the raw bits from a stored header, which may match no Kind at all; such a value falls out
// of the switch to the last return.
const char* KindName(std::uint8_t kind) {
  switch (static_cast<Kind>(kind)) {
    case Kind::Text:
      return "a text";
    case Kind::Texture:
      return "a texture";
  }
  return "an unknown kind";
}

// An entry: "S" "V" version flags | encrypted: nonce ciphertext tag | plain: data digest.
// The header and the entry name are bound in (associated data, or the digest's input).

struct CipherCtx {
  // Owns the context, so each early failure in Gcm still frees it; a copy would free it twice. The
  // pointer is null when allocation fails, which Gcm checks before use.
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
  // The name's length goes in first, as eight bytes with the lowest first, to fix where the name
  // ends. Without it, name "ab" with data "c" would hash the same as name "a" with data "bc".
  const std::uint64_t length = name.size();
  std::uint8_t lengthBytes[8];
  for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<std::uint8_t>(length >> (8 * i));
  return Sha256({header, lengthBytes, AsBytes(name), data});
}

// AES-256-GCM of `in` into `out` (as long as `in`), with the header and the entry name as
// associated data. Sealing writes the tag; opening checks it and fails on any change.
bool Gcm(bool seal, const Key& key, std::span<const std::uint8_t> nonce, std::span<const std::uint8_t> header,
         std::string_view name, std::span<const std::uint8_t> in, std::uint8_t* out, std::uint8_t* tag) {
  // Each step runs only if the ones before it succeeded. A null output pointer makes
  // EVP_CipherUpdate take its input as associated data, which has to come before the text itself.
  // The header has a fixed size, so header and name need no length between them.
  CipherCtx c;
  int length = 0;
  bool ok = c.ctx != nullptr &&
            EVP_CipherInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce.data(), seal ? 1 : 0) == 1 &&
            EVP_CipherUpdate(c.ctx, nullptr, &length, header.data(), static_cast<int>(header.size())) == 1 &&
            EVP_CipherUpdate(c.ctx, nullptr, &length, AsBytes(name).data(), static_cast<int>(name.size())) == 1;
  int written = 0;
  // An empty value skips this step and is still authenticated: the tag then covers the header and
  // the name alone.
  if (ok && !in.empty()) {
    ok = EVP_CipherUpdate(c.ctx, out, &length, in.data(), static_cast<int>(in.size())) == 1;
    written = length;
  }
  // The expected tag must be set before the final call, which does the check when opening; when
  // sealing, the tag exists only after that call.
  if (ok && !seal) ok = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag) == 1;
  ok = ok && EVP_CipherFinal_ex(c.ctx, out + written, &length) == 1;
  if (ok && seal) ok = EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize), tag) == 1;
  return ok;
}

SaveRead<Bytes> Failed(SaveStatus status, std::string reason) { return {status, {}, std::move(reason)}; }

SaveRead<Bytes> OpenPlain(std::span<const std::uint8_t> header, std::span<const std::uint8_t> body,
                          std::string_view name) {
  // Also keeps the subtraction below from wrapping round. A body of exactly 16 bytes is valid and
  // holds an empty value.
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
  // A body needs at least 12 + 16 = 28 bytes. One of 33 splits into a 12-byte nonce, 5 bytes of
  // ciphertext and a 16-byte tag.
  if (body.size() < kNonceSize + kTagSize) return Failed(SaveStatus::Unreadable, "it is cut short");
  // Passing false means that reading never creates a salt: a new one could not give the key this
  // entry was sealed with.
  KeyResult key = KeyFor(backend, config, false);
  if (!key.key) return Failed(key.status, key.reason);
  const auto nonce = body.first(kNonceSize);
  const auto cipher = body.subspan(kNonceSize, body.size() - kNonceSize - kTagSize);
  // A copy, because Gcm takes a writable tag pointer for the sealing case while the body is
  // read-only.
  Bytes tag(body.end() - kTagSize, body.end());
  // The spare byte keeps the buffer non-empty when the ciphertext is empty; the resize after
  // decryption drops it.
  Bytes plain(cipher.size() + 1);
  const bool ok = Gcm(false, *key.key, nonce, header, name, cipher, plain.data(), tag.data());
  OPENSSL_cleanse(key.key->data(), key.key->size());
  if (!ok) {
    // GCM puts out decrypted bytes before the tag is checked, so after a failure the buffer can
    // hold unverified text.
    OPENSSL_cleanse(plain.data(), plain.size());
    return Failed(SaveStatus::Unreadable, "the password is wrong or it was damaged or changed");
  }
  plain.resize(cipher.size());
  return {SaveStatus::Ok, std::move(plain), {}};
}

}  // namespace

// Hashes the parts end to end with nothing between them, so a caller that needs the boundaries to
// count must add lengths, as PlainDigest does.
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
  // A fresh nonce for each sealing: GCM loses its protection if one repeats under the same key.
  std::uint8_t nonce[kNonceSize];
  if (RAND_bytes(nonce, sizeof nonce) != 1) {
    reason = "no random source for the nonce";
    return std::nullopt;
  }
  blob.insert(blob.end(), nonce, nonce + kNonceSize);
  // The ciphertext starts at 4 + 12 = 16. The blob gets its full size before pointers into it are
  // taken, since growing it later could move the bytes. A 5-byte value ends as 16 + 5 + 16 = 37
  // bytes, or 25 when stored plain.
  const std::size_t cipherAt = blob.size();
  blob.resize(cipherAt + data.size() + kTagSize);
  if (!Gcm(true, *key, nonce, header, name, data, blob.data() + cipherAt, blob.data() + cipherAt + data.size())) {
    reason = "encryption failed";
    return std::nullopt;
  }
  return blob;
}

SaveRead<Bytes> Open(Backend& backend, Kind kind, std::string_view name, const SaveConfig& config) {
  Raw raw = backend.ReadBlob(name);
  if (raw.status != SaveStatus::Ok) return Failed(raw.status, raw.reason);
  const std::span<const std::uint8_t> blob = AsBytes(raw.bytes);
  // The size test comes first, so the four header bytes exist before they are read.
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
  // An encrypted entry is opened as such even when the config has encryption off, provided a
  // password is set.
  if ((flags & kEncrypted) != 0) return OpenSealed(backend, header, body, name, config);
  // A plain entry could be forged by anyone; with encryption on only sealed entries count.
  if (config.encrypt) return Failed(SaveStatus::Unreadable, "it was stored without encryption");
  return OpenPlain(header, body, name);
}

}  // namespace platform::save_detail
