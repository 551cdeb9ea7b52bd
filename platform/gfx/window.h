#pragma once
// The desktop window: portrait and phone-like by default, resizable, drawn through an
// SDL renderer (hardware when available, else software).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gfx/event_translator.h"
#include "platform/gfx/screen.h"
#include "platform/gfx/sdl_canvas.h"
#include "platform/gfx/sdl_ptr.h"
#include "platform/gfx/sdl_session.h"

namespace gfx {

struct WindowOptions {
  std::string title = "Quintra";
  Size size{540, 960};  // window units
  bool resizable = true;
  bool vsync = true;
  // What a phone's notch and bars would cover; the window itself has none.
  Insets safe_area;
};

class Window final : public Screen {
 public:
  // Null (error filled) when there is no display or SDL cannot make the window.
  static std::unique_ptr<Window> Open(const WindowOptions& options, const std::filesystem::path& assets_root,
                                      std::string* error);

  Canvas& GetCanvas() override { return *canvas_; }
  Insets SafeArea() const override { return safe_area_; }
  void SetSafeArea(Insets insets) { safe_area_ = insets; }
  void PollEvents(WindowEvents& sink) override;
  void Present() override;
  bool SavePng(const std::filesystem::path& file) override;

 private:
  Window() = default;
  void UpdatePointerScale();

  std::unique_ptr<SdlSession> session_;
  WindowPtr window_;
  RendererPtr renderer_;
  std::unique_ptr<SdlCanvas> canvas_;
  EventTranslator translator_;
  Insets safe_area_;
};

}  // namespace gfx
