/*
 * Feeds hand-built SDL events to an InputMapper and checks the InputState they change and the
 * Action handed back. Handle collects into the state, and Latch then turns what was collected into
 * one frame's pressed, held and released flags, so a test handles some events, latches, then
 * reads. Pointer positions come out in pixels with y pointing up, whether they began as mouse
 * points or finger fractions. The last test applies a run of actions to a FocusTracker and checks
 * the pause state it gives an engine.
 */
#include "engine/sdl/input_mapper.h"

#include "engine/engine.h"
#include "engine/testing/world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>

namespace engine::sdl {
namespace {

using Action = InputMapper::Action;

// SDL_Event is a union, so only the member that belongs to the type is filled; for motion the
// button argument is dropped.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = button;
  }
  return e;
}

// x and y are fractions of the window, 0 to 1 from the top left, where Mouse takes window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The scancode stays 0, SDL_SCANCODE_UNKNOWN, so the mapper has only the keycode to go by; a test
// about a physical key sets the scancode afterwards.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// GoogleTest builds a new fixture for each test, so a button or finger left down in one cannot
// leak into the next.
class InputMapperTest : public ::testing::Test {
 protected:
  // A 540 x 960 window on a screen with two pixels per point.
  void SetUp() override { mapper_.SetSizes(540, 960, 1080, 1920); }
  // Each call ends a frame, and the flags of the frame before go with it. The result is input_
  // itself, not a copy, so a second flag of the same frame is read through the reference or
  // input_, not by calling again.
  InputState& Latched() {
    input_.Latch();
    return input_;
  }
  InputMapper mapper_;
  InputState input_;
};

TEST_F(InputMapperTest, MouseMapsToPixelsFromTheBottomLeft) {
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0), input_);
  InputState& s = Latched();
  EXPECT_TRUE(s.primaryPressed);
  EXPECT_TRUE(s.primaryHeld);
  // Two pixels per point, and y flips: the window's top edge becomes 1920 - 0 * 2 = 1920.
  EXPECT_EQ(s.primaryPosition, glm::vec2(0, 1920));
  mapper_.Handle(Mouse(SDL_MOUSEMOTION, 270, 720), input_);
  // x is 270 * 2 = 540 and y is 1920 - 720 * 2 = 480.
  EXPECT_EQ(Latched().primaryPosition, glm::vec2(540, 480));
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONUP, 540, 960), input_);
  EXPECT_TRUE(Latched().primaryReleased);
  EXPECT_FALSE(input_.primaryHeld);
  EXPECT_EQ(input_.primaryPosition, glm::vec2(1080, 0));
}

TEST_F(InputMapperTest, OtherButtonsAndTouchMouseEchoesAreIgnored) {
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT), input_);
  // SDL can send a touch a second time as a mouse event with this id; taking it would count one
  // touch as two pointers.
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), input_);
  EXPECT_FALSE(Latched().primaryPressed);
}

TEST_F(InputMapperTest, TheFirstFingerIsThePointer) {
  mapper_.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), input_);
  mapper_.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), input_);  // a second finger: ignored
  InputState& s = Latched();
  EXPECT_TRUE(s.primaryPressed);
  // x is 0.5 * 1080 = 540 and y is 1920 - 0.25 * 1920 = 1440.
  EXPECT_EQ(s.primaryPosition, glm::vec2(540, 1440));
  mapper_.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), input_);
  // Finger 8 never became the pointer, so lifting it must not end the hold of finger 7.
  EXPECT_FALSE(Latched().primaryReleased);
  mapper_.Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), input_);
  mapper_.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), input_);
  EXPECT_TRUE(Latched().primaryReleased);
  EXPECT_EQ(input_.primaryPosition, glm::vec2(270, 960));
}

TEST_F(InputMapperTest, SpaceIsThePointerTooAndHeldSourcesShareOnePress) {
  mapper_.Handle(Mouse(SDL_MOUSEMOTION, 100, 200), input_);
  EXPECT_EQ(mapper_.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), input_), Action::None);
  InputState& s = Latched();
  EXPECT_TRUE(s.primaryPressed);
  EXPECT_TRUE(s.keyPressed[static_cast<int>(Key::Space)]);
  // A key has no position, so the press lands where the last motion left the pointer: 100 * 2 =
  // 200 and 1920 - 200 * 2 = 1520.
  EXPECT_EQ(s.primaryPosition, glm::vec2(200, 1520));

  // Mouse down while space is held: no second press; the pointer lets go with the last one.
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), input_);
  mapper_.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1), input_);  // auto-repeat
  EXPECT_FALSE(Latched().primaryPressed);
  mapper_.Handle(KeyEvent(SDL_KEYUP, SDLK_SPACE), input_);
  EXPECT_FALSE(Latched().primaryReleased);
  EXPECT_TRUE(input_.primaryHeld);
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 200), input_);
  EXPECT_TRUE(Latched().primaryReleased);
}

