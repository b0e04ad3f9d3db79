/*
 * Sizes a text label and emits its draw commands. A change to the text, font, overflow or an
 * accepted size goes through Relayout, which measures the text and then fits either the rectangle
 * to the text or the text to the rectangle. Fill reads those results, so it measures nothing
 * itself; it converts the world matrix to a position, angle and scale and adds effect copies ahead
 * of the text.
 */
#include "ui/label.h"

#include "engine/text_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ui {

// Gives an empty label its size at once: width 0 and one line of the default font size, 40.
Label::Label() { Relayout(); }

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Relayout();
}

void Label::SetFontSize(float size) {
  // Clamped before the comparison, so setting 0 on a label already at 1 changes nothing.
  size = std::max(1.0f, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  Relayout();
}

void Label::SetBold(bool bold) {
  if (bold == bold_) return;
  bold_ = bold;
  Relayout();
}

void Label::SetOverflow(Overflow overflow) {
  overflow_ = overflow;
  Relayout();
}

void Label::SetEffect(LabelEffect effect, engine::Color color, glm::vec2 distance) {
  effect_ = effect;
  effectColor_ = color;
  effectDistance_ = distance;
}

void Label::SetWidth(float width) {
  if (overflow_ == Overflow::ResizeFreely) return;
  Widget::SetWidth(width);
  Relayout();
}

void Label::SetHeight(float height) {
  if (overflow_ != Overflow::ShrinkContent) return;
  Widget::SetHeight(height);
  Relayout();
}

void Label::Relayout() {
  const float wrap = overflow_ == Overflow::ResizeHeight ? Width() : 0.0f;
  const glm::vec2 measured =
      text_.empty() ? glm::vec2(0.0f, fontSize_) : engine::MeasureText(text_, fontSize_, bold_, wrap);
  printedFontSize_ = fontSize_;
  printed_ = measured;
  switch (overflow_) {
    case Overflow::ResizeFreely:
      // The calls name Widget's versions because the label's own overrides would ignore the size
      // or call Relayout again.
      Widget::SetWidth(measured.x);
      Widget::SetHeight(std::max(measured.y, fontSize_));
      break;
    case Overflow::ResizeHeight:
      Widget::SetHeight(std::max(measured.y, fontSize_));
      break;
    case Overflow::ShrinkContent: {
      // The tighter axis decides, and text that already fits is not enlarged. A text of 300 by 40
      // in a rectangle of 150 by 30 gives ratios 0.5 and 0.75, so k is 0.5 and a font size of 40
      // prints at 20.
      float k = 1.0f;
      if (measured.x > Width() && measured.x > 0.0f) k = std::min(k, Width() / measured.x);
      if (measured.y > Height() && measured.y > 0.0f) k = std::min(k, Height() / measured.y);
      printedFontSize_ = std::max(1.0f, fontSize_ * k);
      printed_ = measured * k;
      break;
    }
  }
}

engine::TextAlign Label::ResolvedAlign() const {
  switch (alignment_) {
    case Alignment::Left:
      return engine::TextAlign::Left;
    case Alignment::Center:
      return engine::TextAlign::Center;
    case Alignment::Right:
      return engine::TextAlign::Right;
    case Alignment::Automatic:
      break;
  }
  const float px = PivotOffset().x;
  if (px < 0.25f) return engine::TextAlign::Left;
  if (px > 0.75f) return engine::TextAlign::Right;
  return engine::TextAlign::Center;
}

void Label::Fill(FillContext& context) const {
  if (text_.empty()) return;
  const glm::mat4& m = context.toWorld;
  if (context.clipped) {
    // Skipped when its whole rectangle lies outside the clip; the renderer cuts the rest.
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    // The corners are taken through the matrix one by one, so the bounds also hold for a rotated
    // label.
    for (const glm::vec3& c : LocalCorners()) {
      const glm::vec2 w(m * glm::vec4(c, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    if (hi.x < context.clip.min.x || lo.x > context.clip.max.x || hi.y < context.clip.min.y ||
        lo.y > context.clip.max.y) {
      return;
    }
  }
  engine::DrawText text;
  text.text = text_;
  text.fontSize = printedFontSize_;
  text.bold = bold_;
  text.color = context.color;
  text.position = glm::vec2(m * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  text.pivot = PivotOffset();
  text.align = ResolvedAlign();
  text.maxWidth = overflow_ == Overflow::ResizeHeight ? Width() : 0.0f;
  // The first matrix column is the local x axis in world space: its direction is the rotation and
  // its length the x scale. A column of (0, 2) gives 90 degrees and a scale of 2.
  text.rotationDegrees = std::atan2(m[0][1], m[0][0]) * 180.0f / std::numbers::pi_v<float>;
  text.scale = {std::hypot(m[0][0], m[0][1]), std::hypot(m[1][0], m[1][1])};
  text.clipped = context.clipped;
  text.clip = context.clip;
  const auto addCopy = [&](glm::vec2 offset) {
    engine::DrawText copy = text;
    // The effect has its own colour but takes the context's alpha, so it fades along with the
    // text.
    copy.color = {effectColor_.r, effectColor_.g, effectColor_.b, effectColor_.a * context.alpha};
    // The fourth component is 0, so the offset is rotated and scaled but not translated a second
    // time.
    copy.position += glm::vec2(m * glm::vec4(offset.x, offset.y, 0.0f, 0.0f));
    context.list->Add(std::move(copy));
  };
  // The distance counts downwards while local y grows upwards, hence the minus.
  if (effect_ == LabelEffect::Shadow) addCopy({effectDistance_.x, -effectDistance_.y});
  if (effect_ == LabelEffect::Outline) {
    for (int dx = -1; dx <= 1; dx++) {
      for (int dy = -1; dy <= 1; dy++) {
        if (dx != 0 || dy != 0)
          addCopy({static_cast<float>(dx) * effectDistance_.x, static_cast<float>(dy) * effectDistance_.y});
      }
    }
  }
  context.list->Add(std::move(text));
}

}  // namespace ui
