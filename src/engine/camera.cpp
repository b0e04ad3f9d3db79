/*
 * Answers a camera's pixel size from its target texture or the screen, caching neither.
 */
#include "engine/camera.h"

#include "engine/screen.h"

namespace engine {

int Camera::PixelWidth() const { return target_ != nullptr ? target_->Width() : Screen::Width(); }

int Camera::PixelHeight() const { return target_ != nullptr ? target_->Height() : Screen::Height(); }

}  // namespace engine
