// The friend list's player card with its 3D model, the comment on a relation and the
// friend-mode options.

#include "Object/OrvoNode.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/PlayerCardView.h"
#include "gui/social/StageFriendList.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// The friend-mode bits.
constexpr uint32_t kOptionOther = 0x08;
// Each refusal has a stranger bit and a friend bit. OnOptionOk sets a friend bit only together
// with its stranger bit, so a mail refusal goes out as 0x10 or 0x12 and an invitation refusal as
// 0x20 or 0x24.
constexpr uint32_t kRefuseStrangerMail = 0x10;
constexpr uint32_t kRefuseFriendMail = 0x02;
constexpr uint32_t kRefuseStrangerInvites = 0x20;
constexpr uint32_t kRefuseFriendInvites = 0x04;

const CPlayerCardWidgets kCard = {"gui_friendlist_player", "friendlist_player_node", false};

}  // namespace

// ---- The card ----

void CStageFriendList::OnPlayerAvatar(uint32_t result, uint32_t, const uint8_t* card) {
    if (result == 0 || card == nullptr) return;
    // The card must hold at least kCardSize bytes. The copy in m_Card also serves the comment
    // dialog later, which reads the player's id from its start.
    std::copy(card, card + kCardSize, m_Card);
    m_bCardVisible = true;
    // The model is not built here; the flag leaves that to the next RefreshCard.
    m_bModelRebuild = true;
    m_bOptionsVisible = false;
}

// Draws the card from m_Card and the flags. While the card is hidden the model is dropped, and the
// texts and the model are touched only when ShowCard returns true.
void CStageFriendList::RefreshCard() {
    const CPlayerCardView view(kCard, m_Card);
    const bool player = view.ShowCard(m_bCardVisible);
    if (!m_bCardVisible) DestroyCardModel();
    if (!player) return;
    const CRelationInfo* record = FindRelation(view.Id());
    gui::SetText("gui_friendlist_player_comment", record != nullptr ? record->comment : std::u16string());
    // Editing is off while any request of this stage is pending, not just a comment change.
    gui::Enable("gui_friendlist_player_edit", m_nPending == PENDING_NONE);
    if (m_bModelRebuild) {
        view.ShowLevel();
        // release() hands the old model to BuildModel and leaves m_pCardModel empty, so reset()
        // only takes over the returned model and does not delete the old one a second time.
        m_pCardModel.reset(view.BuildModel(m_pCardModel.release(), m_Animations, *this));
        m_bModelRebuild = false;
    }
    view.ShowClub(View());
    view.ShowManner();
}

bool CStageFriendList::OnCardClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) m_bCardVisible = false;
    return true;
}

// ---- The comment ----

bool CStageFriendList::OnCommentEdit(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_bCommentVisible = true;
    // Asks RefreshComment to load the stored comment once, so text left from an earlier, cancelled
    // edit does not reappear.
    m_bCommentReload = true;
    return true;
}

bool CStageFriendList::OnCommentCancel(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) m_bCommentVisible = false;
    return true;
}

void CStageFriendList::RefreshComment() {
    gui::Show("gui_friendlist_comment_msg", m_bCommentVisible);
    // The text box is filled only on the first refresh after opening. Doing it on each refresh
    // would overwrite what the player is typing.
    if (m_bCommentReload) {
        const CRelationInfo* record = FindRelation(ReadU32(m_Card, 0));
        gui::SetText("gui_friendlist_comment_text", record != nullptr ? record->comment : std::u16string());
        m_bCommentReload = false;
    }
    gui::Enable("gui_friendlist_comment_change", m_nPending != PENDING_COMMENT);
    gui::Enable("gui_friendlist_comment_cancel", m_nPending != PENDING_COMMENT);
}

