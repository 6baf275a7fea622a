/*
 * Runs a one-player room between the GUI and a match as a state of the scheduler. InitCB shows a
 * loading picture and, by the action set beforehand, creates the room or asks to leave it; ExecCB
 * then watches the game client's flags, while the room's messages fill the room record and the own
 * seat. OnGameInit turns those two into the mode's match setup, so it relies on the room
 * information and the join having come first. The handlers end the state with NextStep, and ExitCB
 * schedules the loading state.
 */
#include "loading/SingleRoom.h"

#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "data/GameSettings.h"
#include "data/ScreenSize.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/shared/ScreenViews.h"
#include "kernel/print.h"
#include "kernel/scheduler.h"
#include "loading/LoadingModes.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"
#include "system/GameApp.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"
#include "system/ScreenOverlay.h"

namespace {

constexpr int kRoomDataBytes = 4;
constexpr uint16_t kPracticeModeIndex = 5;
constexpr uint16_t kMissionModeIndex = 7;
constexpr uint16_t kQuestModeCode = 0x5000;
constexpr char kViewName[] = "singelroom";

// Without system info or with an empty list the answer is map 0, so a room can still be asked for.
int32_t FirstMap(int configType) {
    if (SYSTEMINFO == nullptr) return 0;
    const CMapConfigList& list = SYSTEMINFO->m_MapConfigLists[configType];
    return list.empty() ? 0 : list.front();
}

}  // namespace

CSingleRoom* SingleRoom() {
    return OrvoGameContext().Object<CSingleRoom>();
}

CSingleRoom::CSingleRoom() {
    m_ContextEntry.Enter(OrvoGameContext().Slot<CSingleRoom>(), this);
}

CSingleRoom::~CSingleRoom() {
    DeleteScene();
    m_ContextEntry.Leave();
}

// Reads m_nAction and m_nMode as they are now, so callers set the action first. An action other
// than ACTION_ENTER gives the way back, and an unknown mode counts as practice.
int32_t CSingleRoom::PassageKind() const {
    const bool enter = m_nAction == ACTION_ENTER;
    switch (m_nMode) {
        case MODE_MISSION_ROOM:
            return enter ? CLoadingState::KIND_MISSION : CLoadingState::KIND_MISSION_BACK;
        case MODE_QUEST_ROOM:
            return enter ? CLoadingState::KIND_QUEST : CLoadingState::KIND_QUEST_BACK;
        default:
            return enter ? CLoadingState::KIND_PRACTICE : CLoadingState::KIND_PRACTICE_BACK;
    }
}

// ---- The state ----

void CSingleRoom::InitCB() {
    m_bActive = true;
    // A refusal of an earlier room the room list has not reported yet goes with the new one.
    if (CGUIState* gui = GUIState()) gui->TakeJoinFailure();
    if (CLoadingState* loading = LoadingState()) {
        loading->m_nLoadingKind = PassageKind();
        loading->BuildScreen(true);
    }
    BuildScene();
    if (m_nAction == ACTION_ENTER) {
        // Cleared before the room is asked for, so that it cannot still be set from an earlier
        // game.
        if (GAMECLIENT != nullptr) GAMECLIENT->m_GameInitDone = false;
        CreateRoom();
    } else if (m_nAction == ACTION_LEAVE && GAMECLIENT != nullptr) {
        GAMECLIENT->ExitRoom();
    }
}

