#pragma once
// Keeps SDL and SDL_ttf initialised while any holder lives. Offscreen drawing needs no
// video driver, so the video subsystem is only started for a window.
#include <string>

namespace gfx {

class SdlSession {
 public:
  enum class Video { Off, On };

  explicit SdlSession(Video video);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  bool video_ = false;
  bool ttf_ = false;
  std::string error_;
};

}  // namespace gfx
