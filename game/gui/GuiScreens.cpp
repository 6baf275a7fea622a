/*
 * Forwards calls from the network client and the shell to the GUI state, the chat panel, the
 * screen overlay and the match modes. Two objects in this namespace serve the whole program:
 * Gui_Install hands one to the shell, and Gui_InstallScreens hands the other to a client. Targets
 * such as the GUI state are looked up again at each call and tested for null, so a call that comes
 * before creation or after the shut-down does nothing or returns a neutral value. The shell calls
 * CreateObjects before the load steps can do any work, and DestroyObjects ends the objects' life.
 */
#include "gui/GuiScreens.h"

#include "data/GameSettings.h"
#include "data/GameTextFormat.h"
#include "gui/GUIState.h"
#include "gui/StageTable.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiMatch.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ScreenViews.h"
#include "kernel/scheduler.h"
#include "match/MatchMode.h"
#include "match/MissionScreen.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/LoginClientLink.h"
#include "system/ScreenOverlay.h"

namespace {

using gui::MessageFont;

// Turns an item screen into its stage id, with -1 for a screen that has no stage. IsScreenActive
// reads -1 as "not active".
int32_t StageOf(EItemScreen screen) {
    // Indexed by the enum value, so the order must follow EItemScreen. If the enum grows and the
    // table does not, the new entries become 0, which passes the stage >= 0 test instead of
    // reading as "no stage".
    static const int32_t kStages[ITEMSCREEN_COUNT] = {STAGE_CLOTH,
                                                      STAGE_EMBLEM,
                                                      STAGE_COMMON_SHOP,
                                                      STAGE_LOTTERY,
                                                      STAGE_ACTION_COACH,
                                                      STAGE_ITEM_STORE,
                                                      STAGE_BACKPACK,
                                                      STAGE_SKILL,
                                                      STAGE_TC,
                                                      STAGE_ROOM_CLOTH,
                                                      STAGE_ROOM_SKILL,
                                                      STAGE_ROOM_ITEM,
                                                      STAGE_MAILBOX,
                                                      STAGE_ROOM,
                                                      STAGE_CHARACTER,
                                                      STAGE_MENU,
                                                      -1,
                                                      -1};
    // Both bounds are tested before the table is read, so a negative or too large value gives -1
    // too.
    return screen >= 0 && screen < ITEMSCREEN_COUNT ? kStages[screen] : -1;
}

CGuiScreens g_Screens;
CGuiShellObjects g_Shell;

}  // namespace

// ---- Shared ----

CGuiStateView* CGuiScreens::StateView() const {
    // The conversion to the base pointer keeps null as null, so callers can test the result for a
    // missing state.
    return GUIState();
}

bool CGuiScreens::IsGuiLoaded() {
    return GUIState() != nullptr && GUIState()->IsLoaded();
}

// The login dialog and the overlay are picked by screen id, and their calls end here: an overlay
// call without an overlay is dropped, not offered further. Any other call goes to the mission
// screen first, and reaches the match mode only when the mission screen returns false.
void CGuiScreens::Call(const CScreenCall& call) {
    if (call.screen == SCREEN_LOGIN_DIALOG) {
        LoginDialog_TakeScreenCall(call);
        return;
    }
    if (call.screen == SCREEN_OVERLAY) {
        if (ScreenOverlay() != nullptr) ScreenOverlay()->OnScreenCall(call);
        return;
    }
    if (MissionScreen_TakeScreenCall(call)) return;
    CMatchMode::TakeScreenCall(call);
}

// ---- Room family ----

bool CGuiScreens::HasChatPanel() {
    return GlobalChat() != nullptr;
}

bool CGuiScreens::HasOverlay() {
    return ScreenOverlay() != nullptr;
}

uint32_t CGuiScreens::GetOwnClubRankFlags() {
    return gui::OwnClubRankFlags();
}

// The count is kept in the overlay's timer, not here, so it reads as 0 while there is no overlay.
int32_t CGuiScreens::GetNoticeCount() {
    return ScreenOverlay() != nullptr ? ScreenOverlay()->m_pTimer->m_nNoticeCount : 0;
}

