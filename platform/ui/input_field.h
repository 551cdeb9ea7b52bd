#pragma once
// A one-line text entry. A tap selects it; typed text (Input::PushText) goes into the
// selected field up to its character limit (code points; 0 = no limit); Backspace
// deletes the last character; Enter or a tap elsewhere ends the edit and raises
// `end_edit` with the text. A password field shows one '*' per character. The
// placeholder shows while the text is empty. Text set from code is cut to the limit.
#include <string>
#include <vector>

#include "platform/engine/call.h"
#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace ui {

class InputField : public engine::Clonable<InputField, Selectable> {
 public:
  engine::Event<const std::string&> changed;
  engine::Event<const std::string&> end_edit;

  const std::string& text() const { return text_; }
  // Raises `changed` when the text differs.
  void SetText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void SetPlaceholder(std::string text) { placeholder_ = std::move(text); }
  int character_limit() const { return limit_; }
  void SetCharacterLimit(int limit);
  bool password() const { return password_; }
  void SetPassword(bool on) { password_ = on; }
  bool focused() const { return focused_; }
  // What is drawn: the text, masked for passwords, or the placeholder.
  std::string ShownText() const;
  gfx::TextStyle& style() { return style_; }

  void Configure(engine::Params& params) override;
  void Draw(engine::DrawContext& ctx) override;

  bool WantsFocus() const override { return true; }
  void OnSelect() override { focused_ = true; }
  void OnDeselect() override;
  void OnTyped(const engine::Typed& typed) override;

 private:
  void Change(std::string text);

  std::string text_;
  std::string placeholder_;
  int limit_ = 0;
  bool password_ = false;
  bool focused_ = false;
  int font_size_ = 32;
  float padding_ = 16;
  gfx::TextStyle style_;
  gfx::Color placeholder_color_{128, 128, 128, 255};
  std::vector<engine::Call> on_change_;
  std::vector<engine::Call> on_end_edit_;
};

}  // namespace ui
