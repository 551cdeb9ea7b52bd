/*
 * Opens alerts with a single OK button through World and can pass the answer to a callback once.
 * Without a World no alert opens and the callback is not called.
 */
#include "online/screens/screen_alerts.h"

#include <memory>

#include "shell/hub/world.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"

namespace online {
namespace {

void Open(std::string_view text, bool iskey, std::function<void(int)> then) {
  World* w = World::getInstance();
  if (!w) return;
  if (then) {
    // The handler removes itself after one answer, but its token is known only once Subscribe has
    // returned; the shared pointer lets it read the value later.
    auto token = std::make_shared<engine::Event<int>::Token>(0);
    *token = PopupAlertData::okPressed.Subscribe([token, then](int result) {
      PopupAlertData::okPressed.Unsubscribe(*token);
      then(result);
    });
  }
  w->makeAlert(0, "", text, iskey, PopupAlertData::OK_BUTTON);
}

}  // namespace

void AlertKey(std::string_view key, std::function<void(int)> then) { Open(key, true, std::move(then)); }

void AlertText(const std::string& text, std::function<void(int)> then) { Open(text, false, std::move(then)); }

std::string FormatKey(std::string_view key, std::string_view argument) {
  std::string text = shell::UiText(key);
  // Replaces the first "{0}" only; a text without it comes back unchanged.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
  return text;
}

void TouchBlock(bool on) {
  if (World* w = World::getInstance()) w->SetTouchBlock(on);
}

}  // namespace online