// Without an overlay the value is lost; it is not kept for a later one.
void CGuiScreens::SetNoticeCount(int32_t count) {
    if (ScreenOverlay() != nullptr) ScreenOverlay()->m_pTimer->m_nNoticeCount = count;
}

int32_t CGuiScreens::GetNoticeIndex() {
    return ScreenOverlay() != nullptr ? ScreenOverlay()->m_pTimer->m_nNoticeIndex : 0;
}

void CGuiScreens::SetNoticeIndex(int32_t index) {
    if (ScreenOverlay() != nullptr) ScreenOverlay()->m_pTimer->m_nNoticeIndex = index;
}

void CGuiScreens::ShowMessageLocked(uint32_t textId) {
    if (GUIState() != nullptr) GUIState()->ShowMessageLocked(GuiText(int32_t(textId)), MessageFont());
}

// The number is filled in on UTF-8 text, so the UTF-16 template is converted before the fill and
// the result converted back for the message box.
void CGuiScreens::ShowMessageLocked(uint32_t textId, int64_t number) {
    const std::string text = GameText_FillNumber(platform::Utf16ToUtf8(GuiText(int32_t(textId))), number);
    if (GUIState() != nullptr) GUIState()->ShowMessageLocked(platform::Utf8ToUtf16(text), MessageFont());
}

void CGuiScreens::ShowMessageA(const char* text) {
    if (GUIState() != nullptr) GUIState()->ShowMessageA(text, MessageFont());
}

// A null name becomes an empty one. The three unnamed words are not passed on, and the record goes
// on as a bare byte pointer with no size beside it.
void CGuiScreens::OnRoomInvite(uint32_t charId, uint32_t, const char16_t* name, uint32_t lobbyWord, uint32_t,
                               const void* record, uint32_t) {
    if (GUIState() != nullptr)
        GUIState()->OnRoomInvite(charId, name != nullptr ? name : u"", lobbyWord,
                                 static_cast<const uint8_t*>(record));
}

void CGuiScreens::AddMessage(int32_t sender, const char16_t* name, const char16_t* text, uint32_t length,
                             int32_t type, uint32_t scope) {
    if (CChatPanel* chat = GlobalChat())
        chat->AddMessage(sender, name != nullptr ? name : u"", text != nullptr ? text : u"", length, type,
                         scope);
}

void CGuiScreens::NotifyWhisperTargetOffline() {
    if (CChatPanel* chat = GlobalChat()) chat->NotifyWhisperTargetOffline();
}

// The counter is unsigned, so one comparison covers both ends: a caller's -1 arrives as 4294967295
// and is ignored like any other index from kBlocks up.
void CGuiScreens::SetChatBlock(uint32_t counter, int32_t frames) {
    if (GlobalGUI() != nullptr && counter < uint32_t(CChatLimits::kBlocks))
        GlobalGUI()->GetChatLimits().blocks[counter] = frames;
}

// ---- Social family ----

bool CGuiScreens::HasGuiState() {
    return GUIState() != nullptr;
}

bool CGuiScreens::IsBackpackActive() {
    return GUIState() != nullptr && GUIState()->IsStageActive(STAGE_BACKPACK);
}

// Without a quest mode the check passes, so only an existing mode can refuse.
bool CGuiScreens::CheckQuestMatchTiming() {
    const CMatchMode* quest = CMatchMode::ForType(MODE_QUEST);
    return quest == nullptr || quest->CheckMatchTiming();
}

// ---- Item family ----

void CGuiScreens::Notify(EItemScreen screen, const CItemScreenEvent& event) {
    // The running match's special-action bar hears of its answers while the screens are away.
    if (screen == ITEMSCREEN_ACTION_BAR) {
        // The bar is reached through the current match's main panel. With no match or no such
        // panel the event is dropped, since the return below keeps it from the families.
        if (CMatchMode* mode = CMatchMode::Current())
            if (CMatchPanel* bar = mode->Panels().m_Panels[PANEL_MAIN].m_pPanel)
                bar->OnItemEvent(event.type, event.fields);
        return;
    }
    // Each family takes the answers of its own screens.
    if (CItemsClientScreens::TakeItemEvent(screen, event)) return;
    // The first family that returns true ends the search, so at most one takes the event.
    if (CLobbyClientScreens::TakeItemEvent(screen, event)) return;
    if (CSocialClientScreens::TakeItemEvent(screen, event)) return;
    // The last family's result is not looked at: an event that no family takes is dropped
    // silently.
    CProgressClientScreens::TakeItemEvent(screen, event);
}

