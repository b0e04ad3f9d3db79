#pragma once

#include "ui/widget.h"

#include <glm/vec2.hpp>

#include <string>

namespace ui {

/// How a label's rectangle and its text fit: ResizeFreely sizes the rectangle to the text;
/// ShrinkContent keeps the rectangle and shrinks the text to fit it; ResizeHeight wraps the text
/// at the rectangle's width and sizes the height to it.
enum class Overflow { ResizeFreely, ShrinkContent, ResizeHeight };
/// Automatic aligns by the pivot (left pivots left, right pivots right, others centred).
enum class Alignment { Automatic, Left, Center, Right };
/// Shadow: one copy of the text offset by the effect's distance. Outline: eight copies around
/// it, the distance out in each direction, so it reads on any ground.
enum class LabelEffect { None, Shadow, Outline };

/// A widget that prints text in DejaVu Sans (bold or regular) at a font size in UI units per
/// line; lines break at '\n'. Its printed size is measured when the text or the font changes.
class Label : public Widget {
 public:
  Label();

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  /// UI units per line; values below 1 count as 1.
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool Bold() const { return bold_; }
  void SetBold(bool bold);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }
  Overflow GetOverflow() const { return overflow_; }
  void SetOverflow(Overflow overflow);
  LabelEffect Effect() const { return effect_; }
  /// A shadow of `color` offset by `distance` UI units right and down, or an outline that far out.
  void SetEffect(LabelEffect effect, engine::Color color = {0.0f, 0.0f, 0.0f, 0.5f}, glm::vec2 distance = {3.0f, 3.0f});

  /// The size of the text as printed (after shrinking).
  glm::vec2 PrintedSize() const { return printed_; }
  /// The font size as printed (smaller than FontSize() when shrunk to fit).
  float PrintedFontSize() const { return printedFontSize_; }

  /// Ignored while the size follows the text (ResizeFreely), otherwise as for any widget.
  void SetWidth(float width) override;
  /// Ignored unless the overflow is ShrinkContent.
  void SetHeight(float height) override;
  void Fill(FillContext& context) const override;

 private:
  void Relayout();
  engine::TextAlign ResolvedAlign() const;

  std::string text_;
  float fontSize_ = 40.0f;
  bool bold_ = false;
  Alignment alignment_ = Alignment::Automatic;
  Overflow overflow_ = Overflow::ResizeFreely;
  LabelEffect effect_ = LabelEffect::None;
  engine::Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
  glm::vec2 effectDistance_{3.0f, 3.0f};
  glm::vec2 printed_{0.0f};
  float printedFontSize_ = 40.0f;
};

}  // namespace ui