void CSingleRoom::CreateRoom() {
    CGameClient* client = GAMECLIENT;
    if (client == nullptr) return;
    switch (m_nMode) {
        case MODE_MISSION_ROOM:
            client->CreateRoom(u"Mission", u"", 1, uint16_t(FirstMap(3)), kMissionModeIndex);
            break;
        case MODE_QUEST_ROOM: {
            // The quest is the one the quest screen holds selected as it leaves the GUI.
            if (const CQuestView* screen =
                    GUIState() != nullptr ? GUIState()->GetStageAs<CQuestView>(STAGE_QUEST) : nullptr)
                m_nQuest = screen->GetSelectedQuest();
            // An unknown quest leaves map and kind at 0, and the request still goes out. For a
            // quest with GameMode 3 the mode index is looked up from 3 | 0x5000 = 0x5003.
            const CQuestInfo* quest = SYSTEMINFO != nullptr ? SYSTEMINFO->FindVSMode(m_nQuest) : nullptr;
            const uint16_t map = quest != nullptr ? uint16_t(quest->Map) : 0;
            const uint16_t kind = quest != nullptr ? uint16_t(quest->GameMode) : 0;
            client->CreateRoom(u"Quest", u"", 1, map,
                               uint16_t(GetGameModeIndex(uint16_t(kind | kQuestModeCode))));
            break;
        }
        default:
            client->CreateRoom(u"Practice", u"", 1, uint16_t(FirstMap(2)), kPracticeModeIndex);
            break;
    }
    // ExecCB ends the state on any of these flags, so values left from an earlier room must go, or
    // the new room would be over at its first step.
    client->m_KickedOut = false;
    client->m_PlayerLeftInMatch = false;
    client->m_RoomExitAcknowledged = false;
}

void CSingleRoom::ExecCB() {
    if (m_nAction == ACTION_LEAVE_LOCALLY) {
        if (GAMECLIENT != nullptr) GAMECLIENT->Room().Reset();
        NextStep();
    }
    CGameClient* client = GAMECLIENT;
    if (client == nullptr) return;
    if (client->m_KickedOut || client->m_PlayerLeftInMatch) NextStep();
    if (client->m_RoomExitAcknowledged) NextStep();
    if (client->m_Disconnected) NextStep();
}

void CSingleRoom::ExitCB() {
    m_bActive = false;
    DeleteScene();
    if (CLoadingState* loading = LoadingState()) {
        loading->ResetStep();
        ORVO_ScheduleTaskS(E_TASK_FRAME, loading, 0, 0, 1, nullptr);
    }
}

// Sends nothing itself; it turns the passage into the way back, and the state ends when ExecCB
// sees one of the client's flags. The action comes first because PassageKind reads it.
void CSingleRoom::RequestLeave() {
    m_nAction = ACTION_LEAVE;
    if (CLoadingState* loading = LoadingState()) loading->m_nLoadingKind = PassageKind();
}

// ---- The scene ----

void CSingleRoom::BuildScene() {
    DeleteScene();
    m_pScene = std::make_unique<OrvoScene>(OrvoString("SINGELROOM_SCENE"));
    auto* view = new Orvo2DView(OrvoString(kViewName));
    view->SetProjectionMode(OrvoView::PM_3);
    *m_pScene << view;
    auto* background = new Orvo2DRect();
    background->SetTexture(OrvoString("loading_bg.png"));
    background->SetXY(0.0f, 0.0f, Settings_ScreenWidth(), -Settings_ScreenHeight());
    background->SetUV(0.0f, 0.0f, 1.0f, 0.75f);
    const int32_t edition = GameApp() != nullptr ? GameApp()->m_Edition : 0;
    if (edition != 4) background->SetColor(OrvoColor(0.5f, 0.5f, 0.5f, 1.0f));
    *view << background;
    // The player's pointer stays on the screen between the screens and the loading.
    if (ScreenOverlay() != nullptr) ScreenOverlay()->AttachToView(view);
    if (GameSystem() != nullptr) GameSystem()->SetScene(m_pScene.get());
}

void CSingleRoom::DeleteScene() {
    if (m_pScene == nullptr) return;
    // The overlay hangs on the scene's view, found again by its name, so it is detached before the
    // scene is destroyed.
    if (ScreenOverlay() != nullptr) ScreenOverlay()->DetachFrom(m_pScene->GetChild(OrvoString(kViewName)));
    // Only this scene is taken off the screen: if another one has been set meanwhile, it stays.
    if (GameSystem() != nullptr && GameSystem()->GetScene() == m_pScene.get())
        GameSystem()->SetScene(nullptr);
    m_pScene.reset();
}

// ---- The room's messages ----

void CSingleRoom::OnGameRoomSelfJoinOK() {
    ORVO_Print("CSingleRoom::OnGameRoomSelfJoinOK\n");
    if (GAMECLIENT != nullptr) GAMECLIENT->SendReady();
}

