#pragma once

// The in-match item bar (panel 1): the up to three items the local player holds, in the order
// they will be used, in cells of falling alpha (1.0, 0.7, 0.4), and the use button that Ctrl,
// pad button 0 or a click fires while the player may use an item and the match takes an item
// command. It only asks the mode to use the first item (CMatchCommands::QueueItemUse).
//
// Cells are rebuilt only when the held items differ from the shown ones; each cell holds one
// reference of its item's icon scheme, given back when the cell changes and when the bar goes.
// An index outside the in-match items (6000 to 8033) or an icon that does not load leaves the
// cell empty and says so in the log.

#include <cstdint>
#include <string>
#include <vector>

#include "hud/MatchPanelSlot.h"

class CGameItemBar : public CInMatchPanel {
public:
    static constexpr int kCells = 3;
    static constexpr int kTipId = 83;

    CGameItemBar();
    ~CGameItemBar() override;
    const char* GetName() override { return "gui_game_item"; }
    const char* LayoutTail() const override { return "/gamegui/Common/gui_layout_game_item.xml"; }
    void OnCreate() override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override;
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnKeyEvent(ORVO_UEvent* event) override;
    int OnJoystickKeyDown(ORVO_UEvent* event) override;
    int OnJoystickKeyUp(ORVO_UEvent* event) override;

    // The cells from the held items (item ids, at most the capacity): what changed is rebuilt.
    void RefreshIcons(const std::vector<int32_t>& held, int32_t capacity);
    // The cells from the local player's held items, when they differ from the shown ones (or the
    // bar was entered since): on entry, and in each frame step of the mode before the panels'
    // updates, whether the match runs or not, so that what the player holds at kick-off is shown
    // from the first frame.
    void RefreshFromPlayer();
    void EnableButton(bool on);
    bool IsButtonEnabled() const;
    int32_t GetCell(int n) const { return n >= 0 && n < kCells ? m_Cells[n] : 0; }
    const std::vector<int32_t>& GetIconList() const { return m_Icons; }

    bool OnMouseEnter(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeave(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickBarButton(const ORVOGUI::CEventArgs& args);

private:
    void Press(bool down);
    void UseItem();
    void GiveBack(int32_t item);
    void LayOut(int32_t capacity);

    std::string m_strHovered;
    std::vector<int32_t> m_Icons;
    int32_t m_Cells[kCells] = {};
    bool m_bRefresh = true;
};
