/*
 * Keeps the queues of toasts and dialogs and the single progress view, and turns them into draw
 * commands and tap results. Callers add entries, Update moves the toast queue along by the clock,
 * and Tap and Back close things and return what has to be reported. The front of each queue is
 * what is on screen. Tap and Draw take their rectangles from the same static functions, so a
 * button reacts exactly where it is drawn. Canvas coordinates have their origin at the centre,
 * with y pointing up.
 */
#include "platform/activity_overlay.h"

#include "engine/text_measure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace platform {
namespace {

constexpr engine::Color kChalk{0xF4 / 255.0f, 0xF1 / 255.0f, 0xE8 / 255.0f, 1.0f};
constexpr engine::Color kNavy{0x14 / 255.0f, 0x1B / 255.0f, 0x3A / 255.0f, 1.0f};
constexpr engine::Color kGold{0xFF / 255.0f, 0xC8 / 255.0f, 0x3D / 255.0f, 1.0f};
constexpr engine::Color kSky{0x4F / 255.0f, 0xC3 / 255.0f, 0xF7 / 255.0f, 1.0f};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};

constexpr float kToastFont = 46.0f;
constexpr float kToastMaxText = 860.0f;
// Above a bottom banner (170 units), as a phone keeps toasts clear of the navigation bar.
constexpr float kToastBottom = 250.0f;
constexpr glm::vec2 kToastPadding{44.0f, 28.0f};

constexpr glm::vec2 kDialogSize{900.0f, 640.0f};
constexpr float kButtonHeight = 130.0f;
constexpr float kButtonGap = 30.0f;
constexpr float kCardInset = 40.0f;
constexpr glm::vec2 kProgressSize{900.0f, 480.0f};

engine::DrawText Text(std::string text, glm::vec2 at, float size, engine::Color color, bool bold = false,
                      float maxWidth = 0.0f) {
  engine::DrawText t;
  t.text = std::move(text);
  t.position = at;
  t.fontSize = size;
  t.color = color;
  t.bold = bold;
  t.maxWidth = maxWidth;
  return t;
}

// A card with a soft shadow: a darker copy of it a little down and to the right.
void Card(engine::DrawList& list, const engine::Rect& r, engine::Color color) {
  const glm::vec2 offset{10.0f, -14.0f};
  list.Add(engine::FlatQuad({r.min + offset, r.max + offset}, kShadow));
  list.Add(engine::FlatQuad(r, color));
}

void DimScreen(engine::DrawList& list) {
  const glm::vec2 half = engine::CanvasSize() * 0.5f;
  list.Add(engine::FlatQuad({-half, half}, kDim));
}

// Measures with the same font size, weight and maximum width that Draw uses for the toast, so the
// strip fits its text. Change them together.
glm::vec2 ToastTextSize(const std::string& message) {
  if (const engine::TextMeasurer* measurer = engine::RegisteredTextMeasurer()) {
    return measurer->Measure(message, kToastFont, false, kToastMaxText);
  }
  // No fonts (a bare test): about half an em a character, one line.
  const float width = std::min(kToastMaxText, static_cast<float>(message.size()) * kToastFont * 0.55f);
  // Ten bytes of text give 10 * 46 * 0.55 = 253 units. The size counts bytes, so non-ASCII text
  // comes out wider.
  return {width, kToastFont};
}

}  // namespace

void ActivityOverlay::ShowToast(std::string message, double seconds) {
  // The start stays unset here, and the time begins to run at the first Update that finds this
  // toast in front.
  toasts_.push_back({std::move(message), seconds, std::nullopt});
}

void ActivityOverlay::ShowDialog(std::string message, std::vector<Button> buttons) {
  if (buttons.size() > 3) buttons.resize(3);
  dialogs_.push_back({std::move(message), std::move(buttons)});
}

void ActivityOverlay::ShowProgress(ProgressView view) {
  // A bar gets at least one step because Draw divides by max. A spinner is forced to 0, which also
  // makes the clamp below set its progress to 0. The clamp needs this line first, since its upper
  // bound must not be below 0.
  view.max = view.bar ? std::max(1, view.max) : 0;
  view.progress = std::clamp(view.progress, 0, view.max);
  progress_ = std::move(view);
}

bool ActivityOverlay::UpdateProgress(int progress) {
  if (!progress_ || !progress_->bar) return false;
  progress_->progress = std::clamp(progress, 0, progress_->max);
  // Reaching the maximum closes the bar only through this call; a bar that ShowProgress puts up
  // already full stays. The answer is still true, because a bar was up when the call came.
  if (progress_->autoClose && progress_->progress >= progress_->max) progress_.reset();
  return true;
}

