/*
 * Answers the network client's calls by looking up the matching social screen in the current GUI
 * state at each call, so no screen pointer is kept here between calls. Without the screen, queries
 * give false, 0 or null and commands do nothing.
 */
#include "gui/social/SocialClientScreens.h"

#include "gui/shared/GuiStateView.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageMailbox.h"
#include "gui/social/StagePlayerList.h"

CStageMailbox* CSocialClientScreens::MailboxScreen() const {
    return StateStage<CStageMailbox>(STAGE_MAILBOX);
}

bool CSocialClientScreens::IsMailboxWaitingForName() {
    const CStageMailbox* mailbox = MailboxScreen();
    return mailbox != nullptr && mailbox->IsWaitingForId();
}

int32_t CSocialClientScreens::GetMailNotifierCounter() {
    const CStageMailbox* mailbox = MailboxScreen();
    return mailbox != nullptr ? mailbox->GetNotifierCountdown() : 0;
}

void CSocialClientScreens::StartMailNotifier() {
    if (CStageMailbox* mailbox = MailboxScreen()) mailbox->StartNotifier();
}

CPlayerListCalls* CSocialClientScreens::PlayerList() {
    return StateStage<CStagePlayerList>(STAGE_PLAYER_LIST);
}

CFriendListCalls* CSocialClientScreens::FriendList() {
    return StateStage<CStageFriendList>(STAGE_FRIEND_LIST);
}

CClubCalls* CSocialClientScreens::Club() {
    return StateStage<CStageClub>(STAGE_CLUB);
}

CMailboxCalls* CSocialClientScreens::Mailbox() {
    return MailboxScreen();
}

// The result says whose event it was, not whether it was delivered: a mailbox event that finds no
// mailbox screen is dropped and still gives true.
bool CSocialClientScreens::TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const {
    if (screen != ITEMSCREEN_MAILBOX) return false;
    if (CStageMailbox* mailbox = MailboxScreen()) mailbox->OnItemEvent(event);
    return true;
}
