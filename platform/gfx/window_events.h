#pragma once
// What a window reports, for the engine's input to consume. Positions are in the
// canvas's pixels (origin top left), whatever the display's scaling. Every call has an
// empty default, so a listener overrides only what it needs.
#include <string_view>

#include "platform/gfx/canvas.h"

namespace gfx {

enum class EditKey { Backspace, Enter };

class WindowEvents {
 public:
  virtual ~WindowEvents() = default;

  // The mouse stands in for one finger: moves are reported only while it is held.
  virtual void OnPointerDown(float /*x*/, float /*y*/) {}
  virtual void OnPointerMove(float /*x*/, float /*y*/) {}
  virtual void OnPointerUp(float /*x*/, float /*y*/) {}
  // The press ends without a release (focus lost while held): no click.
  virtual void OnPointerCancel() {}
  // Escape, or a device's own back key.
  virtual void OnBack() {}
  virtual void OnTextInput(std::string_view /*utf8*/) {}
  virtual void OnEditKey(EditKey /*key*/) {}
  virtual void OnResize(Size /*pixels*/) {}
  virtual void OnFocus(bool /*gained*/) {}
  // The window was minimised (paused) or brought back.
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}
};

}  // namespace gfx
