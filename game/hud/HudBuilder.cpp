/*
 * Builds a match's drawn HUD and its GUI panels, passes the match's callbacks on to them and takes
 * them down again. Hud_Install registers g_Builder, which forwards each call to the CHudBuilder of
 * the current context. Build comes first and fills the panel slots, OnSceneLinked follows once the
 * stage's players are there, the event and frame calls work on what was built, and Release undoes
 * it. Slots are shared between modes, 4 being the co-op guide, the tutorial or the quest result,
 * so a callback asks for its panel by slot and type and tests for null.
 */
#include "hud/HudBuilder.h"

#include <memory>
#include <string>

#include "api/ZuriRURIMain.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiWidgets.h"
#include "hud/ActorOverlays.h"
#include "hud/BroadcastPanel.h"
#include "hud/CamcorderPanel.h"
#include "hud/CoopGuidePanel.h"
#include "hud/GameMessageBox.h"
#include "hud/HudGauges.h"
#include "hud/HudTips.h"
#include "hud/HudWorld.h"
#include "hud/ItemBar.h"
#include "hud/OptionPanel.h"
#include "hud/PracticePanels.h"
#include "hud/QuestResultPanel.h"
#include "hud/SABar.h"
#include "hud/TutorialPanel.h"
#include "match/ChatBubble.h"
#include "match/MatchMode.h"
#include "modes/GameMode.h"
#include "state/GameContext.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

// The builder the modes call: the current context's, so that a match's HUD goes with its game.
class CContextHud final : public CMatchGuiBuilder {
public:
    void Build(CMatchMode& mode) override { Hud_Builder().Build(mode); }
    void Release(CMatchMode& mode) override { Hud_Builder().Release(mode); }
    void OnScoreCounter(CMatchMode& mode, int32_t counter, int32_t count, int32_t character) override {
        Hud_Builder().OnScoreCounter(mode, counter, count, character);
    }
    void OnMatchEvent(CMatchMode& mode, int32_t code, int32_t amount) override {
        Hud_Builder().OnMatchEvent(mode, code, amount);
    }
    void OnMatchEnd(CMatchMode& mode) override { Hud_Builder().OnMatchEnd(mode); }
    void OnResultStep(CMatchMode& mode) override { Hud_Builder().OnResultStep(mode); }
    void OnSceneLinked(CMatchMode& mode) override { Hud_Builder().OnSceneLinked(mode); }
    void OnFrame(CMatchMode& mode) override { Hud_Builder().OnFrame(mode); }
};

// Both objects live as long as the program, so the pointers that Hud_Install hands out stay valid.
CContextHud g_Builder;
CHudActorOverlays g_Overlays;

// The index is shared with m_ScreensInputs, so the order must stay the same for saving and
// restoring.
const char* const kChatInputNames[] = {"gui_chat_input", "gui_chat_yelling_input"};

void Store(CMatchMode& mode, const CHudSet& hud) {
    for (int side = 0; side < 2; ++side) {
        mode.m_Teams[side].m_pMarker = hud.m_pScores[side];
        // Passes the address of the score, not its value, so the team must stay in place while the
        // display follows it.
        if (hud.m_pScores[side] != nullptr) hud.m_pScores[side]->FollowScore(&mode.m_Teams[side].m_Score);
    }
    // BuildHud leaves these four unset in the replay of a normal match.
    mode.Scene().m_pGuideMarkers[0] = hud.m_pGauge;
    mode.Scene().m_pGuideMarkers[1] = hud.m_pFury;
    mode.Scene().m_pGuideMarkers[2] = hud.m_pSides;
    mode.Scene().m_pGuideMarkers[3] = hud.m_pViewType;
}

