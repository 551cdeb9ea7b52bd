/*
 * Runs the friends screen with its friends, search and ignore tabs. Awake subscribes to menu,
 * invite and backend events and attaches the two lists; Start requests the friend list, and the
 * answer in OnBackendReady opens and draws the first tab. Each backend request raises the touch
 * block, and the matching answer lifts it. Leaving takes two steps: the BACK animation is
 * triggered first, and back() later changes the scene, with friendsinfo, isInvited and World's
 * fromMatchmakingScreen deciding where to.
 */
#include "online/screens/friends/friends.h"

#include <algorithm>

#include "online/account/backend_manager.h"
#include "online/screens/screen_nodes.h"
#include "online/screens/screen_alerts.h"
#include "platform/engine/params.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/debug.h"
#include "shell/hub/world.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/prefs.h"

namespace wire = net::wire;

namespace {

constexpr std::string_view kScene = "UI_Friends";

void FillRow(engine::Node& row, const wire::FriendEntry& f) {
  online::SetRowAvatar(row, "Player_Icon/ImageMask/Image", f.profile.avatarUrl, 4);
  online::SetRowText(row, "Player_Name", f.displayName);
}

}  // namespace

void Friends::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  anim = ref("anim");
  friendsPanel = ref("friendsPanel");
  searchPanel = ref("searchPanel");
  ignorePanel = ref("ignorePanel");
  friendsToggle = ref("friendsToggle");
  searchToggle = ref("searchToggle");
  ignoreToggle = ref("ignoreToggle");
  friendsPanelContent = ref("friendsPanelContent");
  ignorePanelContent = ref("ignorePanelContent");
  searchTxt = ref("searchTxt");
  findUserButton = ref("findUserButton");
}

void Friends::Awake() {
  W = World::getInstance();
  instance = this;
  ignore = false;
  if (W) W->hintspaused = true;
  if (MenuManager* bar = MenuManager::instance) bar->ShowFriends();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Friends::onPressed);
  SetListener();
  invited_token_ = World::onInvited.Subscribe(this, &Friends::onInvited);
  friendsinfo = false;
  isInvited = false;
  ignoreTab = false;
  // There is no search text yet; InputEnded enables the button once there is enough.
  if (engine::Node* b = findUserButton.Get()) {
    if (auto* button = b->Get<ui::Button>()) button->SetInteractable(false);
  }
  // Both lists share this handler, so a row on the ignore tab reacts just like one on the friends
  // tab.
  const auto row_pressed = [this](engine::Node& row, const wire::FriendEntry& item) { OnButtonPressed(row, item); };
  friendsFriendsAdapter.Attach(friendsPanelContent.Get(), FillRow, row_pressed);
  friendsIgnoreAdapter.Attach(ignorePanelContent.Get(), FillRow, row_pressed);
}

void Friends::Start() {
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  friendsFriendsAdapter.Clear();
  // Held until GET_FRIENDLIST or NO_INTERNET arrives. Without a manager no answer will come, so
  // the else branch lifts it at once.
  online::TouchBlock(true);
  if (BackendManager* manager = BackendManager::Instance()) {
    manager->GetFriendList();
  } else {
    online::TouchBlock(false);
  }
}

void Friends::OnDestroy() {
  block_.Release();
  Unsubscribe();
  // A newer screen may already have put itself here in its Awake, and its entry must stay.
  if (instance == this) instance = nullptr;
}

void Friends::Unsubscribe() {
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  World::onInvited.Unsubscribe(invited_token_);
  BackendManager::onBackendReady.Unsubscribe(ready_token_);
  // Zero stands for no subscription. Clearing the tokens lets this run more than once, as it does
  // when onPressed comes before OnDestroy.
  pressed_token_ = invited_token_ = ready_token_ = 0;
}

void Friends::SetListener() {
  // Drops an existing subscription first, so that calling this again cannot make each answer
  // arrive twice.
  BackendManager::onBackendReady.Unsubscribe(ready_token_);
  ready_token_ = BackendManager::onBackendReady.Subscribe(this, &Friends::OnBackendReady);
}

