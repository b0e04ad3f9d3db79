#pragma once

#include "engine/draw_list.h"

#include <glm/vec2.hpp>

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// What the simulated Android activity puts on screen: toasts at the bottom, one after another,
/// over everything; native dialogs (modal, one at a time, the next waiting); one spinner or
/// progress-bar dialog. Pure state: the owner feeds it the real time, taps and the Back key and
/// asks it to draw, so it works the same with or without a window. Main thread only.
class ActivityOverlay {
 public:
  static constexpr double kShortToastSeconds = 2.0;
  static constexpr double kLongToastSeconds = 3.5;

  /// A button's array as the game gave it: its label first; {label, "dismiss"} only closes.
  using Button = std::vector<std::string>;

  /// What a tap or Back did that the game's Java side would hear of.
  struct Report {
    enum class Kind { DialogButton, ProgressCancelled };
    Kind kind;
    /// The pressed button's array, or the progress dialog's cancel-callback array.
    std::vector<std::string> array;
  };

  struct DialogView {
    std::string message;
    std::vector<Button> buttons;
  };
  struct ProgressView {
    std::string title;
    std::string message;
    bool bar;  // a progress bar; else a spinner
    bool cancelable;
    std::vector<std::string> cancelCallback;
    int progress;
    int max;
    bool autoClose;
  };

  /// Queues a toast; it shows once those before it are gone, for `seconds` from then.
  void ShowToast(std::string message, double seconds);
  /// Queues a dialog; `buttons` holds the present ones (non-empty arrays), at most three.
  void ShowDialog(std::string message, std::vector<Button> buttons);
  /// Puts up a spinner (`max` 0) or a progress bar of `max` steps, replacing the one up.
  void ShowProgress(ProgressView view);
  /// Moves the bar to `progress` (held to 0..max); at the maximum an auto-closing bar closes.
  /// False when no progress bar is up.
  bool UpdateProgress(int progress);
  /// Takes the spinner or bar down; false when none was up.
  bool DismissProgress();

  /// A dialog, spinner or bar is up: it takes every tap and the Back key.
  bool Modal() const { return !dialogs_.empty() || progress_.has_value(); }
  /// Starts the next toast when the current one's time is over.
  void Update(double now);
  /// A tap at a canvas point while Modal(): a dialog button closes the dialog (reported unless it
  /// dismisses); outside a cancelable spinner or bar cancels it (reported); outside a dialog
  /// without buttons closes it. Nothing when no dialog is up.
  std::vector<Report> Tap(glm::vec2 canvasPoint);
  /// The Back key: closes the top dialog (unreported, as Android's cancel) or cancels a
  /// cancelable spinner or bar (reported).
  std::vector<Report> Back();
  /// Adds the spinner or bar, the dialog over it and the toast over all to `list`.
  void Draw(engine::DrawList& list, double now) const;

  /// The toast on screen, or none.
  std::optional<std::string> Toast() const;
  /// Toasts waiting behind the one on screen.
  std::size_t ToastsWaiting() const { return toasts_.empty() ? 0 : toasts_.size() - 1; }
  /// The dialog on screen, or none.
  std::optional<DialogView> Dialog() const;
  std::size_t DialogsWaiting() const { return dialogs_.empty() ? 0 : dialogs_.size() - 1; }
  std::optional<ProgressView> Progress() const { return progress_; }

  /// The canvas rectangle of button `index` of a dialog with `count` buttons.
  static engine::Rect DialogButton(int index, int count);
  /// The dialog's card, and the spinner's or bar's card.
  static engine::Rect DialogCard();
  static engine::Rect ProgressCard();
  /// Where a toast is drawn (bottom centre of the screen).
  static engine::Rect ToastStrip(const std::string& message);

 private:
  struct PendingToast {
    std::string message;
    double seconds;
    std::optional<double> start;  // set when it comes on screen
  };

  std::deque<PendingToast> toasts_;
  std::deque<DialogView> dialogs_;
  std::optional<ProgressView> progress_;
};

}  // namespace platform
