// Linked into the test and benchmark programs whose labels measure text or whose web requests
// decode images: registers the SDL backend's measurer and decoder before main, as the game does
// at start-up, so layouts come out as in the game.
#include "engine/sdl/backend.h"

namespace {

const bool kRegistered = [] {
  engine::sdl::RegisterBackend();
  return true;
}();

}  // namespace
