/*
 * Turns the events queued since the last frame into a view that stays fixed until the next Latch,
 * which the Input queries read from the engine's InputState. Latch replays the queue in arrival
 * order, so the last position and held state win.
 */
#include "engine/input.h"

#include "engine/engine.h"

namespace engine {

void InputState::Latch() {
  // Presses, releases and text last one frame. The held flags and the pointer position carry over,
  // since they change only when an event says so.
  primaryPressed = false;
  primaryReleased = false;
  for (bool& k : keyPressed) k = false;
  text.clear();
  for (const Event& e : pending_) {
    const int key = static_cast<int>(e.key);
    switch (e.kind) {
      case EventKind::PointerDown:
        primaryPressed = true;
        primaryHeld = true;
        primaryPosition = e.position;
        break;
      case EventKind::PointerUp:
        // A press and release within one frame leave both flags set and primaryHeld false, so a
        // quick tap is still seen.
        primaryReleased = true;
        primaryHeld = false;
        primaryPosition = e.position;
        break;
      case EventKind::PointerMove:
        primaryPosition = e.position;
        break;
      case EventKind::KeyDown:
        // A repeated KeyDown for a key already held is not a new press.
        if (!keyHeld[key]) keyPressed[key] = true;
        keyHeld[key] = true;
        break;
      case EventKind::KeyUp:
        keyHeld[key] = false;
        break;
      case EventKind::Text:
        text += e.text;
        break;
    }
  }
  pending_.clear();
}

bool Input::PrimaryPressedThisFrame() { return Engine::Get().InputEvents().primaryPressed; }
bool Input::PrimaryReleasedThisFrame() { return Engine::Get().InputEvents().primaryReleased; }
bool Input::PrimaryHeld() { return Engine::Get().InputEvents().primaryHeld; }
glm::vec2 Input::PrimaryPosition() { return Engine::Get().InputEvents().primaryPosition; }
bool Input::KeyPressedThisFrame(Key key) { return Engine::Get().InputEvents().keyPressed[static_cast<int>(key)]; }
bool Input::KeyHeld(Key key) { return Engine::Get().InputEvents().keyHeld[static_cast<int>(key)]; }
const std::string& Input::TextTyped() { return Engine::Get().InputEvents().text; }
bool Input::TextEntry() { return Engine::Get().InputEvents().textEntry; }
void Input::SetTextEntry(bool on) { Engine::Get().InputEvents().textEntry = on; }

}  // namespace engine