// The side pictures: "1" and "2" in the texture of the side.
CHudLayer* MakeSides(const char* texture) {
    CHudLayer* sides = new CHudLayer(nullptr);
    CHudImage* one = new CHudImage("1", texture, 8, 0.0f);
    one->SetXY(-274, 114, -180, 3);
    // Cells are fractions of a 256-pixel texture and match the size set above: 0.3671875 * 256 =
    // 94 wide, as from -274 to -180, and 0.43359375 * 256 = 111 high, as from 3 to 114. Changing
    // one without the other scales the picture.
    Hud_SetCell(*one, {0, 0.55859375f, 0.3671875f, 0.9921875f});
    CHudImage* two = new CHudImage("2", texture, 8, 0.0f);
    two->SetXY(-180, 145, -3, 3);
    Hud_SetCell(*two, {0, 0, 0.69140625f, 0.5546875f});
    sides->AddChild(one);
    sides->AddChild(two);
    return sides;
}

void BuildPanel(CMatchMode& mode, int slot, std::unique_ptr<CInMatchPanel> panel) {
    CInMatchPanel& stage = *panel;
    // The layout must stand before OnCreate, which looks up the panel's widgets by name. The
    // reference stays good after the move into the slot, as only the pointer moves.
    stage.BuildLayout(true, "gui_root");
    stage.OnCreate();
    // The scene's layer takes the view over here; without a layer it has no parent and Release
    // deletes it.
    if (OrvoNode* view = stage.Get2DView())
        if (mode.Scene().m_p2DLayer != nullptr) mode.Scene().m_p2DLayer->AddChild(view);
    stage.SetShown(false, false);
    // An earlier panel in the slot would not be freed, so a slot may be filled once between Build
    // and Release.
    mode.Panels().m_Panels[slot].m_pPanel = new CMatchPanelSlot(std::move(panel));
    mode.Panels().m_Panels[slot].m_bActive = false;
    mode.Panels().m_Panels[slot].m_bVisible = false;
}

}  // namespace

CHudSet CHudBuilder::BuildHud(int32_t type, int32_t side, OrvoNode* first, OrvoNode* second, bool replay) {
    CHudSet hud;
    const bool game = type == MODE_NORMAL || type == MODE_QUEST;
    const bool mission = type == MODE_MISSION;
    hud.m_pScores[0] = new CHudQiEffect(second, "256psd03.png", 0, 3, 0.0f);
    hud.m_pScores[1] = new CHudQiEffect(second, "256psd03.png", 1, 3, 0.0f);
    // The scores are made for each type and only switched off where they are not wanted, so code
    // that uses them need not ask for the type.
    auto hideScores = [&hud]() {
        for (CHudQiEffect* score : hud.m_pScores) {
            score->EnableRender(false);
            score->EnableUpdate(false);
        }
    };
    if (mission) hideScores();
    hud.m_pLayer = new CHudLayer(second);
    if (type == MODE_PRACTICE) hideScores();
    if (game) {
        CHudImage* score = new CHudImage("score", "256psd01.png", 3, 0.0f);
        score->SetXY(-33, -11, 35, -79);
        Hud_SetCell(*score, {0.6484375f, 0, 0.9140625f, 0.265625f});
        hud.m_pLayer->AddItem(score);
        hud.m_pClock = new CHudClock(first, "clock", "256psd01.png", 0, 0.0f);
    }
    // A mission's replay keeps the player's own gauges; other replays have none.
    if (!replay || mission) {
        hud.m_pFury = new CHudFuryBar("fury_bg", "256psd02.png", 8, 0.0f);
        hud.m_pLayer->AddItem(hud.m_pFury);
        // Side -1, a local slot without a player, gets no side pictures except in a mission, which
        // takes the same texture as side 0.
        if (mission || side == 0 || side == 1) {
            hud.m_pSides = MakeSides(mission || side == 0 ? "new_blue.png" : "256psd02.png");
            hud.m_pLayer->AddItem(hud.m_pSides);
        }
        hud.m_pGauge = new CHudGauge(second, "KickGauge.png", side, 5);
        hud.m_pLayer->AddItem(hud.m_pGauge);
        hud.m_pViewType = new CHudViewType("256psd02.png", 8, 0.0f);
        hud.m_pLayer->AddItem(hud.m_pViewType);
    }
    hud.m_pBallPointer = new CHudBallPointer(second, "KickGauge.png");
    hud.m_pShootHint = new CHudShootHint(second, "eff_coach_shooting");
    return hud;
}

