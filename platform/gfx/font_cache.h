#pragma once
// The interface font (DejaVu Sans, regular and bold: Latin and Cyrillic) opened once
// per pixel size. Needs a live SdlSession.
#include <filesystem>
#include <map>
#include <utility>

#include "platform/gfx/sdl_ptr.h"

namespace gfx {

class FontCache {
 public:
  static constexpr int kMinSize = 1;
  static constexpr int kMaxSize = 512;

  explicit FontCache(std::filesystem::path fonts_dir);

  // The font at a size clamped to kMinSize..kMaxSize; null (logged once) when the
  // font file cannot be opened.
  TTF_Font* Get(int pixel_size, bool bold);

 private:
  std::filesystem::path fonts_dir_;
  std::map<std::pair<int, bool>, FontPtr> fonts_;
  bool failure_logged_[2] = {false, false};
};

}  // namespace gfx
