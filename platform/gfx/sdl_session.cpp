/*
 * Starts SDL's video subsystem if asked, then SDL_ttf, and notes each success so that the
 * destructor undoes just what was started, in reverse order, even after a failure halfway.
 */
#include "platform/gfx/sdl_session.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace gfx {

SdlSession::SdlSession(Video video) {
  if (video == Video::On) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("SDL video: ") + SDL_GetError();
      return;
    }
    video_ = true;
  }
  // TTF_Init counts its callers, so sessions may nest.
  if (TTF_Init() != 0) {
    error_ = std::string("SDL_ttf: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
}

SdlSession::~SdlSession() {
  if (ttf_) TTF_Quit();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace gfx