void Friends::OnBackendReady(int code, const net::BackendError* error) {
  switch (code) {
    case BackendManager::GET_FRIENDLIST:
      online::TouchBlock(false);
      // Always returns to the friends tab, including after the refresh that follows an added
      // friend on the search tab.
      FriendsPressed(true);
      break;
    case BackendManager::TRY_ADD_PLAYER: {
      online::TouchBlock(false);
      if (!error) {
        // Blocked again for the list refresh requested next; the GET_FRIENDLIST branch lifts this
        // second block.
        online::TouchBlock(true);
        if (BackendManager* manager = BackendManager::Instance()) manager->GetFriendList();
        // Must come before InputEnded, which overwrites finduser with the empty text.
        online::AlertText(online::FormatKey("Friends_FriendAdded", finduser));
        InputEnded("");
      } else if (error->code == static_cast<int32_t>(net::BackendCode::InvalidParams) ||
                 error->code == static_cast<int32_t>(net::BackendCode::AccountNotFound)) {
        online::AlertKey("Friends_NotFound");
      } else if (error->code == static_cast<int32_t>(net::BackendCode::AlreadyFriends)) {
        // Ignored players stay in the friend list, so adding one is also answered with
        // AlreadyFriends; this tells the two apart for the message.
        if (W && W->IsBlocked(nullptr, finduser)) {
          online::AlertKey("Friends_IsIgnored");
        } else {
          online::AlertText(online::FormatKey("Friends_AlreadyFriends", finduser));
        }
      }
      break;
    }
    case BackendManager::NO_INTERNET:
      online::TouchBlock(false);
      online::AlertKey("BACKEND_ERROR");
      break;
    default: break;
  }
}

void Friends::ShowTab(const engine::NodeRef& shown) {
  for (const engine::NodeRef* panel : {&friendsPanel, &searchPanel, &ignorePanel}) online::ShowGroup(*panel, panel->Get() == shown.Get());
}

void Friends::FriendsPressed(bool on) {
  // A call with on false, for a toggle going off, is skipped here, so only the newly chosen tab
  // draws. The ignore flag stops the call that SetIsOn below could set off.
  if (ignore || !on) return;
  ShowTab(friendsPanel);
  // Set only around SetIsOn, which may report the change back to this method; without it the tab
  // would be drawn again from inside itself.
  ignore = true;
  if (engine::Node* t = friendsToggle.Get()) {
    if (auto* toggle = t->Get<ui::Toggle>()) toggle->SetIsOn(true);
  }
  ignore = false;
  ignoreTab = false;
  DrawFriends();
}

void Friends::SearchPressed(bool on) {
  if (ignore || !on) return;
  ShowTab(searchPanel);
  ignoreTab = false;
  DrawSearch();
}

void Friends::IgnorePressed(bool on) {
  if (ignore || !on) return;
  ShowTab(ignorePanel);
  ignoreTab = true;
  searchList.clear();
  DrawIgnore();
}

void Friends::DrawFriends() {
  std::vector<wire::FriendEntry> shown;
  // This filter and the one in DrawIgnore are exact opposites over the same list, so each entry
  // lands on one tab only: of 5 entries with 2 blocked, 3 show here and 2 there.
  std::copy_if(BackendManager::friends.begin(), BackendManager::friends.end(), std::back_inserter(shown),
               [](const wire::FriendEntry& f) { return !BackendManager::IsBlocked(f); });
  // Cleared first, since AddItemsAt would otherwise put the new rows in with the old ones.
  friendsFriendsAdapter.Clear();
  friendsFriendsAdapter.AddItemsAt(0, shown);
}

void Friends::DrawSearch() { InputEnded(""); }

void Friends::DrawIgnore() {
  std::vector<wire::FriendEntry> shown;
  std::copy_if(BackendManager::friends.begin(), BackendManager::friends.end(), std::back_inserter(shown),
               [](const wire::FriendEntry& f) { return BackendManager::IsBlocked(f); });
  friendsIgnoreAdapter.Clear();
  friendsIgnoreAdapter.AddItemsAt(0, shown);
}

void Friends::InputEnded(const std::string& text) {
  if (engine::Node* n = searchTxt.Get()) {
    // Written only when different, so a call carrying the field's own text does not set it again.
    if (auto* field = n->Get<ui::InputField>(); field && field->text() != text) field->SetText(text);
  }
  finduser = text;
  if (engine::Node* b = findUserButton.Get()) {
    // Needs at least three bytes: "ab" keeps the button off, "abc" turns it on.
    if (auto* button = b->Get<ui::Button>()) button->SetInteractable(text.size() > 2);
  }
}

