#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// Puts text on the desktop's clipboard; the window backend serves it, so the engine needs no
/// window library of its own.
class ClipboardWriter {
 public:
  virtual ~ClipboardWriter() = default;
  /// False when the desktop's clipboard cannot take it now (no window system, say).
  virtual bool SetText(const std::string& text) const = 0;
};

/// Makes `writer` the one the clipboard goes through (none: the process keeps the text only).
void SetClipboardWriter(std::shared_ptr<const ClipboardWriter> writer);

/// The clipboard: the desktop's when a backend serves one, and always a copy this process keeps,
/// so headless runs and tests see what was put there.
class Clipboard {
 public:
  /// Puts `text` on the clipboard. Answers whether the desktop's clipboard took it too.
  /// Main thread only (the window system wants its own thread).
  static bool SetText(std::string_view text);
  /// The text put last, or empty.
  static std::string Text();
};

}  // namespace engine
