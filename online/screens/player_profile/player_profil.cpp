/*
 * Runs the account screen as a small state machine: stateRegister, inIconPanel and inGuestPanel
 * hold the state, and ShowPanel turns them into visible rows, buttons and groups. Text is typed in
 * a popup: OpenInput subscribes the field's handler to the shared okPressed event, and TakeInput
 * ends that subscription and checks the answer. User name, e-mail and password wait in members
 * until a button sends them, while a new display name or avatar goes to the backend directly.
 * Backend answers find the screen through a NodeRef, since it may be gone by then; a login's
 * result comes back through OnBackendReady.
 */
#include "online/screens/player_profile/player_profil.h"

#include <cstdio>

#include "online/account/backend_manager.h"
#include "online/screens/screen_alerts.h"
#include "online/screens/screen_nodes.h"
#include "platform/core/utf8.h"
#include "platform/engine/params.h"
#include "platform/engine/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "shell/debug.h"
#include "shell/hub/world.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/prefs.h"

namespace {

constexpr std::string_view kScene = "UI_PlayerProfile";
constexpr int kMinName = BackendManager::MIN_NAMELEN, kMaxName = BackendManager::MAX_NAMELEN;
// The minimums are inclusive and checked twice, on the popup's answer and again on sending: a
// password of 6 characters passes, one of 5 does not.
constexpr int kMinMail = 8, kMaxMail = 40, kMinPassword = 6, kMaxPassword = 40;

// Avatar 3 becomes "03.png". The buffer fits the longest int exactly: 11 characters for
// -2147483648, 4 for ".png" and the terminator make 16.
std::string AvatarText(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.png", number);
  return text;
}

// std::string::size would count bytes, and an umlaut takes two of them in UTF-8.
size_t Length(const std::string& text) { return core::utf8::Length(text); }

// The avatar write's answer: the choice closes and shows the stored avatar, if the screen
// is still there.
void CloseIconPanel(const engine::NodeRef& self) {
  engine::Node* n = self.Get();
  auto* screen = n ? n->Get<PlayerProfil>() : nullptr;
  if (!screen) return;
  screen->inIconPanel = false;
  screen->ShowPanel();
  // PrintPlayer reads Prefs::backendAvatar. After a failed write that is still the old number, so
  // the previewed picture is taken back here.
  screen->PrintPlayer();
}

}  // namespace

void PlayerProfil::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  playername = ref("playername");
  playernameinput = ref("playernameinput");
  usernameinput = ref("usernameinput");
  emailinput = ref("emailinput");
  passwordinput = ref("passwordinput");
  Register = ref("Register");
  // The one key that differs from its member, because the class already has a method called Login.
  LoginButton = ref("Login");
  Abbrechen = ref("Abbrechen");
  registerText = ref("registerText");
  guestgroup = ref("guestgroup");
  accountgroup = ref("accountgroup");
  icongroup = ref("icongroup");
  playergroup = ref("playergroup");
  shell::NodesAt(params, "icons", icons);
  playerImg = ref("playerImg");
  panelUsername = ref("panelUsername");
  panelMail = ref("panelMail");
  panelPasswort = ref("panelPasswort");
  panelPlayerInfo = ref("panelPlayerInfo");
  anim = ref("anim");
}

void PlayerProfil::Awake() {
  W = World::getInstance();
  // OnDestroy leaves this set; the hub's Profil::Start clears it.
  if (W) W->hintspaused = true;
  shell::SetAnimationSpeed(anim, Prefs::GetAnimSpeed());
  if (MenuManager* bar = MenuManager::instance) bar->ShowFriends();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &PlayerProfil::onPressed);
  ready_token_ = BackendManager::onBackendReady.Subscribe(this, &PlayerProfil::OnBackendReady);
  isInvited = false;
  invited_token_ = World::onInvited.Subscribe(this, &PlayerProfil::onInvited);
  UpdateScreen();
}

