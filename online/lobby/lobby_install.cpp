/*
 * Gives the scene files their handle on the lobby: the MatchMaking behaviour and its press and
 * animation entry points are registered under fixed strings, which scene data uses as names.
 */
#include "online/lobby/lobby_install.h"

#include "online/lobby/match_making.h"
#include "platform/engine/registry.h"

namespace online {

void InstallLobby(engine::Registry& r) {
  r.Register<MatchMaking>("MatchMaking")
      .Method("StartAbbruchPressed", &MatchMaking::StartAbbruchPressed)
      .Method("InvitePressed", &MatchMaking::InvitePressed)
      .Method("Player2Pressed", &MatchMaking::Player2Pressed)
      .Method("Player4Pressed", &MatchMaking::Player4Pressed)
      .Method("Back", &MatchMaking::Back)
      .Method("SetTouchBlock", &MatchMaking::SetTouchBlock);
}

}  // namespace online
