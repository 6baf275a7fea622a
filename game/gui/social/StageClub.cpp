// The club screen's frame: records, the handler table, entering and leaving, the panel machine,
// the screen's message box, the 3D models and the error answers. The club list and help are in
// StageClubList.cpp, joining and founding in StageClubFound.cpp, the own club in
// StageClubOwn.cpp and StageClubPower.cpp, the members in StageClubMembers.cpp.

#include "gui/social/StageClub.h"

#include <cstring>

#include "Math/OrvoMath.h"
#include "Object/OrvoNode.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClubPanels.h"
#include "system/GameClient.h"

using namespace social;

namespace {

// The handlers that only ask for a view: a left click sets what one of the screen's pairs
// requests, and the next Update draws it.
struct CClubRequest {
    const char* name;
    // A pointer to member, so a table row can name the pair it changes and one handler class
    // serves them all.
    CStageClub::CPair CStageClub::*pair;
    int32_t value;
};

// The m_MessageBox numbers 0 to 4 are the kState values that OnMsgYes tells apart, so the two must
// change together: MC_MemberInfoQuit requests 1, which is kStateQuit.
const CClubRequest kRequests[] = {
    {"MC_MsgNo", &CStageClub::m_MessageBox, CStageClub::kMessageClosed},
    {"MC_ClubPowerChangeCancel", &CStageClub::m_Panel, CStageClub::PANEL_POWER_WITH_CLUB},
    {"MC_EmblemBack", &CStageClub::m_Panel, CStageClub::PANEL_POWER_WITH_CLUB},
    {"MC_JoinClub", &CStageClub::m_Panel, CStageClub::PANEL_JOIN},
    {"MC_JionClubCancel", &CStageClub::m_JoinDialog, 0},
    {"MC_Help", &CStageClub::m_Help, 1},
    {"MC_HelpClose", &CStageClub::m_Help, 0},
    {"MC_MemberInfoBan", &CStageClub::m_MessageBox, 0},
    {"MC_MemberInfoLeader", &CStageClub::m_MessageBox, 2},
    {"MC_MemberInfoClose", &CStageClub::m_Panel, CStageClub::PANEL_MEMBERS},
    {"MC_MemberInfoCancelDisband", &CStageClub::m_MessageBox, 4},
    {"MC_MemberInfoDisband", &CStageClub::m_MessageBox, 3},
    {"MC_MemberInfoQuit", &CStageClub::m_MessageBox, 1},
    {"MC_ClubInfoChange", &CStageClub::m_ExplainEditor, 1},
    {"MC_ChangeClubExplainCancel", &CStageClub::m_ExplainEditor, 0},
    {"MC_EditTopMsg", &CStageClub::m_BoardEditor, 1},
    {"MC_NewMsg", &CStageClub::m_BoardEditor, 2},
    {"MC_NewMsgCancel", &CStageClub::m_BoardEditor, 0},
    {"MC_ClubPowerChange", &CStageClub::m_Panel, CStageClub::PANEL_CLUB_POWER},
    {"MC_ClothViewOK", &CStageClub::m_TryOn, 0},
    {"MC_ChangeEmblem", &CStageClub::m_Panel, CStageClub::PANEL_EMBLEM},
};

// Keeps references to the stage and to its table row, not copies. The rows have static storage;
// the stage has to outlive the handler.
class CClubRequestHandler final : public CStageEventHandler {
public:
    CClubRequestHandler(CStageClub& stage, const CClubRequest& request)
        : m_Stage(stage), m_Request(request) {}
    bool Call(const ORVOGUI::CEventArgs& args) override {
        if (gui::IsLeftClick(args)) (m_Stage.*m_Request.pair).requested = m_Request.value;
        return true;
    }

private:
    CStageClub& m_Stage;
    const CClubRequest& m_Request;
};

// Several event names share one method because the panels share the stage's pairs: MC_ClubListBack
// and MC_MemberListUp both step m_Page back through OnPageBack.
const CStageHandlerEntry<CStageClub> kHandlers[] = {
    {"IMEOn", &CStageClub::OnImeOn},
    {"IMEOff", &CStageClub::OnImeOff},
    {"MC_ClubListBack", &CStageClub::OnPageBack},
    {"MC_ClubListNext", &CStageClub::OnPageNext},
    {"SPC_IconTable", &CStageClub::OnScrollPage},
    {"ME_IconTable", &CStageClub::OnNothing},
    {"ML_IconTable", &CStageClub::OnNothing},
    {"MC_StageClose", &CStageClub::OnStageClose},
    {"MC_Mail", &CStageClub::OnMail},
    {"MC_MsgYes", &CStageClub::OnMsgYes},
    {"MC_CreateEmblemTypeChange", &CStageClub::OnKindChange},
    {"MC_CreateClothSexChange", &CStageClub::OnSexChange},
    {"MC_CreateClothTypeChange", &CStageClub::OnKindChange},
    {"SPC_ClubMsg", &CStageClub::OnScrollPage},
    {"MC_MemberListUp", &CStageClub::OnPageBack},
    {"MC_MemberListDown", &CStageClub::OnPageNext},
    {"MC_ClothSexChange", &CStageClub::OnSexChange},
    {"MC_ClothTypeChange", &CStageClub::OnKindChange},
    {"MC_EmblemTypeChange", &CStageClub::OnKindChange},
};

// This table and the four after it hold methods of the panel classes, so the constructor binds
// each to its panel object and not to the stage. All the names go into the same m_HandlerMap, so a
// name belongs in one table only.
const CStageHandlerEntry<CClubListPanel> kListHandlers[] = {
    {"MC_ClubListSort", &CClubListPanel::OnClubListSort},
    {"MC_ClubList", &CClubListPanel::OnClubList},
    {"MDC_ClubList", &CClubListPanel::OnClubListDouble},
    {"MC_ClubListSearch", &CClubListPanel::OnClubListSearch},
    {"MC_ClubListReturn", &CClubListPanel::OnClubListReturn},
    {"SPC_Help", &CClubListPanel::OnHelpScroll},
};

const CStageHandlerEntry<CClubFoundingPanel> kFoundingHandlers[] = {
    {"MC_IconTable", &CClubFoundingPanel::OnIconTable},
    {"MC_JionClubOK", &CClubFoundingPanel::OnJoinClubOk},
    {"MC_CreateClub", &CClubFoundingPanel::OnCreateClub},
    {"MC_CreatePageBack", &CClubFoundingPanel::OnCreatePageBack},
    {"MC_CreatePageNext", &CClubFoundingPanel::OnCreatePageNext},
    {"MC_CreateEnd", &CClubFoundingPanel::OnCreateEnd},
    {"MC_JoinClubInfo", &CClubFoundingPanel::OnJoinClubInfo},
    {"MC_CancelJoinClub", &CClubFoundingPanel::OnCancelJoinClub},
    {"MC_JoinSelectClub", &CClubFoundingPanel::OnJoinSelectClub},
};

const CStageHandlerEntry<CClubMembersPanel> kMembersHandlers[] = {
    {"MC_MemberListSort", &CClubMembersPanel::OnMemberListSort},
    {"MC_MemberList", &CClubMembersPanel::OnMemberList},
    {"MDC_MemberList", &CClubMembersPanel::OnMemberListDouble},
    {"MC_MemberListFunction", &CClubMembersPanel::OnMemberFunction},
    {"MC_AddMember", &CClubMembersPanel::OnAddMember},
    {"MC_MemberInfoRankUp", &CClubMembersPanel::OnRankUp},
    {"MC_MemberInfoRankDown", &CClubMembersPanel::OnRankDown},
};

const CStageHandlerEntry<CClubOwnPanel> kOwnHandlers[] = {
    {"MC_ChangeClubExplainOK", &CClubOwnPanel::OnExplainOk},
    {"MC_ClubLVUp", &CClubOwnPanel::OnLevelUp},
    {"SPC_ClubCommonInfo", &CClubOwnPanel::OnCommonInfoScroll},
    {"MC_ClubPageChange", &CClubOwnPanel::OnPageChange},
    {"MC_EditNormalMsg", &CClubOwnPanel::OnEditNormalMsg},
    {"MC_NewMsgConfirm", &CClubOwnPanel::OnNewMsgConfirm},
};

const CStageHandlerEntry<CClubPowerPanel> kPowerHandlers[] = {
    {"MC_PowerPlus", &CClubPowerPanel::OnPowerPlus},
    {"MC_PowerMinus", &CClubPowerPanel::OnPowerMinus},
    {"MC_PersonalPowerChange", &CClubPowerPanel::OnPersonalPowerChange},
    {"MC_ClubPowerChangeOK", &CClubPowerPanel::OnClubPowerChangeOk},
    {"MC_ClothTry", &CClubPowerPanel::OnClothTry},
    {"MC_ClothBuy", &CClubPowerPanel::OnClothBuy},
    {"MC_ClothReset", &CClubPowerPanel::OnClothReset},
    {"MC_ClothEquip", &CClubPowerPanel::OnClothEquip},
    {"MC_EmblemChange", &CClubPowerPanel::OnEmblemChange},
};

// These numbers do three jobs: they select the request sent in OnMsgYes, the text (6700 + state)
// and the set of buttons in UpdateMessageBox. Renumbering one means changing the texts as well.
constexpr int32_t kStateKick = 0, kStateQuit = 1, kStateLeader = 2, kStateDisband = 3,
                  kStateCancelDisband = 4;
// The ends of a range of notices. Confirming any state from 6 to 9 sends no request but closes the
// club screen.
constexpr int32_t kStateCreated = 6, kStateDissolved = 9;

}  // namespace