void PlayerProfil::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  BackendManager::onBackendReady.Unsubscribe(ready_token_);
  World::onInvited.Unsubscribe(invited_token_);
  // A popup can still be waiting when the screen goes, and its answer would then call into a
  // destroyed object. The token is 0 when no popup was opened or the last answer has been taken.
  PopupAlertData::okPressed.Unsubscribe(answer_token_);
}

// Puts the screen back to its resting state, at the start and after each finished login. fromStart
// makes IconPressed ignore a call that arrives while PrintPlayer switches the stored avatar's
// toggle on.
void PlayerProfil::UpdateScreen() {
  fromStart = true;
  stateRegister = 0;
  iconnr = Prefs::backendAvatar;
  PrintPlayer();
  inIconPanel = false;
  const BackendManager* manager = BackendManager::Instance();
  inGuestPanel = !manager || !manager->isRegistered();
  ShowPanel();
  fromStart = false;
}

void PlayerProfil::PrintPlayer() {
  shell::SetNodeText(playername, Prefs::backendName);
  shell::SetNodeText(playernameinput, Prefs::backendName);
  if (engine::Node* n = playerImg.Get(); n && W) {
    if (auto* image = n->Get<ui::Image>()) image->SetSprite(W->GetAvatarTexture("", Prefs::backendAvatar));
  }
  // Avatars count from 1, toggles from 0: avatar 3 is icons[2]. With eight icons, avatar 0 or 9
  // gives index -1 or 8, and no toggle is touched.
  const int index = Prefs::backendAvatar - 1;
  if (index >= 0 && index < static_cast<int>(icons.size())) {
    if (engine::Node* n = icons[static_cast<size_t>(index)].Get()) {
      if (auto* toggle = n->Get<ui::Toggle>()) toggle->SetIsOn(true);
    }
  }
}

void PlayerProfil::ShowFields() {
  shell::SetNodeText(usernameinput, username);
  shell::SetNodeText(emailinput, email);
  // The node gets only stars, one per character, so the real password has to be read from the
  // member and never back from the field.
  shell::SetNodeText(passwordinput, std::string(Length(password), '*'));
}

// Lays out the screen for a player without a linked account first; then either the avatar choice
// covers it or the block for a linked account corrects it. A change to stateRegister or one of the
// two panel flags shows only after this has run.
void PlayerProfil::ShowPanel() {
  for (const engine::NodeRef* row : {&panelUsername, &panelMail, &panelPasswort, &Abbrechen}) shell::SetNodeActive(*row, false);
  shell::SetNodeText(registerText, shell::UiText("Profile_Create"));
  // State 0 shows both buttons and no input rows. State 1 shows Register, cancel and all three
  // rows; state 2 shows Login, cancel and the rows for user name and password.
  const bool idle = stateRegister == 0, linking = stateRegister == REGISTER, logging = stateRegister == LOGIN;
  shell::SetNodeActive(Register, idle || linking);
  shell::SetNodeActive(LoginButton, idle || logging);
  shell::SetNodeActive(Abbrechen, linking || logging);
  shell::SetNodeActive(panelUsername, linking || logging);
  shell::SetNodeActive(panelPasswort, linking || logging);
  shell::SetNodeActive(panelMail, linking);
  ShowFields();
  online::ShowGroup(guestgroup, false);
  if (inIconPanel) {
    online::ShowGroup(icongroup, true);
    online::ShowGroup(accountgroup, false);
    online::ShowGroup(playergroup, false);
    shell::SetNodeActive(panelPlayerInfo, false);
    // Leaves stateRegister and the typed texts alone, so a half-filled form is back when the
    // avatar choice closes.
    return;
  }
  shell::SetNodeActive(panelPlayerInfo, true);
  online::ShowGroup(icongroup, false);
  if (!inGuestPanel) {
    // SWITCH and LOGIN are both 2, so on a later pass `logging` is already true above. The lines
    // below therefore set rows and buttons again: Register becomes the switch button, Login and
    // cancel go.
    stateRegister = SWITCH;
    const BackendManager* manager = BackendManager::Instance();
    const auto stored = manager ? manager->StoredLogin() : std::nullopt;
    // Each pass takes the stored login again and drops what was typed, so code that must keep
    // typed text calls ShowFields instead. Without a stored login both fields are empty.
    username = stored ? stored->username : "";
    password = stored ? stored->password : "";
    ShowFields();
    shell::SetNodeActive(panelUsername, true);
    shell::SetNodeActive(panelPasswort, true);
    shell::SetNodeActive(panelMail, false);
    shell::SetNodeText(registerText, shell::UiText("Profile_Switch"));
    shell::SetNodeActive(Register, true);
    shell::SetNodeActive(LoginButton, false);
    shell::SetNodeActive(Abbrechen, false);
  }
  online::ShowGroup(accountgroup, true);
  online::ShowGroup(playergroup, true);
  if (engine::Node* row = Register.Get() ? Register.Get()->parent() : nullptr) shell::CenterRow(*row, 40);
}

