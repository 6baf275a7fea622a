#pragma once

// The social family's part of the screens the network client calls: the mailbox's notifier and
// name lookup, the screens with typed calls (player and friend lists, club, mailbox) and the
// mailbox's item answers. The GUI's registry is made of the families' parts, so it names none
// of their screens.

#include <cstdint>

#include "system/ClientScreens.h"
#include "system/GameScreens.h"

class CSocialClientScreens : public virtual CSocialScreens {
public:
    bool IsMailboxWaitingForName() override;
    int32_t GetMailNotifierCounter() override;
    void StartMailNotifier() override;
    CPlayerListCalls* PlayerList() override;
    CFriendListCalls* FriendList() override;
    CClubCalls* Club() override;
    CMailboxCalls* Mailbox() override;

protected:
    // An item answer for the mailbox; false for another family's screen.
    static bool TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event);
};