// ---- Records ----

uint32_t CClubListEntry::Id() const {
    return ReadU32(bytes, 0);
}
std::u16string CClubListEntry::Name() const {
    return ReadName(bytes, 4);
}
uint32_t CClubListEntry::Emblem() const {
    return ReadU32(bytes, 72);
}
uint32_t CClubListEntry::Points() const {
    return ReadU32(bytes, 76);
}
uint16_t CClubListEntry::Level() const {
    return ReadU16(bytes, 180);
}
uint16_t CClubListEntry::Members() const {
    return ReadU16(bytes, 182);
}
uint32_t CClubListEntry::Limit() const {
    // Stored in 16 bits right after the member count (182 + 2 = 184) and widened for the caller.
    return ReadU16(bytes, 184);
}

// At() turns the body offset into a pointer, so the read itself starts at 0. The setters take the
// same route, so reading and writing with one offset meet the same bytes.
uint32_t CClubRecord::U32(size_t bodyOffset) const {
    return ReadU32(At(bodyOffset), 0);
}
uint16_t CClubRecord::U16(size_t bodyOffset) const {
    return ReadU16(At(bodyOffset), 0);
}
double CClubRecord::F64(size_t bodyOffset) const {
    return ReadF64(At(bodyOffset), 0);
}
void CClubRecord::SetU32(size_t bodyOffset, uint32_t value) {
    WriteU32(At(bodyOffset), 0, value);
}
void CClubRecord::SetU16(size_t bodyOffset, uint16_t value) {
    WriteU16(At(bodyOffset), 0, value);
}
void CClubRecord::SetF64(size_t bodyOffset, double value) {
    WriteF64(At(bodyOffset), 0, value);
}

