/*
 * Fills the alert from the mailbox when it starts and sends back one answer. Start sets the
 * buttons, the texts and, if the hub supplies one, the winner's picture. OK, Cancel and Ignore
 * each pass through Answer, so a second press does nothing. The first ends the blur, has the world
 * unload the scene (except for OK in the game-over variant) and then calls the mailbox.
 */
#include "shell/popups/popup_alert.h"

#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/popups/popup_buttons.h"
#include "shell/node_helpers.h"
#include "shell/shell_context.h"
#include "shell/hub/world.h"

using shell::SetNodeActive;
using shell::SetNodeText;
using shell::UiText;

void PopupAlert::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  headline_ = ref("headline");
  body_ = ref("text");
  line2_ = ref("text2");
  ok_ = ref("ok");
  cancel_ = ref("cancel");
  ignore_ = ref("ignore");
  row_ = ref("buttons");
  winner_ = ref("winner");
  winner_image_ = ref("winner_image");
  glow_ = ref("glow");
  gameover_ = params.Bool("gameover", false);
}

void PopupAlert::Start() {
  World* world = World::getInstance();
  blur_.Begin(PopupAlertData::blur);
  const int buttons = PopupAlertData::buttons;
  const bool three = buttons == PopupAlertData::THREE_BUTTONS;
  SetNodeActive(ignore_, three);
  if (three) SetNodeText(ignore_, UiText("Friends_Ignore"));
  shell::ShowAnswerButtons(ok_, cancel_, row_);

  // Decides for both texts at once: with text2 empty they are looked up as keys, otherwise shown
  // as they stand. An empty value skips the lookup.
  const bool keys = PopupAlertData::text2.empty();
  auto shown = [keys](const std::string& value) { return value.empty() ? std::string() : keys ? UiText(value) : value; };
  SetNodeText(headline_, shown(PopupAlertData::headline));
  SetNodeText(body_, shown(PopupAlertData::text));
  SetNodeActive(line2_, false);

  // Without a hook the winner nodes stay as the scene has them; an empty avatar hides both the
  // winner and the glow.
  if (winner_.Get() && world && world->context().hooks.winner) {
    const auto [avatar, glow] = world->context().hooks.winner();
    SetNodeActive(winner_, !avatar.empty());
    if (engine::Node* image = winner_image_.Get()) {
      if (auto* picture = image->Get<ui::Image>()) picture->SetSprite(avatar);
    }
    SetNodeActive(glow_, !avatar.empty() && glow);
  }
}

bool PopupAlert::Answer() {
  if (answered_) return false;
  answered_ = true;
  blur_.End();
  return true;
}

// Covers a popup that goes without an answer; after an answer blur_.End finds nothing left to do.
void PopupAlert::OnDestroy() {
  blur_.End();
  block_.Release();
}

void PopupAlert::OK() {
  if (!Answer()) return;
  if (!gameover_) {
    if (World* world = World::getInstance()) world->UnloadSceneHolding("UI_PopupAlert", node());
  }
  PopupAlertData::gookPressed(1);
}

void PopupAlert::Cancel() {
  if (!Answer()) return;
  if (World* world = World::getInstance()) world->UnloadSceneHolding(gameover_ ? "UI_PopupGameover" : "UI_PopupAlert", node());
  PopupAlertData::gookPressed(0);
}

void PopupAlert::Ignore() {
  if (!Answer()) return;
  if (World* world = World::getInstance()) world->UnloadSceneHolding("UI_PopupAlert", node());
  PopupAlertData::goignorePressed();
}

void PopupAlert::SetTouchBlock(int on) { block_.FromAnimation(on); }
