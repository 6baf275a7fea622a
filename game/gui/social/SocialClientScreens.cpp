#include "gui/social/SocialClientScreens.h"

#include "gui/shared/GuiStateView.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"
#include "gui/social/StageMailbox.h"
#include "gui/social/StagePlayerList.h"

namespace {

CStageMailbox* MailboxScreen() {
    return GuiStageAs<CStageMailbox>(STAGE_MAILBOX);
}

}  // namespace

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
    return GuiStageAs<CStagePlayerList>(STAGE_PLAYER_LIST);
}

CFriendListCalls* CSocialClientScreens::FriendList() {
    return GuiStageAs<CStageFriendList>(STAGE_FRIEND_LIST);
}

CClubCalls* CSocialClientScreens::Club() {
    return GuiStageAs<CStageClub>(STAGE_CLUB);
}

CMailboxCalls* CSocialClientScreens::Mailbox() {
    return MailboxScreen();
}

bool CSocialClientScreens::TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) {
    if (screen != ITEMSCREEN_MAILBOX) return false;
    if (CStageMailbox* mailbox = MailboxScreen()) mailbox->OnItemEvent(event);
    return true;
}
