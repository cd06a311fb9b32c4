#include "app/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/Clock.h"
#include "app/FrameStep.h"
#include "app/GameStart.h"
#include "app/HostKeys.h"
#include "app/WindowInput.h"
#include "engine/Director.h"
#include "platform/QuietStandardError.h"

namespace app {

namespace {

// At most this many fixed steps per displayed frame; a longer stall is dropped, not replayed.
constexpr int MAX_CATCH_UP_STEPS = 3;
// Room left for the title bar and panels when fitting the screen.
constexpr int SCREEN_MARGIN = 80;
// A window resized smaller than this shows nothing one can play.
constexpr int MIN_WINDOW_SIDE = 100;
constexpr const char* NO_DISPLAY = "no display to open a window on; use --headless to play without one";

}  // namespace

FramePlacement fitFrame(int frameWide, int frameHigh, int windowWide, int windowHigh) {
  const float scale =
      std::min(static_cast<float>(windowWide) / frameWide, static_cast<float>(windowHigh) / frameHigh);
  FramePlacement p;
  p.width = frameWide * scale;
  p.height = frameHigh * scale;
  p.x = (windowWide - p.width) / 2;
  p.y = (windowHigh - p.height) / 2;
  return p;
}

engine::Vec2 windowToWorld(float wx, float wy, const FramePlacement& placement, const FrameGeometry& frame) {
  const float px = (wx - placement.x) / placement.width * frame.pixelsWide;
  const float py = (wy - placement.y) / placement.height * frame.pixelsHigh;
  return {px / frame.pixelsPerPoint, (frame.pixelsHigh - py) / frame.pixelsPerPoint};
}

struct Window::Impl {
  FrameGeometry frame;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* streaming = nullptr;
  engine::TexturePtr picture;
  WindowInput input{[this](int x, int y) { return toWorld(x, y); }};
  bool captured = false;
  bool videoStarted = false;

  ~Impl() {
    if (streaming) SDL_DestroyTexture(streaming);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  FramePlacement placement() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return fitFrame(frame.pixelsWide, frame.pixelsHigh, w, h);
  }

  void present() {
    // Only the rows that may have changed are uploaded; the streaming texture keeps the others.
    const engine::PixelBox changed = drawShownFrame(*picture);
    if (!changed.empty()) {
      const engine::Texture& shown = *picture;
      const SDL_Rect rows{0, changed.y0, shown.getPixelsWide(), changed.y1 - changed.y0};
      SDL_UpdateTexture(streaming, &rows, shown.data() + static_cast<size_t>(changed.y0) * shown.getPixelsWide(),
                        shown.strideBytes());
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    const FramePlacement p = fitFrame(frame.pixelsWide, frame.pixelsHigh, ow, oh);
    const SDL_Rect dest{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                        static_cast<int>(std::lround(p.width)), static_cast<int>(std::lround(p.height))};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, streaming, nullptr, &dest);
    SDL_RenderPresent(renderer);
  }

  // Window events; mouse and key events queue in the input. False when the window was closed.
  bool pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          return false;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) applicationDidEnterBackground();
          if (e.window.event == SDL_WINDOWEVENT_RESTORED) applicationWillEnterForeground();
          input.take(e);  // a lost focus cancels the open touch
          break;
        default:
          input.take(e);
          break;
      }
    }
    // Drags may leave the window; the capture ends with the touch.
    if (input.touching() != captured) SDL_CaptureMouse((captured = input.touching()) ? SDL_TRUE : SDL_FALSE);
    return true;
  }

  engine::Vec2 toWorld(int x, int y) const {
    return windowToWorld(static_cast<float>(x), static_cast<float>(y), placement(), frame);
  }
};

Window::Window() : _impl(std::make_unique<Impl>()) {}
Window::~Window() = default;

void* Window::nativeHandle() const { return _impl->window; }

HostKeys::FullscreenSwitch Window::fullscreenSwitch() {
  return [this](bool on) {
    // The desktop's own mode: no mode change, and the frame is letterboxed as in any window size.
    return SDL_SetWindowFullscreen(_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
  };
}

bool Window::open(const FrameGeometry& frame, std::optional<double> zoom, std::string& message) {
  Impl& s = *_impl;
  s.frame = frame;
  // Without a display SDL would fall back to drawing off screen: a game nobody sees, running until killed.
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = chosen && *chosen;
  if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    message = NO_DISPLAY;
    return false;
  }
  bool started = false;
  {
    // Drivers that SDL tries and gives up print their own errors (Wayland without a session's
    // XDG_RUNTIME_DIR); what went wrong is in SDL's error, which the message below gives.
    [[maybe_unused]] const platform::QuietStandardError quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started) {
    message = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  s.videoStarted = true;
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    message = NO_DISPLAY;
    return false;
  }
  double scale = zoom.value_or(1.0);
  if (!zoom) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      scale = std::min({1.0, static_cast<double>(usable.w) / frame.pixelsWide,
                        static_cast<double>(usable.h - SCREEN_MARGIN) / frame.pixelsHigh});
      scale = std::max(scale, 0.1);
    }
  }
  const int w = std::max(1, static_cast<int>(std::lround(frame.pixelsWide * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(frame.pixelsHigh * scale)));
  s.window = SDL_CreateWindow("salon", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) {
    message = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(s.window, MIN_WINDOW_SIDE, MIN_WINDOW_SIDE);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  if (!s.renderer) {
    message = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  // The engine's pixels are premultiplied ARGB words, which is what this format reads.
  s.streaming = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  frame.pixelsWide, frame.pixelsHigh);
  if (!s.streaming) {
    message = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  s.picture = engine::Texture::create(frame.pixelsWide, frame.pixelsHigh);
  return true;
}

RunOutcome Window::run(ScriptRunner* script, HostKeys& keys, const std::function<void()>& afterFrame) {
  Impl& s = *_impl;
  auto& director = engine::Director::getInstance();
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  double accumulator = FRAME_SECONDS;  // the first frame runs at once
  FrameInput input, scripted;
  while (true) {
    if (!s.pollEvents()) return {};
    const uint64_t now = SDL_GetPerformanceCounter();
    accumulator += static_cast<double>(now - last) / frequency;
    last = now;
    int steps = 0;
    while (accumulator >= FRAME_SECONDS && steps < MAX_CATCH_UP_STEPS) {
      scripted.clear();
      if (script) {
        switch (script->beforeFrame(scripted)) {
          case ScriptRunner::Next::Frame:
            break;
          case ScriptRunner::Next::Finished:
            script = nullptr;  // the window stays open for the player
            break;
          case ScriptRunner::Next::Quit:
            return {};
          case ScriptRunner::Next::Failed:
            return {EXIT_BAD_INPUT, script->failure()};
        }
      }
      // The player's events wait while the script has one for this frame.
      input = scripted.empty() ? s.input.nextFrame() : scripted;
      runFrame(input, &keys);
      if (afterFrame) afterFrame();
      if (script && !script->afterFrame()) return {EXIT_BAD_INPUT, script->failure()};
      if (director.hasEnded()) return {};
      accumulator -= FRAME_SECONDS;
      ++steps;
    }
    if (accumulator >= FRAME_SECONDS) accumulator = 0;
    if (steps > 0) {
      s.present();
      finishFrame();
#ifdef __EMSCRIPTEN__
      emscripten_sleep(0);  // a page shows the frame and hands over input only between turns
#endif
    } else {
      const double wait = (FRAME_SECONDS - accumulator) * 1000;
      SDL_Delay(static_cast<uint32_t>(std::max(0.0, wait - 1)));
    }
  }
}

}  // namespace app
