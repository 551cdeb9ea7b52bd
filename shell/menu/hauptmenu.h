#pragma once
// The main menu (scene "UI_Hauptmenu"). On its first appearance in a run it covers the
// start-up: a loading text until the backend login attempt is over, a few short
// chances for the start advert, then the buttons, the top bar and the banner. It routes
// the bar's codes to the other screens, starts the online lobby after an accepted
// invitation, scrolls the hints ticker and answers the rate box.
#include <string>
#include <vector>

#include "platform/engine/behaviour.h"
#include "platform/engine/event.h"
#include "platform/engine/node.h"
#include "shell/popups/popup_buttons.h"

class World;

class Hauptmenu : public engine::Behaviour {
 public:
  static constexpr float HINT_SPACE = 20;
  static constexpr float HINT_SPEED = 80;

  void Configure(engine::Params& params) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnPressed(int code);
  void ProfilPressed();
  void SettingsPressed();
  void Info();
  void RulesPressed();
  void InviteClicked();
  void OfflineClicked();
  void ContinueClicked();
  void OnlineClicked();
  // The online button: the lobby opens once the services it needs are ready.
  void OnlineButton();
  void onInvited();
  void LoadingEnded();
  void AllReady() { allready = true; }
  void SetTouchBlock(int n);
  void SetAnimationSpeed();
  void onLowRating();
  void onHighRating(const std::string& store_address);

  // Read by tests and the hub.
  bool allready = false;
  bool once = false;
  bool textloaded = false;
  bool done = false;
  std::string rateurl;

 private:
  engine::Routine WaitForDialog(bool advert);
  engine::Routine Loading(bool advert);
  engine::Routine Promo(bool advert);
  engine::Routine LoadOnline();
  void FitRecPanelBelowTheButtons();
  void StartLoadOnline();
  // Leaves the main menu for another screen.
  void LeaveFor(std::string_view screen);
  void InitHint();
  void Ticker(float dt);
  void SetLoadingText(const std::string& text);
  // The invitation's animation, once the intro is over and no other clip runs.
  void PlayInvitation();
  void ShowLoadedParts();
  void lowOKPressed(int answer);
  void highOKPressed(int answer);
  // Answers that arrive after this screen has gone; they act through the hub only.
  static void checkSpielBeenden(int answer);
  static void ok_nointernet(int answer);

  World* W = nullptr;
  engine::NodeRef buttonContinue, textNewGame, Block, Stift, RecPanel, HintPanel, LoadingPanel, loadingtxt, versiontxt,
      rec1, panel, text1, anim;
  std::vector<engine::NodeRef> animB;
  std::vector<engine::NodeRef> texts;
  float masklength = 0;
  engine::RoutineHandle online_;
  engine::Event<int>::Token pressed_token_ = 0;
  engine::Event<>::Token invited_token_ = 0;
  shell::AnimationTouchBlock block_;
  bool invitation_waiting_ = false;
};
