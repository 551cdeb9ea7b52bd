#pragma once
// The friends screen (scene "UI_Friends"): three tabs, the friends list, a search field
// that adds a friend by display name, and the ignored players. A row opens the friend
// detail; over the lobby it invites that friend at once.
#include <string>
#include <vector>

#include "online/screens/list_adapter.h"
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "platform/net/backend_wire.h"
#include "shell/popups/popup_buttons.h"

namespace net {
struct BackendError;
}
class World;

// Row paths: "Player_Name", "Button", "Player_Icon/ImageMask/Image".
class FriendsFriendsAdapter : public online::ListAdapter<net::wire::FriendEntry> {};

class Friends : public engine::Behaviour {
 public:
  static inline Friends* instance = nullptr;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetListener();
  void OnBackendReady(int code, const net::BackendError* error);
  void FriendsPressed(bool on);
  void SearchPressed(bool on);
  void IgnorePressed(bool on);
  void DrawFriends();
  void DrawSearch();
  void DrawIgnore();
  void InputEnded(const std::string& text);
  void AddFriend();
  void ShowInfo();
  void onPressed(int code);
  void back();
  void UnLoadScene();
  void onInvited();
  void SetTouchBlock(int n);
  // A row of either list.
  void OnButtonPressed(engine::Node& row, const net::wire::FriendEntry& item);
  // The friend detail came back over this screen.
  void BackFromInfo();
  void PlayIn();

  bool friendsinfo = false;
  bool ignoreTab = false;
  bool isInvited = false;
  bool ignore = false;
  std::vector<net::wire::FriendEntry> searchList;
  std::string finduser;
  FriendsFriendsAdapter friendsFriendsAdapter, friendsIgnoreAdapter;

 private:
  void ShowTab(const engine::NodeRef& shown);
  void Unsubscribe();

  World* W = nullptr;
  engine::NodeRef anim, friendsPanel, searchPanel, ignorePanel, friendsToggle, searchToggle, ignoreToggle;
  engine::NodeRef friendsPanelContent, ignorePanelContent, searchTxt, findUserButton;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
  engine::Event<int, const net::BackendError*>::Token ready_token_ = 0;
};