TEST_F(InputMapperTest, KeysAndWindowEventsAskTheWindowForActions) {
  struct Case {
    SDL_Event event;
    Action action;
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const Case cases[] = {
      {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), Action::Back},
      {KeyEvent(SDL_KEYDOWN, SDLK_F11), Action::ToggleFullScreen},
      {KeyEvent(SDL_KEYUP, SDLK_F11), Action::None},
      {KeyEvent(SDL_KEYDOWN, SDLK_a), Action::None},
      {quit, Action::Quit},
      {WindowEvent(SDL_WINDOWEVENT_RESIZED), Action::Resized},
      {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), Action::Pause},
      {WindowEvent(SDL_WINDOWEVENT_RESTORED), Action::Resume},
      {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Action::Focus},
  };
  // No latch comes between the cases, so F11 going down and up falls in one frame: below it reads
  // as pressed yet no longer held.
  for (const Case& c : cases) EXPECT_EQ(mapper_.Handle(c.event, input_), c.action);
  InputState& s = Latched();
  EXPECT_TRUE(s.keyPressed[static_cast<int>(Key::Escape)]);
  EXPECT_TRUE(s.keyPressed[static_cast<int>(Key::F11)]);
  EXPECT_FALSE(s.keyHeld[static_cast<int>(Key::F11)]);
}

TEST_F(InputMapperTest, LosingFocusReleasesAHeldPointer) {
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), input_);
  // Uses up the frame with the press, so that the next latch shows only what losing focus did.
  Latched();
  EXPECT_EQ(mapper_.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input_), Action::Blur);
  EXPECT_TRUE(Latched().primaryReleased);
  // The button's real release, arriving later, does nothing more.
  mapper_.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 10), input_);
  EXPECT_FALSE(Latched().primaryReleased);
}

// Typing into a text field: the text arrives as typed, and a space is a character, not a press.
TEST_F(InputMapperTest, TypedTextArrivesAndWhileTypingSpaceIsNoPress) {
  auto typed = [](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
  };
  // The mapper reads this flag from the state it is given; without it the space below would press
  // the pointer as well.
  input_.textEntry = true;
  mapper_.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE), input_);
  // Two text events in one frame are joined in order; the second is a single character of two
  // UTF-8 bytes.
  mapper_.Handle(typed("a "), input_);
  mapper_.Handle(typed("\xC3\xA9"), input_);
  mapper_.Handle(KeyEvent(SDL_KEYUP, SDLK_SPACE), input_);
  InputState& s = Latched();
  EXPECT_EQ(s.text, "a \xC3\xA9");
  EXPECT_TRUE(s.keyPressed[static_cast<int>(Key::Space)]);
  EXPECT_FALSE(s.primaryPressed);
  EXPECT_FALSE(s.primaryReleased);
  EXPECT_EQ(Latched().text, "");  // a frame's text is that frame's only

  // The key left of 1 is the backquote whatever the layout calls it.
  SDL_Event grave = KeyEvent(SDL_KEYDOWN, SDLK_CARET);
  grave.key.keysym.scancode = SDL_SCANCODE_GRAVE;
  mapper_.Handle(grave, input_);
  mapper_.Handle(KeyEvent(SDL_KEYDOWN, SDLK_TAB), input_);
  EXPECT_TRUE(Latched().keyPressed[static_cast<int>(Key::Backquote)]);
  EXPECT_TRUE(input_.keyPressed[static_cast<int>(Key::Tab)]);
}

// The application is in the background while the window is unfocused or minimised, and back
// only once it is neither.
TEST(FocusTracker, TheApplicationPausesWhileUnfocusedOrMinimised) {
  testing::World world;
  Engine& engine = world.GetEngine();
  FocusTracker focus;
  struct Step {
    InputMapper::Action action;
    bool paused;
  };
  // The steps build on each other. Blur and Pause give two reasons to be paused, so Focus alone
  // leaves the engine paused and Resume clears the last one. The final pair pauses by minimising
  // alone, with the focus kept.
  for (const Step& step : {Step{InputMapper::Action::Blur, true}, Step{InputMapper::Action::Pause, true},
                           Step{InputMapper::Action::Focus, true}, Step{InputMapper::Action::Resume, false},
                           Step{InputMapper::Action::Pause, true}, Step{InputMapper::Action::Resume, false}}) {
    EXPECT_TRUE(focus.Apply(step.action, engine));
    EXPECT_EQ(engine.AppFacts().paused, step.paused);
    EXPECT_EQ(focus.InFront(), !step.paused);
  }
  EXPECT_TRUE(engine.AppFacts().focused);
  // Back has nothing to do with focus, so Apply answers false and leaves it to the caller.
  EXPECT_FALSE(focus.Apply(InputMapper::Action::Back, engine));
}

}  // namespace
}  // namespace engine::sdl
