/*
 * Shows the result of a finished match and passes the player's OK on to the game. Start decides
 * whether this player won, triggers the online match record, and copies the texts from the shared
 * PopupAlertData. okGameover then ends the popup's part through the confirmGameOver hook.
 */
#include "play/screen/popup_gameover.h"

#include "online/account/backend_manager.h"
#include "online/account/match_statistics.h"

#include "platform/engine/animator.h"
#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "play/state/game_data.h"
#include "shell/node_helpers.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"

void PopupGameover::Configure(engine::Params& params) {
  auto ref = [&](std::string_view key) { return engine::NodeRef(params.NodeAt(key)); };
  glow = ref("glow");
  txt = ref("txt");
  txt2 = ref("txt2");
  ok = ref("ok");
  avatar = ref("avatar");
  frame = ref("frame");
}

void PopupGameover::Start() {
  const Player* me = GameData::GetMe();
  // Without an own player the match counts as not won, so glow and frame stay out.
  won_ = me && me->endState == Sim::EndState::Win;
  shell::SetNodeActive(glow, won_);
  // An online match's final record and statistics, while logged in to the backend.
  if (const World* w = World::getInstance(); w && w->multiplayer) {
    if (BackendManager* backend = BackendManager::Instance()) online::WriteMatchEnd(*backend);
  }
  shell::SetNodeText(ok, shell::UiText("Popup_OK"));
  if (engine::Node* n = avatar.Get()) {
    if (auto* image = n->Get<ui::Image>()) image->SetSprite(GameData::GetMySelfTexture());
  }
  // Copied now because the mailbox is shared and may hold another popup's values by the time OK is
  // pressed.
  blurred_ = PopupAlertData::blur;
  text1 = PopupAlertData::headline;
  text2 = PopupAlertData::text;
  // An empty text2 means headline and text are keys to look up; otherwise they are finished texts
  // and shown as they are.
  const bool keys = PopupAlertData::text2.empty();
  auto shown = [keys](const std::string& v) { return v.empty() ? std::string() : keys ? shell::UiText(v) : v; };
  const std::string headline = shown(text1);
  shell::SetNodeText(txt, headline);
  shell::SetNodeText(txt2, shown(text2));
  // A headline of a single character is treated as none.
  shell::SetNodeActive(txt, headline.size() > 1);
  MakeFrame();
}

void PopupGameover::OnDestroy() { block_.Release(); }

// Also callable by name from the scene, so the win check sits here and not in Start.
void PopupGameover::MakeFrame() {
  if (!won_) return;
  if (engine::Node* n = frame.Get()) {
    n->SetActive(true);
    if (auto* animator = n->Get<engine::Animator>()) animator->SetTrigger("GLOW");
  }
}

void PopupGameover::SetTouchBlock(int active) { block_.FromAnimation(active); }

void PopupGameover::okGameover() {
  // Lets the confirmation through once, however often OK or back is pressed.
  if (answered_) return;
  answered_ = true;
  World* w = World::getInstance();
  if (!w) return;
  if (blurred_) w->hintspaused = false;
  if (w->context().hooks.confirmGameOver) w->context().hooks.confirmGameOver();
}
