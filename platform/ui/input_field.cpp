/*
 * Holds one line of text that typing, Backspace and code all edit through Change, which stores the
 * new text and notifies listeners. SetText and OnTyped cut to the limit before calling it. Focus
 * starts in OnSelect and ends in OnDeselect, which reports the final text, and Draw uses text and
 * focus together to choose between content, placeholder and caret.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/utf8.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"

namespace ui {

void InputField::SetCharacterLimit(int limit) {
  limit_ = limit < 0 ? 0 : limit;
  // Trims stored text without raising `changed`. With a limit of 3, "abcde" becomes "abc"; a limit
  // of 0 skips the cut.
  if (limit_ > 0 && core::utf8::Length(text_) > static_cast<size_t>(limit_)) text_ = std::string(core::utf8::Prefix(text_, limit_));
}

void InputField::SetText(std::string text) {
  if (limit_ > 0) text = std::string(core::utf8::Prefix(text, static_cast<size_t>(limit_)));
  Change(std::move(text));
}

void InputField::Change(std::string text) {
  // Equal text stops here, so typing "d" into a full "abc" with limit 3 is cut back to "abc" and
  // notifies nobody.
  if (text == text_) return;
  text_ = std::move(text);
  changed.Raise(text_);
  if (attached()) engine::InvokeAll(on_change_, engine(), engine::Value(text_));
}

std::string InputField::ShownText() const {
  if (text_.empty()) return placeholder_;
  if (!password_) return text_;
  return std::string(core::utf8::Length(text_), '*');
}

void InputField::Configure(engine::Params& params) {
  ConfigureSelectable(params);
  limit_ = params.Int("limit", 0);
  text_ = params.String("text", "");
  // The text was assigned directly above, so this call applies the limit to it and turns a
  // negative limit into 0, with no events.
  SetCharacterLimit(limit_);
  placeholder_ = params.String("placeholder", "");
  password_ = params.Bool("password", false);
  font_size_ = params.Int("size", 32);
  padding_ = params.Float("padding", 16);
  style_.color = params.Color("text_color", {0, 0, 0, 255});
  placeholder_color_ = params.Color("placeholder_color", placeholder_color_);
  style_.h_align = gfx::HAlign::Left;
  style_.wrap = false;
  on_change_ = params.Calls("on_change");
  on_end_edit_ = params.Calls("on_end_edit");
}

void InputField::OnDeselect() {
  if (!focused_) return;
  // Cleared before the events go out, so a deselect that follows Enter, or comes from a handler,
  // does not report the same edit twice.
  focused_ = false;
  end_edit.Raise(text_);
  if (attached()) engine::InvokeAll(on_end_edit_, engine(), engine::Value(text_));
}

void InputField::OnTyped(const engine::Typed& typed) {
  if (!focused_ || !Interactable()) return;
  if (typed.key == engine::Key::Backspace) {
    Change(std::string(core::utf8::DropLast(text_)));
  } else if (typed.key == engine::Key::Enter) {
    OnDeselect();
  } else if (!typed.text.empty()) {
    std::string next = text_ + typed.text;
    if (limit_ > 0) next = std::string(core::utf8::Prefix(next, static_cast<size_t>(limit_)));
    Change(std::move(next));
  }
}

void InputField::Draw(engine::DrawContext& ctx) {
  gfx::TextStyle style = style_;
  style.font_size = std::max(1, static_cast<int>(std::lround(static_cast<float>(font_size_) * ctx.pixels_per_unit)));
  // While editing an empty field the caret stands alone, without the placeholder.
  const bool hint = text_.empty() && !focused_;
  style.color = ctx.Fade(hint ? placeholder_color_ : style_.color);
  std::string shown = focused_ && text_.empty() ? std::string() : ShownText();
  if (focused_) shown += "|";
  if (shown.empty()) return;
  const float pad = padding_ * ctx.pixels_per_unit;
  ctx.canvas.DrawText(shown, {ctx.rect.x + pad, ctx.rect.y, ctx.rect.w - 2 * pad, ctx.rect.h}, style);
}

}  // namespace ui
