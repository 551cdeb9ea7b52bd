#pragma once
// Feeds what a window reports into an engine: the mouse as the touch, Escape as the
// back key, typed text and editing keys, focus, minimising as pause, closing as quit.
#include "platform/engine/engine.h"
#include "platform/gfx/window_events.h"

namespace engine {

class WindowInput final : public gfx::WindowEvents {
 public:
  explicit WindowInput(Engine& engine) : engine_(engine) {}

  void OnPointerDown(float x, float y) override { engine_.input().PushPointer(x, y, PointerPhase::Began); }
  void OnPointerMove(float x, float y) override { engine_.input().PushPointer(x, y, PointerPhase::Moved); }
  void OnPointerUp(float x, float y) override { engine_.input().PushPointer(x, y, PointerPhase::Ended); }
  void OnPointerCancel() override { engine_.input().CancelPointer(); }
  void OnBack() override { engine_.input().PushBack(); }
  void OnTextInput(std::string_view utf8) override { engine_.input().PushText(std::string(utf8)); }
  void OnEditKey(gfx::EditKey key) override {
    engine_.input().PushKey(key == gfx::EditKey::Backspace ? Key::Backspace : Key::Enter);
  }
  void OnFocus(bool gained) override {
    // No press outlives the focus, whoever reports the loss.
    if (!gained) engine_.input().CancelPointer();
    engine_.SetFocused(gained);
  }
  void OnPause(bool paused) override { engine_.SetPaused(paused); }
  void OnQuit() override { engine_.Quit(); }

 private:
  Engine& engine_;
};

}  // namespace engine