uint32_t CMemberRecord::Id() const {
    return ReadU32(bytes, 0);
}
int32_t CMemberRecord::Club() const {
    return ReadI32(bytes, 4);
}
int32_t CMemberRecord::Class() const {
    return ReadI32(bytes, 8);
}
std::u16string CMemberRecord::Name() const {
    return ReadName(bytes, 12);
}
uint8_t CMemberRecord::Online() const {
    return bytes[153];
}
uint32_t CMemberRecord::Experience() const {
    return ReadU32(bytes, 144);
}
int32_t CMemberRecord::Points() const {
    return ReadI32(bytes, 124);
}
// Writes the four bytes that Class() reads. The cast keeps negative values: -1 is stored as
// 0xFFFFFFFF and read back as -1.
void CMemberRecord::SetClass(int32_t value) {
    WriteU32(bytes, 8, uint32_t(value));
}

// ---- Stage ----

CStageClub::CStageClub()
    : m_pListPanel(std::make_unique<CClubListPanel>(*this)),
      m_pFoundingPanel(std::make_unique<CClubFoundingPanel>(*this)),
      m_pMembersPanel(std::make_unique<CClubMembersPanel>(*this)),
      m_pOwnPanel(std::make_unique<CClubOwnPanel>(*this)),
      m_pPowerPanel(std::make_unique<CClubPowerPanel>(*this)) {
    // The panels were made in the initializer list, so their pointers are ready to be bound here.
    // A panel replaced later would have to be bound again.
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pListPanel.get(), kListHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pFoundingPanel.get(), kFoundingHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pMembersPanel.get(), kMembersHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pOwnPanel.get(), kOwnHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pPowerPanel.get(), kPowerHandlers, m_HandlerMap);
    for (const CClubRequest& request : kRequests)
        m_Handlers.Add(request.name, std::make_unique<CClubRequestHandler>(*this, request), m_HandlerMap);
    // An id with all bits set marks that no member has been picked yet.
    WriteU32(m_CardMember.bytes, 0, uint32_t(-1));
    // BuildModels passes this list to every first model, so it has to be filled before the screen
    // is entered.
    AppendIdleClips(m_Animations);
}

// Defined here, where StageClubPanels.h makes the panel types complete, as unique_ptr needs to
// destroy them.
CStageClub::~CStageClub() = default;

void CStageClub::LookUpClub(int32_t club) {
    m_pListPanel->ShowClubInfo(club, false);
}

void CStageClub::Release() {
    // The models hang in the GUI's scene, which goes right after this.
    DeleteModels();
}

// The character is looked up afresh on entering, activating and leaving. The result can be null,
// so users of m_pCharacter test it first.
void CStageClub::TakeCharacter() {
    m_pCharacter = OwnCharacter();
}

bool CStageClub::IsOwnClub(uint32_t club) {
    TakeCharacter();
    return m_pCharacter != nullptr && ReadU32(m_pCharacter->m_Data, kClubIdOffset) == club;
}

void CStageClub::DrawSelectedLine(const char* lineFormat) {
    // A page turn alone does not pass this test; m_bDirty has to be set for the lines to be
    // repainted then.
    if (!m_Selection.Changed() && !m_bDirty) return;
    m_Selection.shown = m_Selection.requested;
    for (int i = 0; i < kLines; ++i) {
        const bool selected = (m_Page.shown - 1) * kLines + i == m_Selection.shown;
        for (int part = 0; part < 3; ++part)
            gui::SetImage(
                gui::Named(lineFormat, i, part),
                gui::Named(selected ? "set:club_03 image:line_select_bg%d" : "set:club_03 image:line_bg%d",
                           part));
    }
}

// OnMsgYes turns this on before it sends a request, and OnGuildError turns it off when the server
// refuses. Any path that sends and waits needs a matching call with false, or the overlay stays.
void CStageClub::SetWaiting(bool on) {
    if (on)
        View().SetOverlayBits(CGuiStateView::kWaitSecond);
    else
        View().ClearOverlayBits(CGuiStateView::kWaitSecond);
}

// Gives null for a club that is not cached and, unlike OwnRecord, never adds an entry.
CClubRecord* CStageClub::Cached(uint32_t club) {
    const auto found = m_Cache.find(club);
    return found != m_Cache.end() ? &found->second : nullptr;
}