bool ActivityOverlay::DismissProgress() {
  if (!progress_) return false;
  progress_.reset();
  return true;
}

void ActivityOverlay::Update(double now) {
  while (!toasts_.empty()) {
    PendingToast& front = toasts_.front();
    if (!front.start) front.start = now;
    // A 2 second toast first seen at 10 stays until 12. If the next Update comes at 30, it is
    // removed and the following toast starts at 30 in the same loop, so at most one toast is timed
    // at once.
    if (now < *front.start + front.seconds) return;
    // The next one starts now, so a long stay in the background does not use up its time.
    toasts_.pop_front();
  }
}

std::vector<ActivityOverlay::Report> ActivityOverlay::Tap(glm::vec2 canvasPoint) {
  std::vector<Report> reports;
  // While a dialog is up the progress view beneath it gets no taps, as each path in this block
  // returns.
  if (!dialogs_.empty()) {
    const DialogView& dialog = dialogs_.front();
    const int count = static_cast<int>(dialog.buttons.size());
    for (int i = 0; i < count; i++) {
      if (!DialogButton(i, count).Contains(canvasPoint)) continue;
      // Copied before pop_front, which destroys the dialog that the reference points into.
      Button pressed = dialog.buttons[static_cast<std::size_t>(i)];
      dialogs_.pop_front();
      // The size test guards the index, as an array may hold the label alone. Such a button is
      // reported.
      if (!(pressed.size() >= 2 && pressed[1] == "dismiss")) {
        reports.push_back({Report::Kind::DialogButton, std::move(pressed)});
      }
      return reports;
    }
    // A dialog with no button would never close otherwise.
    if (count == 0 && !DialogCard().Contains(canvasPoint)) dialogs_.pop_front();
    return reports;
  }
  if (progress_ && progress_->cancelable && !ProgressCard().Contains(canvasPoint)) {
    // The callback array has to be copied into the report before the reset destroys it.
    reports.push_back({Report::Kind::ProgressCancelled, progress_->cancelCallback});
    progress_.reset();
  }
  return reports;
}

std::vector<ActivityOverlay::Report> ActivityOverlay::Back() {
  std::vector<Report> reports;
  if (!dialogs_.empty()) {
    // One press closes one dialog. A progress view beneath stays up and needs a press of its own,
    // and one that is not cancelable ignores the key.
    dialogs_.pop_front();
  } else if (progress_ && progress_->cancelable) {
    reports.push_back({Report::Kind::ProgressCancelled, progress_->cancelCallback});
    progress_.reset();
  }
  return reports;
}

std::optional<std::string> ActivityOverlay::Toast() const {
  if (toasts_.empty()) return std::nullopt;
  return toasts_.front().message;
}

std::optional<ActivityOverlay::DialogView> ActivityOverlay::Dialog() const {
  if (dialogs_.empty()) return std::nullopt;
  return dialogs_.front();
}

engine::Rect ActivityOverlay::DialogCard() { return {-kDialogSize * 0.5f, kDialogSize * 0.5f}; }

engine::Rect ActivityOverlay::ProgressCard() { return {-kProgressSize * 0.5f, kProgressSize * 0.5f}; }

// Shares the card's inner width of 820 evenly: two buttons are (820 - 30) / 2 = 395 wide, and the
// second starts at x = -450 + 40 + 425 = 15. The count is raised to at least 1 so that the
// division holds for a dialog without buttons.
engine::Rect ActivityOverlay::DialogButton(int index, int count) {
  const engine::Rect card = DialogCard();
  const float inner = card.max.x - card.min.x - 2.0f * kCardInset;
  const int n = std::max(1, count);
  const float width = (inner - kButtonGap * static_cast<float>(n - 1)) / static_cast<float>(n);
  const float x = card.min.x + kCardInset + static_cast<float>(index) * (width + kButtonGap);
  const float y = card.min.y + kCardInset;
  return {{x, y}, {x + width, y + kButtonHeight}};
}

engine::Rect ActivityOverlay::ToastStrip(const std::string& message) {
  const glm::vec2 half = engine::CanvasSize() * 0.5f;
  const glm::vec2 size = ToastTextSize(message) + 2.0f * kToastPadding;
  const float bottom = -half.y + kToastBottom;
  return {{-size.x * 0.5f, bottom}, {size.x * 0.5f, bottom + size.y}};
}

