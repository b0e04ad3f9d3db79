/*
 * Turns the run into a number, rounds it, formats it and writes it to a label. In the rolling mode
 * RebuildSections splits `to - from` into decimal digits at either end of the run, and Roll reads
 * those sections to find which digit is moving at the current factor. The straight mode skips both
 * and blends the end values. The number of either mode ends up in _val, which Number formats and
 * Decorate pads and frames.
 */
#include "ui_animation/tween_label.h"

#include "engine/log.h"
#include "ui_animation/number_format.h"

#include <cmath>
#include <optional>

void TweenLabel::RebuildSections() {
  l_digits.clear();
  l_intv.clear();
  _totalSections = 0;
  const double d = static_cast<double>(to) - static_cast<double>(from);
  // Peels the digits off from the units upward and inserts them in front; a difference below 1
  // gives none. For 250 the digits become 2, 5, 0, the contributions 200, 50, 0 and the sum 7; for
  // -250 only the contributions turn negative.
  for (double a = d; std::fabs(a) >= 1.0; a /= 10.0) {
    l_digits.insert(l_digits.begin(), static_cast<int>(std::fmod(std::fabs(std::trunc(a)), 10.0)));
  }
  const int n = static_cast<int>(l_digits.size());
  for (int k = 0; k < n; k++) {
    const double place = std::pow(10.0, k);
    const double contribution = place * std::trunc(std::fmod(d, place * 10.0) / place);
    l_intv.insert(l_intv.begin(), static_cast<float>(contribution));
  }
  for (int digit : l_digits) _totalSections += digit;
}

float TweenLabel::Rounded(float value) const {
  if (b_FloorToInt) return std::floor(value);
  if (b_CeilToInt) return std::ceil(value);
  // nearbyint in the default rounding mode sends halves to the even neighbour.
  if (b_RoundToInt) return std::nearbyint(value);
  return value;
}

bool TweenLabel::Roll(float t, float& value) const {
  const int n = static_cast<int>(l_digits.size());
  if (n == 0 || static_cast<int>(l_intv.size()) != n) return false;
  // For 250 at t = 0.5, s is 3.5: the hundreds use up 2, and the remaining 1.5 of 5 tens steps
  // gives local 0.3. On a linear curve with ceiling, 1.5 tens become 2, so the value is `from` +
  // 220.
  float s = static_cast<float>(_totalSections) * t;
  float sum = 0.0f;
  int i = 0;
  while (i < n - 1 && s > static_cast<float>(l_digits[i])) {
    sum += l_intv[i];
    s -= static_cast<float>(l_digits[i]);
    i++;
  }
  // A zero digit has no steps, so it counts as done instead of dividing by zero.
  const float local = l_digits[i] == 0 ? 1.0f : std::fmin(1.0f, s / static_cast<float>(l_digits[i]));
  const float curved = Curve().Length() > 0 ? Curve().Evaluate(local) : local;
  // The digit moves in whole steps of its place (hundreds, tens, ...), so the label passes
  // 100, 200, 300 and not 150; the units digit rounds as the label does.
  const float place = std::pow(10.0f, static_cast<float>(n - 1 - i));
  value = from + sum + Rounded(curved * l_intv[i] / place) * place;
  return true;
}

std::string TweenLabel::Number(float value, bool* unknownFormat) const {
  std::optional<std::string> number = FormatNumber(value, s_toStringFormat);
  if (unknownFormat != nullptr) *unknownFormat = !number;
  if (!number) number = FormatNumber(value, "");
  return *number;
}

std::string TweenLabel::Text(float value) const { return Decorate(Number(value)); }

std::string TweenLabel::Decorate(std::string text) const {
  // The width is counted in bytes and applied before s_format, so the surrounding text does not
  // count towards it.
  if (i_padding > 0 && static_cast<int>(text.size()) < i_padding) {
    text.insert(0, static_cast<std::size_t>(i_padding) - text.size(), c_paddingChar);
  }
  if (s_format.empty()) return text;
  std::string out;
  const std::string placeholder = "{0}";
  std::size_t at = 0;
  for (std::size_t hit; (hit = s_format.find(placeholder, at)) != std::string::npos; at = hit + placeholder.size()) {
    out.append(s_format, at, hit - at);
    out += text;
  }
  out.append(s_format, at, std::string::npos);
  return out;
}

void TweenLabel::OnUpdate(float factor, bool /*isFinished*/) {
  if (b_disableTenth || from == to) {
    _val = (1.0f - factor) * from + factor * to;
  } else {
    // Roll applies the curve within each digit itself, so it gets Factor() and not `factor`.
    const float t = Factor();
    if (t == 0.0f || t == 1.0f) RebuildSections();
    // Without a whole digit to roll the label stays as it is.
    if (!Roll(t, _val)) return;
  }
  _val = Rounded(_val);

  if (!m_label) m_label = GetComponent<ui::Label>();
  if (!m_label) {
    if (!warnedLabel_) engine::Log::Error("TweenLabel on \"" + Name() + "\" has no label to show its number in");
    warnedLabel_ = true;
    return;
  }
  bool unknownFormat = false;
  std::string number = Number(_val, &unknownFormat);
  if (unknownFormat && !s_toStringFormat.empty() && !warnedFormat_) {
    warnedFormat_ = true;
    engine::Log::Warning("TweenLabel on \"" + Name() + "\": unknown number format \"" + s_toStringFormat +
                         "\"; the number is shown in its shortest form");
  }
  m_label->SetText(Decorate(std::move(number)));
}