CClubRecord& CStageClub::OwnRecord() {
    const uint32_t club =
        m_pCharacter != nullptr ? ReadU32(m_pCharacter->m_Data, kClubIdOffset) : uint32_t(-1);
    // The index operator adds a missing record, so the caller gets a usable reference even before
    // the server has sent anything. Without a character, the key is uint32_t(-1). The id is
    // written each time because a record just added does not carry it yet.
    CClubRecord& record = m_Cache[club];
    record.id = club;
    return record;
}

// Searches the loaded club list only. A club that is not in it gives 0, the same value the player
// card uses when there is no club screen.
uint32_t CStageClub::GetClubEmblem(int32_t club) const {
    for (const CClubListEntry& entry : m_Clubs)
        if (entry.Id() == uint32_t(club)) return entry.Emblem();
    return 0;
}

std::u16string CStageClub::GetClubName(int32_t club) const {
    for (const CClubListEntry& entry : m_Clubs)
        if (entry.Id() == uint32_t(club)) return entry.Name();
    return std::u16string();
}

// Finishes a change of screen that waited for the camera. OnEnter(STAGEENTER_ENTERING) built the
// models and left the screen inactive; once the camera has arrived, the room list can close and
// the second OnEnter activates the screen. A flag other than 0 is ignored.
void CStageClub::OnCameraAnimaionOver(int flag) {
    if (flag != 0) return;
    if (GetEnterArgument() == STAGEENTER_ENTERING) {
        View().CloseStage(STAGE_ROOMLIST);
        OnEnter(STAGEENTER_SHOWN);
    } else if (GetEnterArgument() == STAGEENTER_LEAVING) {
        Leave();
    }
}

void CStageClub::OnEnter(int argument) {
    TakeCharacter();
    CStageBase::OnEnter(argument);
    if (argument > STAGEENTER_HIDDEN) return;
    if (argument == STAGEENTER_ENTERING || argument == STAGEENTER_DIRECT) {
        BuildModels();
        if (m_pPreview != nullptr) m_pPreview->Clear();
        // A direct entry shows the widgets at once. With a camera move they stay hidden until
        // OnCameraAnimaionOver enters again with STAGEENTER_SHOWN.
        ShowWidgetChildren(View(), OrvoString("gui_club"), argument == STAGEENTER_DIRECT);
        if (argument == STAGEENTER_ENTERING) {
            // While this is false, UpdateClub returns at once, so nothing is drawn during the
            // camera move.
            m_bActive = false;
            return;
        }
    }
    if (argument == STAGEENTER_LEAVING || argument == STAGEENTER_HIDDEN) {
        Leave();
        return;
    }
    // Has to be set before Activate, whose call to UpdateClub would otherwise return without
    // drawing. A direct entry arrives here too, with its models already built above.
    m_bActive = true;
    // A club id of -1 means no club. The answer is kept for this visit and decides which of the
    // two views is reset and updated.
    m_bHasClub = m_pCharacter != nullptr && ReadI32(m_pCharacter->m_Data, kClubIdOffset) != -1;
    Activate();
}

void CStageClub::Activate() {
    if (m_bHasClub) {
        m_pOwnPanel->EnterOwnClub();
    } else {
        m_Panel.requested = PANEL_NO_CLUB;
        std::memset(m_FoundingUniforms, 0, sizeof m_FoundingUniforms);
        m_nFoundingEmblem = 0;
    }
    // kNoPanel makes the requested panel count as new, so SwitchPanel runs even when the same
    // panel was open on the last visit.
    m_Panel.shown = kNoPanel;
    // The two halves of this pair and the next differ, so the first update applies them and closes
    // whatever was left open.
    m_Help = {0, 1};
    m_MessageBox = {kMessageClosed, 0};
    m_bInfoAllowed = false;
    m_pListPanel->SortClubList();
    // Must come before UpdateClub: it shows every child of gui_club and empties texts, and the
    // update then hides and fills what the current panel needs.
    ResetWidgets();
    UpdateClub();
    TakeCharacter();
    const int32_t club = m_pCharacter != nullptr ? ReadI32(m_pCharacter->m_Data, kClubIdOffset) : -1;
    if (club != -1 && GAMECLIENT != nullptr) GAMECLIENT->SendGetGuildSummary(uint32_t(club));
}

void CStageClub::Leave() {
    ShowWidgetChildren(View(), OrvoString("gui_club"), false);
    View().CloseStage(STAGE_CLUB);
    DeleteModels();
    TakeCharacter();
    const int32_t club = m_pCharacter != nullptr ? ReadI32(m_pCharacter->m_Data, kClubIdOffset) : -1;
    if (club != -1 && GAMECLIENT != nullptr) GAMECLIENT->SendGetGuildDetail(uint32_t(club));
    // Puts the common chat window under gui_chatting, so that it does not stay with this screen's
    // widgets after they are hidden. Skipped when the window does not exist.
    ZURIRURI::CWidget chat = gui::Widget("gui_chat_common");
    if (chat.IsValid()) gui::Widget("gui_chatting").AddChild(&chat);
    EnableGlobalChat(false);
    m_bActive = false;
}

