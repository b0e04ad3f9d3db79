/*
 * Turns sampled keys into console commands and, while the console is open, draws the log, the
 * frame timing and labels over the scene's objects. OnEnable hooks the console into the engine's
 * input event and log. From then on takeKeys times the frames, edits the command line and hands
 * finished lines to DevCommands, and AfterUpdate redraws from the state this leaves. DevConsoleLog
 * may be written by any thread, so its mutex guards the lines and refreshView works on copies of
 * them. OnDisable removes both hooks.
 */
#include "dev_console/dev_console.h"

#include "dev_console/dev_commands.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/number_text.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/ball_controller.h"
#include "game/bat_controller.h"
#include "screens/game_freeze.h"
#include "ui/root.h"
#include "ui/widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

engine::Ref<DevConsole>& Registered() {
  static engine::Ref<DevConsole> console;
  return console;
}

// Clip counts this in bytes, so a line with accented or Asian text shows fewer than 92 characters.
constexpr std::size_t kShownCharacters = 92;
constexpr std::size_t kKeptHistory = 32;

// The first `count` bytes of `text`, not cutting a UTF-8 character, with "…" when cut.
std::string Clip(const std::string& text, std::size_t count) {
  if (text.size() <= count) return text;
  // Steps back while the first byte left out is a continuation byte (10xxxxxx), so the cut falls
  // in front of a whole character. With "aé" (bytes 61 C3 A9) and a count of 2, byte 2 is a
  // continuation, end becomes 1 and the result is "a…". The ellipsis adds three bytes beyond
  // `count`.
  std::size_t end = count;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end--;
  return text.substr(0, end) + "\xE2\x80\xA6";
}

// Removes bytes from the end up to and including the first that is not a UTF-8 continuation, so
// one Backspace takes a whole "é" and not half of it. Empty text stays empty.
void DropLastCharacter(std::string& text) {
  while (!text.empty()) {
    const bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
    text.pop_back();
    if (!continuation) break;
  }
}

// The lowest level a filter lets through, for DevConsoleLog::Last. The Warning filter therefore
// shows errors as well.
engine::LogLevel Least(DevConsole::Filter filter) {
  switch (filter) {
    case DevConsole::Filter::Warning:
      return engine::LogLevel::Warning;
    case DevConsole::Filter::Error:
      return engine::LogLevel::Error;
    case DevConsole::Filter::All:
      break;
  }
  return engine::LogLevel::Info;
}

engine::Color LevelColour(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Warning:
      return {1.0f, 0.784f, 0.239f, 1.0f};  // gold
    case engine::LogLevel::Error:
      return {1.0f, 0.420f, 0.357f, 1.0f};  // coral
    case engine::LogLevel::Info:
      break;
  }
  return {0.957f, 0.945f, 0.910f, 1.0f};  // chalk
}

// Rounds to one decimal, so 16.67 becomes "16.7". snprintf cuts a text too long for the buffer
// instead of writing past it.
std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Walks up the parents from `t`, starting with `t` itself, so a transform counts as being under
// itself.
bool Under(const engine::Transform& t, const engine::Transform& root) {
  for (const engine::Transform* p = &t; p != nullptr; p = p->Parent()) {
    if (p == &root) return true;
  }
  return false;
}

}  // namespace

// ---- The log -----------------------------------------------------------------------------------

void DevConsoleLog::Write(engine::LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  // One line comes in per call, so dropping a single old one is enough to hold the limit.
  if (lines_.size() > kKept) lines_.pop_front();
}

