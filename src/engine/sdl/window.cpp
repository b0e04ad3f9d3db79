#include "engine/sdl/window.h"

#include "engine/application.h"
#include "engine/draw_list.h"
#include "engine/log.h"
#include "engine/sdl/offscreen_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine::sdl {
namespace {

constexpr float kDefaultDpi = 160.0f;
constexpr int kBackgroundFps = 10;

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config, std::string* reason) {
  auto fail = [reason](std::string why) {
    if (reason != nullptr) *reason = std::move(why);
    return nullptr;
  };
  // Without these SDL would probe every driver (and print their complaints) to find none.
  if (!config.withoutScreen && std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    return fail("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail(std::string("no display (") + SDL_GetError() + ")");
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // X11 takes the window's pixels straight, a changed band at a time; by default SDL would pass
  // them through OpenGL, which without a GPU costs the whole frame in software every time.
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  }
  // These drivers run without a screen: nobody would see the window.
  if (!config.withoutScreen && driver != nullptr &&
      (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(std::string("no display (video driver \"") + driver + "\")");
  }
  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(1, config.width), std::max(1, config.height), flags);
  if (window->window_ == nullptr) {
    std::string why = std::string("cannot open a window (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail(why);
  }
  window->fullScreen_ = config.fullScreen;
  if (!config.icon.empty()) window->SetIcon(config.icon);
  SDL_SetWindowMinimumSize(window->window_, 90, 160);
  if (SDL_GetWindowSurface(window->window_) == nullptr) {
    std::string why = std::string("cannot draw in the window (") + SDL_GetError() + ")";
    SDL_DestroyWindow(window->window_);
    window->window_ = nullptr;
    return fail(why);
  }
  // Given its frame with the first draw, at the drawable's size.
  window->drawer_ = std::make_unique<RasterRenderer>(nullptr);
  window->refreshRate_ = window->DisplayRefreshRate();
  return window;
}

Window::~Window() {
  drawer_.reset();
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::PixelSize() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {w, h};
}

void Window::UpdateScreen(Engine& engine) {
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const glm::ivec2 pixels = PixelSize();
  input_.SetSizes(ww, wh, pixels.x, pixels.y);
  float dpi = kDefaultDpi;
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) dpi = ddpi;
  engine.SetScreen(pixels.x, pixels.y, dpi);
}

int Window::DisplayRefreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return std::max(mode.refresh_rate, 0);
}

bool Window::FrameFits(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return false;
  if (surface_ != nullptr && size == glm::ivec2(surface_->w, surface_->h)) return true;
  drawer_->SetSurface(nullptr);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) {
    Log::Error("Window: cannot make a frame of " + std::to_string(size.x) + " x " + std::to_string(size.y) + ": " +
               SDL_GetError());
    return false;
  }
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  drawer_->SetSurface(surface_);
  shown_.Forget();
  return true;
}

void Window::Show(const DrawList& list) {
  const glm::ivec2 size = PixelSize();
  if (!FrameFits(size)) return;
  // A new size (or a lost surface) gives the window new pixels: all of them go up.
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (screen == nullptr) {
    // Once while it lasts, not every frame.
    if (!screenLost_) Log::Error(std::string("Window: cannot draw in the window: ") + SDL_GetError());
    screenLost_ = true;
    return;
  }
  screenLost_ = false;
  if (screen != screen_ || screen->w != size.x || screen->h != size.y) {
    screen_ = screen;
    exposed_ = true;
  }
  const bool same = shown_.Same(list, size.x, size.y);
  if (same && !exposed_) return;
  ChangedArea area;
  if (!same) {
    drawer_->Draw(list);
    shown_.Keep(list, size.x, size.y);
    framesDrawn_++;
    area = drawer_->Changed();
  }
  if (exposed_) area = {0, size.y, size.x, 0};
  if (area.Empty()) return;  // the list changed, not its pixels
  // Only the changed pixels are copied and sent; the window keeps the rest.
  SDL_Rect band{area.left, area.first, std::min(area.right, screen->w) - area.left,
                std::min(area.end, screen->h) - area.first};
  SDL_BlitSurface(surface_, &band, screen, &band);
  if (SDL_UpdateWindowSurfaceRects(window_, &band, 1) != 0) {
    Log::Warning(std::string("Window: cannot show the frame: ") + SDL_GetError());
  }
  exposed_ = false;
  framesShown_++;
}

