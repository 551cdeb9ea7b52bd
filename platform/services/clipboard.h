#pragma once
// The system clipboard, for the share screen's copied link. In a window SDL's clipboard
// is the desktop's; headless there is no desktop, so the text stays in the process.
#include <string>
#include <string_view>
#include <vector>

namespace services {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False when the system did not take the text.
  virtual bool SetText(std::string_view text) = 0;
  virtual std::string GetText() const = 0;
};

// SDL's clipboard; needs SDL's video part started (the window does that).
class SdlClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override;
  std::string GetText() const override;
};

class InProcessClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override {
    text_ = std::string(text);
    return true;
  }
  std::string GetText() const override { return text_; }

 private:
  std::string text_;
};

class RecordingClipboard final : public Clipboard {
 public:
  bool SetText(std::string_view text) override {
    texts.emplace_back(text);
    return true;
  }
  std::string GetText() const override { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
};

}  // namespace services
