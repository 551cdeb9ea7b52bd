/*
 * Turns resource paths into textures and remembers the outcome, failures included, in one map. Get
 * loads through Load, which sends "data:" paths to the capped decoder and the rest to SDL_image,
 * then uploads the surface. On a software renderer it also keeps the pixels of large images, and
 * Sized resamples from those. The textures belong to the map and to the renderer passed in, so the
 * renderer must outlive the cache and callers only borrow the pointers.
 */
#include "platform/gfx/image_cache.h"

#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/core/asset_root.h"

namespace gfx {
namespace {

bool Opaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  // When the pixels cannot be examined the answer is false, which only means the image is drawn
  // with blending.
  if (!rgba || SDL_LockSurface(rgba.get()) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      // RGBA32 fixes the byte order in memory, so byte 3 of a pixel is its alpha on either
      // endianness. One value below 255 settles the answer and ends both loops.
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(rgba.get());
  return opaque;
}

// A downloaded picture from the data folder: a plain relative path, within the caps.
SurfacePtr LoadDataPicture(const std::filesystem::path& root, std::string_view path, const PictureLimits& limits,
                           std::optional<Picture>& keep) {
  if (root.empty()) return nullptr;
  const auto file = core::ResourceFile(root, path, "");
  if (!file) return nullptr;
  keep = LoadPng(*file, limits);
  if (!keep) return nullptr;
  // This surface borrows the pixels in keep rather than copying them, so keep must stay alive
  // until the conversion below has made its own copy.
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(keep->rgba.data(), keep->width, keep->height, 32, keep->width * 4,
                                                     SDL_PIXELFORMAT_RGBA32));
  // A copy that owns its pixels, so the picture may go.
  return view ? SurfacePtr(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
}

}  // namespace

// Pictures this large (a full-screen table) are worth a resampled copy.
constexpr int kResampledPixels = 256 * 1024;

ImageCache::ImageCache(SDL_Renderer* renderer, std::filesystem::path assets_root)
    : renderer_(renderer), assets_root_(std::move(assets_root)) {
  SDL_RendererInfo info{};
  // Stays false when the renderer is null or cannot be queried, and then Sized returns nothing for
  // every image.
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void ImageCache::SetDataRoot(std::filesystem::path root, PictureLimits limits) {
  // Erasing the entries below destroys their textures, so an Image obtained earlier for a "data:"
  // path must not be used after this call.
  data_root_ = std::move(root);
  data_limits_ = limits;
  // Pictures of the old root are not the new root's.
  std::erase_if(entries_, [](const auto& entry) { return entry.first.starts_with(kDataImagePrefix); });
}

SurfacePtr ImageCache::Load(std::string_view resource_path) const {
  if (resource_path.starts_with(kDataImagePrefix)) {
    std::optional<Picture> picture;
    SurfacePtr surface = LoadDataPicture(data_root_, resource_path.substr(kDataImagePrefix.size()), data_limits_, picture);
    if (!surface) core::log::Warning("gfx", "downloaded image refused or missing: \"" + std::string(resource_path) + "\"");
    return surface;
  }
  const auto file = core::ResourceFile(assets_root_, resource_path, ".png");
  if (!file) {
    core::log::Warning("gfx", "image path rejected: \"" + std::string(resource_path) + "\"");
    return nullptr;
  }
  SurfacePtr surface(IMG_Load(file->string().c_str()));
  if (!surface) core::log::Warning("gfx", "image missing: " + std::string(resource_path) + " (" + IMG_GetError() + ")");
  return surface;
}

ImageCache::Image ImageCache::Get(std::string_view resource_path) {
  // A stored failure is found here too and comes back with a null texture, which is why a missing
  // file is neither reopened nor logged again.
  if (auto it = entries_.find(resource_path); it != entries_.end())
    return {it->second.texture.get(), it->second.size, it->second.opaque};

  Entry entry;
  if (SurfacePtr surface = Load(resource_path)) {
    entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
      // The size is filled in only after a successful upload, so a null texture goes with a size
      // of {0, 0}.
      entry.size = {surface->w, surface->h};
      entry.opaque = Opaque(surface.get());
      // The threshold is 262144 pixels, which a 512 x 512 image just reaches. Other renderers keep
      // no pixels, which saves the memory of a second copy.
      if (software_ && surface->w * surface->h >= kResampledPixels) {
        entry.pixels.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      }
    } else {
      core::log::Warning("gfx", "image not uploaded: " + std::string(resource_path) + " (" + SDL_GetError() + ")");
    }
  }
  const Image image{entry.texture.get(), entry.size, entry.opaque};
  entries_.emplace(std::string(resource_path), std::move(entry));
  return image;
}

ImageCache::Image ImageCache::Sized(std::string_view resource_path, Size size) {
  // Called for its side effect: it makes sure the entry exists, loading the image if this is the
  // first request.
  Get(resource_path);
  const auto it = entries_.find(resource_path);
  if (it == entries_.end() || !it->second.pixels || size.w <= 0 || size.h <= 0) return {};
  Entry& entry = it->second;
  // Only one resampled size is kept per image. Asking for the same image at two sizes in turn
  // resamples at every call, and each change of size destroys the texture handed out before.
  if (!entry.sized || entry.sized_size.w != size.w || entry.sized_size.h != size.h) {
    // Dropped first, so a failure below leaves no copy of the wrong size behind and the next call
    // tries again.
    entry.sized.reset();
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888));
    // The stretch needs source and target in the same 32-bit format, which is why both the kept
    // pixels and this surface are ARGB8888.
    if (!scaled || SDL_SoftStretchLinear(entry.pixels.get(), nullptr, scaled.get(), nullptr) != 0) return {};
    entry.sized.reset(SDL_CreateTextureFromSurface(renderer_, scaled.get()));
    if (!entry.sized) return {};
    SDL_SetTextureBlendMode(entry.sized.get(), SDL_BLENDMODE_BLEND);
    entry.sized_size = size;
  }
  return {entry.sized.get(), size, entry.opaque};
}

}  // namespace gfx