void PlayerProfil::NewIconPressed() {
  inIconPanel = true;
  ShowPanel();
}

// Only previews: the picture and iconnr change, and nothing is saved before IconOkPressed. A
// toggle that is off is ignored, so when the choice moves from one to another only the new one
// counts. Index 4 gives avatar 5.
void PlayerProfil::IconPressed(int index) {
  if (fromStart || index < 0 || index >= static_cast<int>(icons.size())) return;
  engine::Node* n = icons[static_cast<size_t>(index)].Get();
  auto* toggle = n ? n->Get<ui::Toggle>() : nullptr;
  if (!toggle || !toggle->is_on()) return;
  if (engine::Node* img = playerImg.Get(); img && W) {
    if (auto* image = img->Get<ui::Image>()) image->SetSprite(W->GetAvatarTexture("", index + 1));
  }
  iconnr = index + 1;
}

// Sends the previewed avatar. Prefs, the store and the manager take it over only when the backend
// has accepted it; touch stays blocked until either answer arrives.
void PlayerProfil::IconOkPressed() {
  BackendManager* manager = BackendManager::Instance();
  const auto close = [this] {
    inIconPanel = false;
    ShowPanel();
  };
  if (!manager || !manager->IsLoggedIn()) {
    online::TouchBlock(false);
    online::AlertKey("BACKEND_ERROR");
    close();
    // Nothing was sent, so the preview is replaced by the avatar still held in Prefs.
    PrintPlayer();
    return;
  }
  online::TouchBlock(true);
  const std::string text = AvatarText(iconnr);
  // The answer may come after the screen has gone.
  const engine::NodeRef self(&node());
  // iconnr lives in the screen. The answer needs the number that was sent, even if the screen is
  // gone, so it is copied.
  const int chosen = iconnr;
  manager->UpdateUserData(
      {{"avatar", text}},
      [self, chosen, text, manager] {
        online::TouchBlock(false);
        // Has to be set before CloseIconPanel, whose PrintPlayer draws this number.
        Prefs::backendAvatar = chosen;
        if (World* w = World::getInstance(); w && w->context().store) {
          w->context().store->SetInt("prevs_backendAvatar", chosen);
          w->context().store->Save();
        }
        manager->SetAvatar(text);
        CloseIconPanel(self);
      },
      [self](const net::BackendError*) {
        online::TouchBlock(false);
        CloseIconPanel(self);
      });
}

