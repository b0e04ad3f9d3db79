#pragma once

#include "engine/ref.h"
#include "ui/label.h"
#include "ui/tweener.h"

#include <string>
#include <vector>

/// Counts a number from `from` to `to` in the label on its object. By default the digits roll
/// like an odometer, most significant first, each unit step of a digit taking an equal share of
/// the run (the base tween's curve shapes each digit's roll); `b_disableTenth` counts straight.
class TweenLabel : public ui::Tweener {
 public:
  float from = 0.0f;
  float to = 0.0f;
  /// Number format of the value (see FormatNumber); empty: the shortest form.
  std::string s_toStringFormat;
  /// Minimum width, filled on the left with c_paddingChar; 0 or less: none.
  int i_padding = 0;
  char c_paddingChar = ' ';
  /// Text around the number, which stands for "{0}"; empty: the number alone.
  std::string s_format;
  /// Rounding, checked in this order: floor, ceil, round (halves to even).
  bool b_FloorToInt = false;
  bool b_CeilToInt = true;
  bool b_RoundToInt = false;
  bool b_disableTenth = false;

  float _val = 0.0f;
  engine::Ref<ui::Label> m_label;
  /// The digit roll's sections, most significant first: each digit's signed contribution to
  /// `to - from`, the digits, and their sum.
  std::vector<float> l_intv;
  std::vector<int> l_digits;
  int _totalSections = 0;

  /// The text the label shows for `value`.
  std::string Text(float value) const;

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  void RebuildSections();
  /// The value of the digit roll at raw factor `t`; false when there are no digits to roll.
  bool Roll(float t, float& value) const;
  float Rounded(float value) const;
  // The number in `s_toStringFormat`, or in the shortest form when that format is unknown
  // (then `unknownFormat` is set, when given).
  std::string Number(float value, bool* unknownFormat = nullptr) const;
  // The number padded and put in `s_format`.
  std::string Decorate(std::string number) const;
  bool warnedFormat_ = false;
  bool warnedLabel_ = false;
};
