#pragma once
// A picture in memory: RGBA bytes, row by row from the top. Decoded from and encoded to
// PNG through SDL_image; a file's header is read before decoding, so a picture larger
// than the caller allows is never decoded.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace gfx {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4; }
  const uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  }
};

struct PictureLimits {
  size_t max_bytes = 2 * 1024 * 1024;
  int max_side = 1024;
};

// The width and height a PNG's header declares; nothing for bytes that are no PNG.
std::optional<std::pair<int, int>> PngSize(std::string_view bytes);
// Nothing (logged) for bytes beyond the limits, no PNG (every chunk whole and its CRC
// right, IHDR first, IEND last), or a picture SDL_image cannot read.
std::optional<Picture> DecodePng(std::string_view bytes, const PictureLimits& limits = {});
std::optional<Picture> LoadPng(const std::filesystem::path& file, const PictureLimits& limits = {});
// False (logged) when the file could not be written.
bool SavePicturePng(const Picture& picture, const std::filesystem::path& file);

}  // namespace gfx