// okPressed is shared by the popups, so one answer is awaited at a time: the previous handler is
// dropped first, or a single OK could run the handlers of two fields. Display name starts from
// Prefs, the others from what was typed so far.
void PlayerProfil::OpenInput(Field field) {
  if (!W) return;
  PopupAlertData::okPressed.Unsubscribe(answer_token_);
  switch (field) {
    case Field::Name:
      answer_token_ = PopupAlertData::okPressed.Subscribe(this, &PlayerProfil::NameOK);
      W->makeInput(kMaxName, kMinName, "Input_EnterName", "Input_EnterName", Prefs::backendName);
      break;
    case Field::Username:
      answer_token_ = PopupAlertData::okPressed.Subscribe(this, &PlayerProfil::UsernameOK);
      W->makeInput(kMaxName, kMinName, "Input_EnterName", "Input_EnterName", username);
      break;
    case Field::Email:
      answer_token_ = PopupAlertData::okPressed.Subscribe(this, &PlayerProfil::MailOK);
      // The maximum comes before the minimum: 40, then 8.
      W->makeInput(kMaxMail, kMinMail, "Input_EnterMail", "Input_EnterMail", email);
      break;
    case Field::Password:
      answer_token_ = PopupAlertData::okPressed.Subscribe(this, &PlayerProfil::PasswordOK);
      W->makeInput(kMaxPassword, kMinPassword, "Input_EnterPassword", "Input_EnterPassword", password, true);
      break;
  }
}

void PlayerProfil::NameInputPressed() { OpenInput(Field::Name); }
void PlayerProfil::UsernameInputPressed() { OpenInput(Field::Username); }
void PlayerProfil::EmailInputPressed() { OpenInput(Field::Email); }
void PlayerProfil::PasswordInputPressed() { OpenInput(Field::Password); }

// A negative result means cancelled; otherwise it is compared with the field's minimum. A password
// answer of 4 is below 6, so the alert names 6 and its OK opens the password popup again; an
// e-mail answer of 8 is taken.
void PlayerProfil::TakeInput(Field field, int result) {
  // Must come first: the too-short alert answers through the same event, and its result would
  // otherwise land here as if it were a text length.
  PopupAlertData::okPressed.Unsubscribe(answer_token_);
  answer_token_ = 0;
  if (result < 0 || !W) return;
  const int minimum = field == Field::Email ? kMinMail : field == Field::Password ? kMinPassword : kMinName;
  if (result < minimum) {
    // The too-short alert's OK opens the same input again.
    const engine::NodeRef self(&node());
    online::AlertText(online::FormatKey("Input_TooShort", std::to_string(minimum)), [self, field](int) {
      if (engine::Node* n = self.Get()) {
        if (auto* screen = n->Get<PlayerProfil>()) screen->OpenInput(field);
      }
    });
    return;
  }
  const std::string typed = W->userinput;
  switch (field) {
    case Field::Username: username = typed; break;
    case Field::Email: email = typed; break;
    case Field::Password: password = typed; break;
    case Field::Name: {
      BackendManager* manager = BackendManager::Instance();
      if (!manager || !manager->IsLoggedIn()) {
        online::AlertKey("BACKEND_ERROR");
        return;
      }
      const engine::NodeRef self(&node());
      manager->SetNewDisplayName(
          typed,
          [self, typed, manager](const std::string& stored) {
            // Runs before the screen is looked up, so the new name is kept even if the player has
            // left. UpdateUserData and PrintPlayer below work with Prefs::backendName, not with
            // `typed`.
            manager->SetDisplayName(stored);
            engine::Node* n = self.Get();
            auto* screen = n ? n->Get<PlayerProfil>() : nullptr;
            if (!screen) return;
            shell::SetNodeText(screen->playernameinput, typed);
            screen->UpdateUserData();
            screen->PrintPlayer();
          },
          [](const net::BackendError& error) {
            const bool refused = error.Is(net::BackendCode::NameNotAvailable) || error.Is(net::BackendCode::ProfaneDisplayName);
            online::AlertKey(refused ? "BACKEND_NAME_NOT_AVAILABLE" : "BACKEND_NAME_UNDEFINED");
          });
      return;
    }
  }
  // Not ShowPanel: for a linked account that would put the stored login over the text just typed.
  ShowFields();
}

