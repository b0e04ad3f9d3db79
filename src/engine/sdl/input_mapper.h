#pragma once

#include "engine/engine.h"
#include "engine/input.h"

#include <glm/vec2.hpp>

#include <cstdint>

union SDL_Event;

namespace engine::sdl {

/// Turns SDL events into the engine's input: the left mouse button, the first finger and the
/// space bar are one primary pointer (down when the first of them goes down, up when the last
/// lets go), at pixel positions with the origin at the bottom left, y up. Keys map to engine::Key.
class InputMapper {
 public:
  /// What the window should do beside feeding input.
  /// Back: Escape went down, which quits unless the game answers it (Application::EscapeHandledByGame).
  /// Pause and Resume: minimised and restored; Blur and Focus: focus lost and back (FocusTracker).
  enum class Action { None, Quit, Back, ToggleFullScreen, Resized, Pause, Resume, Focus, Blur };

  /// Window size in points (mouse coordinates) and drawable size in pixels (the Screen's).
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  /// Feeds `event` into `input`; answers what else it asks of the window.
  Action Handle(const SDL_Event& event, InputState& input);
  /// Where the pointer was last seen, in pixels (the screen's centre before any).
  glm::vec2 LastPosition() const { return last_; }

 private:
  glm::vec2 MousePixel(int x, int y) const;
  void Press(InputState& input, glm::vec2 at);
  void Release(InputState& input, glm::vec2 at);

  int windowWidth_ = 1;
  int windowHeight_ = 1;
  int pixelWidth_ = 1;
  int pixelHeight_ = 1;
  glm::vec2 last_{0.5f, 0.5f};
  bool seen_ = false;
  bool mouseHeld_ = false;
  bool spaceHeld_ = false;
  bool fingerHeld_ = false;
  std::int64_t finger_ = 0;
  int holders_ = 0;
};

/// Whether the game is in front: its window focused and not minimised. As a phone's app sent to
/// the background, the application pauses while either is lost and resumes once both are back.
class FocusTracker {
 public:
  /// Applies a Pause, Resume, Focus or Blur action to `engine`; false (nothing done) for others.
  bool Apply(InputMapper::Action action, Engine& engine);
  bool InFront() const { return focused_ && !minimised_; }

 private:
  bool focused_ = true;
  bool minimised_ = false;
};

}  // namespace engine::sdl
