/*
 * Decodes PNG bytes into tightly packed RGBA rows, and writes such rows back out as PNG. Loading
 * runs as a chain of checks, from the file size through the header and the chunks to the side
 * limits, and SDL_image sees the bytes only after all of them pass. A refusal at any stage gives
 * an empty result.
 */
#include "platform/gfx/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/atomic_file.h"
#include "platform/core/log.h"
#include "platform/gfx/sdl_ptr.h"

namespace gfx {
namespace {

uint32_t BigEndian(const unsigned char* p) {
  // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would be
  // shifted into the sign bit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Every chunk whole, with a correct CRC, from IHDR to IEND: the decoder below is only
// handed a well-formed file (a damaged one can keep it busy for good).
bool ChunksAreSound(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // The chunks begin right after the 8-byte signature, which PngSize has checked by the time
  // DecodePng calls this.
  size_t at = 8;
  bool first = true;
  // A chunk takes 12 bytes besides its data: 4 for the length, 4 for the type and 4 for the CRC.
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian(p + at);
    // Written as a subtraction, which the loop condition keeps from wrapping, so a huge length
    // cannot overflow a sum. In a 100-byte file with a chunk at 33, at most 55 data bytes fit.
    if (length > bytes.size() - at - 12) return false;
    const std::string_view type = bytes.substr(at + 4, 4);
    if (first && type != "IHDR") return false;
    first = false;
    // The CRC covers the type and the data but not the length, hence the start at offset 4 and the
    // 4 extra bytes.
    if (SDL_crc32(0, p + at + 4, length + 4) != BigEndian(p + at + 8 + length)) return false;
    if (type == "IEND") return true;
    at += 12 + length;
  }
  return false;
}

}  // namespace

std::optional<std::pair<int, int>> PngSize(std::string_view bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the IHDR chunk: length, type, width, height.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.substr(12, 4) != "IHDR") {
    return std::nullopt;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Width starts at byte 16, after the signature (8), the chunk length (4) and its type (4);
  // height follows at 20.
  const uint32_t w = BigEndian(p + 16);
  const uint32_t h = BigEndian(p + 20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<Picture> DecodePng(std::string_view bytes, const PictureLimits& limits) {
  if (bytes.size() > limits.max_bytes) {
    core::log::Warning("gfx", "picture of " + std::to_string(bytes.size()) + " bytes refused");
    return std::nullopt;
  }
  const auto size = PngSize(bytes);
  if (!size || !ChunksAreSound(bytes)) return std::nullopt;
  // Judged from the header, before the decoder allocates memory for the pixels.
  if (size->first > limits.max_side || size->second > limits.max_side) {
    core::log::Warning("gfx", "picture of " + std::to_string(size->first) + " x " + std::to_string(size->second) +
                                  " px refused");
    return std::nullopt;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr decoded(source ? IMG_LoadPNG_RW(source) : nullptr);
  // IMG_LoadPNG_RW leaves the source open, so it is closed here whether decoding worked or not.
  if (source) SDL_RWclose(source);
  if (!decoded) return std::nullopt;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
  if (!rgba || rgba->w != size->first || rgba->h != size->second) return std::nullopt;
  Picture out(rgba->w, rgba->h);
  // Copied row by row because the surface's pitch may exceed width * 4, while the picture's rows
  // have no padding.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(out.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4);
  }
  return out;
}

std::optional<Picture> LoadPng(const std::filesystem::path& file, const PictureLimits& limits) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Asked of the file system first, so an oversized file is never read into memory; DecodePng
  // checks the limit again on the bytes actually read.
  if (ec || size > limits.max_bytes) return std::nullopt;
  const auto bytes = core::ReadWholeFile(file);
  return bytes ? DecodePng(*bytes, limits) : std::nullopt;
}

bool SavePicturePng(const Picture& picture, const std::filesystem::path& file) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  // The surface borrows the picture's pixels. SDL's signature takes a non-const pointer, but
  // saving only reads through it.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                        picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_ABGR8888));
  if (!surface || IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    core::log::Error("gfx", "cannot write " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace gfx
