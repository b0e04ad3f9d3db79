#pragma once

#include "engine/draw_list.h"
#include "engine/routine.h"
#include "services/cp_data.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel::CrossPromotion {

/// A list of callbacks that any thread may add to and remove from: the list is an immutable
/// snapshot replaced whole on each change, so a raise never holds a lock while it calls.
template <typename... Args>
class AtomicEvent {
 public:
  using Callback = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Add(Callback callback) {
    const Token token = next_.fetch_add(1, std::memory_order_relaxed);
    auto entry = std::make_shared<const Entry>(Entry{token, std::move(callback)});
    Change([&entry](List& list) { list.push_back(entry); });
    return token;
  }
  void Remove(Token token) {
    Change([token](List& list) { std::erase_if(list, [token](const auto& e) { return e->token == token; }); });
  }
  std::size_t Count() const { return Load()->size(); }
  /// Calls each callback of the list as it was when the raise began, skipping those removed since.
  void Raise(Args... args) const {
    const std::shared_ptr<const List> snapshot = Load();
    for (const auto& entry : *snapshot) {
      const std::shared_ptr<const List> now = Load();
      const bool still = std::any_of(now->begin(), now->end(), [&entry](const auto& e) { return e == entry; });
      if (still) entry->callback(args...);
    }
  }

 private:
  struct Entry {
    Token token;
    Callback callback;
  };
  using List = std::vector<std::shared_ptr<const Entry>>;

  // Copy on write: a raise walks a list no one changes, and the lock covers only the swap of the
  // pointer. (GCC 12's std::atomic<std::shared_ptr> hides its lock from the thread sanitizer.)
  std::shared_ptr<const List> Load() const {
    std::lock_guard lock(mutex_);
    return list_;
  }
  template <typename Edit>
  void Change(Edit edit) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<List>(*list_);
    edit(*next);
    list_ = std::move(next);
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> list_ = std::make_shared<const List>();
  std::atomic<Token> next_{1};
};

/// Fetches the promotion images of the maker's other apps (cached in the save-file store),
/// builds their tracking links, and tells whether an app is installed and starts it. One
/// instance for the whole run, made on first use.
class CPController {
 public:
  /// The prefix of cached image keys.
  // NOLINTNEXTLINE(readability-identifier-naming): the given name
  static constexpr const char* cpUnitSavePathPrefix = "cpUnit_";

  /// Raised on the main thread when an image is ready: the unit, the display copy, whether it is
  /// the high-definition image. Callbacks may be added and removed from any thread.
  static AtomicEvent<const CPUnitData&, const std::shared_ptr<const engine::Image>&, bool> OnImageFetched;

  /// The controller, made on the first call.
  static CPController* GetInstance();

  /// The image's key in the save-file store: "cpUnit_" and the image URL with every ":" removed.
  /// A store entry name, never a path, whatever the URL holds.
  std::string getCPUnitSaveFullPath(const CPUnitData& cpUnitData, bool targetHDImage) const;
  /// Raises OnImageFetched with the unit's image: from the store when cached, else from its URL
  /// (http, https or file), then cached. A failed request, or an answer that is not an image,
  /// logs one warning ("! Cannot fetch image: ...") and raises nothing. Run by the calling view.
  engine::Routine fetchImage(CPUnitData cpUnitData, bool targetHDImage);
  /// A fresh 32-bit copy of `source` for display; `source` is released.
  static std::shared_ptr<const engine::Image> createUITexture2D(std::shared_ptr<const engine::Image>& source);
  /// Whether the screen is big enough for the high-definition images.
  static bool shouldUseHDSize();
  /// The unit's tracking link, logged; none (logging "null dLink") without a dynamic link.
  std::optional<std::string> getDynamicLink(const CPUnitData& cpUnitData, const std::string& cpCategory,
                                            const std::string& cpState, bool installed) const;
  /// Whether the package `bundleID` is installed (never in dev mode). `urlScheme` is for iOS.
  bool isAppInstalled(const std::string& urlScheme, const std::string& bundleID) const;
  /// Starts the installed app `bundleID`; false (logged) when the device refused. `urlScheme` is for iOS.
  bool openInstalledApp(const std::string& urlScheme, const std::string& bundleID) const;

 private:
  CPController() = default;
};

}  // namespace Quorvel::CrossPromotion
