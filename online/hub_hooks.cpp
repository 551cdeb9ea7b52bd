/*
 * Connects the account layer's hooks to the hub's popups, texts, random numbers and touch block.
 * The alert and invitation hooks subscribe to the popup's answer events before opening the popup,
 * and the first answer ends the subscription. World::W is tested at each call, not when the hooks
 * are made, so the hooks may be called while no hub is running.
 */
#include "online/hub_hooks.h"

#include <memory>

#include "shell/globals.h"
#include "shell/text/localization_manager.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"

namespace online {
namespace {

// Subscribes for one answer: every subscriber hears every answer, so each handler
// removes itself (and its partner) when the first one comes.
struct OneAnswer {
  engine::Event<int>::Token ok = 0;
  engine::Event<>::Token ignore = 0;
  void Drop() const {
    PopupAlertData::okPressed.Unsubscribe(ok);
    PopupAlertData::ignorePressed.Unsubscribe(ignore);
  }
};

}  // namespace

BackendManagerHooks HubHooks() {
  BackendManagerHooks hooks;
  hooks.alert = [](std::string_view key, std::function<void()> on_ok) {
    if (!World::W) return;
    if (on_ok) {
      // Each handler needs its own token, which exists only after Subscribe has returned. The
      // shared object is filled in afterwards and the handler sees the value through its copy of
      // the pointer.
      auto tokens = std::make_shared<OneAnswer>();
      tokens->ok = PopupAlertData::okPressed.Subscribe([tokens, on_ok](int) {
        // Dropped before on_ok runs, because on_ok may open the next alert and subscribe again, as
        // DeleteAccountOK does; a handler left behind would answer that alert's OK as well.
        tokens->Drop();
        on_ok();
      });
    }
    World::W->makeAlert(0, "", key, true, PopupAlertData::OK_BUTTON);
  };
  hooks.invitation = [](const std::string& title, const std::string& body, const std::string& room) {
    if (!World::W) return;
    auto tokens = std::make_shared<OneAnswer>();
    tokens->ok = PopupAlertData::okPressed.Subscribe([tokens, room](int result) {
      // Drops both tokens, so that the unused ignore handler does not react to a later popup with
      // this room.
      tokens->Drop();
      if (BackendManager* manager = BackendManager::Instance()) manager->PushReqOK(result, room);
      // Only a result other than 0 goes on to World::Invited, after the manager has been told the
      // answer.
      if (result != 0) World::Invited();
    });
    tokens->ignore = PopupAlertData::ignorePressed.Subscribe([tokens, room] {
      tokens->Drop();
      if (BackendManager* manager = BackendManager::Instance()) manager->PushReqIgnore(room);
    });
    World::W->makePushAlert(title, body, false, room);
  };
  hooks.text = [](std::string_view key) { return LocalizationManager::instance().GetLocalizedValue(key); };
  hooks.random = [](int32_t low, int32_t high) { return Globals::random2(low, high); };
  hooks.touchBlock = [](bool on) {
    if (World::W) World::W->SetTouchBlock(on);
  };
  return hooks;
}

}  // namespace online
