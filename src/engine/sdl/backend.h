#pragma once

namespace engine::sdl {

/// Registers this backend's text measurer (DejaVu through SDL_ttf), PNG decoder and clipboard
/// with the engine. Call once at start-up, before any label is laid out or web texture decoded; calling
/// again changes nothing.
void RegisterBackend();

}  // namespace engine::sdl
