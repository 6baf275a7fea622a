// The main menu's room invitations: taking one (or dropping it by the inviter's relation and
// the character's privacy flags), its panel, the count-down, the slides, accepting and
// declining.

#include <cstring>

#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/menu/StageMenu.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/RoomModes.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "kernel/print.h"
#include "system/GameClient.h"
#include "system/SoundManager.h"

namespace {

// The 32-bit privacy flags take bytes 948 to 951 of the selected character's data; the two masks
// below are tested against them.
constexpr size_t kPrivacyOffset = 948;
constexpr uint32_t kRefuseFriends = 0x04;
constexpr uint32_t kRefuseStrangers = 0x20;
constexpr int32_t kFramesPerSecond = 30;
// A slide counts up to 164 in steps of 12, and 164 * 0.00125 = 0.205 is the distance to kHiddenX.
// The three values belong together: changing one alone makes the panel jump at the end of its
// slide.
constexpr uint32_t kSlideEnd = 164;
constexpr float kSlideUnit = 0.00125f;
constexpr float kHiddenX = -0.205f;

// The seconds are cut, not rounded: 450 frames read 15, 449 read 14, and the last 29 frames read
// 00.
std::u16string NameLine(const CMenuInvite& invite) {
    return GuiText_Format(u"%s (%02d)", {invite.m_strName, invite.m_nCountdown / kFramesPerSecond});
}

// A 0 from PlayedNameText counts as no text, and only then does the fallback below choose a name.
int32_t ModeText(uint16_t mode) {
    if (const int32_t text = roommodes::PlayedNameText(mode)) return text;
    // A co-op room is named as the room list names it; modes 1 and 4, and those no text of the
    // menu names, read as a normal match.
    return roommodes::IsCoop(mode) ? roommodes::NameText(mode) : 2100;
}

void SetPanelX(int slot, float x) {
    const std::string panel = gui::Named("gui_menu_invite%d", slot);
    gui::Widget(panel).SetPosition(x, 0.0f, false);
}

}  // namespace

// ---- The invitation ----

CMenuInvite::CMenuInvite(const std::u16string& inviter, const uint8_t* record) : m_strName(inviter) {
    // A null record leaves the block zero-filled; any other must point at 80 readable bytes, since
    // all of them are copied.
    if (record != nullptr) std::memcpy(m_Record, record, kRecordSize);
}

uint32_t CMenuInvite::EmblemItem() const {
    return Block_ReadU32(m_Record, 0);
}
uint16_t CMenuInvite::RoomSerial() const {
    return Block_ReadU16(m_Record, 70);
}
// Signed and unchecked here, so FillInvite tests both ends of the range before using it as an
// index.
int32_t CMenuInvite::Players() const {
    return Block_ReadI32(m_Record, 72);
}
uint16_t CMenuInvite::MapId() const {
    return Block_ReadU16(m_Record, 76);
}
// Bytes 78 and 79 are the last of the record; a field behind them would need a larger kRecordSize.
uint16_t CMenuInvite::RoomMode() const {
    return Block_ReadU16(m_Record, 78);
}

// ---- Taking one ----

void CStageMenu::ReceiveInvite(const std::u16string& inviter, const uint8_t* record) {
    // Relation 2 drops the invitation whatever the flags say; 1 and 0 are each dropped only by
    // their own flag. Without a friend list the inviter counts as relation 0, and without a
    // selected character no flag is set.
    if (record == nullptr) return;
    CGuiStateView& state = View();
    auto* friends = state.GetStageAs<CFriendListView>(STAGE_FRIEND_LIST);
    const int32_t relation = friends != nullptr ? friends->GetRelation(inviter) : 0;
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    const uint32_t privacy = own != nullptr ? Block_ReadU32(own->m_Data, kPrivacyOffset) : 0;
    if (relation == 2 || (relation == 1 && (privacy & kRefuseFriends) != 0) ||
        (relation == 0 && (privacy & kRefuseStrangers) != 0))
        return;
    // A repeated invitation from the same name replaces the record in its slot, so one inviter
    // cannot fill several panels. The new object starts again at 450 frames, and AcceptInvite
    // reads the serial from the new record.
    for (int i = 0; i < kInviteSlots; ++i) {
        if (m_apInvite[i] == nullptr || m_apInvite[i]->m_strName != inviter) continue;
        m_apInvite[i] = std::make_unique<CMenuInvite>(inviter, record);
        gui::SetText(gui::Named("gui_playerlist_invite_name%d", i), NameLine(*m_apInvite[i]));
        return;
    }
    // A slot is taken only when it holds no invitation and its slide has ended. With all three in
    // use the new invitation is dropped without notice.
    for (int i = 0; i < kInviteSlots; ++i) {
        if (m_apInvite[i] != nullptr || m_aInviteState[i] != INVITE_FREE) continue;
        // The invitation is stored before FillInvite runs, which reads it from the slot and
        // returns at once if there is none.
        m_apInvite[i] = std::make_unique<CMenuInvite>(inviter, record);
        m_aInviteState[i] = INVITE_IN;
        FillInvite(i);
        return;
    }
}

