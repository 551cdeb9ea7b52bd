/*
 * Shows one player, copied out of World when the scene wakes, and turns the buttons into backend
 * requests. Answers reach OnBackendReady, which reloads the friend list, reprints the buttons or
 * closes the detail, depending on the screen below. Closing has two steps: onPressed plays the
 * BACK animation and drops the subscriptions, then back() unloads the scene and hands over to the
 * match history or the friends screen. An invitation noted by Play goes out in back().
 */
#include "online/screens/friends_info/friends_info.h"

#include "online/account/backend_manager.h"
#include "online/screens/friends/friends.h"
#include "online/screens/matches/matches.h"
#include "online/screens/screen_alerts.h"
#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "shell/debug.h"
#include "shell/hub/world.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"

namespace {

constexpr std::string_view kFriendsInfoScene = "UI_FriendsInfo";

}  // namespace

void FriendsInfo::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  ButtonPlay = ref("ButtonPlay");
  ButtonAdd = ref("ButtonAdd");
  anim = ref("anim");
  ignoreText = ref("ignoreText");
  addText = ref("addText");
  playerName = ref("playerName");
  avatar = ref("avatar");
}

void FriendsInfo::Awake() {
  W = World::getInstance();
  willInvite = false;
  // A copy, so a later change of aktFriend does not reach this screen. It must be filled before
  // the button texts, avatar and name below read it.
  if (W && W->aktFriend) friend_ = *W->aktFriend;
  if (W) W->hintspaused = true;
  isInvited = false;
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &FriendsInfo::onPressed);
  ready_token_ = BackendManager::onBackendReady.Subscribe(this, &FriendsInfo::OnBackendReady);
  invited_token_ = World::onInvited.Subscribe(this, &FriendsInfo::onInvited);
  PrintButtonTexts();
  if (engine::Node* n = avatar.Get(); n && W) {
    if (auto* image = n->Get<ui::Image>()) image->SetSprite(W->GetAvatarTexture(friend_.profile.avatarUrl, 4));
  }
  shell::SetNodeText(playerName, friend_.displayName);
  // A player opened from the ignore tab is not offered a game.
  if (Friends::instance && Friends::instance->ignoreTab) shell::SetNodeActive(ButtonPlay, false);
  if (MenuManager* bar = MenuManager::instance) bar->ShowFriends();
  online::TouchBlock(false);
}

void FriendsInfo::OnDestroy() {
  block_.Release();
  Unsubscribe();
}

// Runs on closing and again from OnDestroy, so the tokens go back to 0, their value without a
// subscription.
void FriendsInfo::Unsubscribe() {
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  BackendManager::onBackendReady.Unsubscribe(ready_token_);
  World::onInvited.Unsubscribe(invited_token_);
  pressed_token_ = ready_token_ = invited_token_ = 0;
}

void FriendsInfo::PrintButtonTexts() {
  if (!W) return;
  if (W->IsBlocked(&friend_, friend_.displayName)) {
    shell::SetNodeText(ignoreText, shell::UiText("Friends_UnIgnore"));
    shell::SetNodeActive(ButtonAdd, false);
  } else {
    shell::SetNodeText(ignoreText, shell::UiText("Friends_Ignore"));
  }
  // Add() follows this flag, so the request fits the label printed last.
  willAdd = !W->IsFriend(friend_.backendId);
  shell::SetNodeText(addText, shell::UiText(willAdd ? "Friends_Add" : "Friends_Delete"));
}

void FriendsInfo::Add() {
  BackendManager* manager = BackendManager::Instance();
  if (!manager) return;
  online::TouchBlock(true);
  if (willAdd) {
    manager->AddFriend(friend_.backendId);
  } else {
    manager->RemoveFriend(friend_);
  }
}

void FriendsInfo::Ignore() {
  BackendManager* manager = BackendManager::Instance();
  if (!manager) return;
  // Tested before the touch block goes up: no request is sent on this path, so no answer would
  // lift it.
  if (BackendManager::blocked.size() >= static_cast<size_t>(BackendManager::MAX_FRIEND)) {
    online::AlertKey("BACKEND_TOOMANY");
    return;
  }
  online::TouchBlock(true);
  manager->BlockFriend(friend_);
}