const char* CHudBuilder::SchemeFile(int32_t modeType, bool coop) {
    switch (modeType) {
        case MODE_NORMAL:
            return coop ? "/gamegui/GUI_Coop_scheme.xml" : "/gamegui/GUI_Game_scheme.xml";
        case MODE_PRACTICE:
            return "/gamegui/GUI_Practise_scheme.xml";
        case MODE_QUEST:
            return "/gamegui/GUI_Quest_scheme.xml";
        default:
            // No scheme for this type: BuildPanels then loads nothing and the panels use what is
            // already there.
            return nullptr;
    }
}

void CHudBuilder::BuildPanels(CMatchMode& mode, bool replay) {
    // Without a GUI the slots stay empty, and the callbacks find no panel.
    if (!ZURIRURI::IsInitialized() || !gui::Exists("gui_root")) return;
    const int32_t type = mode.GetModeType();
    if (const char* scheme = SchemeFile(type, SYSTEMINFO != nullptr && SYSTEMINFO->m_IsCoop)) {
        // The scheme begins with a slash, as it is joined to the folder:
        // ./Resource/1033/gamegui/GUI_Quest_scheme.xml. It is loaded before the first panel's
        // layout is built.
        const std::string path =
            std::string(GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033") + scheme;
        ZURIRURI::LoadScheme(path.c_str(), nullptr, nullptr);
    }
    if (!replay) {
        BuildPanel(mode, 0, std::make_unique<CGameSABar>());
        if (type != MODE_MISSION) mode.Panels().SetPanelShown(0, true);
    }
    if (!replay && type != MODE_MISSION) {
        BuildPanel(mode, 1, std::make_unique<CGameItemBar>());
        // The low four bits are compared: 0x13 & 0xF = 3 keeps the bar hidden. It is built all the
        // same, so the refresh calls still find it.
        if ((HudWorld().GetGameModeCode() & 0xFu) != 3u) mode.Panels().SetPanelShown(1, true);
    }
    if (type == MODE_NORMAL) {
        auto broadcast = std::make_unique<CGameBroadcastPanel>();
        broadcast->SetActive(!replay);
        BuildPanel(mode, 2, std::move(broadcast));
        if (!replay) mode.Panels().SetPanelShown(2, true);
        if (replay) {
            // The message box hides slot 3 when the replay is left, so the camcorder must stay
            // there.
            BuildPanel(mode, 3, std::make_unique<CGameCamcorderPanel>());
            mode.Panels().SetPanelShown(3, true);
        }
        if (SYSTEMINFO != nullptr && SYSTEMINFO->m_IsCoop && !replay) {
            BuildPanel(mode, 4, std::make_unique<CGameCoopGuidePanel>());
            mode.Panels().SetPanelShown(4, true);
        }
    }
    if (type == MODE_PRACTICE) {
        BuildPanel(mode, 3, std::make_unique<CGamePracticePanel>());
        mode.Panels().SetPanelShown(3, true);
        BuildPanel(mode, 4, std::make_unique<CGameTutorialPanel>());
    }
    if (type == MODE_QUEST) {
        // Stays hidden until OnResultStep shows it.
        BuildPanel(mode, 4, std::make_unique<CQuestResultPanel>());
        BuildPanel(mode, 5, std::make_unique<CQuestObjectivePanel>());
        mode.Panels().SetPanelShown(5, true);
    }
    // Both are built for each mode and for replays, and start hidden.
    BuildPanel(mode, 16, std::make_unique<CGameOptionPanel>());
    BuildPanel(mode, 17, std::make_unique<CGameMessageBox>());
}

void CHudBuilder::Build(CMatchMode& mode) {
    const bool replay = SYSTEMINFO != nullptr && SYSTEMINFO->m_IsReplay;
    // Cleared first, so a match without a 2D scene keeps no pointers from an earlier one.
    m_Hud = CHudSet();
    if (mode.Scene().m_p2DRoot != nullptr && mode.Scene().m_p2DLayer != nullptr) {
        const auto local = mode.m_Setup.m_Players.find(mode.m_Setup.m_LocalSlot);
        const int32_t side = local != mode.m_Setup.m_Players.end() ? local->second.m_Team : -1;
        m_Hud = BuildHud(mode.GetModeType(), side, mode.Scene().m_p2DRoot, mode.Scene().m_p2DLayer, replay);
        Store(mode, m_Hud);
    }
    BuildPanels(mode, replay);
    m_pChatHooks = std::make_unique<CMatchChatHooks>(mode);
    mode.Panels().SetGuiHooks(m_pChatHooks.get());
    m_pKeys = std::make_unique<CMatchKeyRouter>(mode.Panels());
    m_pKeys->Register();
    // Off only for the replay of a normal match; a mission's replay keeps its chat.
    OpenChat(!(replay && mode.GetModeType() == MODE_NORMAL));
}

void CHudBuilder::OpenChat(bool enabled) {
    CChatPanel* chat = GlobalChat();
    if (chat == nullptr || !ZURIRURI::IsInitialized() || !gui::Exists("gui_root")) return;
    GlobalGUI()->AttachWindow(gui::Widget("gui_root"));
    // Marks that the screens' state is saved below. A second call before CloseChat would save the
    // match's state over it.
    m_bChatAttached = true;
    m_nScreensPlacement = chat->GetPlacementMode();
    m_bScreensChat = GlobalGUI()->IsLayerEnabled(CGlobalGUI::LAYER_CHAT);
    // What the screens' line held waits for them; the match's line starts empty.
    for (int i = 0; i < kChatInputs; ++i) {
        m_ScreensInputs[i] = gui::Text(kChatInputNames[i]);
        gui::SetText(kChatInputNames[i], u"");
    }
    chat->SetPlacementMode(2);
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, enabled);
    chat->ClearOutputs();
}

