#pragma once

// The waiting room's panels. Each panel is owned by the room (CStageRoom) and works on the room's
// state through it: its handlers are bound by name beside the room's own, its steps run when the
// room's frame or the server's answers ask for them. A panel keeps no state of its own, so the
// server's answers, the tests' reads and the panels see one copy of the seats and the room data.

#include <cstdint>
#include <string>
#include <vector>

#include "OrvoGUIEvent.h"

class CStageRoom;
struct CRoomSeat;

// The seat view (the six seats, their markers, role labels and team clubs) and the computer
// players the captain chooses (StageRoomSeats.cpp).
class CRoomSeatsPanel {
public:
    explicit CRoomSeatsPanel(CStageRoom& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnChange(const ORVOGUI::CEventArgs& args);
    bool OnUpdateAI(const ORVOGUI::CEventArgs& args);

    void RefreshSeats(int32_t seat);
    void RebuildSeat(int32_t n);
    void RefreshSeatMarkers(int32_t n, bool occupied);
    void RefreshRoleLabels();
    void RefreshTeamClubs();
    void RequestTeamChange();
    void OnAIRecord(const uint8_t* record, bool update);
    void AIChoiceDone(uint32_t aiId);
    bool SetAiInfo(uint32_t aiId, uint16_t aiIndex, uint16_t place);
    void RequestAIChange(uint32_t count, uint32_t roomMode, const uint8_t* records);

private:
    CStageRoom& m_Stage;
};

// The information panel: the room's mode, map, player number, name and password as the
// captain edits them, and the map preview (StageRoomInfo.cpp).
class CRoomInfoPanel {
public:
    explicit CRoomInfoPanel(CStageRoom& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnInfoOpen(const ORVOGUI::CEventArgs& args);
    bool OnInfoClose(const ORVOGUI::CEventArgs& args);
    bool OnModeLeft(const ORVOGUI::CEventArgs& args);
    bool OnModeRight(const ORVOGUI::CEventArgs& args);
    bool OnMapLeft(const ORVOGUI::CEventArgs& args);
    bool OnMapRight(const ORVOGUI::CEventArgs& args);
    bool OnMapRandom(const ORVOGUI::CEventArgs& args);
    bool OnInfoApply(const ORVOGUI::CEventArgs& args);
    bool OnChangeNumber(const ORVOGUI::CEventArgs& args);

    const std::vector<int32_t>& MapList(uint16_t mode) const;
    void SendRoomMap(int16_t mapId, uint16_t mode);
    void CloseInfoPanel();
    void RefreshInfoPanel(bool rebuildPreview);
    void RefreshInfoPanelMode(bool keepCombos);
    void SetEditMap(int32_t mapId);
    void RefreshPlayerNumCombo();
    void RefreshInfoPanelMap();

private:
    CStageRoom& m_Stage;
};

// Mouse picking in the scene and the player information panel with its card buttons (StageRoomPicking.cpp).
class CRoomPickingPanel {
public:
    explicit CRoomPickingPanel(CStageRoom& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnPlayerPanelClose(const ORVOGUI::CEventArgs& args);
    bool OnPlayerPanelChange(const ORVOGUI::CEventArgs& args);
    bool OnPlayerPanelWhisper(const ORVOGUI::CEventArgs& args);
    bool OnUseCard(const ORVOGUI::CEventArgs& args);

    bool IsPickable(int32_t seat) const;
    bool HitsSeat(int32_t seat, const void* ray) const;
    // A pick at window pixels with a button (0 left, 1 right), as the mouse click does it.
    void Pick(float x, float y, uint32_t button);
    void ShowPlayerIcons(const CRoomSeat& seat);
    void ClosePlayerPanel();
    int16_t FindCardBagPosition(int32_t itemId, int32_t tab) const;
    void ShowCardButtons(bool visible);
    void ConsumeCard(int16_t position, uint32_t objectId, int32_t tab, int32_t amount);

private:
    CStageRoom& m_Stage;
};

// The position buttons (attacker, helper, defender) with their tips, and the co-op hints (StageRoom.cpp).
class CRoomRolesPanel {
public:
    explicit CRoomRolesPanel(CStageRoom& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnAttacker(const ORVOGUI::CEventArgs& args);
    bool OnHelper(const ORVOGUI::CEventArgs& args);
    bool OnDefender(const ORVOGUI::CEventArgs& args);
    bool OnAttackerEnter(const ORVOGUI::CEventArgs& args);
    bool OnHelperEnter(const ORVOGUI::CEventArgs& args);
    bool OnDefenderEnter(const ORVOGUI::CEventArgs& args);
    bool OnRoleLeave(const ORVOGUI::CEventArgs& args);
    bool OnCoopTipsEnter(const ORVOGUI::CEventArgs& args);
    bool OnCoopTipsLeave(const ORVOGUI::CEventArgs& args);

    void ChoosePosition(int32_t position);
    void SetRoleTip(bool shown, int32_t role);
    void RefreshRoleTip();
    void ShowCreateCoopTip(int32_t index, bool show);
    bool ShowCoopHint(int32_t seat, bool show);
    void StepCoopHints();

private:
    CStageRoom& m_Stage;
};
