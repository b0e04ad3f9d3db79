#pragma once

#include "engine/system_language.h"

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class PlatformKind { Android, IPhone, Desktop };
enum class NetworkReachability { NotReachable, ReachableViaCarrier, ReachableViaLocalArea };

/// Facts about the running application and the requests it makes of its host.
class Application {
 public:
  /// Running as inside the engine's editor: debug behaviour on (--dev or SLUGGER_DEV=1).
  static bool IsDevMode();
  /// False only for tooling outside play; true while the game runs.
  static bool IsPlaying();
  static PlatformKind Platform();
  /// The language the device's user interface is set to (on the desktop: the locale's, unless the
  /// run was told another).
  static engine::SystemLanguage DeviceLanguage();
  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability reachability);

  /// The writable data folder.
  static const std::filesystem::path& DataPath();
  /// The folder of files shipped beside the game, read as they are.
  static const std::filesystem::path& StreamingAssetsPath();
  /// The folder of resources read by path ("batProfiles/b0").
  static const std::filesystem::path& ResourcesPath();

  /// Asks the main loop to end after this frame.
  static void Quit();
  static bool QuitRequested();
  /// The game answers Escape (the phone's back key) itself, asking before it quits a run; while
  /// false the window quits on Escape at once.
  static bool EscapeHandledByGame();
  static void SetEscapeHandledByGame(bool handled);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool FullScreen();
  static void RequestFullScreen(bool on);
  static bool IsFocused();
  static bool IsPaused();

  /// Asks for a PNG of the next frame drawn, as `fileName` in the data folder (a plain file name:
  /// anything with a folder in it is refused with an error). The window or the headless loop
  /// writes it.
  static bool CaptureScreenshot(const std::string& fileName);
  /// For the loop that draws: the file asked for, once; none when nothing was asked.
  static std::optional<std::filesystem::path> TakeScreenshotRequest();
  /// The default data folder: $XDG_DATA_HOME/slugger, else ~/.local/share/slugger.
  static std::filesystem::path DefaultDataPath();
};

struct ApplicationState {
  bool devMode = false;
  bool playing = true;
  PlatformKind platform = PlatformKind::Desktop;
  SystemLanguage systemLanguage = SystemLanguage::English;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalArea;
  std::filesystem::path dataPath;
  std::filesystem::path streamingAssetsPath;
  std::filesystem::path resourcesPath;
  bool quitRequested = false;
  bool escapeHandledByGame = false;
  int targetFrameRate = -1;
  bool fullScreen = false;
  bool focused = true;
  bool paused = false;
  std::filesystem::path screenshotRequest;
};

}  // namespace engine
