/*
 * Turns the bytes of a zip into a checked, read-only bundle, then serves its assets by name.
 * Loading runs in one direction: size and CRC, a walk of the raw directory for names, libzip's own
 * open, a cross-check of the two views entry by entry, and last the main asset. Failures in
 * loading return null with `error` filled, and the half-built bundle cleans up after itself. Later
 * lookups go through two maps filled while loading, and reads share one libzip archive under a
 * mutex. That archive reads straight from `bytes_`, so the buffer must stay unchanged as long as
 * the archive is open.
 */
#include "engine/content_bundle.h"

#include "engine/bounded_read.h"
#include "engine/image_decoder.h"
#include "engine/storage.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

namespace engine {
namespace {

constexpr std::size_t kMaxNameBytes = 1024;

std::string Hex32(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// Little-endian, as zip stores its numbers: bytes 34 12 give 0x1234. There is no bounds check here
// or in U32 and U64, so callers must first prove that the bytes exist.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) | (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}
std::uint64_t U64(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint64_t>(U32(b, at)) | (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}
// The size test comes first, so a position near the end gives false rather than a read past the
// buffer.
bool Signature(const std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t signature) {
  return at + 4 <= b.size() && U32(b, at) == signature;
}

// The entry names exactly as the central directory stores them. libzip hands out names as C
// strings with any NUL turned into a space, so a name that hides a NUL is only seen here.
std::optional<std::vector<std::string>> RawEntryNames(const std::vector<std::uint8_t>& b, std::size_t maxEntries,
                                                      std::string& error) {
  // The end record is 22 bytes plus a comment of at most 0xffff bytes, so its start can only lie
  // in that last stretch. For 100000 bytes the lowest candidate is 100000 - 22 - 65535 = 34443.
  constexpr std::size_t kEndSize = 22;
  if (b.size() < kEndSize) return std::nullopt;
  std::size_t end = std::string::npos;
  const std::size_t lowest = b.size() >= kEndSize + 0xffff ? b.size() - kEndSize - 0xffff : 0;
  // Searches from the back. The start is one too high because `at--` lowers it before the body
  // runs: the first position tried is size - 22, the last is `lowest`, and an unsigned `at` can
  // reach 0 without wrapping.
  for (std::size_t at = b.size() - kEndSize + 1; at-- > lowest;) {
    if (Signature(b, at, 0x06054b50) && at + kEndSize + U16(b, at + 20) <= b.size()) {
      end = at;
      break;
    }
  }
  if (end == std::string::npos) return std::nullopt;
  std::uint64_t count = U16(b, end + 10);
  std::uint64_t offset = U32(b, end + 16);
  // These all-ones values mean that the real numbers are in the zip64 end record. A 20-byte
  // locator directly before the end record gives that record's offset.
  if (count == 0xffff || offset == 0xffffffff) {
    if (end < 20 || !Signature(b, end - 20, 0x07064b50)) return std::nullopt;
    const std::uint64_t at64 = U64(b, end - 20 + 8);
    // Compares against size - 56 instead of adding to `at64`, a 64-bit value from the file whose
    // sum could wrap. The size test before it keeps the subtraction from wrapping.
    if (b.size() < 56 || at64 > b.size() - 56 || !Signature(b, static_cast<std::size_t>(at64), 0x06064b50))
      return std::nullopt;
    count = U64(b, static_cast<std::size_t>(at64) + 32);
    offset = U64(b, static_cast<std::size_t>(at64) + 48);
  }
  // The one failure that sets `error`; the others return nothing and leave it empty, and the
  // caller tells the two apart by that. Checking before the loop stops a huge stated count from
  // growing `names`.
  if (count > maxEntries) {
    error = "it has more than " + std::to_string(maxEntries) + " entries";
    return std::nullopt;
  }
  std::vector<std::string> names;
  std::uint64_t at = offset;
  for (std::uint64_t i = 0; i < count; ++i) {
    // Each directory header has 46 fixed bytes, followed by name, extra field and comment. Testing
    // `at` against the size first keeps the subtraction valid for whatever offset the file states.
    if (at > b.size() || b.size() - at < 46 || !Signature(b, static_cast<std::size_t>(at), 0x02014b50)) {
      return std::nullopt;
    }
    const auto p = static_cast<std::size_t>(at);
    const std::size_t nameLength = U16(b, p + 28);
    const std::size_t rest = nameLength + U16(b, p + 30) + U16(b, p + 32);
    if (b.size() - p - 46 < nameLength) return std::nullopt;
    // The explicit length keeps a NUL inside the name, so EntryNameFault can see it.
    names.emplace_back(reinterpret_cast<const char*>(b.data() + p + 46), nameLength);
    at += 46 + rest;
  }
  return names;
}

std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  // The text belongs to `error`, so it has to be copied into `text` before this releases it.
  zip_error_fini(&error);
  return text;
}

// Used only after libzip finds no zip, to tell a file that starts like one but lost its end from
// something else entirely.
bool LooksLikeZipStart(const std::vector<std::uint8_t>& b) { return Signature(b, 0, 0x04034b50); }

}  // namespace

// Decodes each sequence into a code point and then checks its range. C3 A9 gives (3 << 6) | 0x29 =
// 0xE9 and passes; C0 AF gives 0x2F, below the 0x80 a two-byte form must reach, and fails. Empty
// text passes, and so does a NUL, which callers must check for themselves if it matters.
bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t point = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1;
      point = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      point = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      point = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text: a final lone C3 has 1 byte left and needs 1 more,
    // so 1 <= 1 refuses it before the loop reads past the end.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (point < kLeast[extra] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

std::uint32_t ContentBundle::Crc32(std::span<const std::uint8_t> bytes) { return Crc32(bytes, 0); }

// An empty span skips the loop and returns `previous` unchanged; zlib itself would answer a null
// pointer with its starting value and lose the running CRC.
std::uint32_t ContentBundle::Crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
  uLong crc = previous;
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  // zlib takes a uInt length: feed large buffers in slices.
  while (left > 0) {
    const auto slice = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
    crc = crc32(crc, data, slice);
    data += slice;
    left -= slice;
  }
  return static_cast<std::uint32_t>(crc);
}

std::string ContentBundle::EntryNameFault(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.size() > kMaxNameBytes) return "is longer than " + std::to_string(kMaxNameBytes) + " bytes";
  for (const char c : name) {
    if (c == '\0') return "holds a NUL";
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 names
    // would count as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a control character";
    if (c == '\\') return "holds a backslash";
    if (c == ':') return "holds a colon (a drive or a scheme)";
  }
  if (name.front() == '/') return "is absolute";
  if (!IsUtf8(name)) return "is not UTF-8";
  std::string_view rest = name;
  // Takes off one slash only, so "images/" passes as a folder while "images//" still ends in an
  // empty part.
  if (rest.back() == '/') rest.remove_suffix(1);
  while (true) {
    const std::size_t slash = rest.find('/');
    // On the last part `slash` is npos, and substr then takes all that remains.
    const std::string_view part = rest.substr(0, slash);
    if (part.empty()) return "has an empty part";
    if (part == "..") return "leaves the bundle ('..')";
    if (part == ".") return "has a '.' part";
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return {};
}

std::shared_ptr<const ContentBundle> ContentBundle::LoadFromFile(const std::filesystem::path& file, std::uint32_t crc,
                                                                 std::string& error, const BundleLimits& limits) {
  FileRead read = ReadWholeFile(file, limits.maxFileBytes);
  if (!read) {
    error = read.error.empty() ? "cannot read '" + file.string() + "'" : read.error;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(read.bytes.begin(), read.bytes.end());
  // Gives up the first copy before parsing, so the file's contents need not be held twice during
  // the load.
  read.bytes.clear();
  read.bytes.shrink_to_fit();
  return LoadFromBytes(std::move(bytes), crc, error, limits);
}

std::shared_ptr<const ContentBundle> ContentBundle::LoadFromBytes(std::vector<std::uint8_t> bytes, std::uint32_t crc,
                                                                  std::string& error, const BundleLimits& limits) {
  // Must be computed before the call, which moves `bytes` away.
  const std::uint32_t actual = Crc32(bytes);
  return LoadFromBytesWithCrc(std::move(bytes), actual, crc, error, limits);
}

std::shared_ptr<const ContentBundle> ContentBundle::LoadFromBytesWithCrc(std::vector<std::uint8_t> bytes,
                                                                         std::uint32_t actual, std::uint32_t crc,
                                                                         std::string& error,
                                                                         const BundleLimits& limits) {
  error.clear();
  if (bytes.empty()) {
    error = "the bundle is empty";
    return nullptr;
  }
  if (bytes.size() > limits.maxFileBytes) {
    error = "the bundle is larger than " + ByteCountText(limits.maxFileBytes);
    return nullptr;
  }
  if (crc != 0 && actual != crc) {
    error = "CRC mismatch: expected " + Hex32(crc) + ", the bundle has " + Hex32(actual);
    return nullptr;
  }

  // The constructor is private, so std::make_shared cannot reach it. From here on, each early
  // return destroys the bundle, and its destructor discards the archive if one was opened.
  std::shared_ptr<ContentBundle> bundle(new ContentBundle());
  bundle->bytes_ = std::move(bytes);
  bundle->crc_ = actual;
  const std::vector<std::uint8_t>& b = bundle->bytes_;

  // The names first, as the directory stores them: a bad or doubled name is named in the error
  // (libzip would refuse a doubled one with a vaguer text, and hides a NUL).
  std::string walkError;
  const std::optional<std::vector<std::string>> raw = RawEntryNames(b, limits.maxEntries, walkError);
  if (!walkError.empty()) {
    error = "the bundle: " + walkError;
    return nullptr;
  }
  // An unreadable directory is not refused yet: libzip gets to try first, because its error code
  // allows a more exact message. The size comparison after opening refuses what is left.
  if (raw) {
    std::set<std::string, std::less<>> seen;
    for (const std::string& name : *raw) {
      if (const std::string fault = EntryNameFault(name); !fault.empty()) {
        error = "the entry " + QuotedForLog(name) + " " + fault;
        return nullptr;
      }
      // Dropping the slash makes the folder "images/" and a file "images" collide as duplicates.
      const std::string key = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
      if (!seen.insert(key).second) {
        error = "the bundle holds the entry " + QuotedForLog(key) + " twice";
        return nullptr;
      }
    }
  }

  zip_error_t sourceError;
  zip_error_init(&sourceError);
  // The 0 leaves the buffer's ownership with `bundle`; libzip neither copies nor frees it.
  zip_source_t* source = zip_source_buffer_create(b.data(), b.size(), 0, &sourceError);
  if (source == nullptr) {
    error = std::string("cannot read the bundle: ") + zip_error_strerror(&sourceError);
    zip_error_fini(&sourceError);
    return nullptr;
  }
  zip_error_fini(&sourceError);
  zip_error_t openError;
  zip_error_init(&openError);
  bundle->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &openError);
  if (bundle->archive_ == nullptr) {
    const int code = zip_error_code_zip(&openError);
    zip_error_fini(&openError);
    // A failed open leaves the source with the caller; after a successful one the archive owns it,
    // and freeing it here would be wrong.
    zip_source_free(source);
    if (code == ZIP_ER_NOZIP) {
      error = LooksLikeZipStart(b) ? "the bundle is truncated: its zip directory is missing"
                                   : "the bundle is not a zip file";
    } else if (code == ZIP_ER_INCONS) {
      error = "the bundle is truncated or damaged: its zip directory is inconsistent";
    } else {
      error = "the bundle cannot be opened: " + ZipErrorText(code);
    }
    return nullptr;
  }
  zip_error_fini(&openError);

  const zip_int64_t count = zip_get_num_entries(bundle->archive_, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
    error = "the bundle has more than " + std::to_string(limits.maxEntries) + " entries";
    return nullptr;
  }
  // From here on index i must mean the same entry in `raw` and in libzip, so both have to agree on
  // the count.
  if (!raw || raw->size() != static_cast<std::size_t>(count)) {
    error = "the bundle's zip directory cannot be read";
    return nullptr;
  }

  std::uint64_t total = 0;
  bool hasMain = false;
  Entry main;
  for (zip_int64_t i = 0; i < count; ++i) {
    const std::string& name = (*raw)[static_cast<std::size_t>(i)];
    const char* seen = zip_get_name(bundle->archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (seen == nullptr || name != seen) {
      error = "the bundle's zip directory reads two ways at the entry " + QuotedForLog(name);
      return nullptr;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(bundle->archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
      error = "the entry " + QuotedForLog(name) + " cannot be read";
      return nullptr;
    }
    if (stat.size > limits.maxEntryBytes) {
      error = "the entry " + QuotedForLog(name) + " is larger than " + ByteCountText(limits.maxEntryBytes);
      return nullptr;
    }
    // Each size has passed the per-entry bound and the sum is tested at every step, so with the
    // default limits `total` cannot come near overflowing.
    total += stat.size;
    if (total > limits.maxTotalBytes) {
      error = "the bundle's entries are larger than " + ByteCountText(limits.maxTotalBytes) + " together";
      return nullptr;
    }
    const bool folder = name.back() == '/';
    const std::string key = folder ? name.substr(0, name.size() - 1) : name;
    const Entry entry{static_cast<std::uint64_t>(i), stat.size};
    if (folder) {
      if (key == kMainAssetName) {
        error = "the main asset '" + std::string(kMainAssetName) + "' is a folder";
        return nullptr;
      }
      // The largest index marks a folder; real entries have indexes below `count`, so none can be
      // mistaken for it.
      bundle->entries_.emplace(key, Entry{std::numeric_limits<std::uint64_t>::max(), 0});
      continue;
    }
    if (name == kMainAssetName) {
      hasMain = true;
      main = entry;
      continue;
    }
    bundle->entries_.emplace(name, entry);
    const std::string stem = std::filesystem::path(name).stem().string();
    // emplace keeps an existing stem and reports it. With "images/hit.png" and "sounds/hit.json",
    // the second finds "hit" taken and empties its value, so "hit" alone finds neither; a third
    // such entry changes nothing.
    auto [at, added] = bundle->stems_.emplace(stem, name);
    if (!added) at->second.clear();
  }
  // Folder entries only reserve their names; drop them from the lookups.
  std::erase_if(bundle->entries_,
                [](const auto& item) { return item.second.index == std::numeric_limits<std::uint64_t>::max(); });

  if (!hasMain) {
    error = "the bundle has no main asset '" + std::string(kMainAssetName) + "'";
    return nullptr;
  }
  if (main.size > limits.maxMainBytes) {
    error = "the main asset is larger than " + ByteCountText(limits.maxMainBytes);
    return nullptr;
  }
  std::string readError;
  const std::optional<std::vector<std::uint8_t>> text = bundle->ReadEntry(main.index, main.size, readError);
  if (!text) {
    error = "the main asset cannot be read: " + readError;
    return nullptr;
  }
  bundle->main_.assign(text->begin(), text->end());
  // NUL is valid UTF-8, so it needs its own test.
  if (!IsUtf8(bundle->main_) || bundle->main_.find('\0') != std::string::npos) {
    error = "the main asset is not UTF-8 text";
    return nullptr;
  }
  return bundle;
}

ContentBundle::~ContentBundle() {
  // Runs before the members are destroyed, so the archive is gone before the `bytes_` it reads
  // from.
  if (archive_ != nullptr) zip_discard(archive_);
}

std::vector<std::string> ContentBundle::AssetNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

// An exact name wins even where its stem is shared: with entries "banner" and "images/banner.png",
// "banner" finds the first.
std::optional<std::string> ContentBundle::Find(std::string_view name) const {
  if (entries_.find(name) != entries_.end()) return std::string(name);
  const auto stem = stems_.find(name);
  if (stem == stems_.end() || stem->second.empty()) return std::nullopt;
  return stem->second;
}

std::optional<std::vector<std::uint8_t>> ContentBundle::ReadEntry(std::uint64_t index, std::uint64_t size,
                                                                  std::string& error) const {
  // Held until return, so it covers zip_fclose and the error texts, which are part of the
  // archive's shared state.
  std::lock_guard lock(mutex_);
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (file == nullptr) {
    error = std::string("cannot open it: ") + zip_strerror(archive_);
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
  std::uint64_t done = 0;
  bool ok = true;
  while (ok && done < size) {
    // One call may return fewer bytes than asked for, hence the loop and the running offset.
    const zip_int64_t n = zip_fread(file, out.data() + done, size - done);
    if (n < 0) {
      error = std::string("its data is damaged: ") + zip_file_strerror(file);
      ok = false;
    } else if (n == 0) {
      error = "its data ends early";
      ok = false;
    } else {
      done += static_cast<std::uint64_t>(n);
    }
  }
  // The stated size must be the real one: one more byte means the directory lied. The read at
  // the end also makes libzip compare the entry's own CRC.
  if (ok) {
    std::uint8_t extra = 0;
    const zip_int64_t n = zip_fread(file, &extra, 1);
    if (n < 0) {
      error = std::string("its data is damaged: ") + zip_file_strerror(file);
      ok = false;
    } else if (n > 0) {
      error = "its data is longer than its stated size";
      ok = false;
    }
  }
  zip_fclose(file);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> ContentBundle::LoadBytes(std::string_view name, std::string& error) const {
  error.clear();
  const std::optional<std::string> found = Find(name);
  if (!found) {
    // Find has failed, so a stem that is present here must be an emptied one, shared by several
    // entries.
    const auto stem = stems_.find(name);
    error = stem != stems_.end() ? "several assets are named " + QuotedForLog(name)
                                 : "there is no asset " + QuotedForLog(name);
    return std::nullopt;
  }
  // No end check is needed: Find returns only names that are keys of `entries_`.
  const Entry& entry = entries_.find(*found)->second;
  std::string readError;
  std::optional<std::vector<std::uint8_t>> bytes = ReadEntry(entry.index, entry.size, readError);
  if (!bytes) error = "the asset " + QuotedForLog(*found) + " cannot be read: " + readError;
  return bytes;
}

std::optional<std::string> ContentBundle::LoadText(std::string_view name, std::string& error) const {
  std::optional<std::vector<std::uint8_t>> bytes = LoadBytes(name, error);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (!IsUtf8(text)) {
    error = "the asset " + QuotedForLog(name) + " is not UTF-8 text";
    return std::nullopt;
  }
  return text;
}

std::shared_ptr<Image> ContentBundle::LoadImage(std::string_view name, std::string& error) const {
  std::optional<std::vector<std::uint8_t>> bytes = LoadBytes(name, error);
  if (!bytes) return nullptr;
  std::shared_ptr<Image> image = DecodeImage(*bytes);
  if (image == nullptr) error = "the asset " + QuotedForLog(name) + " is not a readable image";
  return image;
}

}  // namespace engine
