#include "foundation/utils.h"

#include "engine/ref.h"
#include "foundation/development.h"
#include "tween/tweens.h"
#include "ui/grid.h"
#include "ui/panel.h"
#include "ui/play_tween.h"
#include "ui/spring_panel.h"
#include "ui/sprite.h"
#include "ui/texture.h"
#include "ui/tweener.h"

#include <array>
#include <cmath>
#include <numeric>

namespace Brightfen {
namespace {

constexpr std::int64_t kMsPerSecond = 1000;
constexpr std::int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr std::int64_t kMsPerDay = 24 * 60 * kMsPerMinute;
// The longest span the engine's clock type holds, in milliseconds.
constexpr double kMaxSpanMs = 922337203685477.0;

// At least two digits, the sign in front of them: -1 -> "-01".
std::string TwoDigits(std::int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return negative ? "-" + digits : digits;
}

// Next code point of UTF-8 text, advancing `at`; none for a malformed, overlong or surrogate
// sequence, so a broken name is rejected instead of miscounted.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0u) == 0xC0u) {
    extra = 1;
    cp = lead & 0x1Fu;
  } else if ((lead & 0xF0u) == 0xE0u) {
    extra = 2;
    cp = lead & 0x0Fu;
  } else if ((lead & 0xF8u) == 0xF0u) {
    extra = 3;
    cp = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  if (at + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;  // cut short
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    cp = (cp << 6u) | (next & 0x3Fu);
  }
  constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
  const bool overlong = cp < kSmallest[static_cast<std::size_t>(extra)];
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  at += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// The characters the engine's scripting runtime counts as white space.
bool IsWhiteSpace(char32_t c) {
  return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool Utils::IsDigitsOnly(std::string_view str) {
  return std::all_of(str.begin(), str.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Utils::TimeSpanToSecString(std::chrono::milliseconds span) {
  const std::int64_t ms = span.count();
  const std::int64_t days = ms / kMsPerDay;
  std::string text = days != 0 ? std::to_string(days) + "." : std::string();
  text += TwoDigits((ms / kMsPerMinute) % 60);
  text += ':';
  text += TwoDigits((ms / kMsPerSecond) % 60);
  return text;
}

std::string Utils::TimeSpanToMinString(std::chrono::milliseconds span) {
  return TimeSpanToSecString(span) + ":" + TwoDigits((span.count() % kMsPerSecond) / 10);
}

std::string Utils::SecondsToString(double seconds) {
  const double ms = seconds * 1000.0;
  if (!std::isfinite(ms) || std::fabs(ms) > kMaxSpanMs) {
    engine::Log::Error("SecondsToString: " + std::to_string(seconds) + " seconds is no time span");
    return TimeSpanToMinString(std::chrono::milliseconds(0));
  }
  return TimeSpanToMinString(std::chrono::milliseconds(std::llround(ms)));
}

std::vector<int> Utils::GetNumberSequence(int count, std::uint64_t factor) {
  if (count < 0) {
    engine::Log::Error("GetNumberSequence: a negative count (" + std::to_string(count) + ")");
    return {};
  }
  // k! up to 20! fits 64 bits; a larger factorial exceeds every factor, so its digit is 0.
  constexpr int kLargestFactorial = 20;
  std::array<std::uint64_t, kLargestFactorial + 1> factorial{};
  factorial[0] = 1;
  for (std::size_t k = 1; k < factorial.size(); ++k) factorial[k] = factorial[k - 1] * k;

  if (count <= kLargestFactorial) factor %= factorial[static_cast<std::size_t>(count)];
  std::vector<int> pool(static_cast<std::size_t>(count));
  std::iota(pool.begin(), pool.end(), 0);
  std::vector<int> sequence;
  sequence.reserve(pool.size());
  for (int place = count - 1; place >= 0; --place) {
    std::size_t pick = 0;
    if (place <= kLargestFactorial) {
      const std::uint64_t weight = factorial[static_cast<std::size_t>(place)];
      pick = static_cast<std::size_t>(factor / weight);
      factor %= weight;
    }
    sequence.push_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return sequence;
}

bool Utils::NameValidation(std::string_view name, int charLimit) {
  if (name.empty() || charLimit <= 0) return false;
  std::size_t at = 0;
  std::int64_t characters = 0;
  while (at < name.size()) {
    const std::optional<char32_t> c = NextCodePoint(name, at);
    if (!c || *c == U'\n' || *c == U'\r') return false;
    if (characters == 0 && (*c == U'_' || *c == U'.' || IsWhiteSpace(*c))) return false;
    if (++characters > charLimit) return false;
  }
  return true;
}

double Utils::GetVersionVal(std::string_view ver) {
  double total = 0.0;
  double weight = 10000.0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = ver.find('.', start);
    const std::string_view part =
        ver.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const std::size_t first = part.find_first_of("0123456789");
    if (first == std::string_view::npos) {
      DebugLog::LogError("GetVersionVal: no number in part \"" + std::string(part) + "\" of " + std::string(ver));
    } else {
      // Accumulated as a double: a run of any length stays a number instead of overflowing.
      double number = 0.0;
      for (std::size_t i = first; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        number = number * 10.0 + (part[i] - '0');
      }
      total += number * weight;
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
    weight /= 1000.0;
  }
  return total;
}

void Utils::ResetTween(ui::Tweener* twn, float factor) {
  if (twn == nullptr) return;
  twn->ResetToBeginning();
  twn->SetFactor(factor);
  twn->Sample(factor, true);
}

void Utils::ResetAndPlay(ui::Tweener* twn, bool forward) {
  if (twn == nullptr) return;
  ResetTween(twn, forward ? 0.0f : 1.0f);
  twn->Play(forward);
}

void Utils::ResetTween(ui::PlayTween* playTween, float factor) {
  if (playTween == nullptr) return;
  for (ui::Tweener* t : playTween->Tweens()) ResetTween(t, factor);
}

std::vector<engine::Transform*> Utils::RepositionGrid(const ui::Grid* grid) {
  return grid != nullptr ? grid->GetChildList() : std::vector<engine::Transform*>{};
}

void Utils::ResetScroll(ui::Panel* panel) { ScrollTo(panel, 0.0f, 0.0f, true, 0.0f, false); }

void Utils::ResetScrollNextFrame(ui::Panel* panel) {
  if (panel == nullptr) return;
  engine::Ref<ui::Panel> ref(panel);
  tween::Tweens::CallAfterFrames(1, [ref] { ResetScroll(ref.Get()); });
}

void Utils::ScrollTo(ui::Panel* panel, float x, float y, bool immediate, float strength, bool spring) {
  if (panel == nullptr) return;
  engine::Transform& t = panel->GetTransform();
  // Moving the panel by d and its clip offset by -d keeps the visible region where it is.
  const glm::vec2 offset = panel->ClipOffset();
  const glm::vec3 target = t.LocalPosition() + glm::vec3(offset.x - x, offset.y - y, 0.0f);
  if (immediate || !spring) {
    if (auto* running = panel->Object().GetComponent<ui::SpringPanel>()) running->SetEnabled(false);
    t.SetLocalPosition(target);
    panel->SetClipOffset({x, y});
    return;
  }
  ui::SpringPanel::Begin(*panel, target, strength);
}

namespace {

// Keeps the widget's height and gives it the width of its picture's aspect.
void SetWidthByAspect(ui::Widget* widget) {
  if (widget == nullptr) return;
  const glm::vec2 size = widget->NaturalSize();
  if (size.x > 0.0f && size.y > 0.0f) widget->SetWidth(widget->Height() * size.x / size.y);
}

}  // namespace

void Utils::SetSpriteWidthByAspect(ui::Sprite* sprite) { SetWidthByAspect(sprite); }

void Utils::SetTextureWidthByAspect(ui::Texture* texture) { SetWidthByAspect(texture); }

std::shared_ptr<tween::Sequence> Utils::WaitForUITween(std::shared_ptr<tween::Sequence> seq, ui::Tweener* uitwn) {
  if (!seq || uitwn == nullptr) return seq;
  engine::Ref<ui::Tweener> ref(uitwn);
  seq->Append(ActionTween([ref] { ResetAndPlay(ref.Get(), true); }, uitwn->TotalDuration()));
  return seq;
}

std::shared_ptr<tween::Tween> Utils::ActionTween(std::function<void()> a, float time) {
  std::shared_ptr<tween::Tween> step = tween::Tweens::Interval(time);
  step->OnStart(std::move(a));
  return step;
}

void Utils::StartSequenceSafely(const std::shared_ptr<tween::Sequence>& seq) {
  if (!seq) return;
  seq->Pause();
  std::weak_ptr<tween::Sequence> weak = seq;
  tween::Tweens::CallAfterFrames(2, [weak] {
    if (auto s = weak.lock()) s->Play();
  });
}

std::shared_ptr<tween::Sequence> Utils::ImmediateSequence() {
  std::shared_ptr<tween::Sequence> seq = tween::Tweens::NewSequence();
  StartSequenceSafely(seq);
  return seq;
}

std::string Utils::GetHierarchyPath(const engine::Transform* trans) {
  std::string path;
  for (const engine::Transform* t = trans; t != nullptr; t = t->Parent()) {
    path = path.empty() ? t->Object().Name() : t->Object().Name() + "/" + path;
  }
  return path;
}

void Utils::SetParentAndResetLocalTransform(engine::Transform* parent, engine::Transform* child, bool b_setRotation,
                                            bool b_setScale) {
  if (child == nullptr) return;
  child->SetParent(parent, false);
  child->SetLocalPosition(glm::vec3(0.0f));
  if (b_setRotation) child->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (b_setScale) child->SetLocalScale(glm::vec3(1.0f));
}

void Utils::SetLayerRecursively(engine::SceneObject* go, int layerNumber) {
  if (go == nullptr) return;
  go->SetLayer(layerNumber);
  for (engine::Transform* child : go->GetTransform().Children()) SetLayerRecursively(&child->Object(), layerNumber);
}

}  // namespace Brightfen
