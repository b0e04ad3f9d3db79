/*
 * Keeps the last text and the current writer behind one mutex, and hands each new text to that
 * writer.
 */
#include "engine/clipboard.h"

#include <mutex>

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::shared_ptr<const ClipboardWriter> writer;
  std::string text;
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

void SetClipboardWriter(std::shared_ptr<const ClipboardWriter> writer) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  s.writer = std::move(writer);
}

bool Clipboard::SetText(std::string_view text) {
  State& s = Shared();
  std::shared_ptr<const ClipboardWriter> writer;
  std::string copy(text);
  {
    std::lock_guard lock(s.mutex);
    s.text = copy;
    // Sharing ownership keeps the writer alive through the call below, which runs unlocked so that
    // a slow writer holds up no other caller.
    writer = s.writer;
  }
  return writer != nullptr && writer->SetText(copy);
}

std::string Clipboard::Text() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  return s.text;
}

}  // namespace engine