void CStageMenu::FillInvite(int i) {
    const CMenuInvite* invite = m_apInvite[i].get();
    if (invite == nullptr) return;
    CItemInfo* emblem =
        SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(int32_t(invite->EmblemItem())) : nullptr;
    // The default image stays when the emblem item is unknown or its icon scheme does not load.
    std::string image = "set:Default image:image";
    if (emblem != nullptr && emblem->LoadIconScheme())
        image = std::string("set:") + emblem->Icon.c_str() + " image:" + emblem->Icon.c_str();
    gui::SetImage(gui::Named("gui_playerlist_invite_emblem%d", i), image);
    gui::SetText(gui::Named("gui_playerlist_invite_name%d", i), NameLine(*invite));
    // A map id missing from the table gives an empty line instead of a text looked up by an
    // unknown id.
    std::u16string map;
    if (SYSTEMINFO != nullptr && SYSTEMINFO->m_MapInfoTable.count(invite->MapId()) != 0)
        map = stagekit::Text(int32_t(kMapNameTextBase) + invite->MapId());
    gui::SetText(gui::Named("gui_playerlist_invite_ground%d", i), map);
    gui::SetText(gui::Named("gui_playerlist_invite_mode%d", i), stagekit::Text(ModeText(invite->RoomMode())));
    // Indexed by players - 1: 5 players give entry 4, " 3 v 2", and 1 player shares the text of 2.
    // Counts outside 1 to 6 show nothing.
    static const char* const kTeams[] = {" 1 v 1", " 1 v 1", " 2 v 1", " 2 v 2", " 3 v 2", " 3 v 3"};
    const int32_t players = invite->Players();
    gui::SetTextA(gui::Named("gui_playerlist_invite_vs%d", i),
                  players >= 1 && players <= 6 ? kTeams[players - 1] : "");
    if (CSoundManager* sound = SoundManager()) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        sound->PlaySe3D(sound->GroupId(CSoundManager::SYSTEM), sound->Index("SYS_Invitation"), origin, false);
    }
}

void CStageMenu::ReleaseInvite(int i) {
    m_apInvite[i].reset();
}

// ---- Every frame ----

void CStageMenu::CountDownInvites() {
    for (int i = 0; i < kInviteSlots; ++i) {
        CMenuInvite* invite = m_apInvite[i].get();
        // A count that has reached 0 is skipped, so running out starts the slide-out once. The
        // object stays in its slot until AnimateInvites ends that slide.
        if (invite == nullptr || invite->m_nCountdown <= 0) continue;
        if (--invite->m_nCountdown > 0)
            gui::SetText(gui::Named("gui_playerlist_invite_name%d", i), NameLine(*invite));
        else
            m_aInviteState[i] = INVITE_OUT;
    }
}

void CStageMenu::AnimateInvites() {
    for (int i = 0; i < kInviteSlots; ++i) {
        const std::string panel = gui::Named("gui_menu_invite%d", i);
        switch (m_aInviteState[i]) {
            case INVITE_OUT:
                gui::Show(panel, true);
                // Steps 1 to 13 reach 156 and move the panel; step 14 reaches 168, passes 164 and
                // ends the slide.
                m_aInviteProgress[i] += 12;
                if (m_aInviteProgress[i] > kSlideEnd) {
                    SetPanelX(i, kHiddenX);
                    m_aInviteState[i] = INVITE_FREE;
                    m_aInviteProgress[i] = 0;
                    // The invitation is released only here, together with INVITE_FREE, so
                    // ReceiveInvite cannot reuse a panel that is still moving.
                    ReleaseInvite(i);
                } else {
                    SetPanelX(i, -float(m_aInviteProgress[i]) * kSlideUnit);
                }
                break;
            case INVITE_IN:
                gui::Show(panel, true);
                m_aInviteProgress[i] += 12;
                if (m_aInviteProgress[i] > kSlideEnd) {
                    SetPanelX(i, 0.0f);
                    m_aInviteState[i] = INVITE_SHOWN;
                    m_aInviteProgress[i] = 0;
                } else {
                    // Runs from the hidden side to 0: progress 12 gives (12 - 164) * 0.00125 =
                    // -0.19, and 156 gives -0.01.
                    SetPanelX(i, (float(m_aInviteProgress[i]) - float(kSlideEnd)) * kSlideUnit);
                }
                break;
            case INVITE_FREE:
                gui::Show(panel, false);
                break;
            default:
                break;
        }
    }
}

// ---- Answers ----

void CStageMenu::AcceptInvite(int i) {
    // An invitation is answered once; the room's join is awaited under the waiting box (the
    // room list's join answers end the wait).
    if (i < 0 || i >= kInviteSlots || m_apInvite[i] == nullptr || m_aInviteState[i] == INVITE_OUT) return;
    // The serial is copied first and serves both the request to the server and the GUI state.
    const uint16_t serial = m_apInvite[i]->RoomSerial();
    if (GAMECLIENT != nullptr) GAMECLIENT->SendJoinInvitedRoom(serial);
    View().ShowWaiting(true);
    View().SetInviteSerial(serial);
    ORVO_Print("---SetInviteSerial%d", int32_t(serial));
    // Besides starting the slide, this state makes a second click return at the check above, so
    // the join is sent once.
    m_aInviteState[i] = INVITE_OUT;
    if (SYSTEMINFO != nullptr) SYSTEMINFO->m_ModeType = MODE_NORMAL;
}

// Sends nothing to the server; the slide-out alone ends the invitation and releases it.
void CStageMenu::DeclineInvite(int i) {
    if (i >= 0 && i < kInviteSlots) m_aInviteState[i] = INVITE_OUT;
}

// Only button 0 answers, and the clicked window's user data is the slot, whose range AcceptInvite
// checks. The other buttons are reported as handled too.
bool CStageMenu::OnInviteEnter(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) AcceptInvite(int(gui::UserData(gui::EventWindow(args))));
    return true;
}

bool CStageMenu::OnInviteCancel(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) DeclineInvite(int(gui::UserData(gui::EventWindow(args))));
    return true;
}
