/*
 * Routes one SDL event per call to the matching sink method, turning window units into canvas
 * pixels by the pointer scale on the way. Two flags carry state from call to call: held_ marks an
 * open left press, and minimized_ ties a later restore to an earlier pause. Events without a case
 * are dropped.
 */
#include "platform/gfx/event_translator.h"

namespace gfx {

void EventTranslator::Dispatch(const SDL_Event& event, WindowEvents& sink) {
  switch (event.type) {
    case SDL_QUIT:
      sink.OnQuit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) {
        held_ = true;
        sink.OnPointerDown(static_cast<float>(event.button.x) * scale_x_, static_cast<float>(event.button.y) * scale_y_);
      }
      break;
    case SDL_MOUSEMOTION:
      // Hovering is not reported: the sink sees moves only between a press and its release or
      // cancel.
      if (held_) sink.OnPointerMove(static_cast<float>(event.motion.x) * scale_x_, static_cast<float>(event.motion.y) * scale_y_);
      break;
    case SDL_MOUSEBUTTONUP:
      // A release that finds no open press is swallowed, for instance one that arrives after focus
      // loss has already cancelled the press.
      if (event.button.button == SDL_BUTTON_LEFT && held_) {
        held_ = false;
        sink.OnPointerUp(static_cast<float>(event.button.x) * scale_x_, static_cast<float>(event.button.y) * scale_y_);
      }
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        // A held key repeats; one press is one back.
        if (event.key.repeat == 0) sink.OnBack();
      } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
        // Repeats pass here, so a held Backspace sends one edit key per repeat, unlike Enter
        // below.
        sink.OnEditKey(EditKey::Backspace);
      } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
        if (event.key.repeat == 0) sink.OnEditKey(EditKey::Enter);
      }
      break;
    case SDL_TEXTINPUT:
      sink.OnTextInput(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The cast drops the fraction: 801 units at a scale of 1.5 become 1201 pixels.
          sink.OnResize(Size{static_cast<int>(static_cast<float>(event.window.data1) * scale_x_),
                             static_cast<int>(static_cast<float>(event.window.data2) * scale_y_)});
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          sink.OnFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A press that ends outside the window never reports its release.
          if (held_) sink.OnPointerCancel();
          // Cleared whether or not a cancel was sent, so motion after the focus returns is not
          // taken for a drag.
          held_ = false;
          sink.OnFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          sink.OnPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          // Restoring from maximised is no resume.
          if (minimized_) sink.OnPause(false);
          minimized_ = false;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace gfx