void PlayerProfil::NameOK(int result) { TakeInput(Field::Name, result); }
void PlayerProfil::UsernameOK(int result) { TakeInput(Field::Username, result); }
void PlayerProfil::MailOK(int result) { TakeInput(Field::Email, result); }
void PlayerProfil::PasswordOK(int result) { TakeInput(Field::Password, result); }

void PlayerProfil::UpdateUserData() {
  if (BackendManager* manager = BackendManager::Instance()) {
    // Both answers are ignored; when TakeInput's answer calls this, the name change itself has
    // already been accepted.
    manager->UpdateUserData({{"displayname", Prefs::backendName}}, [] {}, [](const net::BackendError*) {});
  }
}

// One button with three meanings: in state 0 it opens an empty link form, in REGISTER it checks
// and sends that form, in SWITCH it changes the account.
void PlayerProfil::RegisterPressed() {
  // LOGIN has the same value, but ShowPanel hides this button during a login, so 2 can only mean
  // switching here.
  if (stateRegister == SWITCH) {
    SwitchAccount();
    return;
  }
  if (stateRegister == 0) {
    stateRegister = REGISTER;
    username.clear();
    email.clear();
    password.clear();
    ShowPanel();
    return;
  }
  // TakeInput refuses short texts, but a field whose popup was never answered is still empty.
  if (Length(email) < static_cast<size_t>(kMinMail) || Length(password) < static_cast<size_t>(kMinPassword) ||
      Length(username) < static_cast<size_t>(kMinName)) {
    online::AlertKey("Profile_WrongInput");
    return;
  }
  BackendManager* manager = BackendManager::Instance();
  if (!manager) return;
  online::TouchBlock(true);
  const engine::NodeRef self(&node());
  const std::string user = username, pass = password;
  manager->RegisterUser(
      net::wire::LinkRequest{username, email, password},
      [self, manager, user, pass] {
        online::TouchBlock(false);
        online::AlertKey("BACKEND_REGISTER_OK");
        // Login and flag are stored before ShowPanel runs, which fills the fields from the stored
        // login. With inGuestPanel false it also moves stateRegister from 0 on to SWITCH.
        manager->StoreLogin(user, pass);
        manager->SetRegistered(true);
        engine::Node* n = self.Get();
        if (auto* screen = n ? n->Get<PlayerProfil>() : nullptr) {
          screen->inGuestPanel = false;
          screen->stateRegister = 0;
          screen->ShowPanel();
        }
      },
      [self](const net::BackendError& error) {
        online::TouchBlock(false);
        engine::Node* n = self.Get();
        if (auto* screen = n ? n->Get<PlayerProfil>() : nullptr) screen->PrintBackendError(error);
      });
}

void PlayerProfil::PrintBackendError(const net::BackendError& error) {
  Debug::LogAPP("Verknuepfung fehlgeschlagen: " + std::to_string(error.code) + " " + error.error + " " + error.message);
  if (error.Is(net::BackendCode::InvalidParams)) {
    // The first match wins: if both user name and e-mail were refused, only the user name is
    // reported.
    if (error.details.count("Username")) {
      online::AlertKey("BACKEND_NAME_NOT_AVAILABLE");
    } else if (error.details.count("Email")) {
      online::AlertKey("BACKEND__EMAIL_NOT_AVAILABLE");
    } else if (error.details.count("Password")) {
      online::AlertKey("BACKEND_INVALID_PASSWORD");
    }
  } else if (error.Is(net::BackendCode::AccountAlreadyLinked)) {
    online::AlertKey("BACKEND_ISREGISTERED");
  } else {
    online::AlertText(error.message);
  }
}

// Only starts the login; the result arrives in OnBackendReady, which lifts the touch block.
void PlayerProfil::Login(const std::string& user, const std::string& pass) {
  BackendManager* manager = BackendManager::Instance();
  if (!manager || !W) return;
  online::TouchBlock(true);
  // The notice is the info popup, so closing it cannot close the alert a failed login
  // opens in the same frame.
  W->makeInfo(0, shell::UiText("BACKEND_LOGGIN_IN"), true);
  manager->LoginWithBackend(user, pass);
}

