/*
 * Opens a font on the first request for a size and weight, then answers from the map. The map owns
 * the fonts, so callers hold borrowed pointers that must not outlive the cache.
 */
#include "platform/gfx/font_cache.h"

#include <algorithm>

#include "platform/core/log.h"

namespace gfx {

FontCache::FontCache(std::filesystem::path fonts_dir) : fonts_dir_(std::move(fonts_dir)) {}

TTF_Font* FontCache::Get(int pixel_size, bool bold) {
  // Clamped before the key is built, so sizes 0 and -5 share the entry for 1.
  const int size = std::clamp(pixel_size, kMinSize, kMaxSize);
  const auto key = std::make_pair(size, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const std::filesystem::path file = fonts_dir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  FontPtr font(TTF_OpenFont(file.string().c_str(), size));
  if (!font) {
    // Kept as a miss so a broken install is not retried on every draw.
    if (!failure_logged_[bold]) core::log::Error("gfx", "font missing: " + file.string() + " (" + TTF_GetError() + ")");
    failure_logged_[bold] = true;
  }
  TTF_Font* raw = font.get();
  fonts_.emplace(key, std::move(font));
  return raw;
}

}  // namespace gfx
