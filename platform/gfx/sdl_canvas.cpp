/*
 * Draws rectangles, images, text and triangles on an SDL renderer, taking fonts and textures from
 * caches that the canvas owns. Drawing calls first ask CanDraw, which looks at the top of the clip
 * stack, while PushClip and PopClip keep SDL's clip rectangle in step with that stack through
 * ApplyClip. DrawKept runs a paint callback into a texture and copies that texture until the
 * version or the output size changes, borrowing the render target and the clip stack meanwhile.
 */
#include "platform/gfx/sdl_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gfx/png_file.h"
#include "platform/gfx/text_layout.h"

namespace gfx {
namespace {

// Rectangles that do not meet give a size of zero, never a negative one: spans 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and a width of 0, which CanDraw reads as nothing to draw.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w);
  const float y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The modulation stays on the texture after the draw, and cached textures are reused, so callers
// set it anew before copying.
void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
}

// An opaque image drawn at full opacity covers what lies below: copying is enough, and
// the software renderer copies far faster than it blends.
void Blend(const ImageCache::Image& image, bool translucent) {
  SDL_SetTextureBlendMode(image.texture, image.opaque && !translucent ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const std::filesystem::path& assets_root)
    : renderer_(renderer), fonts_(assets_root / "fonts"), images_(renderer, assets_root), texts_(renderer) {
  // Without this the alpha of a fill colour would be ignored, since SDL renderers start with
  // blending off for fills.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Size SdlCanvas::PixelSize() const {
  Size size;
  SDL_GetRendererOutputSize(renderer_, &size.w, &size.h);
  return size;
}

void SdlCanvas::Clear(Color color) {
  // Clearing fills the whole target whatever the clip, as a new frame expects.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_);
  ApplyClip();
}

void SdlCanvas::FillRect(const Rect& rect, Color color) {
  if (!CanDraw() || rect.w <= 0 || rect.h <= 0) return;
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlCanvas::DrawImage(std::string_view resource_path, const Rect& dst, Color tint, float fill_amount) {
  if (!CanDraw()) return;
  const ImageCache::Image image = images_.Get(resource_path);
  const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
  if (image.texture == nullptr || fill <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // The size is rounded to whole pixels to ask for a copy scaled to exactly that size; a width of
  // 63.6 asks for 64.
  const Size whole{static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
  // A partly filled image skips the scaled copy and is cut from the original below, as is one for
  // which no scaled copy can be had.
  if (fill >= 1 && (whole.w != image.size.w || whole.h != image.size.h)) {
    if (const ImageCache::Image sized = images_.Sized(resource_path, whole); sized.texture) {
      const SDL_FRect to{std::round(dst.x), std::round(dst.y), static_cast<float>(whole.w), static_cast<float>(whole.h)};
      Tint(sized.texture, tint);
      Blend(sized, tint.a != 255);
      SDL_RenderCopyF(renderer_, sized.texture, nullptr, &to);
      return;
    }
  }
  // A partial fill cuts the image at the right instead of squeezing it: at 0.25 a 200 pixel wide
  // image gives its left 50 columns, drawn over the left quarter of dst. At least one column is
  // taken, so a tiny fill never asks for an empty source.
  const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(image.size.w * fill))), image.size.h};
  const SDL_FRect to{dst.x, dst.y, dst.w * fill, dst.h};
  Tint(image.texture, tint);
  Blend(image, tint.a != 255);
  SDL_RenderCopyF(renderer_, image.texture, &src, &to);
}

void SdlCanvas::DrawText(std::string_view utf8, const Rect& box, const TextStyle& style) {
  if (!CanDraw() || utf8.empty() || style.font_size <= 0) return;
  TTF_Font* font = fonts_.Get(style.font_size, style.bold);
  if (font == nullptr) return;
  const auto measure = [font](std::string_view line) {
    int w = 0;
    TTF_SizeUTF8(font, std::string(line).c_str(), &w, nullptr);
    return static_cast<float>(w);
  };
  const std::vector<std::string> lines = WrapText(utf8, style.wrap ? box.w : 0.0f, measure);
  const float line_height = static_cast<float>(TTF_FontLineSkip(font));
  const float total = line_height * static_cast<float>(lines.size());
  float y = box.y;
  // Text taller than the box gets a negative offset and sticks out equally above and below; two
  // lines of 30 in a box of 100 start 20 down.
  if (style.v_align == VAlign::Middle) y += (box.h - total) / 2;
  if (style.v_align == VAlign::Bottom) y += box.h - total;
  for (const std::string& text : lines) {
    const TextCache::Line line = texts_.Get(font, text, style.font_size, style.bold);
    if (line.texture != nullptr) {
      float x = box.x;
      if (style.h_align == HAlign::Center) x += (box.w - static_cast<float>(line.size.w)) / 2;
      if (style.h_align == HAlign::Right) x += box.w - static_cast<float>(line.size.w);
      // Whole pixels keep the glyphs sharp.
      const SDL_FRect to{std::round(x), std::round(y), static_cast<float>(line.size.w),
                         static_cast<float>(line.size.h)};
      Tint(line.texture, style.color);
      SDL_RenderCopyF(renderer_, line.texture, nullptr, &to);
    }
    // The step is taken even when a line has no texture, so the lines after it keep their place.
    y += line_height;
  }
}

// Measures the text as a single line without wrapping; empty text, a missing font or a failed
// measurement gives 0.
float SdlCanvas::MeasureText(std::string_view utf8, int font_size, bool bold) const {
  if (font_size <= 0) return 0;
  TTF_Font* font = fonts_.Get(font_size, bold);
  int w = 0;
  if (font == nullptr || utf8.empty() || TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, nullptr) != 0) return 0;
  return static_cast<float>(w);
}

Size SdlCanvas::ImageSize(std::string_view resource_path) const { return images_.Get(resource_path).size; }

void SdlCanvas::DrawTriangles(const Vertex* vertices, int count, std::string_view resource_path) {
  if (!CanDraw() || vertices == nullptr || count < 3) return;
  SDL_Texture* texture = nullptr;
  // Vertices left over after the last whole triangle are dropped: 7 become 6.
  const int used = count - count % 3;
  if (!resource_path.empty()) {
    const ImageCache::Image image = images_.Get(resource_path);
    texture = image.texture;
    if (texture == nullptr) return;
    // The vertices carry the colour here, so a tint left on the shared texture by an earlier
    // DrawImage is replaced by the default.
    Tint(texture, Color{});
    bool translucent = false;
    // One vertex that is not fully opaque is enough to need blending, even for an opaque image.
    for (int i = 0; i < used && !translucent; ++i) translucent = vertices[i].color.a != 255;
    Blend(image, translucent);
  }
  // The member buffer keeps its capacity between calls, so repeated draws need not allocate.
  scratch_.resize(static_cast<size_t>(used));
  for (int i = 0; i < used; ++i) {
    const Vertex& v = vertices[i];
    scratch_[static_cast<size_t>(i)] = SDL_Vertex{{v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.u, v.v}};
  }
  SDL_RenderGeometry(renderer_, texture, scratch_.data(), used, nullptr, 0);
}

// The kept texture is as large as the whole output, so paint uses its usual canvas coordinates and
// the copy needs no offset. What paint draws outside box stays in the texture but is not copied.
// The caller must change version whenever the picture would differ, or the old one stays on
// screen.
void SdlCanvas::DrawKept(std::string_view key, uint64_t version, const Rect& box,
                         const std::function<void(Canvas&)>& paint) {
  if (!CanDraw() || box.w <= 0 || box.h <= 0) return;
  const Size size = PixelSize();
  auto it = kept_.find(key);
  if (it == kept_.end()) it = kept_.emplace(std::string(key), Kept{}).first;
  // This reference stays valid if paint calls DrawKept with another key, because inserting into a
  // std::map moves no existing entry.
  Kept& kept = it->second;
  if (!kept.texture || kept.size.w != size.w || kept.size.h != size.h) {
    kept.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.w, size.h));
    kept.size = size;
    kept.painted = false;
    if (kept.texture) SDL_SetTextureBlendMode(kept.texture.get(), SDL_BLENDMODE_BLEND);
  }
  // With no texture to keep, the picture is painted straight to the target on each call, under the
  // current clip.
  if (!kept.texture) {
    paint(*this);
    return;
  }
  if (!kept.painted || kept.version != version) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // The caller's clips are set aside while painting; otherwise the parts they hide now would be
    // missing from the texture and show as holes once the clip changed. The clear after the move
    // makes the stack certainly empty.
    std::vector<Rect> clips = std::move(clips_);
    clips_.clear();
    SDL_SetRenderTarget(renderer_, kept.texture.get());
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Fully transparent black, so that pixels paint leaves alone let the canvas below show
    // through.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    paint(*this);
    // The target goes back before ApplyClip runs, because SDL sets the clip on whichever target is
    // current.
    SDL_SetRenderTarget(renderer_, previous);
    clips_ = std::move(clips);
    ApplyClip();
    kept.version = version;
    kept.painted = true;
  }
  SDL_SetTextureColorMod(kept.texture.get(), 255, 255, 255);
  SDL_SetTextureAlphaMod(kept.texture.get(), 255);
  // Only the box: copying the picture's empty rest would still cost a blend per pixel.
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
  // The edges round outwards so that partly covered pixels are included, then stop at the output's
  // border: a box from 10.4 to 30.6 gives x0 = 10 and x1 = 31, which is 21 columns.
  const int x1 = std::min(size.w, static_cast<int>(std::ceil(box.x + box.w)));
  const int y1 = std::min(size.h, static_cast<int>(std::ceil(box.y + box.h)));
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderCopy(renderer_, kept.texture.get(), &area, &area);
}

