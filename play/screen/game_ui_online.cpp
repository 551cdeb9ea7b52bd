// The play screen's ends of a broken online match.
#include "play/screen/game_ui.h"
#include "play/screen/widget_on.h"

#include "online/rooms/room_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "play/controller/game.h"
#include "shell/debug.h"
#include "shell/popups/popup_alert_data.h"
#include "shell/hub/world.h"

using play::On;

void GameUI::OnDisconnected(net::RoomDisconnectCause cause) {
  Debug::Log("OnDisconnected");
  // This phone's own leaving at the end of a match.
  if (cause == net::RoomDisconnectCause::Own) return;
  ConnectionLost();
}

void GameUI::ConnectionLost() {
  if (connectionLost_ || leaving_) return;
  engine().Service<SimulationRunners>().StopAll();
  // A run that broke with the link still up leaves the room too.
  if (RoomManager::Connected()) RoomManager::Disconnect();
  ShowConnectionLost();
}

void GameUI::OnChecksumError() {
  Debug::Log("OnChecksumError");
  if (connectionLost_ || leaving_) return;
  ShowConnectionLost();
  if (G) G->ShutDownSimulation();
}

void GameUI::ShowConnectionLost() {
  connectionLost_ = true;
  if (!W) return;
  if (alertToken_) PopupAlertData::okPressed.Unsubscribe(*alertToken_);
  alertToken_ = PopupAlertData::okPressed.Subscribe([this](int answer) { DisconnectOK(answer); });
  W->makeAlert(0, "", "End_Connection_Lost", true, PopupAlertData::OK_BUTTON);
}

void GameUI::DisconnectOK(int) {
  if (alertToken_) PopupAlertData::okPressed.Unsubscribe(*alertToken_);
  alertToken_.reset();
  if (G) G->ResetDices();
  if (auto* animator = On<engine::Animator>(animatorNode)) {
    animator->SetTrigger("BACK");
  } else {
    Back();
  }
}
