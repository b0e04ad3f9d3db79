#include "engine/text_measure.h"

#include "engine/log.h"

namespace engine {
namespace {

std::shared_ptr<const TextMeasurer>& Registered() {
  static std::shared_ptr<const TextMeasurer> measurer;
  return measurer;
}

}  // namespace

void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) { Registered() = std::move(measurer); }

const TextMeasurer* RegisteredTextMeasurer() { return Registered().get(); }

glm::vec2 MeasureText(std::string_view utf8, float fontSize, bool bold, float maxWidth) {
  if (const TextMeasurer* measurer = Registered().get()) return measurer->Measure(utf8, fontSize, bold, maxWidth);
  // Once: a program that forgot to register the backend's measurer lays every label out at zero.
  static bool warned = false;
  if (!warned) {
    warned = true;
    Log::Error("Text: no text measurer is registered, so text measures zero");
  }
  return glm::vec2(0.0f);
}

}  // namespace engine