void CHudBuilder::CloseChat() {
    if (!m_bChatAttached) return;
    // Cleared at once, so a second call changes nothing.
    m_bChatAttached = false;
    CChatPanel* chat = GlobalChat();
    if (chat == nullptr || !ZURIRURI::IsInitialized()) return;
    chat->CloseInput();
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, false);
    chat->ClearOutputs();
    if (gui::Exists("gui_root")) GlobalGUI()->TakeBackFrom(gui::Widget("gui_root"));
    // The screen the match was left from finds its chat as it left it: nothing typed in the
    // match (a line the whistle put away unsent) goes with it.
    for (int i = 0; i < kChatInputs; ++i) gui::SetText(kChatInputNames[i], m_ScreensInputs[i]);
    chat->SetPlacementMode(m_nScreensPlacement);
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, m_bScreensChat);
}

// Catches up with the mode's count: 2 shown and 5 scored add 3. The loop needs AddGoal to raise
// GetGoals, and the signed 64-bit compare holds even if the two types differ in sign.
void CHudBuilder::ShowPracticeGoals(CMatchMode& mode) {
    const PracticeMode* practice = dynamic_cast<const PracticeMode*>(&mode);
    CGamePracticePanel* panel = MatchPanel_As<CGamePracticePanel>(mode.Panels().m_Panels[3].m_pPanel);
    if (practice == nullptr || panel == nullptr) return;
    while (int64_t(panel->GetGoals()) < int64_t(practice->m_Goals)) panel->AddGoal();
}