void Friends::AddFriend() {
  if (!W) return;
  // Checked here before any request. The touch block is raised only after the last early return,
  // so none of them leaves the screen blocked.
  if (W->GetFriendCount(true) >= BackendManager::MAX_FRIEND) {
    online::AlertKey("Friends_Max");
    return;
  }
  BackendManager* manager = BackendManager::Instance();
  if (!manager) return;
  online::TouchBlock(true);
  manager->TryAddFriend(finduser, true, false);
}

void Friends::OnButtonPressed(engine::Node& row, const wire::FriendEntry& item) {
  Debug::LogAPP("Freund gewaehlt: " + item.displayName);
  if (!W) return;
  // When the screen was opened from matchmaking, a press sends an invite and the screen stays;
  // otherwise it leads to the friend's info.
  if (W->fromMatchmakingScreen) {
    W->SendInvite(item.backendId);
    return;
  }
  online::TouchBlock(true);
  // Prefers the name as the row shows it and falls back to the entry's own when the text is
  // missing.
  engine::Node* name = row.FindChild("Player_Name");
  const auto* text = name ? name->Get<ui::Text>() : nullptr;
  W->SetAktFriend(text ? text->text() : item.displayName);
  ShowInfo();
}

void Friends::ShowInfo() {
  if (!W || !W->aktFriend) {
    // Lifts the block that OnButtonPressed raised, since no info screen will follow.
    online::TouchBlock(false);
    return;
  }
  // While the info screen is up, backend answers and invites are not handled here. The menu
  // subscription stays, which is why onPressed has to test friendsinfo.
  BackendManager::onBackendReady.Unsubscribe(ready_token_);
  World::onInvited.Unsubscribe(invited_token_);
  ready_token_ = invited_token_ = 0;
  // Set before the animation, because back() reads it to choose the info scene instead of leaving.
  friendsinfo = true;
  shell::TriggerAnimation(anim, "BACK");
}

void Friends::onPressed(int) {
  Debug::LogAPP("Friends onPressed");
  // The info screen is in front, so the press only sets the bar back to friends and this screen
  // stays loaded.
  if (friendsinfo) {
    if (MenuManager* bar = MenuManager::instance) bar->ShowFriends();
    return;
  }
  shell::TriggerAnimation(anim, "BACK");
  // Ends the menu subscription too, so a second press cannot trigger BACK again.
  Unsubscribe();
}

void Friends::back() {
  if (!W) return;
  if (friendsinfo) {
    W->LoadScene("UI_FriendsInfo");
    return;
  }
  // Not reached on the way to the info scene: this screen stays loaded beneath it for
  // BackFromInfo.
  W->UnloadScene(kScene);
  // From matchmaking no other screen is switched to; the flag is reset so that the next opening
  // starts as an ordinary visit.
  if (W->fromMatchmakingScreen) {
    W->fromMatchmakingScreen = false;
    W->SetTouchBlock(false);
    if (MenuManager* bar = MenuManager::instance) {
      bar->ShowInvite();
      if (isInvited) bar->Clicked(4);
    }
    return;
  }
  W->fromMatchmakingScreen = false;
  // An accepted invite leads to the main menu, an ordinary exit to the profile.
  if (isInvited) {
    W->SwitchScreen("", "UI_Hauptmenu");
    W->ShowHauptmenu();
  } else {
    W->SwitchScreen("", "UI_Profil");
  }
}

void Friends::BackFromInfo() {
  // With the flag down, the next back() leaves the screen; the listener dropped in ShowInfo is
  // then taken up again.
  friendsinfo = false;
  SetListener();
}

void Friends::PlayIn() { shell::TriggerAnimation(anim, "IN"); }

void Friends::UnLoadScene() {
  Unsubscribe();
  if (W) W->UnloadScene(kScene);
}

void Friends::onInvited() {
  // Recorded first, even without a World, because back() uses it to pick the destination.
  isInvited = true;
  if (!W) return;
  W->DeletePopups();
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void Friends::SetTouchBlock(int n) { block_.FromAnimation(n); }
