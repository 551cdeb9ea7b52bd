#pragma once
// Whether the seat that plays now is this phone's person: online its first local seat,
// locally a human seat. Sounds and warnings are for that person only.
#include "play/state/game_data.h"
#include "shell/globals.h"
#include "shell/hub/world.h"

namespace card {

inline bool CurrentIsOwnPerson() {
  const World* w = World::getInstance();
  if (w && w->multiplayer) return Globals::currentPlayer == GameData::GetMeNr();
  const Player* seat = GameData::GetPlayerWithID(Globals::currentPlayer);
  return seat && seat->me && !seat->bot;
}

}  // namespace card
