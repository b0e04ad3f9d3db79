#pragma once

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui {
class Tweener;
class PlayTween;
class Grid;
class Panel;
class Sprite;
class Texture;
}  // namespace ui

namespace tween {
class Tween;
class Sequence;
}  // namespace tween

namespace Brightfen {

/// The studio toolbox: static helpers only.
struct Utils {
  // ---- Text, numbers and time -------------------------------------------------------------
  // Time spans are std::chrono::milliseconds: whole milliseconds, as the engine's own spans
  // made from seconds are. Coarser durations (seconds, minutes) convert implicitly.

  /// True when every character is '0'..'9'; also for empty text.
  static bool IsDigitsOnly(std::string_view str);
  /// "[days.]mm:ss": days only when not 0; hours are never printed. A negative span prints each
  /// part negative ("-01:-05"), as the parts of a negative span are.
  static std::string TimeSpanToSecString(std::chrono::milliseconds span);
  /// TimeSpanToSecString followed by ":" and the hundredths of a second as two digits.
  static std::string TimeSpanToMinString(std::chrono::milliseconds span);
  /// TimeSpanToMinString of `seconds`, rounded to the nearest millisecond (halves away from 0).
  /// A non-finite or out-of-range value is logged as an error and prints as 0.
  static std::string SecondsToString(double seconds);
  /// The permutation of 0..count-1 numbered `factor` modulo count! in the factorial number
  /// system, most significant digit first: that digit picks the first element, so factor 0 is
  /// 0,1,...,count-1 and factor count!-1 is the reverse. Empty for count <= 0 (negative logged).
  static std::vector<int> GetNumberSequence(int count, std::uint64_t factor);
  /// True when `name` (UTF-8) has 1 to charLimit characters, no line break, and does not start
  /// with '_', '.' or white space (Unicode spaces included). Invalid UTF-8 is never valid.
  static bool NameValidation(std::string_view name, int charLimit);
  /// A number for comparing dot-separated versions: each part's first run of digits, the first
  /// part weighted 10000 and each next one a thousandth of the one before (10, 0.01, ...).
  /// A part without digits counts 0 and is reported through DebugLog.
  static double GetVersionVal(std::string_view ver);

  // ---- UI toolkit ---------------------------------------------------------------------------

  /// Resets `twn` to its beginning, sets its factor to `factor` (0 start, 1 end) and shows it
  /// there at once as a finished step, without running it. Nothing for none.
  static void ResetTween(ui::Tweener* twn, float factor);
  /// ResetTween(twn, forward ? 0 : 1), then plays it forward or backward. Nothing for none.
  static void ResetAndPlay(ui::Tweener* twn, bool forward);
  /// ResetTween on every tween that `playTween` controls (its group on its target, children
  /// included when it says so). Nothing for none.
  static void ResetTween(ui::PlayTween* playTween, float factor);
  /// The grid's children that take cells (inactive ones skipped while it hides them), sorted by
  /// its sorting rule; empty for none.
  static std::vector<engine::Transform*> RepositionGrid(const ui::Grid* grid);
  /// Scrolls a clipped panel back to its origin at once: clip offset (0, 0).
  static void ResetScroll(ui::Panel* panel);
  /// ResetScroll one frame later (after the layout of this frame settled); the panel may go meanwhile.
  static void ResetScrollNextFrame(ui::Panel* panel);
  /// Scrolls a clipped panel so that its clip offset becomes (x, y): the panel moves by the
  /// opposite amount, so its content moves while its visible region stays. At once when
  /// `immediate` or not `spring`; otherwise by a spring of `strength`.
  static void ScrollTo(ui::Panel* panel, float x, float y, bool immediate, float strength, bool spring);
  /// The widget's width from its height and its image's aspect ratio; nothing without an image.
  static void SetSpriteWidthByAspect(ui::Sprite* sprite);
  static void SetTextureWidthByAspect(ui::Texture* texture);

  // ---- Tweens and sequences ----------------------------------------------------------------

  /// Appends to `seq` a step as long as `uitwn`'s total duration that plays `uitwn` forward from
  /// its beginning when the step starts; answers `seq`. A missing tween appends nothing.
  static std::shared_ptr<tween::Sequence> WaitForUITween(std::shared_ptr<tween::Sequence> seq, ui::Tweener* uitwn);
  /// A library tween of `time` seconds that runs `a` when it starts (alone, or appended to a sequence).
  static std::shared_ptr<tween::Tween> ActionTween(std::function<void()> a, float time);
  /// Holds `seq` and starts it two frames later, once the objects it animates have started.
  static void StartSequenceSafely(const std::shared_ptr<tween::Sequence>& seq);
  /// A new sequence, started safely (StartSequenceSafely).
  static std::shared_ptr<tween::Sequence> ImmediateSequence();

  // ---- Scene objects -----------------------------------------------------------------------

  /// The first T on the object of `trans`, else on its parent, the parent's parent and so on;
  /// none when `trans` is none or nothing on the way up has one.
  template <typename T>
  static T* FindInParents(const engine::Transform* trans) {
    return trans ? trans->Object().GetComponentInParent<T>() : nullptr;
  }
  /// The names from the root object down to `trans`, joined by "/"; empty for none.
  static std::string GetHierarchyPath(const engine::Transform* trans);
  /// Moves `child` under `parent` with a zero local position, and optionally the identity
  /// rotation and unit scale.
  static void SetParentAndResetLocalTransform(engine::Transform* parent, engine::Transform* child, bool b_setRotation,
                                              bool b_setScale);
  /// Puts `go` and all its descendants on `layerNumber`.
  static void SetLayerRecursively(engine::SceneObject* go, int layerNumber);

  // ---- Collections --------------------------------------------------------------------------

  /// Key-value pairs to a map; a repeated key keeps the later value and logs a warning.
  template <typename K, typename V>
  static std::map<K, V> ListToDictionary(const std::vector<std::pair<K, V>>& list) {
    std::map<K, V> result;
    for (const auto& [key, value] : list) {
      if (!result.insert_or_assign(key, value).second) {
        engine::Log::Warning("ListToDictionary: a repeated key replaced an earlier value");
      }
    }
    return result;
  }

  /// A copy of the map; keys and values are copied by value, so pointers stay shared.
  template <typename K, typename V, typename Compare, typename Alloc>
  static std::map<K, V, Compare, Alloc> CloneDictionary(const std::map<K, V, Compare, Alloc>& source) {
    return source;
  }

  /// The map's entries as pairs, in key order.
  template <typename K, typename V, typename Compare, typename Alloc>
  static std::vector<std::pair<K, V>> DictionaryToList(const std::map<K, V, Compare, Alloc>& source) {
    return std::vector<std::pair<K, V>>(source.begin(), source.end());
  }

  /// A copy of one entry drawn uniformly through engine::Random; none for an empty list.
  /// Lists beyond INT_MAX entries draw from their first INT_MAX.
  template <typename T, typename Alloc>
  static std::optional<T> PickFromList(const std::vector<T, Alloc>& list) {
    if (list.empty()) return std::nullopt;
    const int size = static_cast<int>(std::min<std::size_t>(list.size(), INT_MAX));
    return list[static_cast<std::size_t>(engine::Random::Range(0, size))];
  }

  /// True when some entry of the sequence (vector, array, list ...) equals `value`.
  template <typename Sequence, typename Value>
  static bool Contains(const Sequence& items, const Value& value) {
    return std::find(std::begin(items), std::end(items), value) != std::end(items);
  }
};

}  // namespace Brightfen
