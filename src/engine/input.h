#pragma once

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

enum class Key { Space, Escape, Enter, F11, Backspace, Left, Right, Up, Down, Count };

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
};

/// What the backend (window or test) reported; latched into the frame's view at frame start.
class InputState {
 public:
  enum class EventKind { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };
  struct Event {
    EventKind kind;
    glm::vec2 position{0.0f};
    Key key = Key::Space;
  };

  void Push(const Event& e) { pending_.push_back(e); }
  void PointerDown(glm::vec2 p) { Push({EventKind::PointerDown, p}); }
  void PointerUp(glm::vec2 p) { Push({EventKind::PointerUp, p}); }
  void PointerMove(glm::vec2 p) { Push({EventKind::PointerMove, p}); }
  void KeyDown(Key k) { Push({EventKind::KeyDown, {}, k}); }
  void KeyUp(Key k) { Push({EventKind::KeyUp, {}, k}); }

  /// Folds the pending events into this frame's view.
  void Latch();

  bool primaryPressed = false;
  bool primaryReleased = false;
  bool primaryHeld = false;
  glm::vec2 primaryPosition{0.0f};
  bool keyPressed[static_cast<int>(Key::Count)] = {};
  bool keyHeld[static_cast<int>(Key::Count)] = {};

 private:
  std::vector<Event> pending_;
};

}  // namespace engine