void SdlCanvas::PushClip(const Rect& rect) {
  // The new clip is narrowed by the one around it before it is stored, so the top of the stack
  // alone is the effective clip and popping brings back the outer one unchanged.
  clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
  ApplyClip();
}

void SdlCanvas::PopClip() {
  // A pop without a matching push is harmless: the stack stays empty and the clip stays off.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void SdlCanvas::ApplyClip() {
  if (clips_.empty() || !CanDraw()) {
    // An empty clip is handled by CanDraw: SDL takes a zero-sized rectangle as none.
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  const int x0 = static_cast<int>(std::floor(c.x));
  const int y0 = static_cast<int>(std::floor(c.y));
  // Width and height come from the rounded edges, not from rounding c.w itself: x = 10.5 with w =
  // 5 covers 10 to 16, so 6 pixels, where rounding the width alone would lose the last column.
  const SDL_Rect r{x0, y0, static_cast<int>(std::ceil(c.x + c.w)) - x0, static_cast<int>(std::ceil(c.y + c.h)) - y0};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas::EndFrame() { texts_.EndFrame(); }

}  // namespace gfx

namespace gfx {

std::optional<Picture> SdlCanvas::ReadPixels() const {
  SurfacePtr pixels = ReadRendererPixels(renderer_);
  if (!pixels) return std::nullopt;
  // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
  // Picture holds.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_ABGR8888, 0));
  if (!rgba) return std::nullopt;
  Picture out(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y) {
    // Copied row by row because the surface's pitch may exceed width * 4, while Picture's rows
    // follow each other without gaps.
    std::memcpy(out.At(0, y), static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4);
  }
  return out;
}

}  // namespace gfx