bool CStageFriendList::OnCommentChange(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || !MayAsk() || m_nPending != PENDING_NONE) return true;
    const uint32_t id = ReadU32(m_Card, 0);
    // The relation is looked up again at the click, since it decides which request is sent;
    // without a record nothing goes out.
    const CRelationInfo* record = FindRelation(id);
    if (record == nullptr) return true;
    std::u16string comment = gui::Text("gui_friendlist_comment_text");
    // A cleared comment is sent as one space, so the request never carries an empty string.
    if (comment.empty()) comment = u" ";
    if (GAMECLIENT != nullptr && m_Request.Begin(View())) {
        // Friends and enemies have separate requests and separate error replies, while
        // OnMSG_ChangeCommentOK takes the success of both.
        if (record->isFriend)
            GAMECLIENT->SendChangeFriendComment(id, comment.c_str());
        else
            GAMECLIENT->SendChangeEnemyComment(id, comment.c_str());
    }
    m_nPending = PENDING_COMMENT;
    m_nPendingId = id;
    return true;
}

// The reply is matched by character id. If the relation has gone in the meantime nothing is
// stored, but the pending state still ends and the dialog closes. A null comment is stored as
// empty.
void CStageFriendList::OnMSG_ChangeCommentOK(uint32_t charId, const char16_t* comment) {
    m_Request.End(View());
    const auto found = m_Relations.find(charId);
    if (found != m_Relations.end()) found->second.comment = comment != nullptr ? comment : u"";
    m_nPending = PENDING_NONE;
    m_bCommentVisible = false;
}

// The stored comment changes only on success, so after an error the old one still stands and is
// shown at the next opening.
void CStageFriendList::OnMSG_ChangeFriendCommentError() {
    m_Request.End(View());
    ShowMessage(View(), 1506);
    m_nPending = PENDING_NONE;
    m_bCommentVisible = false;
}

void CStageFriendList::OnMSG_ChangeEnemyCommentError() {
    m_Request.End(View());
    ShowMessage(View(), 1507);
    m_nPending = PENDING_NONE;
    m_bCommentVisible = false;
}

// ---- The friend-mode options ----

void CStageFriendList::ShowOptionGroup(int group, bool greyed, bool checked) {
    // A group uses two check marks: v(group) for strangers and v(group + 1) for friends too. With
    // mail bits 0x12, group 1 is greyed: v1 is hidden and v2 shown. With 0x10 alone, v1 is shown
    // and v2 hidden.
    const char* const usable[] = {"gui_friendlist_option_v%d_empty_black", "gui_friendlist_bar_normal_%d",
                                  "gui_friendlist_black_%d", "gui_friendlist_option_btn%d"};
    const char* const grey[] = {"gui_friendlist_option_v%d_empty_gray", "gui_friendlist_bar_disable_%d",
                                "gui_friendlist_gray_%d"};
    gui::Show(gui::Named("gui_friendlist_option_v%d", group), !greyed && checked);
    for (const char* pattern : usable) gui::Show(gui::Named(pattern, group), !greyed);
    for (const char* pattern : grey) gui::Show(gui::Named(pattern, group), greyed);
    gui::Show(gui::Named("gui_friendlist_option_v%d", group + 1), greyed);
}

void CStageFriendList::RefreshOptions() {
    gui::Show("gui_friendlist_option", m_bOptionsVisible);
    // The marks are set from the stored mode only once per request. Between refreshes the windows
    // hold the player's unsaved choice, which a further pass would wipe.
    if (!m_bOptionsRefresh) return;
    const CAccountChar* own = OwnCharacter();
    // Without an own character the mode counts as 0 and all marks are cleared.
    const uint32_t bits = own != nullptr ? Block_ReadU32(own->m_Data, kFriendModeOffset) : 0;
    gui::Show("gui_friendlist_option_v0", (bits & kOptionOther) != 0);
    ShowOptionGroup(1, (bits & kRefuseFriendMail) != 0, (bits & kRefuseStrangerMail) != 0);
    ShowOptionGroup(3, (bits & kRefuseFriendInvites) != 0, (bits & kRefuseStrangerInvites) != 0);
    m_bOptionsRefresh = false;
}