void CHudBuilder::OnSceneLinked(CMatchMode& mode) {
    if (!ZURIRURI::IsInitialized()) return;
    if (mode.Scene().m_p2DLayer != nullptr) {
        ZURIRURI::SetupOrvo2DView(mode.Scene().m_p2DLayer);
        // Remembered for Release, which closes the GUI's view only while it still hangs in this
        // layer.
        m_pGuiView = mode.Scene().m_p2DLayer;
    }
    hudtips::Attach();
    // The panels are built before the stage's players: the item bar shows what the own player
    // holds at kick-off once the player is there, before the first frame is drawn.
    if (CGameItemBar* items = MatchPanel_As<CGameItemBar>(mode.Panels().m_Panels[1].m_pPanel))
        items->RefreshFromPlayer();
}

void CHudBuilder::OnFrame(CMatchMode& mode) {
    // The global layers' frame: the chat's view and limits, the tips' delay.
    if (GlobalGUI() != nullptr) GlobalGUI()->Update();
    if (m_pChatHooks != nullptr) m_pChatHooks->Step();
    ChatBubbles().RemoveExpired();
    // Goals and items are read from the match each frame, so no event has to report a change.
    ShowPracticeGoals(mode);
    if (CGameItemBar* items = MatchPanel_As<CGameItemBar>(mode.Panels().m_Panels[1].m_pPanel))
        items->RefreshFromPlayer();
}

void CHudBuilder::Release(CMatchMode& mode) {
    // The reverse of Build: the router was made on the mode's panels, so it goes before they do.
    m_pKeys.reset();
    // Taken out of the panels before the hooks are destroyed, or they would keep a dead pointer.
    mode.Panels().SetGuiHooks(nullptr);
    m_pChatHooks.reset();
    hudtips::Detach();
    CloseChat();
    // The GUI lets go of the view before the scene that holds it goes (unless another view has
    // taken its drawing meanwhile).
    if (m_pGuiView != nullptr && ZURIRURI::IsInitialized()) {
        const OrvoNode* entity = static_cast<const OrvoNode*>(ZURIRURI::GetOrvoGLRenderEntity());
        if (entity != nullptr && entity->GetParent() == m_pGuiView) ZURIRURI::CloseOrvo2DView();
    }
    m_pGuiView = nullptr;
    for (CMatchPanels::CPanelEntry& entry : mode.Panels().m_Panels) {
        if (entry.m_pPanel == nullptr) continue;
        CMatchPanelSlot* slot = dynamic_cast<CMatchPanelSlot*>(entry.m_pPanel);
        // Name and view are asked for through the slot before the delete below, which ends slot
        // and panel together.
        const char* root = slot != nullptr ? slot->Panel().GetName() : nullptr;
        entry.m_pPanel->Release();
        if (root != nullptr && ZURIRURI::IsInitialized() && gui::Exists(root)) gui::Widget(root).Destroy();
        // A panel's 2D view hangs in the mode's view, which the scene deletes; one that found no
        // view (a mode without a stage) goes with its panel.
        OrvoNode* view = slot != nullptr ? slot->Panel().Get2DView() : nullptr;
        if (view != nullptr && view->GetParent() == nullptr) delete view;
        delete entry.m_pPanel;
        // An empty entry makes later lookups of this slot find no panel.
        entry = CMatchPanels::CPanelEntry();
    }
    mode.Panels().m_bNoticeShowing = false;
    // Drops the pointers without deleting the pieces.
    m_Hud = CHudSet();
}

