#pragma once
// What an online match writes to the account, taken from the match's seats: at its start
// a provisional loss and a start record; at its end the real result and the final
// record (3 for a win, 1 for a draw, 0 for a loss per seat).
class BackendManager;

namespace online {

// The match controller's set-up of an online match (through ShellHooks).
void CreateStatisticStart(BackendManager& manager);
// The game-over popup of an online match, while logged in.
void WriteMatchEnd(BackendManager& manager);

}  // namespace online