void CSingleRoom::OnGamePlayerAfterJoinRoom(uint32_t slot) {
    ORVO_Print("CSingleRoom::OnGamePlayerAfterJoinRoom\n");
    CGameClient* client = GAMECLIENT;
    const KOGRoomSlot* room = client != nullptr ? client->Room().GetRoomSlot(slot) : nullptr;
    if (room == nullptr) return;
    // A slot without a seat (-1) counts as not ready, and the seat is tested first because -1 cast
    // to uint8_t would ask for seat 255.
    const bool ready = room->seat != -1 && client->Room().IsSeatReady(uint32_t(uint8_t(room->seat)));
    if (m_OwnSeat.FillFromSlot(*room, ready)) m_Room.playerJoined = 1;
}

void CSingleRoom::OnMSG_Room_DataInfo(const KOGRoomInfo* info) {
    ORVO_Print("CSingleRoom::OnMSG_Room_DataInfo (%d)\n", int32_t(m_Room.mapId));
    // Starting from an empty record means the early returns below leave valid at 0 and nothing of
    // the previous room.
    m_Room = CRoomRecord();
    if (info == nullptr) return;
    // The room data must hold the map and the mode; a shorter block leaves the record invalid.
    if (info->data == nullptr || info->dataLength < uint32_t(kRoomDataBytes)) {
        ORVO_Print("CSingleRoom: the room data holds %u bytes, fewer than the map and the mode; refused\n",
                   unsigned(info->data != nullptr ? info->dataLength : 0));
        return;
    }
    // The name may fill all 32 units with no terminator, so the loop stops at whichever comes
    // first.
    for (const char16_t* c = info->name; c < info->name + 32 && *c != 0; ++c) m_Room.name.push_back(*c);
    m_Room.flag = info->firstByte;
    m_Room.roomId = info->roomWord;
    m_Room.value = int32_t(info->secondByte);
    m_Room.valid = 1;
    m_Room.playerJoined = 0;
    // Low byte first: the bytes 2C 01 make map 300.
    m_Room.mapId = uint16_t(info->data[0] | info->data[1] << 8);
    m_Room.modeIndex = uint16_t(info->data[2] | info->data[3] << 8);
}

void CSingleRoom::OnGameInit(uint32_t value) {
    ORVO_Print("CSingleRoom::OnGameInit\n");
    const CMatchPlayerInfo record = MatchPlayer_FromSingleSeat(m_OwnSeat);
    const int32_t type = SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
    // Outside practice to quest no setup is filled, but the state still ends and the peer
    // connection still begins.
    if (type >= MODE_PRACTICE && type <= MODE_QUEST) {
        CMatchModeSetup& setup = MatchSetup(type);
        setup.m_MapId = m_Room.mapId;
        setup.m_LocalSlot = GAMECLIENT != nullptr ? GAMECLIENT->Room().GetOwnSeat() : 0;
        setup.m_Players.clear();
        // A mission keeps the mode index and init value its setup already held.
        if (type != MODE_MISSION) {
            setup.m_ModeIndex = m_Room.modeIndex;
            setup.m_GameInit = value;
        }
        for (int32_t& quest : setup.m_QuestValues) quest = 0;
        // The one player goes under key 0, whatever seat m_LocalSlot names.
        setup.m_Players[0] = record;
        if (type == MODE_QUEST) LoadingModes().SetUpQuest(m_nQuest);
    }
    NextStep();
    if (GAMECLIENT != nullptr) GAMECLIENT->BeginPeerConnect();
}

void CSingleRoom::OnMSG_Room_JoinFailed(uint32_t value, uint32_t code) {
    ORVO_Print("CSingleRoom::OnMSG_Room_JoinFailed,frameIndex:%d\n",
               GAMECLIENT != nullptr ? GAMECLIENT->m_FrameIndex : 0);
    // The action is switched before PassageKind is read, so the loading state is told to go back
    // to the GUI rather than on to a match.
    m_nAction = ACTION_LEAVE;
    if (CLoadingState* loading = LoadingState()) loading->m_nLoadingKind = PassageKind();
    if (CGUIState* gui = GUIState()) gui->SetJoinFailure(value, code);
    NextStep();
}

void CSingleRoom::OnMSG_Room_ExitOK() {
    ORVO_Print("CSingleRoom::OnMSG_Room_ExitOK\n");
    if (GAMECLIENT != nullptr) GAMECLIENT->Room().Reset();
    NextStep();
}