void CHudBuilder::OnScoreCounter(CMatchMode& mode, int32_t counter, int32_t count, int32_t character) {
    CGameBroadcastPanel* panel = MatchPanel_As<CGameBroadcastPanel>(mode.Panels().m_Panels[2].m_pPanel);
    if (panel == nullptr) return;
    // Counters 0 goals, 1 assists, 2 passes, 3 balls won, 4 pushes, 5 item uses; the tables 2
    // passes, 3 pushes, 4 steals, 5 item uses.
    static const int32_t kTables[6] = {0, 1, 2, 4, 3, 5};
    // The goal notice: the scorer's seat by character; the assist that follows in the same
    // frame joins it before the banner takes it.
    int32_t seat = -1;
    // No player with this character leaves the seat at -1; if several have it, the last one
    // counts.
    for (const auto& [slot, entry] : mode.m_Setup.m_Players)
        if (entry.m_CharacterId == character) seat = slot;
    if (counter == 6) {
        panel->AddGoalNotice(count, 0, seat, 0, 1);
    } else if (counter == 0) {
        panel->AddGoalNotice(count, 0, seat, -1, 0);
        panel->CheckGoalAchievement(count, character);
    } else if (counter == 1) {
        panel->AddAssistToLastNotice(count, seat);
        panel->CheckAssistAchievement(count, character);
    } else if (counter >= 2 && counter <= 5) {
        // Counter 3 checks table 4 and counter 4 table 3; 2 and 5 keep their number.
        panel->CheckCountAchievement(kTables[counter], count, character);
    }
}

void CHudBuilder::OnMatchEvent(CMatchMode& mode, int32_t code, int32_t amount) {
    // With the switch off the event is dropped uncounted, even if the panel stands.
    if (!CGameCoopGuidePanel::IsEventSwitchOn()) return;
    if (CGameCoopGuidePanel* guide = MatchPanel_As<CGameCoopGuidePanel>(mode.Panels().m_Panels[4].m_pPanel))
        guide->OnMatchEvent(code, amount);
}

void CHudBuilder::OnMatchEnd(CMatchMode& mode) {
    // The whistle puts the chat line away (the end phase runs no view update of its own) and
    // drops a short message still held back.
    if (m_bChatAttached && GlobalChat() != nullptr && ZURIRURI::IsInitialized()) GlobalChat()->CloseInput();
    if (m_pChatHooks != nullptr) m_pChatHooks->DropQuickMessage();
    // The panels stay built after the whistle; only their controls are switched off.
    if (CGameItemBar* items = MatchPanel_As<CGameItemBar>(mode.Panels().m_Panels[1].m_pPanel))
        items->EnableButton(false);
    if (CGameSABar* bar = MatchPanel_As<CGameSABar>(mode.Panels().m_Panels[0].m_pPanel)) {
        bar->EnableBar(false, 14);
        bar->EnableBar(false, 13);
        bar->CloseSAWindow();
    }
}

void CHudBuilder::OnResultStep(CMatchMode& mode) {
    CQuestResultPanel* result = MatchPanel_As<CQuestResultPanel>(mode.Panels().m_Panels[4].m_pPanel);
    if (mode.GetModeType() != MODE_QUEST || result == nullptr) return;
    // The first call that finds the record, or runs without a client, shows the panel and returns.
    // Refreshing starts with a later call, and only while the mode's switch 4 is on.
    if (!result->WasShown()) {
        // The panel waits for the quest record the server sends after the match.
        if (GAMECLIENT == nullptr || GAMECLIENT->m_QuestRecordReceived) mode.Panels().SetPanelShown(4, true);
        return;
    }
    if (mode.IsSwitchOn(4)) result->Refresh();
}

void Hud_Install() {
    MatchGui_Install(&g_Builder);
    SetActorOverlays(&g_Overlays);
    hudtips::InstallMatchHooks();
    CGUIState::SetTutorialMaker([] { return std::make_unique<CGameTutorialPanel>(); });
}

void Hud_Uninstall() {
    // Taken back only if still the one installed here: a builder or overlay set by others since
    // then stays.
    if (MatchGui_Builder() == &g_Builder) MatchGui_Install(nullptr);
    if (&ActorOverlays() == &g_Overlays) SetActorOverlays(nullptr);
    hudtips::UninstallMatchHooks();
    CGUIState::SetTutorialMaker(nullptr);
}

CHudBuilder& Hud_Builder() {
    // Looked up on each call, as a kept reference would stay with the context it came from.
    return OrvoGameContext().Part<CHudBuilder>();
}
