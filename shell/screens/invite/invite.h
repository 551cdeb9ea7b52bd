#pragma once
// The share-the-app screen (scene "UI_Invite"): invitations by mail, Twitter and
// WhatsApp through the share manager, and the app's link copied to the clipboard.
// A share button puts the touch blocker up while the other app opens; it comes down
// at once when the system refuses the address, else after half a second, or when the
// app comes back (resume, focus), whichever is first.
#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class World;

class Invite : public engine::Behaviour {
 public:
  static constexpr double kShareDelay = 0.5;
  static constexpr double kBlockAfterShare = 0.5;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;

  void onPressed(int code);
  void Back();
  void Email();
  void TwitterShare();
  void WhatsappShare();
  void FBShare();
  void InstagramShare() {}
  void del();
  void OKPressed(int answer);
  void AndroidBack();
  void SetTouchBlock(int n);

 private:
  enum class Channel { Mail, Twitter, WhatsApp };
  void StartShare(Channel channel);
  engine::Routine Share(Channel channel);

  World* W = nullptr;
  engine::NodeRef anim;
  engine::RoutineHandle share_;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
};