// Later entries are meant to lie over earlier ones, so the order of the three blocks sets the
// layers. With a progress view and a dialog both up, the screen is dimmed twice and the progress
// card lies under the second dimming.
void ActivityOverlay::Draw(engine::DrawList& list, double now) const {
  if (progress_) {
    DimScreen(list);
    const engine::Rect card = ProgressCard();
    Card(list, card, kChalk);
    list.Add(Text(progress_->title, {0.0f, card.max.y - 80.0f}, 60.0f, kNavy, true, 800.0f));
    list.Add(Text(progress_->message, {0.0f, card.max.y - 170.0f}, 46.0f, kNavy, false, 800.0f));
    if (progress_->bar) {
      const engine::Rect track{{card.min.x + 70.0f, card.min.y + 130.0f}, {card.max.x - 70.0f, card.min.y + 170.0f}};
      list.Add(engine::FlatQuad(track, {0.80f, 0.78f, 0.72f, 1.0f}));
      // ShowProgress and UpdateProgress keep progress within 0 to max and max at 1 or more, so
      // this lies between 0 and 1 and the fill stays inside the track.
      const float done = static_cast<float>(progress_->progress) / static_cast<float>(progress_->max);
      list.Add(engine::FlatQuad({track.min, {track.min.x + (track.max.x - track.min.x) * done, track.max.y}}, kSky));
      const int percent = static_cast<int>(std::lround(done * 100.0f));
      list.Add(Text(std::to_string(progress_->progress) + " / " + std::to_string(progress_->max) + "   " +
                        std::to_string(percent) + "%",
                    {0.0f, card.min.y + 75.0f}, 42.0f, kNavy));
    } else {
      // Twelve dots round a ring, the brightest one going round clockwise once a second with a
      // fading tail behind it.
      const glm::vec2 centre{0.0f, card.min.y + 120.0f};
      // Uses only the fraction of the current second: at 3.25 the head is dot 3. The remainder
      // keeps the index within 0 to 11.
      const int head = static_cast<int>(std::floor((now - std::floor(now)) * 12.0)) % 12;
      for (int i = 0; i < 12; i++) {
        // Dot 0 sits at the top, and the angle falls as i grows: dot 3 has angle 0, at the right,
        // which makes the order clockwise.
        const double angle = std::numbers::pi * (0.5 - i / 6.0);
        // Adding 12 keeps the difference from going negative. With the head at 3, dot 2 is 1/12
        // behind and nearly full, while dot 4 is 11/12 behind and has an alpha of about 0.31.
        const float behind = static_cast<float>((head - i + 12) % 12) / 12.0f;
        const glm::vec2 at = centre + glm::vec2(std::cos(angle), std::sin(angle)) * 60.0f;
        engine::Color dot = kSky;
        dot.a = 0.25f + 0.75f * (1.0f - behind);
        list.Add(engine::FlatQuad({at - glm::vec2(12.0f), at + glm::vec2(12.0f)}, dot));
      }
    }
  }
  if (!dialogs_.empty()) {
    const DialogView& dialog = dialogs_.front();
    DimScreen(list);
    const engine::Rect card = DialogCard();
    Card(list, card, kChalk);
    const float textTop = card.max.y - kCardInset;
    const float textBottom = card.min.y + kCardInset + kButtonHeight + kCardInset;
    // Centres the message in the space above the button row, from y = -110 to 280, so at 85. That
    // space is kept even when there are no buttons.
    list.Add(Text(dialog.message, {0.0f, (textTop + textBottom) * 0.5f}, 50.0f, kNavy, false, 800.0f));
    const int count = static_cast<int>(dialog.buttons.size());
    for (int i = 0; i < count; i++) {
      const engine::Rect button = DialogButton(i, count);
      list.Add(engine::FlatQuad(button, kGold));
      // Reading element 0 relies on ShowDialog being given non-empty arrays; it is not checked
      // here.
      list.Add(Text(dialog.buttons[static_cast<std::size_t>(i)][0], (button.min + button.max) * 0.5f, 50.0f, kNavy,
                    true, button.max.x - button.min.x - 20.0f));
    }
  }
  if (!toasts_.empty()) {
    const std::string& message = toasts_.front().message;
    const engine::Rect strip = ToastStrip(message);
    list.Add(engine::FlatQuad(strip, {0.20f, 0.20f, 0.22f, 0.92f}));
    list.Add(Text(message, (strip.min + strip.max) * 0.5f, kToastFont, {1.0f, 1.0f, 1.0f, 1.0f}, false, kToastMaxText));
  }
}

}  // namespace platform
