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
  window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (window->renderer_ == nullptr) {
    // A machine without a GPU driver still gets the game, drawn in software.
    Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window->renderer_ == nullptr) {
    return fail(std::string("cannot make a renderer (") + SDL_GetError() + ")");
  }
  // Drawn on the texture's pixels while it is locked.
  window->drawer_ = std::make_unique<RasterRenderer>(nullptr);
  window->refreshRate_ = window->DisplayRefreshRate();
  return window;
}

Window::~Window() {
  drawer_.reset();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::PixelSize() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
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

bool Window::TextureFits(glm::ivec2 size) {
  if (texture_ != nullptr && size == textureSize_) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  textureSize_ = size;
  shown_.Forget();
  texture_ = size.x > 0 && size.y > 0
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.x, size.y)
                 : nullptr;
  if (texture_ == nullptr) {
    Log::Error("Window: cannot make a texture of " + std::to_string(size.x) + " x " + std::to_string(size.y) + ": " +
               SDL_GetError());
    return false;
  }
  // Pixel for pixel, as drawn.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  return true;
}

void Window::Show(const DrawList& list) {
  const glm::ivec2 size = PixelSize();
  if (!TextureFits(size)) return;
  const bool same = shown_.Same(list, size.x, size.y);
  if (same && !exposed_) return;
  if (!same) {
    SDL_Surface* pixels = nullptr;
    if (SDL_LockTextureToSurface(texture_, nullptr, &pixels) != 0) {
      Log::Error(std::string("Window: cannot draw on the texture: ") + SDL_GetError());
      return;
    }
    drawer_->SetSurface(pixels);
    drawer_->Draw(list);
    drawer_->SetSurface(nullptr);
    SDL_UnlockTexture(texture_);
    shown_.Keep(list, size.x, size.y);
    framesDrawn_++;
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  exposed_ = false;
  framesShown_++;
}

std::shared_ptr<Image> Window::ReadShown() const {
  const glm::ivec2 size = PixelSize();
  auto image = std::make_shared<Image>();
  image->width = size.x;
  image->height = size.y;
  image->rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image->rgba.data(), size.x * 4) != 0) {
    Log::Error(std::string("Window: cannot read the shown frame: ") + SDL_GetError());
    return nullptr;
  }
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
  while (!engine.AppFacts().quitRequested) {
    const auto frameStart = Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) exposed_ = true;
      // The texture's pixels were lost with the renderer's targets or device.
      if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) shown_.Forget();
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
    std::this_thread::sleep_until(
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
  }
  engine.NotifyQuit();
  engine.SetRenderer(nullptr);
  return frames;
}

}  // namespace engine::sdl