// The first press opens an empty form, the second sends it. No e-mail is needed here.
void PlayerProfil::LoginPressed() {
  if (stateRegister == 0) {
    username.clear();
    email.clear();
    password.clear();
    stateRegister = LOGIN;
    ShowPanel();
    return;
  }
  if (Length(username) < static_cast<size_t>(kMinName) || Length(password) < static_cast<size_t>(kMinPassword)) {
    online::AlertKey("Profile_WrongInput");
    return;
  }
  Login(username, password);
}

void PlayerProfil::SwitchAccount() {
  Debug::LogAPP("Konto wechseln: " + username);
  if (Length(username) < static_cast<size_t>(kMinName) || Length(password) < static_cast<size_t>(kMinPassword)) {
    online::AlertKey("Profile_WrongInput");
    return;
  }
  const BackendManager* manager = BackendManager::Instance();
  const auto stored = manager ? manager->StoredLogin() : std::nullopt;
  // ShowPanel fills the fields with the stored login, so pressing switch without editing them ends
  // here and not in a needless login.
  if (stored && stored->username == username && stored->password == password) {
    online::AlertKey("BACKEND_IS_USER");
    return;
  }
  Login(username, password);
}

void PlayerProfil::AbbrechenPressed() {
  stateRegister = 0;
  ShowPanel();
}

void PlayerProfil::DeleteAccountPressed() {
  if (!W) return;
  PopupAlertData::okPressed.Unsubscribe(answer_token_);
  // Shares answer_token_ with the input popups, so opening one of those drops this question's
  // handler.
  answer_token_ = PopupAlertData::okPressed.Subscribe(this, &PlayerProfil::DeleteAccOK);
  W->makeAlert(0, "", "Profile_DeleteAccountSure", true, PopupAlertData::OK_CANCEL_BUTTON);
}

void PlayerProfil::DeleteAccOK(int result) {
  PopupAlertData::okPressed.Unsubscribe(answer_token_);
  answer_token_ = 0;
  // Only 1 confirms; with any other result the account stays.
  if (result != 1) return;
  BackendManager* manager = BackendManager::Instance();
  if (!manager) return;
  online::TouchBlock(true);
  manager->DeleteTitleAccount();
}

void PlayerProfil::OnBackendReady(int code, const net::BackendError* error) {
  Debug::LogAPP("Profil: Backend " + std::to_string(code));
  if (code == BackendManager::LOGIN_READY) {
    if (W) W->closeInfo();
    // Has to precede UpdateScreen, which for a linked account reloads username and password from
    // the stored login. After an error the old login stays stored.
    if (!error) {
      if (BackendManager* manager = BackendManager::Instance()) manager->StoreLogin(username, password);
    }
    online::TouchBlock(false);
    UpdateScreen();
  } else if (code == BackendManager::NO_INTERNET) {
    online::TouchBlock(false);
    online::AlertKey("BACKEND_ERROR");
  }
}

// Whatever the code, this only starts the clip; the scene change is in back.
void PlayerProfil::onPressed(int) { shell::TriggerAnimation(anim, "BACK"); }

void PlayerProfil::back() {
  if (!W) return;
  if (isInvited) {
    W->SwitchScreen(kScene, "UI_Hauptmenu");
    W->ShowHauptmenu();
  } else {
    W->SwitchScreen(kScene, "UI_Profil");
  }
}

void PlayerProfil::onInvited() {
  // back reads this to go to the main menu instead of the hub, so it is set before the bar is
  // clicked.
  isInvited = true;
  if (W) W->DeletePopups();
  if (MenuManager* bar = MenuManager::instance) bar->Clicked(4);
}

void PlayerProfil::SetTouchBlock(int n) { block_.FromAnimation(n); }
