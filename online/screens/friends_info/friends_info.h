#pragma once
// The friend detail (scene "UI_FriendsInfo"): one player's avatar and name, add or
// remove him as a friend, ignore or unignore him, and play (the lobby, then the
// invitation once the detail has closed). Opened over the friends screen or the match
// history.
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "platform/net/backend_wire.h"
#include "shell/popups/popup_buttons.h"

namespace net {
struct BackendError;
}
class World;

class FriendsInfo : public engine::Behaviour {
 public:
  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  void PrintButtonTexts();
  void Add();
  void Ignore();
  void Play();
  void OnBackendReady(int code, const net::BackendError* error);
  void onPressed(int code);
  void back();
  void onInvited();
  void SetTouchBlock(int n);

  net::wire::FriendEntry friend_;
  bool willInvite = false;
  bool isInvited = false;
  bool willAdd = false;

 private:
  void Unsubscribe();
  // Closes the detail over the friends screen after its lists were redrawn.
  void RedrawAndClose();

  World* W = nullptr;
  engine::NodeRef ButtonPlay, ButtonAdd, anim, ignoreText, addText, playerName, avatar;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
  engine::Event<int, const net::BackendError*>::Token ready_token_ = 0;
};
