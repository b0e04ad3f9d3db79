/*
 * Checks that text measuring and image decoding go through whichever backend is registered, and
 * what they answer when there is none. Each test registers a small fake, calls the engine's free
 * function, then registers null and calls it again. The registration outlives the call that made
 * it, so ending on null also keeps the fake from reaching later tests.
 */
#include "engine/image_decoder.h"
#include "engine/testing/log_capture.h"
#include "engine/text_measure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Answers a size made from what it was asked, so a test sees every argument arrive.
class EchoMeasurer final : public engine::TextMeasurer {
 public:
  glm::vec2 Measure(std::string_view utf8, float fontSize, bool bold, float maxWidth) const override {
    // Three letters at size 10 in bold give 3 * 10 + 1000 = 1030, and the width limit comes back
    // unchanged as y.
    return {static_cast<float>(utf8.size()) * fontSize + (bold ? 1000.0f : 0.0f), maxWidth};
  }
};

// The first byte becomes the red value, which shows that the input arrived. Empty input gives
// null, standing for a failed decode.
class OnePixelDecoder final : public engine::ImageDecoder {
 public:
  std::shared_ptr<engine::Image> Decode(const std::vector<std::uint8_t>& bytes) const override {
    if (bytes.empty()) return nullptr;
    return std::make_shared<engine::Image>(engine::Image{1, 1, {bytes[0], 0, 0, 255}});
  }
};

TEST(TextMeasure, AsksTheRegisteredMeasurerAndMeasuresZeroWithoutOne) {
  engine::SetTextMeasurer(std::make_shared<EchoMeasurer>());
  EXPECT_NE(engine::RegisteredTextMeasurer(), nullptr);
  EXPECT_EQ(engine::MeasureText("abc", 10.0f, true, 70.0f), glm::vec2(1030.0f, 70.0f));
  // The width limit is left out here and reaches the measurer as 0.
  EXPECT_EQ(engine::MeasureText("ab", 5.0f, false), glm::vec2(10.0f, 0.0f));

  engine::SetTextMeasurer(nullptr);
  EXPECT_EQ(engine::RegisteredTextMeasurer(), nullptr);
  EXPECT_EQ(engine::MeasureText("abc", 10.0f, true), glm::vec2(0.0f));
}

TEST(ImageDecoder, AsksTheRegisteredDecoderAndSaysSoWithoutOne) {
  engine::SetImageDecoder(std::make_shared<OnePixelDecoder>());
  const std::shared_ptr<engine::Image> image = engine::DecodeImage({7});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->rgba[0], 7);
  EXPECT_EQ(engine::DecodeImage({}), nullptr);

  engine::SetImageDecoder(nullptr);
  engine::testing::LogCapture log;
  EXPECT_EQ(engine::DecodeImage({7}), nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Error, "Image: no image decoder is registered, so the image is not decoded"),
            1u);
}

}  // namespace