// Leaving does not wait for the camera as entering does: OnEnter(STAGEENTER_LEAVING) calls Leave
// right away, so widgets and models are gone while the camera is still moving.
void CStageClub::Close() {
    View().ChangeStage(STAGE_ROOMLIST, CRoomlistView::STATE_FROM_CLUB);
    View().PlayCameraAnimation(0, "camera_list_shop", true);
    OnEnter(STAGEENTER_LEAVING);
}

// ---- The 3D objects ----

void CStageClub::DeleteModels() {
    // Each leaves its parent's list as it is destroyed.
    m_pPlayerModel.reset();
    m_pCardModel.reset();
    m_pPreview.reset();
}

void CStageClub::BuildModels() {
    if (m_pCharacter == nullptr) return;
    uint32_t objects[12], defaults[12];
    for (int slot = 0; slot < 12; ++slot) {
        objects[slot] = m_pCharacter->GetEquippedObject(slot);
        defaults[slot] = m_pCharacter->GetDefaultItem(slot);
    }
    // Only a first model gets the animation list. This has to be decided before release() below
    // empties the pointer, or the test would always find no model.
    const CGUIAnimList* list = m_pPlayerModel != nullptr ? nullptr : &m_Animations;
    // release() hands the old model over to the builder, which answers with the one to keep.
    // Passing get() instead would leave the old model with two owners.
    m_pPlayerModel.reset(CGUICharacter::BuildFromObjects(m_pPlayerModel.release(), objects, defaults, list));
    // A model that already has a parent keeps its place. Only a parentless one is put into the
    // scene.
    if (m_pPlayerModel != nullptr && m_pPlayerModel->GetParent() == nullptr)
        for (const CStageScenePart& part : m_Parts) {
            OrvoHierarchy* place = part.m_pRoot != nullptr
                                       ? part.m_pRoot->GetSubHierarchy(OrvoString("player_shop_node"))
                                       : nullptr;
            OrvoNode* node = place != nullptr ? OrvoNode::DynamicCast(place) : nullptr;
            if (node == nullptr || node->GetParent() == nullptr) continue;
            // The model becomes a sibling of player_shop_node, not its child, and copies its
            // matrix to stand in the same spot. That is why a node without a parent was passed
            // over above.
            node->GetParent()->AddChild(m_pPlayerModel.get());
            m_pPlayerModel->SetMatrix(node->GetMatrix());
            break;
        }
    uint32_t items[12];
    WornItems(*m_pCharacter, items);
    // Built once, in the player's own clothes and hidden. ShowMemberAvatar later swaps in a
    // member's items and needs this model as the previous one, since it passes no animation list.
    if (m_pCardModel == nullptr && m_p2DView != nullptr) {
        m_pCardModel.reset(CGUICharacter::BuildFromItems(nullptr, items, &m_Animations));
        if (m_pCardModel != nullptr) {
            m_pCardModel->EnableRender(false);
            m_p2DView->AddChild(m_pCardModel.get());
            m_pCardModel->Translate(488.0f, -409.0f, 0.0f);
            m_pCardModel->Scale(100.0f, 100.0f, 100.0f);
            m_pCardModel->RotateY(OrvoMath::PI);
        }
    }
    if (m_pPreview == nullptr && m_p2DView != nullptr) {
        m_pPreview = std::make_unique<CItemPreview>();
        m_p2DView->AddChild(m_pPreview.get());
        m_pPreview->Translate(400.0f, -300.0f, 0.0f);
        m_pPreview->Scale(300.0f, 300.0f, 300.0f);
    }
}

// Null items hide the card model without destroying it, so it can be dressed again later. When
// BuildModels has made no model, nothing is shown.
void CStageClub::ShowMemberAvatar(const uint32_t* items) {
    if (items == nullptr) {
        if (m_pCardModel != nullptr) m_pCardModel->EnableRender(false);
        return;
    }
    if (m_pCardModel == nullptr) return;
    m_pCardModel.reset(CGUICharacter::BuildFromItems(m_pCardModel.release(), items, nullptr));
    if (m_pCardModel == nullptr) return;
    // The rebuilt model is given its render layer again and made visible, since SwitchPanel turns
    // rendering off at every change of panel.
    m_pCardModel->SetRenderLayer(810);
    m_pCardModel->EnableRender(true);
}

// Item 0 means nothing to try on: the preview is cleared and its window hidden. The window follows
// the item even when there is no preview object.
void CStageClub::ShowTryOn(int32_t item) {
    if (m_pPreview != nullptr) {
        if (item != 0)
            m_pPreview->ShowItemById(item);
        else
            m_pPreview->Clear();
    }
    gui::Show("gui_club_club_right_cloth_leader_view_msg_root", item != 0);
}

// ---- Widgets ----

