#pragma once

// The emblem screen (stage 6): the selected character's emblems (items of Type 12, kept in its
// bag tab 12: position 12 the worn one, 100 and up the carried ones) and every emblem of the
// game with a mark of whether the character owns it, in one grid of a worn cell and eighteen
// more (three rows of six) scrolled by rows. The player wears, takes off and moves emblems by
// clicking, right-clicking and dragging; every change is a request to the server, and the
// screen redraws from the inventory when the answer has come.
//
// Duplicates are discarded through the server: an emblem is dropped only when an earlier
// position holds the same item with the same bonuses (the worn one always stays, and an emblem
// with bonuses of its own is never taken for a copy); a drop is asked for once while it is out,
// and one the server refused is not asked for again while the screen is open.
//
// Every part is drawn from a requested value and its drawn copy: handlers and answers change
// the requested side, the next frame redraws what differs.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/items/StageItemGrid.h"

class Orvo2DRect;
struct CItemScreenEvent;

struct AllEmblemEntry {
    int32_t itemId = 0;
    bool owned = false;
};

class CStageEmblem : public CStageItemGrid {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 3;
    static constexpr int kGridCells = 18;  // cell 0, the worn emblem, comes in addition
    static constexpr int kEmblemTab = 12;
    static constexpr int16_t kWornPosition = 12;
    static constexpr int32_t kTipId = 81;

    CStageEmblem();
    ~CStageEmblem() override;

    // ---- Stage operations ----
    void Reset() override;
    int OnMouseDragStart(ORVO_UEvent* event) override;
    int OnMouseDragMove(ORVO_UEvent* event) override;
    int OnMouseDragEnd(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int flag) override;
    void OnEnter(int argument) override;
    void Update() override;
    void BuildPlayerModel() override;
    const char* GetName() override { return "gui_emblem"; }
    const char* GetLayoutFile() override;
    const char* GetSceneFile() override { return kShopSceneFile; }
    const char* GetBackButtonName() override { return "emblem_Back"; }

    // ---- Entry points ----
    void OnItemEvent(const CItemScreenEvent& event);
    void DiscardDuplicates();

    // ---- Screen operations ----
    void SetupWidgets();
    void UpdateList();
    void UpdateGrid();
    void UpdateInfo();
    // The level display and the tip box (StageEmblemTips.cpp).
    void ShowLevel();
    void UpdateTip();
    // The item a cell shows with a first row (0 none); for list 1 also whether it is owned.
    int32_t CellItem(int cell, int32_t row, bool* owned = nullptr) const;
    // The bag position of a cell of list 0 with a first row.
    static int32_t CellPosition(int cell, int32_t row);
    uint32_t ObjectAt(int32_t position) const;
    int32_t FirstFreePosition() const;

    // ---- State ----
    int32_t m_nRequestedList = 0;
    int32_t m_nShownList = -1;
    int32_t m_nRequestedRow = 0;
    int32_t m_nDrawnRow = -1;
    int32_t m_nSelected = 0;
    int32_t m_nShown = -1;
    int32_t m_nHovered = -1;
    int32_t m_nDragSource = -1;
    int32_t m_nDropTarget = -1;
    bool m_bDragging = false;
    bool m_bReveal = false;
    bool m_bHiddenForDiscards = false;
    // Whether the tips panel's delay had run out at the last look, and the tip box's height.
    bool m_bTipDue = false;
    std::map<int32_t, AllEmblemEntry> m_AllEmblems;
    std::vector<uint32_t> m_PendingDiscards;
    // Objects whose discard the server refused: not asked for again.
    std::set<uint32_t> m_RefusedDiscards;
    std::unique_ptr<Orvo2DRect> m_pDragIcon;

private:
    bool OnBack(const ORVOGUI::CEventArgs& args);
    bool OnUse(const ORVOGUI::CEventArgs& args);
    bool OnRemove(const ORVOGUI::CEventArgs& args);
    bool OnEmblemSelect(const ORVOGUI::CEventArgs& args);
    bool OnEmblemEnter(const ORVOGUI::CEventArgs& args);
    bool OnEmblemLeave(const ORVOGUI::CEventArgs& args);
    bool OnEmblemMove(const ORVOGUI::CEventArgs& args);
    bool OnScroll(const ORVOGUI::CEventArgs& args);
    bool OnLabChange(const ORVOGUI::CEventArgs& args);

    void Wear(uint32_t objectId);
    void TakeOff(int32_t position);
    void Move(uint32_t objectId, int32_t position);
    void ShowBonuses(const std::set<uint16_t>& values);
};