// Collects from the newest line backwards, so the scan can stop at `count` matches, then reverses
// into reading order. From info A, warning B, info C, error D, with a count of 2 and Warning as
// the least, it picks D then B and returns B, D. The level test relies on LogLevel rising with
// severity.
std::vector<DevConsoleLog::Line> DevConsoleLog::Last(std::size_t count, engine::LogLevel least) const {
  std::lock_guard lock(mutex_);
  std::vector<Line> out;
  for (auto it = lines_.rbegin(); it != lines_.rend() && out.size() < count; ++it) {
    if (it->level >= least) out.push_back(*it);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// ---- The console -------------------------------------------------------------------------------

DevConsole* DevConsole::Current() { return Registered().Get(); }

// Exact, lower-case words only; the "log" command turns none into a refusal.
std::optional<DevConsole::Filter> DevConsole::ParseFilter(std::string_view text) {
  if (text == "all") return Filter::All;
  if (text == "warning") return Filter::Warning;
  if (text == "error") return Filter::Error;
  return std::nullopt;
}

std::string DevConsole::FilterName(Filter filter) {
  switch (filter) {
    case Filter::Warning:
      return "warnings and errors";
    case Filter::Error:
      return "errors";
    case Filter::All:
      break;
  }
  return "all lines";
}

void DevConsole::OnEnable() {
  Registered() = this;
  // Created once and kept when the console is disabled, so the lines gathered earlier are still
  // there when it is enabled again.
  if (_log == nullptr) _log = std::make_shared<DevConsoleLog>();
  engine::Log::AddSink(_log);
  _inputToken = engine::Engine::Get().OnInputSampled().Add([this] { takeKeys(); });
  if (engine::SceneObject* view = go_view.Get()) view->SetActive(_open);
  if (engine::SceneObject* gizmos = go_gizmos.Get()) gizmos->SetActive(_open && _gizmos);
}

void DevConsole::OnDisable() {
  engine::Engine::Get().OnInputSampled().Remove(_inputToken);
  _inputToken = {};
  engine::Log::RemoveSink(_log);
  if (_open) engine::Input::SetTextEntry(false);
  // Another console may have registered itself in the meantime, and its entry must stay.
  if (Registered().Get() == this) Registered() = nullptr;
}

void DevConsole::open() {
  if (_open) return;
  _open = true;
  engine::Input::SetTextEntry(true);
  if (engine::SceneObject* view = go_view.Get()) view->SetActive(true);
  if (engine::SceneObject* gizmos = go_gizmos.Get()) gizmos->SetActive(_gizmos);
  // Fills the view at once, so it does not show the texts it had when it was last closed.
  refreshView();
  refreshGizmos();
}

void DevConsole::close() {
  if (!_open) return;
  _open = false;
  engine::Input::SetTextEntry(false);
  if (engine::SceneObject* view = go_view.Get()) view->SetActive(false);
  if (engine::SceneObject* gizmos = go_gizmos.Get()) gizmos->SetActive(false);
}

void DevConsole::showGizmos(bool on) {
  _gizmos = on;
  // While the console is closed only the wish is stored; open() applies it.
  if (engine::SceneObject* gizmos = go_gizmos.Get()) gizmos->SetActive(_open && on);
}

double DevConsole::framesPerSecond() const {
  const double total = std::accumulate(_frames.begin(), _frames.end(), 0.0);
  // Frames divided by the seconds they took: 30 frames of 0.02 s add up to 0.6 s, which gives 50
  // FPS and 20 ms per frame. The test avoids a division by zero before the first frame.
  return total > 0.0 ? static_cast<double>(_frames.size()) / total : 0.0;
}

double DevConsole::frameMilliseconds() const {
  if (_frames.empty()) return 0.0;
  return 1000.0 * std::accumulate(_frames.begin(), _frames.end(), 0.0) / static_cast<double>(_frames.size());
}

void DevConsole::takeKeys() {
  // Measured before the early return below, so the figures are already filled in when the console
  // opens.
  _frames.push_back(engine::Time::UnscaledDeltaTime());
  if (_frames.size() > kFrameWindow) _frames.pop_front();

  engine::InputState& in = engine::Engine::Get().InputEvents();
  auto pressed = [&in](engine::Key key) { return in.keyPressed[static_cast<int>(key)]; };
  const bool toggle = pressed(engine::Key::Backquote);
  // A closed console leaves the input untouched for the game, apart from the key that opens it.
  if (!_open && !toggle) return;

  if (toggle) {
    if (_open) {
      close();
    } else {
      open();
    }
  } else if (pressed(engine::Key::Escape)) {
    close();
  } else {
    for (char c : in.text) {
      // Skips the toggle key and control characters. The cast matters: where char is signed, the
      // bytes of a UTF-8 character are negative and would pass for control characters.
      if (c == '`' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
      if (_input.size() < kMaxInput) _input += c;
    }
    if (pressed(engine::Key::Backspace)) DropLastCharacter(_input);
    if (pressed(engine::Key::Up)) recall(-1);
    if (pressed(engine::Key::Down)) recall(1);
    if (pressed(engine::Key::Tab)) {
      _filter = _filter == Filter::All ? Filter::Warning : _filter == Filter::Warning ? Filter::Error : Filter::All;
    }
    if (pressed(engine::Key::Enter)) runInput();
  }
  // What the console took is nobody else's.
  for (const engine::Key key :
       {engine::Key::Backquote, engine::Key::Escape, engine::Key::Enter, engine::Key::Space, engine::Key::Backspace,
        engine::Key::Tab, engine::Key::Up, engine::Key::Down, engine::Key::Left, engine::Key::Right}) {
    // This is also reached on the frame that closes the console, so the Escape that closed it does
    // not act on the game as well.
    in.keyPressed[static_cast<int>(key)] = false;
  }
  in.text.clear();
}

void DevConsole::runInput() {
  // The line is copied and the input, history and recall position are settled before the command
  // runs, since a command may act on this console, as "console close" does.
  const std::string line = _input;
  _input.clear();
  if (line.find_first_not_of(" \t") == std::string::npos) return;
  // A line entered twice in a row is kept once, so Up does not stop at it twice.
  if (_history.empty() || _history.back() != line) _history.push_back(line);
  if (_history.size() > kKeptHistory) _history.erase(_history.begin());
  _recalled = _history.size();
  DevCommands::Get().Run(line);
}

// `_recalled` runs from 0, the oldest line, to the history's size, which stands for the empty line
// below the newest. With three lines it rests at 3; Up goes to 2, the newest, and Down returns to
// 3 and clears the input. Both ends hold, so further presses stay there.
void DevConsole::recall(int step) {
  if (_history.empty()) return;
  if (_recalled > _history.size()) _recalled = _history.size();
  if (step < 0 && _recalled > 0) _recalled--;
  if (step > 0 && _recalled < _history.size()) _recalled++;
  _input = _recalled < _history.size() ? _history[_recalled] : std::string();
}

void DevConsole::AfterUpdate() {
  if (!_open) return;
  refreshView();
  refreshGizmos();
}

void DevConsole::refreshView() {
  if (ui::Label* stats = l_stats.Get()) {
    const std::string scale = engine::ShortestText(GameFreeze::RunningTimeScale(), engine::ShortestLayout::General);
    stats->SetText(OneDecimal(framesPerSecond()) + " FPS   " + OneDecimal(frameMilliseconds()) + " ms   time x" +
                   scale + (GameFreeze::Frozen() ? " (paused)" : ""));
  }
  if (ui::Label* filter = l_filter.Get()) filter->SetText("log: " + FilterName(_filter) + " (Tab)");
  const std::vector<DevConsoleLog::Line> lines =
      _log ? _log->Last(l_lines.size(), Least(_filter)) : std::vector<DevConsoleLog::Line>{};
  for (std::size_t i = 0; i < l_lines.size(); i++) {
    ui::Label* label = l_lines[i].Get();
    if (label == nullptr) continue;
    // The newest line sits at the bottom, next to the command line.
    const std::size_t blank = l_lines.size() - lines.size();
    // With 22 labels and 5 lines, blank is 17: labels 0 to 16 are emptied and label 17 shows
    // lines[0]. Last returns no more lines than there are labels, so the subtraction cannot wrap
    // around.
    if (i < blank) {
      label->SetText("");
      continue;
    }
    const DevConsoleLog::Line& line = lines[i - blank];
    label->SetText(Clip(line.text, kShownCharacters));
    label->SetColor(LevelColour(line.level));
  }
  if (ui::Label* input = l_input.Get()) input->SetText("> " + Clip(_input, kShownCharacters) + "_");
}

void DevConsole::refreshGizmos() {
  if (!_gizmos || l_gizmos.empty()) return;
  const engine::Transform& own = GetTransform();
  std::size_t used = 0;
  auto place = [&](const std::string& name, glm::vec2 at) {
    if (used >= l_gizmos.size()) return;
    ui::Label* label = l_gizmos[used].Get();
    if (label == nullptr) return;
    used++;
    label->SetText(name);
    label->GetTransform().SetPosition({at.x, at.y, 0.0f});
  };
  for (engine::SceneObject* object : engine::Engine::Get().ActiveScene().Objects()) {
    if (used >= l_gizmos.size()) break;
    // Leaves out the console's own objects, which would otherwise be labelled too.
    if (!object->IsAlive() || !object->ActiveInHierarchy() || Under(object->GetTransform(), own)) continue;
    // What moves in play, and what takes a tap (not the veils that cover the whole screen).
    if (object->GetComponent<BallController>() != nullptr || object->GetComponent<BatController>() != nullptr) {
      const glm::vec3 p = object->GetTransform().Position();
      place(object->Name(), {p.x, p.y});
      continue;
    }
    const ui::Widget* widget = object->GetComponent<ui::Widget>();
    if (widget == nullptr || !widget->HitTarget() || !widget->IsActiveAndEnabled()) continue;
    // Both sizes must be reached, so a wide but low bar still gets its label.
    if (widget->Width() >= 1000.0f && widget->Height() >= 1500.0f) continue;
    place(object->Name(), ui::Root::ScreenToCanvas(ui::Root::ScreenCentreOf(*widget)));
  }
  // Labels not used this time are switched off, or they would keep the names and places of an
  // earlier frame.
  for (std::size_t i = 0; i < l_gizmos.size(); i++) {
    if (ui::Label* label = l_gizmos[i].Get()) label->Object().SetActive(i < used);
  }
}
