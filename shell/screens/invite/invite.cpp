/*
 * A share button goes through StartShare, which raises the hub's touch blocker and starts the
 * Share routine; that routine waits, asks the social manager to open the channel and lowers the
 * blocker again. OnPause and OnFocus lower the same blocker, so it may be lowered more than once
 * per share. Leaving has two parts: onPressed or AndroidBack fires the BACK trigger, and Back does
 * the actual switch to the main menu.
 */
#include "shell/screens/invite/invite.h"

#include "engagement/social_script.h"
#include "platform/engine/engine.h"
#include "platform/engine/params.h"
#include "platform/services/clipboard.h"
#include "shell/bridge/platform_helper.h"
#include "shell/debug.h"
#include "shell/text/localization_manager.h"
#include "shell/menu/menu_manager.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/popups/popup_buttons.h"
#include "shell/hub/world.h"

void Invite::Configure(engine::Params& params) { anim = engine::NodeRef(params.NodeAt("anim")); }

void Invite::Awake() {
  W = World::getInstance();
  if (!W) return;
  W->hintspaused = false;
  W->context().hooks.showBanner();
  if (MenuManager* bar = MenuManager::instance) bar->ShowInvite();
  pressed_token_ = MenuManager::onPressed.Subscribe(this, &Invite::onPressed);
}

void Invite::OnDestroy() {
  block_.Release();
  MenuManager::onPressed.Unsubscribe(pressed_token_);
  // The no-app alert may still be unanswered when the screen goes; a handler left behind would be
  // called on a destroyed object.
  PopupAlertData::okPressed.Unsubscribe(this, &Invite::OKPressed);
}

// Back from the other app.
void Invite::OnPause(bool paused) {
  if (!paused && W) W->SetTouchBlock(false);
}

void Invite::OnFocus(bool focused) {
  if (focused && W) W->SetTouchBlock(false);
}

void Invite::onPressed(int code) {
  Debug::Log("OnPressed in Invite " + std::to_string(code));
  shell::TriggerAnimation(anim, "BACK");
  MenuManager::pressed = 4;
  // One press is enough to leave, so later presses of the bar no longer reach this screen while
  // the animation runs. OnDestroy uses the same token again.
  MenuManager::onPressed.Unsubscribe(pressed_token_);
}

void Invite::Back() {
  if (!W) return;
  W->SwitchScreen("UI_Invite", "UI_Hauptmenu");
  W->ShowHauptmenu();
}

void Invite::StartShare(Channel channel) {
  // A second tap is ignored for as long as the routine runs, including its wait after the other
  // app was opened.
  if (!W || IsRoutineRunning(share_)) return;
  W->playSound(Sounds::Button);
  W->SetTouchBlock(true);
  share_ = StartRoutine(Share(channel));
}

void Invite::Email() { StartShare(Channel::Mail); }
void Invite::TwitterShare() { StartShare(Channel::Twitter); }
void Invite::WhatsappShare() { StartShare(Channel::WhatsApp); }

engine::Routine Invite::Share(Channel channel) {
  // The blocker is already up during this wait. With 0.5 s here and 0.5 s after a successful
  // opening, it stays up for about one second from the press, unless a resume or focus lowers it
  // sooner.
  co_await engine::seconds(kShareDelay);
  SocialManager::SocialScript& social = SocialManager::SocialScript::Instance();
  LocalizationManager& texts = LocalizationManager::instance();
  bool opened = false;
  switch (channel) {
    case Channel::Mail:
      opened = social.SendInviteMail(texts.GetLocalizedSocialValue("mail_title_generic"),
                                     texts.GetLocalizedSocialValue("mail_body_generic"), "");
      // The mail has no no-app answer of its own: a refusal only lifts the blocker.
      if (!opened) W->SetTouchBlock(false);
      break;
    case Channel::Twitter:
      // The web intent has no no-app answer either.
      opened = social.SendTwitterMessage(texts.GetLocalizedSocialValue("twitter_generic"));
      if (!opened) W->SetTouchBlock(false);
      break;
    case Channel::WhatsApp:
      // The no-app answer goes to del, which lowers the blocker and shows the alert, so this case
      // has no lowering of its own.
      opened = social.SendWhatsAppMessage(texts.GetLocalizedSocialValue("whatsapp_generic"), [this] { del(); });
      break;
  }
  if (!opened) co_return;
  // A browser may open a tab without taking the focus: no resume would come.
  co_await engine::seconds(kBlockAfterShare);
  W->SetTouchBlock(false);
}

void Invite::FBShare() {
  if (!W) return;
  const std::string link = PlatformHelper::instance ? PlatformHelper::instance->links().short_link : shell::Links{}.short_link;
  if (services::Clipboard* clipboard = W->context().services.clipboard) clipboard->SetText(link);
  W->makeAlert(0, "", "Share_LinkCopied", true, PopupAlertData::OK_BUTTON);
}

void Invite::del() {
  if (!W) return;
  W->SetTouchBlock(false);
  // Subscribed before the alert is made, so that its answer finds a listener. OKPressed does
  // nothing but end this subscription.
  PopupAlertData::okPressed.Subscribe(this, &Invite::OKPressed);
  W->makeAlert(0, "Error_Sorry", "Error_NoApp", true, PopupAlertData::OK_BUTTON);
}

void Invite::OKPressed(int) { PopupAlertData::okPressed.Unsubscribe(this, &Invite::OKPressed); }

void Invite::AndroidBack() { shell::TriggerAnimation(anim, "BACK"); }

void Invite::SetTouchBlock(int n) { block_.FromAnimation(n); }
