#pragma once
// The account screen (scene "UI_PlayerProfile"): the display name and avatar, both
// changeable; linking a user name, e-mail and password to the account; logging in with
// them (also to switch accounts); deleting the account.
#include <array>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

namespace net {
struct BackendError;
}
class World;

class PlayerProfil : public engine::Behaviour {
 public:
  static constexpr int REGISTER = 1, LOGIN = 2, SWITCH = 2;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void OnDestroy() override;

  void UpdateScreen();
  void PrintPlayer();
  void ShowPanel();
  void NewIconPressed();
  void IconPressed(int index);
  void IconOkPressed();
  void NameInputPressed();
  void UsernameInputPressed();
  void EmailInputPressed();
  void PasswordInputPressed();
  void NameOK(int result);
  void UsernameOK(int result);
  void MailOK(int result);
  void PasswordOK(int result);
  void RegisterPressed();
  void LoginPressed();
  void AbbrechenPressed();
  void SwitchAccount();
  void PrintBackendError(const net::BackendError& error);
  void UpdateUserData();
  void DeleteAccountPressed();
  void DeleteAccOK(int result);
  void OnBackendReady(int code, const net::BackendError* error);
  void onPressed(int code);
  void back();
  void onInvited();
  void SetTouchBlock(int n);

  bool fromStart = false;
  bool inIconPanel = false;
  bool inGuestPanel = false;
  bool isInvited = false;
  int iconnr = 1;
  int stateRegister = 0;
  // What the fields hold; the password field shows it masked.
  std::string username, email, password;

 private:
  enum class Field { Name, Username, Email, Password };
  void OpenInput(Field field);
  // The popup's answer for a field: cancelled, too short (alert, then the popup again)
  // or taken.
  void TakeInput(Field field, int result);
  void ShowFields();
  void Login(const std::string& user, const std::string& pass);

  World* W = nullptr;
  engine::NodeRef playername, playernameinput, usernameinput, emailinput, passwordinput;
  engine::NodeRef Register, LoginButton, Abbrechen, registerText;
  engine::NodeRef guestgroup, accountgroup, icongroup, playergroup;
  std::array<engine::NodeRef, 8> icons;
  engine::NodeRef playerImg, panelUsername, panelMail, panelPasswort, panelPlayerInfo, anim;
  shell::AnimationTouchBlock block_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
  engine::Event<int, const net::BackendError*>::Token ready_token_ = 0;
  engine::Event<int>::Token answer_token_ = 0;
};