void CStageClub::ResetWidgets() {
    // Everything below gui_club is shown first; the view's own reset and the panel switch then
    // hide what does not belong.
    gui::Show("gui_club", true);
    ShowWidgetChildren(View(), OrvoString("gui_club"), true);
    gui::Raise("gui_club");
    m_nNameMinimum = 2;
    m_nExplainMinimum = 20;
    // The title's emblem, 368 pixels in and 6 above the top of the place holding it: the
    // screen's title stands below the main menu's band, not at the top of the screen.
    for (const char* emblem : {"gui_club_emblem_0", "gui_club_emblem_1"})
        PlaceInParent(emblem, 368.0f, -6.0f);
    // Lines and icon cells carry numbers from 1 as user data, matching the two digits in their
    // widget names, so one handler can tell which of them was clicked.
    for (int n = 1; n <= kLines; ++n)
        gui::SetUserData(gui::Named("gui_club_club_list_%02d_select", n), uint32_t(n));
    gui::SetUserData("gui_club_club_list_level", 1);
    gui::SetUserData("gui_club_club_list_clubname", 3);
    gui::SetUserData("gui_club_club_list_point", 5);
    gui::SetUserData("gui_club_club_list_number", 7);
    for (int i = 1; i <= 4; ++i) gui::SetText(gui::Named("gui_club_club_list_tital%d", i), Text(6049 + i));
    gui::SetText("gui_club_club_info_explain", u"");
    MakeReadOnlyBox("gui_club_club_info_explain");
    gui::SmallScrollbarLook("gui_club_club_info_explain__auto_vscrollbar__");
    for (int n = 1; n <= kIconCells; ++n)
        gui::SetUserData(gui::Named("gui_club_icon_table_check_%02d", n), uint32_t(n));
    SetScrollbar("gui_club_icon_table_scrollbar", 3.0f, 3.0f);
    gui::BigScrollbarLook("gui_club_icon_table_scrollbar");
    gui::SetText("gui_club_help_explain_text", Text(6121));
    // The title texts do not run in the order of the widgets, so the table pairs them: title_01
    // gets 6100 and title_02 gets 6105.
    const int32_t titles[] = {6100, 6105, 6104, 6101, 6102};
    for (int i = 0; i < 5; ++i)
        gui::SetText(gui::Named("gui_club_help_explain_title_%02d", i + 1), Text(titles[i]));
    SetScrollbar("gui_club_help_explain_scrollbar", 9.0f, 9.0f);
    ZURIRURI::CScrollbarWidget(gui::Widget("gui_club_help_explain_scrollbar")).SetDocumentSize(17.0f);
    gui::BigScrollbarLook("gui_club_help_explain_scrollbar");
    gui::Show("gui_club_help_explain_scrollbar", true);
    gui::Widget("gui_club_help_root").SetRenderGroup(0);
    gui::SetText("gui_club_join_club_msg_title_0", Text(6020));
    gui::SetText("gui_club_join_club_msg_title_1", Text(6020));
    gui::SetText("gui_club_join_club_msg_info", u"");
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_club_join_club_msg_info")).SetDynamicLineSpacing(true);
    gui::SmallScrollbarLook("gui_club_join_club_msg_info__auto_vscrollbar__");
    gui::SetText("gui_club_change_club_explain_title_1", Text(6106));
    gui::SetText("gui_club_change_club_explain_title_0", Text(6106));
    gui::SetText("gui_club_change_club_explain_info", u"");
    gui::SetMaxLength("gui_club_change_club_explain_info", 200);
    gui::SmallScrollbarLook("gui_club_change_club_explain_info__auto_vscrollbar__");
    gui::SetText("gui_club_msg_text", u"");
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("gui_club_msg_text")).SetReadOnly(true, false);
    gui::Widget("gui_club_msg_root").SetRenderGroup(0);
    // Comes last because it undoes part of the showing above: ResetNoClubView, for one, hides
    // gui_club_club_root again.
    if (m_bHasClub)
        m_pOwnPanel->ResetOwnClubView();
    else
        ResetNoClubView();
}

void CStageClub::ResetNoClubView() {
    m_nNameMinimum = 2;
    m_nExplainMinimum = 20;
    // Club names may hold 16 units, but only 8 under language id 2052.
    const unsigned nameLimit = LanguageId() == 2052 ? 8 : 16;
    gui::SetImage("gui_club_bg_yezi_l", "set:club_01 image:yezi_l_gray");
    gui::SetImage("gui_club_bg_yezi_m", "set:club_02 image:yezi_m_gray");
    gui::SetImage("gui_club_bg_yezi_r", "set:club_02 image:yezi_r_gray");
    gui::SetImage("gui_club_bg_logo_l", "set:club_04 image:logo_l_gray");
    gui::SetImage("gui_club_bg_logo_r", "set:club_04 image:logo_r_gray");
    gui::SetText("gui_club_name", u"");
    gui::SetText("gui_club_name_shadow", u"");
    gui::SetImage("gui_club_emblem_1", kDefaultImage);
    gui::SetImage("gui_club_emblem_0", kDefaultImage);
    gui::Show("gui_club_noclub_root", true);
    gui::Show("gui_club_club_root", false);
    MakeReadOnlyBox("gui_club_noclub_tital_text");
    gui::SetText("gui_club_noclub_tital_text", Text(6009));
    // Steps 1 to 4 take texts 6005 to 6008.
    for (int step = 1; step <= 4; ++step) {
        const std::string text = gui::Named("gui_club_create_club_steptext%d", step);
        MakeReadOnlyBox(text);
        gui::SetText(text, Text(6004 + step));
    }
    gui::SetText("gui_club_create_club_nametext", u"");
    gui::SetMaxLength("gui_club_create_club_nametext", nameLimit);
    gui::SetText("gui_club_create_club_explaintext", u"");
    gui::SetMaxLength("gui_club_create_club_explaintext", 200);
    gui::SetText("gui_club_create_club_nameinfo_text", Text(6137));
    gui::SetText("gui_club_create_club_explaininfo_text", Text(6138));
    // OnKindChange and OnSexChange store these numbers unchanged, so they have to be values that
    // m_Kind and m_Sex use. The pants button, for example, asks for kind 3 and the girl button for
    // sex 2.
    gui::SetUserData("gui_club_create_club_right_emblem_front", 0);
    gui::SetUserData("gui_club_create_club_right_emblem_back", 1);
    gui::SetUserData("gui_club_create_club_cloth_boy", 1);
    gui::SetUserData("gui_club_create_club_cloth_girl", 2);
    gui::SetUserData("gui_club_create_club_cloth_upper", 2);
    gui::SetUserData("gui_club_create_club_cloth_pants", 3);
    gui::SetUserData("gui_club_create_club_cloth_pr", 5);
    gui::SetText("gui_club_create_club_info_text", u"");
    MakeReadOnlyBox("gui_club_create_club_info_text");
    MakeReadOnlyBox("gui_club_join_club_help");
    gui::SetText("gui_club_join_club_help", Text(6021));
    gui::SetText("gui_club_join_club_check", u"");
    MakeReadOnlyBox("gui_club_join_club_check");
}

