#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class Key { Space, Escape, Enter, F11, Backspace, Left, Right, Up, Down, Backquote, Tab, Count };

/// The primary pointer (mouse button, first touch) and the keys, as sampled at the start of the
/// frame. Positions are screen pixels with the origin at the bottom left, y up.
class Input {
 public:
  static bool PrimaryPressedThisFrame();
  static bool PrimaryReleasedThisFrame();
  static bool PrimaryHeld();
  static glm::vec2 PrimaryPosition();
  static bool KeyPressedThisFrame(Key key);
  static bool KeyHeld(Key key);
  /// The text typed this frame (UTF-8), as the keyboard's layout makes it.
  static const std::string& TextTyped();
  /// While on, a text field has the keyboard: the window no longer turns the space bar into a
  /// press of the primary pointer, so typing a space is no swing.
  static bool TextEntry();
  static void SetTextEntry(bool on);
};

/// What the backend (window or test) reported; latched into the frame's view at frame start.
class InputState {
 public:
  enum class EventKind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text };
  struct Event {
    EventKind kind = EventKind::PointerMove;
    glm::vec2 position{0.0f};
    Key key = Key::Space;
    std::string text;
  };

  void Push(Event e) { pending_.push_back(std::move(e)); }
  void PointerDown(glm::vec2 p) { Push(Make(EventKind::PointerDown, p)); }
  void PointerUp(glm::vec2 p) { Push(Make(EventKind::PointerUp, p)); }
  void PointerMove(glm::vec2 p) { Push(Make(EventKind::PointerMove, p)); }
  void KeyDown(Key k) { Push(Make(EventKind::KeyDown, {}, k)); }
  void KeyUp(Key k) { Push(Make(EventKind::KeyUp, {}, k)); }
  void Text(std::string typed) {
    Event e = Make(EventKind::Text);
    e.text = std::move(typed);
    Push(std::move(e));
  }

  /// Folds the pending events into this frame's view.
  void Latch();

  bool primaryPressed = false;
  bool primaryReleased = false;
  bool primaryHeld = false;
  glm::vec2 primaryPosition{0.0f};
  bool keyPressed[static_cast<int>(Key::Count)] = {};
  bool keyHeld[static_cast<int>(Key::Count)] = {};
  std::string text;
  bool textEntry = false;

 private:
  static Event Make(EventKind kind, glm::vec2 position = glm::vec2(0.0f), Key key = Key::Space) {
    Event e;
    e.kind = kind;
    e.position = position;
    e.key = key;
    return e;
  }
  std::vector<Event> pending_;
};

}  // namespace engine
