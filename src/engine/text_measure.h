#pragma once

#include <glm/vec2.hpp>

#include <memory>
#include <string_view>

namespace engine {

/// Sets text in the window backend's fonts to find its size. The toolkit measures labels through
/// this, so it needs no window library of its own.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  /// Size in canvas units of `utf8` at `fontSize` units per line; lines break at '\n' and, when
  /// `maxWidth` > 0, between words to fit it.
  virtual glm::vec2 Measure(std::string_view utf8, float fontSize, bool bold, float maxWidth) const = 0;
};

/// Makes `measurer` the one MeasureText asks (none: no measurer). The backend registers its own at
/// start-up; main thread only.
void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
/// The registered measurer, or none.
const TextMeasurer* RegisteredTextMeasurer();

/// The registered measurer's size of `utf8`. Zero size, and one logged error per run, when
/// nothing is registered.
glm::vec2 MeasureText(std::string_view utf8, float fontSize, bool bold, float maxWidth = 0.0f);

}  // namespace engine
