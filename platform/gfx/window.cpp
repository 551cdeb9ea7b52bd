/*
 * Builds the SDL session, window, renderer and canvas in that order, each needing the one before,
 * then pumps events and presents frames. A failure on the way returns null, and the partly built
 * Window releases what it holds in reverse order. Pointer positions are scaled from window units
 * to canvas pixels, and that scale is refreshed when the window's size changes.
 */
#include "platform/gfx/window.h"

#include "platform/core/log.h"
#include "platform/gfx/png_file.h"

namespace gfx {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, const std::filesystem::path& assets_root,
                                     std::string* error) {
  const auto fail = [error](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return nullptr;
  };
  if (options.size.w <= 0 || options.size.h <= 0) return fail("window size must be positive");
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<Window> window(new Window());
  window->session_ = std::make_unique<SdlSession>(SdlSession::Video::On);
  if (!window->session_->Ok()) return fail(window->session_->Error());
  // Without a display SDL falls back to a driver that shows nothing; a window nobody
  // can see or close would run forever. Asking for such a driver by name is fine.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // An explicit SDL_VIDEODRIVER=dummy therefore passes, while a fallback to dummy with the
  // variable unset fails.
  if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
    return fail("no display to open a window on");
  }

  // High DPI lets the canvas have more pixels than the window has units, which is why
  // UpdatePointerScale is needed.
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         options.size.w, options.size.h, flags));
  if (!window->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());

  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  window->renderer_.reset(SDL_CreateRenderer(window->window_.get(), -1, SDL_RENDERER_ACCELERATED | vsync));
  if (!window->renderer_) {
    core::log::Warning("gfx", std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    window->renderer_.reset(SDL_CreateRenderer(window->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  }
  if (!window->renderer_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());

  window->canvas_ = std::make_unique<SdlCanvas>(window->renderer_.get(), assets_root);
  window->safe_area_ = options.safe_area;
  // Reads both window_ and canvas_, so it must come after they are made.
  window->UpdatePointerScale();
  return window;
}

void Window::UpdatePointerScale() {
  int window_w = 0;
  int window_h = 0;
  SDL_GetWindowSize(window_.get(), &window_w, &window_h);
  const Size pixels = canvas_->PixelSize();
  // A 540x960 window with 1080x1920 pixels gives a scale of 2 on both axes. A zero size keeps the
  // previous scale and avoids dividing by zero.
  if (window_w > 0 && window_h > 0 && pixels.w > 0 && pixels.h > 0) {
    translator_.SetPointerScale(static_cast<float>(pixels.w) / static_cast<float>(window_w),
                                static_cast<float>(pixels.h) / static_cast<float>(window_h));
  }
}

void Window::PollEvents(WindowEvents& sink) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // Done before dispatch, so pointer events later in the same batch already use the new scale.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdatePointerScale();
    translator_.Dispatch(event, sink);
  }
}

void Window::Present() {
  SDL_RenderPresent(renderer_.get());
  canvas_->EndFrame();
}

bool Window::SavePng(const std::filesystem::path& file) {
  SurfacePtr pixels = ReadRendererPixels(renderer_.get());
  // The gfx:: prefix is needed because the member SavePng hides the free function. Missing pixels
  // give false and no file.
  return pixels && gfx::SavePng(pixels.get(), file);
}

}  // namespace gfx