std::shared_ptr<Image> Window::ReadShown() const {
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (screen == nullptr) {
    Log::Error(std::string("Window: cannot read the shown frame: ") + SDL_GetError());
    return nullptr;
  }
  auto image = std::make_shared<Image>();
  image->width = screen->w;
  image->height = screen->h;
  image->rgba.resize(static_cast<std::size_t>(screen->w) * static_cast<std::size_t>(screen->h) * 4);
  SDL_LockSurface(screen);
  const int converted = SDL_ConvertPixels(screen->w, screen->h, screen->format->format, screen->pixels, screen->pitch,
                                          SDL_PIXELFORMAT_RGBA32, image->rgba.data(), screen->w * 4);
  SDL_UnlockSurface(screen);
  if (converted != 0) {
    Log::Error(std::string("Window: cannot read the shown frame: ") + SDL_GetError());
    return nullptr;
  }
  // The window's pixels may carry no alpha: they are opaque.
  for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
  return image;
}

bool Window::SetIcon(const std::filesystem::path& png) {
  SDL_Surface* icon = IMG_Load(png.string().c_str());
  if (icon == nullptr) {
    Log::Warning("Window: no icon from " + png.string() + " (" + IMG_GetError() + ")");
    return false;
  }
  SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
  return true;
}

void Window::ApplyFullScreen(bool on) {
  if (on == fullScreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Window: cannot change full screen: ") + SDL_GetError());
  }
  // Kept even on failure, so a refused switch is not retried every frame.
  fullScreen_ = on;
}

std::int64_t Window::Run(Engine& engine, const WindowRun& run, bool* screenshotWritten) {
  using Clock = std::chrono::steady_clock;
  if (screenshotWritten != nullptr) *screenshotWritten = false;
  engine.AppFacts().fullScreen = fullScreen_;
  UpdateScreen(engine);

  bool shotPending = !run.screenshot.empty();
  bool firstShown = false;
  engine.SetRenderer([&] {
    DrawList& list = DrawList::Frame();
    Show(list);
    const glm::ivec2 size = PixelSize();
    WriteRequestedScreenshot(list, size.x, size.y);
    if (shotPending && engine.TimeFacts().unscaledElapsed >= run.screenshotAt) {
      shotPending = false;
      const bool written = RenderToPng(list, size.x, size.y, run.screenshot);
      if (screenshotWritten != nullptr) *screenshotWritten = written;
      Application::Quit();
    }
    if (!firstShown) {
      firstShown = true;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - run.programStart).count();
      Log::Info("Window: first frame shown " + std::to_string(ms) + " ms after start");
      if (run.afterFirstFrame) run.afterFirstFrame();
    }
    if (run.afterEachFrame) run.afterEachFrame();
    list.Clear();
  });

  FocusTracker focus;
  std::int64_t frames = 0;
  auto last = Clock::now();
  const auto started = last;
  auto nextFrame = last;
  while (!engine.AppFacts().quitRequested) {
    const auto frameStart = Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      const InputMapper::Action action = input_.Handle(event, engine.InputEvents());
      switch (action) {
        case InputMapper::Action::Quit:
          Application::Quit();
          break;
        case InputMapper::Action::Back:
          if (!Application::EscapeHandledByGame()) Application::Quit();
          break;
        case InputMapper::Action::ToggleFullScreen:
          ApplyFullScreen(!fullScreen_);
          UpdateScreen(engine);
          break;
        case InputMapper::Action::Resized:
          UpdateScreen(engine);
          refreshRate_ = DisplayRefreshRate();
          break;
        case InputMapper::Action::Pause:
        case InputMapper::Action::Resume:
        case InputMapper::Action::Focus:
        case InputMapper::Action::Blur:
          focus.Apply(action, engine);
          break;
        case InputMapper::Action::None:
          break;
      }
    }
    if (engine.AppFacts().quitRequested) break;
    // The game asks for full screen as a phone's immersive mode; on the desktop the player
    // chooses it with F11, so the window only reports what it is.
    engine.AppFacts().fullScreen = fullScreen_;

    const double delta = std::clamp(std::chrono::duration<double>(frameStart - last).count(), 0.0, run.maxDelta);
    last = frameStart;
    engine.Frame(frames == 0 ? Time::kFixedStep : delta);
    frames++;
    if (run.frames >= 0 && frames >= run.frames) break;
    if (run.seconds > 0.0 && std::chrono::duration<double>(Clock::now() - started).count() >= run.seconds) break;

    int fps = std::max(1, run.maxFps);
    if (Application::TargetFrameRate() > 0) fps = std::min(fps, Application::TargetFrameRate());
    // Never faster than the display shows.
    if (refreshRate_ > 0) fps = std::min(fps, refreshRate_);
    // In the background nothing moves: a few frames a second keep the loop answering.
    if (engine.AppFacts().paused) fps = std::min(fps, kBackgroundFps);
    // Frames keep to a schedule, so a late wake-up is made up by the next frame rather than
    // lost; a stall (more than a frame behind) starts the schedule afresh.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    nextFrame += period;
    const auto now = Clock::now();
    if (nextFrame + period < now) nextFrame = now;
    std::this_thread::sleep_until(nextFrame);
  }
  engine.NotifyQuit();
  engine.SetRenderer(nullptr);
  return frames;
}

}  // namespace engine::sdl