void CStageFriendList::ToggleFriendsToo(int group) {
    // The visibility of the second mark is the state itself, so it has to be read before the
    // windows below change.
    const bool checked = gui::IsShown(gui::Named("gui_friendlist_option_v%d", group + 1));
    // Switching on hides the strangers mark, as the wider refusal includes it. Switching off does
    // not bring it back, so the group then starts with nothing ticked.
    if (!checked) gui::Show(gui::Named("gui_friendlist_option_v%d", group), false);
    for (const char* pattern : {"gui_friendlist_option_v%d_empty_black", "gui_friendlist_bar_normal_%d",
                                "gui_friendlist_black_%d", "gui_friendlist_option_btn%d"})
        gui::Show(gui::Named(pattern, group), checked);
    gui::Show(gui::Named("gui_friendlist_option_v%d", group + 1), !checked);
    for (const char* pattern :
         {"gui_friendlist_option_v%d_empty_gray", "gui_friendlist_bar_disable_%d", "gui_friendlist_gray_%d"})
        gui::Show(gui::Named(pattern, group), !checked);
}

bool CStageFriendList::OnOption(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    m_bOptionsVisible = true;
    m_bCardVisible = false;
    // Opening reloads the stored mode, which discards ticks left from a panel closed without OK.
    m_bOptionsRefresh = true;
    return true;
}

bool CStageFriendList::OnOptionClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) m_bOptionsVisible = false;
    return true;
}

bool CStageFriendList::OnFriendMode(const ORVOGUI::CEventArgs&) {
    return true;
}

bool CStageFriendList::OnOption0(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args))
        gui::Show("gui_friendlist_option_v0", !gui::IsShown("gui_friendlist_option_v0"));
    return true;
}

bool CStageFriendList::OnOption1(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args))
        gui::Show("gui_friendlist_option_v1", !gui::IsShown("gui_friendlist_option_v1"));
    return true;
}

bool CStageFriendList::OnOption3(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args))
        gui::Show("gui_friendlist_option_v3", !gui::IsShown("gui_friendlist_option_v3"));
    return true;
}

bool CStageFriendList::OnOption2(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ToggleFriendsToo(1);
    return true;
}

bool CStageFriendList::OnOption4(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ToggleFriendsToo(3);
    return true;
}

bool CStageFriendList::OnOptionOk(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args) || !MayAsk()) return true;
    // The marks on screen are the only record of the choice. With v0, v2 and v3 shown the sum is
    // 0x08 + 0x12 + 0x20 = 0x3A. The bits of the parts do not overlap, so adding equals combining
    // them.
    uint32_t bits = gui::IsShown("gui_friendlist_option_v0") ? kOptionOther : 0;
    if (gui::IsShown("gui_friendlist_option_v2"))
        bits += kRefuseStrangerMail | kRefuseFriendMail;
    else if (gui::IsShown("gui_friendlist_option_v1"))
        bits += kRefuseStrangerMail;
    if (gui::IsShown("gui_friendlist_option_v4"))
        bits += kRefuseStrangerInvites | kRefuseFriendInvites;
    else if (gui::IsShown("gui_friendlist_option_v3"))
        bits += kRefuseStrangerInvites;
    if (GAMECLIENT != nullptr && m_Request.Begin(View()))
        GAMECLIENT->SendChangeFriendMode(uint32_t(OwnCharacterId()), bits);
    // The panel closes without waiting for the server; the character's stored mode changes only in
    // OnMSG_ChangeFriendMode.
    m_bOptionsVisible = false;
    return true;
}

void CStageFriendList::OnMSG_ChangeFriendMode(uint32_t charId, uint32_t bits) {
    m_Request.End(View());
    // The reply names a character, so its slot in the account is searched by number and the mode
    // is written into that slot's data, where RefreshOptions and the mailbox's sender check read
    // it.
    if (SYSTEMINFO != nullptr)
        for (int slot = 0; slot < kAccountCharCount; ++slot)
            if (SYSTEMINFO->m_Account.GetCharacterNumber(slot) == int32_t(charId))
                Block_WriteU32(SYSTEMINFO->m_Account.m_Chars[slot].m_Data, kFriendModeOffset, bits);
    m_bOptionsRefresh = true;
}
