#include "online/account/hub_hooks.h"

#include <deque>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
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

// One invitation popup at a time: its answers reach every subscriber, so a second popup
// over the first would hand one answer to both inviters. Later ones wait their turn.
struct Invitation {
  std::string title;
  std::string body;
  std::string room;
};

struct Invitations {
  World* world = nullptr;  // whose invitation popup is open; none: no popup
  std::string room;        // the open popup's inviter
  OneAnswer answer;
  std::deque<Invitation> waiting;
};

Invitations& Queue() {
  static Invitations queue;
  return queue;
}

void ShowNext();

void Answered() {
  Invitations& q = Queue();
  q.answer.Drop();
  q.world = nullptr;
  ShowNext();
}

// Whether the invitation popup is still open; one closed from elsewhere gives up its turn.
bool Showing() {
  Invitations& q = Queue();
  if (!q.world) return false;
  if (q.world == World::W &&
      (World::W->IsSceneLoaded("UI_PopupAlert") || World::W->engine().scenes().IsLoadQueued("UI_PopupAlert"))) {
    return true;
  }
  if (q.world != World::W) q.waiting.clear();
  q.answer.Drop();
  q.world = nullptr;
  return false;
}

void ShowNext() {
  Invitations& q = Queue();
  BackendManager* manager = BackendManager::Instance();
  while (!Showing() && !q.waiting.empty() && World::W && manager) {
    const Invitation next = q.waiting.front();
    q.waiting.pop_front();
    if (manager->IsBlocked(next.room)) continue;  // ignored while it waited
    q.world = World::W;
    q.room = next.room;
    const std::string room = next.room;
    q.answer.ok = PopupAlertData::okPressed.Subscribe([room](int result) {
      if (BackendManager* m = BackendManager::Instance()) m->PushReqOK(result, room);
      if (result != 0) World::Invited();
      Answered();
    });
    q.answer.ignore = PopupAlertData::ignorePressed.Subscribe([room] {
      if (BackendManager* m = BackendManager::Instance()) m->PushReqIgnore(room);
      Answered();
    });
    World::W->makePushAlert(next.title, next.body, false, room);
    return;
  }
}

}  // namespace

BackendManagerHooks HubHooks() {
  BackendManagerHooks hooks;
  hooks.alert = [](std::string_view key, std::function<void()> on_ok) {
    if (!World::W) return;
    if (on_ok) {
      auto tokens = std::make_shared<OneAnswer>();
      tokens->ok = PopupAlertData::okPressed.Subscribe([tokens, on_ok](int) {
        tokens->Drop();
        on_ok();
      });
    }
    World::W->makeAlert(0, "", key, true, PopupAlertData::OK_BUTTON);
  };
  hooks.invitation = [](const std::string& title, const std::string& body, const std::string& room) {
    if (!World::W) return;
    Invitations& q = Queue();
    if (Showing() && q.room == room) return;  // the same inviter again
    for (const Invitation& waiting : q.waiting) {
      if (waiting.room == room) return;
    }
    q.waiting.push_back(Invitation{title, body, room});
    ShowNext();
  };
  hooks.text = [](std::string_view key) { return LocalizationManager::instance().GetLocalizedValue(key); };
  hooks.random = [](int32_t low, int32_t high) { return Globals::random2(low, high); };
  hooks.touchBlock = [](bool on) {
    if (World::W) World::W->SetTouchBlock(on);
  };
  return hooks;
}

}  // namespace online
