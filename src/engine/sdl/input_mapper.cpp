/*
 * Turns SDL events into pointer, key and text input, and answers what the window itself has to do
 * about them. Mouse, finger and space bar each have a held flag, and holders_ counts the flags
 * that are set, so the pointer goes down with the first and up with the last. Positions are scaled
 * by the sizes given to SetSizes, which therefore has to run before events are fed and again after
 * a resize. FocusTracker takes the answered actions and derives the engine's focus and pause from
 * them.
 */
#include "engine/sdl/input_mapper.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>

namespace engine::sdl {
namespace {

// Keys not listed give nothing, and Handle then drops the event.
std::optional<Key> MapKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_F11:
      return Key::F11;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_BACKQUOTE:
      return Key::Backquote;
    case SDLK_TAB:
      return Key::Tab;
    default:
      return std::nullopt;
  }
}

}  // namespace

void InputMapper::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  // At least 1 each, since MousePixel divides by the window's size.
  windowWidth_ = std::max(1, windowWidth);
  windowHeight_ = std::max(1, windowHeight);
  pixelWidth_ = std::max(1, pixelWidth);
  pixelHeight_ = std::max(1, pixelHeight);
  // Until a real position is known, a space bar press lands in the middle of the screen.
  if (!seen_) last_ = {static_cast<float>(pixelWidth_) * 0.5f, static_cast<float>(pixelHeight_) * 0.5f};
}

glm::vec2 InputMapper::MousePixel(int x, int y) const {
  // Mouse coordinates are window points from the top left; on high-density screens a point
  // spans several pixels.
  const float px = static_cast<float>(x) * static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  // In a 400 x 300 window with 800 x 600 pixels, the mouse at (100, 50) gives px 200 and py 100,
  // which flips to (200, 500).
  const float py = static_cast<float>(y) * static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return {px, static_cast<float>(pixelHeight_) - py};
}

void InputMapper::Press(InputState& input, glm::vec2 at) {
  last_ = at;
  seen_ = true;
  // Another holder joining an existing press only moves the pointer, so the game sees one press.
  if (holders_++ == 0) {
    input.PointerDown(at);
  } else {
    input.PointerMove(at);
  }
}

void InputMapper::Release(InputState& input, glm::vec2 at) {
  last_ = at;
  seen_ = true;
  // Testing for a positive count first keeps it from going below zero; while another holder
  // remains, this is only a move.
  if (holders_ > 0 && --holders_ == 0) {
    input.PointerUp(at);
  } else {
    input.PointerMove(at);
  }
}

InputMapper::Action InputMapper::Handle(const SDL_Event& event, InputState& input) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return Action::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      return Action::Pause;
    case SDL_APP_DIDENTERFOREGROUND:
      return Action::Resume;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          return Action::Resized;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return Action::Focus;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The matching release may never arrive once focus is gone.
          if (holders_ > 0) {
            holders_ = 0;
            // The flags are cleared together with the count, so a release that does arrive later
            // is ignored instead of ending a newer press.
            mouseHeld_ = spaceHeld_ = fingerHeld_ = false;
            input.PointerUp(last_);
          }
          return Action::Blur;
        case SDL_WINDOWEVENT_MINIMIZED:
          return Action::Pause;
        case SDL_WINDOWEVENT_RESTORED:
          return Action::Resume;
        default:
          return Action::None;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as synthetic mouse events; the finger events carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return Action::None;
      const glm::vec2 at = MousePixel(event.button.x, event.button.y);
      // A repeated press or a release without its press changes nothing, which keeps the count in
      // step with the flags.
      if (event.type == SDL_MOUSEBUTTONDOWN && !mouseHeld_) {
        mouseHeld_ = true;
        Press(input, at);
      } else if (event.type == SDL_MOUSEBUTTONUP && mouseHeld_) {
        mouseHeld_ = false;
        Release(input, at);
      }
      return Action::None;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return Action::None;
      // Remembered even with no button down, because a space bar press happens at this position.
      last_ = MousePixel(event.motion.x, event.motion.y);
      seen_ = true;
      input.PointerMove(last_);
      return Action::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL gives finger positions as fractions of the window from the top left: y 0.25 on 1920
      // pixels becomes 0.75 * 1920 = 1440 from the bottom.
      const glm::vec2 at{event.tfinger.x * static_cast<float>(pixelWidth_),
                         (1.0f - event.tfinger.y) * static_cast<float>(pixelHeight_)};
      if (event.type == SDL_FINGERDOWN) {
        // One finger is followed at a time; others are ignored until it lifts, and its id tells
        // its events from theirs.
        if (fingerHeld_) return Action::None;
        fingerHeld_ = true;
        finger_ = event.tfinger.fingerId;
        Press(input, at);
      } else if (fingerHeld_ && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERUP) {
          fingerHeld_ = false;
          Release(input, at);
        } else {
          last_ = at;
          input.PointerMove(at);
        }
      }
      return Action::None;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would otherwise report a held key as pressed again and again.
      if (event.key.repeat != 0) return Action::None;
      // The key left of 1 toggles the console whatever the keyboard's layout makes of it.
      const std::optional<Key> key =
          event.key.keysym.scancode == SDL_SCANCODE_GRAVE ? Key::Backquote : MapKey(event.key.keysym.sym);
      if (!key) return Action::None;
      const bool down = event.type == SDL_KEYDOWN;
      if (down) {
        input.KeyDown(*key);
      } else {
        input.KeyUp(*key);
      }
      if (*key == Key::Space) {
        // Typed into a text field, a space is a character; a press held from before still ends.
        if (down && !spaceHeld_ && !input.textEntry) {
          spaceHeld_ = true;
          Press(input, last_);
        } else if (!down && spaceHeld_) {
          spaceHeld_ = false;
          Release(input, last_);
        }
      }
      // The key has already reached the input by now, so the game sees Escape as well as the
      // window.
      if (down && *key == Key::Escape) return Action::Back;
      if (down && *key == Key::F11) return Action::ToggleFullScreen;
      return Action::None;
    }
    case SDL_TEXTINPUT:
      input.Text(event.text.text);
      return Action::None;
    default:
      return Action::None;
  }
}

bool FocusTracker::Apply(InputMapper::Action action, Engine& engine) {
  switch (action) {
    case InputMapper::Action::Pause:
      minimised_ = true;
      break;
    case InputMapper::Action::Resume:
      minimised_ = false;
      break;
    case InputMapper::Action::Blur:
      focused_ = false;
      break;
    case InputMapper::Action::Focus:
      focused_ = true;
      break;
    default:
      return false;
  }
  engine.SetFocused(focused_);
  // Worked out from both flags each time, so the order of events does not matter: restored but
  // still without focus stays paused until Focus arrives.
  engine.SetPaused(minimised_ || !focused_);
  return true;
}

}  // namespace engine::sdl