// The stage is tested before the GUI state is asked, so the -1 of a screen without a stage never
// reaches IsStageActive.
bool CGuiScreens::IsScreenActive(EItemScreen screen) {
    const int32_t stage = StageOf(screen);
    return GUIState() != nullptr && stage >= 0 && GUIState()->IsStageActive(stage);
}

bool CGuiScreens::IsMatchModeActive() {
    return GuiMatch().IsMatchRunning();
}

int32_t CGuiScreens::GetShopKind() {
    return GUIState() != nullptr ? GUIState()->ShopKind() : 0;
}

// Gives 0 without a GUI state, where GUIState_CurrentMainStage gives -1; the two are not
// interchangeable for a caller that tests for a missing state.
int32_t CGuiScreens::GetMainStage() {
    return GUIState() != nullptr ? GUIState()->CurrentMainStage() : 0;
}

void CGuiScreens::ClearWait(uint32_t bits) {
    if (GUIState() != nullptr) GUIState()->ClearOverlayBits(bits);
}

void CGuiScreens::ShowMessage(uint32_t textId) {
    if (StateView() != nullptr) StateView()->ShowText(int32_t(textId));
}

void CGuiScreens::ShowItemAttributeBox(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (GUIState() != nullptr) GUIState()->AddAttributeBoxEntry(a, b, c, d);
}

void CGuiScreens::AddSystemChatLine(const char16_t* text) {
    if (CChatPanel* chat = GlobalChat())
        chat->AddMessage(0, u"", text != nullptr ? text : u"", 0, CChatPanel::TYPE_NOTICE, 0);
}

// ---- The shell's view ----

void CGuiShellObjects::CreateObjects() {
    OrvoGameContext().Make<CGlobalGUI>();
    OrvoGameContext().Make<CGUIState>();
}

void CGuiShellObjects::LoadGlobalLayer() {
    if (GlobalGUI() != nullptr) GlobalGUI()->Load();
}

// Passes on the state's own step result; -1 is also the answer when there is no state to load.
int CGuiShellObjects::LoadStep() {
    return GUIState() != nullptr ? GUIState()->LoadStep() : -1;
}

ORVO_CState* CGuiShellObjects::GetState() {
    return GUIState();
}

OrvoString CGuiShellObjects::GetZoneName() {
    return OrvoString("Zone_UI_1");
}

// Drops the two objects in the reverse order of CreateObjects, so the GUI state is dropped while
// the global GUI still exists.
void CGuiShellObjects::DestroyObjects() {
    if (CGUIState* state = GUIState())
        if (state->GetStatus() != E_TASK_INVALID) state->Terminate(true);
    OrvoGameContext().Drop<CGUIState>();
    OrvoGameContext().Drop<CGlobalGUI>();
}

// Gives 0 both when there is no GUI state and when the state returns no club screen.
uint32_t CGuiShellObjects::GetClubEmblem(int32_t club) const {
    const CClubView* screen = GUIState() != nullptr ? GUIState()->GetStageAs<CClubView>(STAGE_CLUB) : nullptr;
    return screen != nullptr ? screen->GetClubEmblem(club) : 0;
}

// ---- Installation ----

CGuiScreens& Gui_Screens() {
    return g_Screens;
}

// The same object is passed three times, each time as a different interface, so all three families
// of calls share one receiver. A null client is ignored.
void Gui_InstallScreens(CGameClient* client) {
    if (client == nullptr) return;
    client->SetRoomScreens(&g_Screens);
    client->SetSocialScreens(&g_Screens);
    client->SetItemScreens(&g_Screens);
}

// Hands over the shell's view only. The screens need a client to be set on, so they go through
// Gui_InstallScreens.
void Gui_Install() {
    SetGuiShell(&g_Shell);
}