// ---- The panel machine ----

void CStageClub::Update() {
    UpdateClub();
}

// One pass of the screen, run by Update and once directly by Activate. The result tells whether
// m_bDirty was set during this pass or before it.
bool CStageClub::UpdateClub() {
    if (!m_bActive) return false;
    // The switch comes before the updates below because it resets the pairs they look at; the new
    // panel is then drawn in the same pass.
    if (m_Panel.Changed()) {
        m_Panel.shown = m_Panel.requested;
        SwitchPanel();
    }
    m_pListPanel->UpdateClubList();
    m_pListPanel->UpdateClubInfo();
    m_pFoundingPanel->UpdateIconTableWindow();
    m_pListPanel->UpdateHelp();
    m_pFoundingPanel->UpdateJoinMessage();
    m_pOwnPanel->UpdateExplainEditor();
    UpdateMessageBox();
    // m_bHasClub dates from entering the screen, while the character's club id can change during
    // the visit. The own club is therefore updated only while both still say there is one.
    if (!m_bHasClub) {
        if (m_Panel.shown == PANEL_FOUND_EMBLEM) m_pFoundingPanel->UpdateEmblemTable();
        if (m_Panel.shown == PANEL_FOUND_UNIFORM) m_pFoundingPanel->UpdateUniformTable();
        if (m_Panel.shown == PANEL_JOIN) m_pFoundingPanel->UpdateJoinPanel();
    } else if (m_pCharacter != nullptr && ReadI32(m_pCharacter->m_Data, kClubIdOffset) != -1) {
        m_pOwnPanel->UpdateOwnClub();
    }
    // The flag is cleared only after all updates have run. Cleared earlier, it would be lost to
    // those that repaint because of it, such as DrawSelectedLine.
    const bool dirty = m_bDirty;
    m_bDirty = false;
    return dirty;
}

void CStageClub::SwitchPanel() {
    // Each pair gets two different halves, so the next update counts it as changed and applies it,
    // whatever the last panel left behind.
    m_ClubListVisible = {0, 1};
    m_ClubShown = {-1, -2};
    m_IconTableVisible = {0, 1};
    m_bInfoAllowed = false;
    // The dialogs stand over the whole screen, outside either view: each view's own updates
    // hide them only while that view is current, so a switch closes every one of them here, or
    // the own club's note editor would lie over the founding steps.
    for (const char* dialog : {"gui_club_club_right_msg_newmsg_root", "gui_club_change_club_explain_root",
                               "gui_club_join_club_msg_root"})
        gui::Show(dialog, false);
    m_BoardEditor = {0, 0};
    m_ExplainEditor = {0, 0};
    m_JoinDialog = {0, 0};
    // Shown for every panel first; PANEL_NO_CLUB is the case below that hides it again.
    gui::Show("gui_club_bg_right_root", true);
    // The 3D objects are drawn apart from the widgets, so hiding a panel's windows would not
    // remove them. A panel that uses one turns it on again itself.
    if (m_pCardModel != nullptr) m_pCardModel->EnableRender(false);
    if (m_pPreview != nullptr) m_pPreview->Clear();
    gui::Show("gui_club_club_right_cloth_leader_view_msg_root", false);
    switch (m_Panel.shown) {
        case PANEL_NO_CLUB:
            gui::Show("gui_club_noclub_main_root", true);
            for (const char* root :
                 {"gui_club_create_club_root", "gui_club_join_club_root", "gui_club_bg_right_root"})
                gui::Show(root, false);
            break;
        case PANEL_FOUND_NAME:
        case PANEL_FOUND_EMBLEM:
        case PANEL_FOUND_UNIFORM:
        case PANEL_FOUND_SUMMARY:
            // The four founding steps share one method, which is told by the panel number which
            // step to draw.
            m_pFoundingPanel->ShowFoundingStep(m_Panel.shown);
            break;
        case PANEL_JOIN:
            m_pFoundingPanel->ShowJoinPanel();
            break;
        case PANEL_BOARD:
            m_pOwnPanel->ShowMessageBoard();
            break;
        case PANEL_MEMBERS:
            m_pMembersPanel->ShowMemberList();
            break;
        case PANEL_MEMBER_CARD:
            m_pMembersPanel->ShowMemberCard();
            break;
        case PANEL_POWER:
            m_pPowerPanel->ShowPersonalPower(false);
            break;
        case PANEL_POWER_WITH_CLUB:
            m_pPowerPanel->ShowPersonalPower(true);
            break;
        case PANEL_CLUB_POWER:
            m_pPowerPanel->ShowClubPowerEdit();
            break;
        case PANEL_EMBLEM:
            m_pPowerPanel->ShowEmblemPage();
            break;
        case PANEL_UNIFORM:
            m_pPowerPanel->ShowUniformView();
            break;
        case PANEL_UNIFORM_EDIT:
            m_pPowerPanel->ShowUniformEdit();
            break;
        case PANEL_CLUB_LIST:
            m_pListPanel->ShowClubListTab();
            break;
        default:
            break;
    }
}