void FriendsInfo::Play() {
  willInvite = true;
  online::TouchBlock(false);
  onPressed(4);
  if (W) W->LoadMatchMakingScreen();
}

void FriendsInfo::RedrawAndClose() {
  if (Friends* screen = Friends::instance) {
    screen->DrawFriends();
    screen->DrawIgnore();
  }
  onPressed(4);
}

// The event is shared with other screens, so codes not listed are ignored. The listed cases lift
// the touch block first, and reload raises it again until GET_FRIENDLIST arrives. After a
// successful add, for example, that second answer reprints the buttons over the history, but
// redraws the lists and closes over the friends screen.
void FriendsInfo::OnBackendReady(int code, const net::BackendError* error) {
  const bool fromHistory = W && W->fromMatchesScreen;
  BackendManager* manager = BackendManager::Instance();
  const auto reload = [manager] {
    online::TouchBlock(true);
    if (manager) manager->GetFriendList();
  };
  switch (code) {
    case BackendManager::REMOVE_PLAYER:
      online::TouchBlock(false);
      // Over the friends screen no reload follows, so the local list must lose the entry before
      // RedrawAndClose draws it.
      if (!error && W) W->RemoveFriend(friend_);
      if (fromHistory) {
        reload();
      } else {
        RedrawAndClose();
      }
      break;
    case BackendManager::ADD_PLAYER:
      online::TouchBlock(false);
      if (!error) {
        reload();
        online::AlertText(online::FormatKey("Friends_FriendAdded", friend_.displayName));
      } else if (error && error->Is(net::BackendCode::AlreadyFriends)) {
        online::AlertText(online::FormatKey("Friends_AlreadyFriends", friend_.displayName));
      } else {
        online::AlertKey("BACKEND_ERROR");
      }
      break;
    case BackendManager::GET_FRIENDLIST:
      online::TouchBlock(false);
      if (fromHistory) {
        PrintButtonTexts();
      } else {
        RedrawAndClose();
      }
      break;
    case BackendManager::BLOCKED_PLAYER:
      online::TouchBlock(false);
      if (!error) {
        reload();
      } else if (fromHistory) {
        online::AlertKey("BACKEND_ERROR");
      } else {
        onPressed(4);
      }
      break;
    case BackendManager::NO_INTERNET:
      online::TouchBlock(false);
      online::AlertKey("BACKEND_ERROR");
      break;
    default: break;
  }
}

// The code does not matter, every press closes. Unsubscribing at once keeps a second press from
// triggering the animation again and late answers from reaching a closing screen.
void FriendsInfo::onPressed(int) {
  shell::TriggerAnimation(anim, "BACK");
  Unsubscribe();
}

void FriendsInfo::back() {
  if (!W || !W->IsSceneLoaded(kFriendsInfoScene)) return;
  Debug::LogAPP("FriendsInfo back");
  W->UnloadScene(kFriendsInfoScene);
  // The history dropped its subscriptions when it opened the detail. It now either goes away with
  // the invitation or gets them back through SetActions.
  if (W->fromMatchesScreen) {
    W->fromMatchesScreen = false;
    W->SetTouchBlock(false);
    if (MenuManager* bar = MenuManager::instance) bar->ShowFriends();
    if (willInvite) {
      W->SendInvite(friend_.backendId);
      if (Matches* history = Matches::instance) history->UnloadScene();
    } else if (Matches* history = Matches::instance) {
      history->SetActions(true);
    }
    return;
  }
  Friends* screen = Friends::instance;
  if (!screen) return;
  screen->BackFromInfo();
  // The player's own invitation wins over one received meanwhile.
  if (willInvite) {
    screen->UnLoadScene();
    W->SendInvite(friend_.backendId);
  } else if (isInvited) {
    W->LoadScene("UI_Hauptmenu");
    W->ShowHauptmenu();
    screen->UnLoadScene();
  } else {
    screen->PlayIn();
  }
}

void FriendsInfo::onInvited() {
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
  if (W) W->DeletePopups();
  isInvited = true;
}

void FriendsInfo::SetTouchBlock(int n) { block_.FromAnimation(n); }
