#pragma once

// The social family's part of the screens the network client calls: the mailbox's notifier and
// name lookup, the screens with typed calls (player and friend lists, club, mailbox) and the
// mailbox's item answers. The GUI's registry is made of the families' parts, so it names none
// of their screens.

#include <cstdint>

#include "gui/shared/GuiStateView.h"
#include "system/ClientScreens.h"
#include "system/GameScreens.h"

class CStageMailbox;

class CSocialClientScreens : public virtual CSocialScreens, public virtual CGuiViewSource {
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
    bool TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const;

private:
    // The family's screens of the current GUI state; null without one.
    CStageMailbox* MailboxScreen() const;
};