// ---- The screen's message box ----

void CStageClub::UpdateMessageBox() {
    if (!m_MessageBox.Changed()) return;
    m_MessageBox.shown = m_MessageBox.requested;
    const int32_t state = m_MessageBox.shown;
    if (state == kMessageClosed) {
        gui::Show("gui_club_msg_root", false);
        return;
    }
    gui::Show("gui_club_msg_root", true);
    // States below 5 are questions with two buttons, and those above 5 are notices with one. State
    // 3 shows text 6703 with both buttons, and state 9 shows 6709 with the single one.
    gui::Show("gui_club_msg_double_button_root", state < 5);
    gui::Show("gui_club_msg_single_button_root", state > 5);
    gui::SetText("gui_club_msg_text", Text(6700 + state));
}

bool CStageClub::OnMsgYes(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    SetWaiting(true);
    const uint32_t ownClub =
        m_pCharacter != nullptr ? ReadU32(m_pCharacter->m_Data, kClubIdOffset) : uint32_t(-1);
    // The shown state is used, not the requested one, so the answer belongs to the question the
    // player had on screen.
    const int32_t state = m_MessageBox.shown;
    if (GAMECLIENT != nullptr) {
        if (state == kStateKick)
            GAMECLIENT->SendGuildRemoveMember(uint32_t(m_CardMember.Club()), m_CardMember.Id());
        else if (state == kStateQuit)
            GAMECLIENT->SendGuildExit(ownClub);
        else if (state == kStateLeader)
            GAMECLIENT->SendGuildInviteByName(uint32_t(m_CardMember.Club()), m_CardMember.Name().c_str());
        else if (state == kStateDisband)
            GAMECLIENT->SendGuildErase(ownClub);
        else if (state == kStateCancelDisband)
            GAMECLIENT->SendGuildCancelErase(ownClub);
    }
    // A notice has no server answer to wait for, so the waiting overlay set above is taken down
    // here after the screen is closed.
    if (state >= kStateCreated && state <= kStateDissolved) {
        Close();
        SetWaiting(false);
    }
    // Only requests the closing; the box disappears when UpdateMessageBox next runs.
    m_MessageBox.requested = kMessageClosed;
    return true;
}

// ---- Shared handlers ----

bool CStageClub::OnStageClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) Close();
    return true;
}

bool CStageClub::OnMail(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    if (auto* menu = View().GetStageAs<CMenuView>(STAGE_MENU)) menu->ChangeStage(STAGE_MAILBOX);
    return true;
}

// Changes the request without checking a range, so requested can fall below 1. The code that takes
// it over as the shown page has to bound it.
bool CStageClub::OnPageBack(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) --m_Page.requested;
    return true;
}

bool CStageClub::OnPageNext(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) ++m_Page.requested;
    return true;
}

// There is no click test, because a scroll event is not a button press. The scrollbar is found by
// the event's window name, so the icon table and the club messages can share this handler.
bool CStageClub::OnScrollPage(const ORVOGUI::CEventArgs& args) {
    m_Page.requested = RoundScrollbar(gui::EventWindow(args).GetName());
    return true;
}

bool CStageClub::OnKindChange(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) m_Kind.requested = int32_t(gui::EventUserData(args));
    return true;
}

bool CStageClub::OnSexChange(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) m_Sex.requested = int32_t(gui::EventUserData(args));
    return true;
}

// Takes the event and does nothing, so the names bound to it in kHandlers have a handler.
bool CStageClub::OnNothing(const ORVOGUI::CEventArgs&) {
    return true;
}

// ---- Errors ----

void CStageClub::OnGuildError(uint32_t code) {
    // The failed request gets no other answer, so the waiting overlay has to be taken down here.
    SetWaiting(false);
    // Error texts start at 6600: code 3 shows text 6603.
    ShowMessage(View(), int32_t(6600 + code));
    // Makes the next pass repaint from the stored data, since the request changed nothing.
    m_bDirty = true;
}
