#pragma once

// The waiting room's hand-over to an online match: at the server's game start the normal game
// mode's setup takes the room's match (map, own seat, room mode, the game-init value, a match
// player record for every occupied seat, the computers' apart) and the loading state is made
// ready for an online match, whose screen is built at once. The loading state is scheduled
// when the GUI makes way for it.

#include "gui/lobby/RoomMatchSetup.h"
#include "loading/MatchPlayerInfo.h"

class CRoomMatchStart : public CRoomMatchHooks {
public:
    void OnRoomGameInit(const CRoomMatchSetup& setup) override;
};

// The match player record of one seat of the room.
CMatchPlayerInfo RoomMatchStart_Record(const CRoomMatchPlayer& player);

// Installs the hand-over for the life of the program's shell objects; Uninstall restores the
// room's built-in hooks.
void RoomMatchStart_Install();
void RoomMatchStart_Uninstall();
