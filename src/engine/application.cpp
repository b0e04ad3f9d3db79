/*
 * Static accessors over one record of application facts owned by the Engine singleton; nothing is
 * cached here. Setters only store a value for other code to read. A screenshot passes through a
 * single slot in that record, filled by CaptureScreenshot and emptied by TakeScreenshotRequest.
 */
#include "engine/application.h"

#include "engine/engine.h"
#include "engine/log.h"

#include <cstdlib>
#include <utility>

namespace engine {

bool Application::IsDevMode() { return Engine::Get().AppFacts().devMode; }
// Checks that the engine exists first, so this answers false without one; the other accessors go
// straight to Engine::Get().
bool Application::IsPlaying() { return Engine::Exists() && Engine::Get().AppFacts().playing; }
PlatformKind Application::Platform() { return Engine::Get().AppFacts().platform; }
SystemLanguage Application::DeviceLanguage() { return Engine::Get().AppFacts().systemLanguage; }
NetworkReachability Application::Reachability() { return Engine::Get().AppFacts().reachability; }
void Application::SetReachability(NetworkReachability r) { Engine::Get().AppFacts().reachability = r; }
const std::filesystem::path& Application::DataPath() { return Engine::Get().AppFacts().dataPath; }
const std::filesystem::path& Application::StreamingAssetsPath() { return Engine::Get().AppFacts().streamingAssetsPath; }
const std::filesystem::path& Application::ResourcesPath() { return Engine::Get().AppFacts().resourcesPath; }
// Only raises a flag: the call returns and the caller's code runs on.
void Application::Quit() { Engine::Get().AppFacts().quitRequested = true; }
bool Application::QuitRequested() { return Engine::Get().AppFacts().quitRequested; }
bool Application::EscapeHandledByGame() { return Engine::Get().AppFacts().escapeHandledByGame; }
void Application::SetEscapeHandledByGame(bool handled) { Engine::Get().AppFacts().escapeHandledByGame = handled; }
int Application::TargetFrameRate() { return Engine::Get().AppFacts().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Engine::Get().AppFacts().targetFrameRate = fps; }
bool Application::FullScreen() { return Engine::Get().AppFacts().fullScreen; }
// Writes the same field FullScreen() reads, so the requested mode is reported at once.
void Application::RequestFullScreen(bool on) { Engine::Get().AppFacts().fullScreen = on; }
bool Application::IsFocused() { return Engine::Get().AppFacts().focused; }
bool Application::IsPaused() { return Engine::Get().AppFacts().paused; }

bool Application::CaptureScreenshot(const std::string& fileName) {
  const std::filesystem::path name(fileName);
  // Keeps the result directly inside DataPath(): "a/b.png" is refused for its parent path. "." and
  // ".." equal their own filename(), so they need tests of their own.
  if (fileName.empty() || name.has_parent_path() || name.filename() != name || fileName == "." || fileName == "..") {
    Log::Error("Application: a screenshot needs a plain file name, not \"" + fileName + "\"");
    return false;
  }
  // A second request before the first is taken replaces it.
  Engine::Get().AppFacts().screenshotRequest = DataPath() / name;
  return true;
}

std::optional<std::filesystem::path> Application::TakeScreenshotRequest() {
  std::filesystem::path& request = Engine::Get().AppFacts().screenshotRequest;
  if (request.empty()) return std::nullopt;
  // Leaves an empty path behind, the mark for no request, so each stored request is handed out
  // once.
  return std::exchange(request, {});
}

std::filesystem::path Application::DefaultDataPath() {
  // An empty variable counts as unset and falls through to the next choice. The path is only
  // built, not created.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "slugger";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "slugger";
  }
  return std::filesystem::current_path() / "slugger-data";
}

}  // namespace engine
