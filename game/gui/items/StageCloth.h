#pragma once

// The wardrobe (stage 5): the selected character's clothes (page 31) or accessories (page 32) in
// six tabs, the worn item of each tab, a bag grid of 5 x 3 cells for the current tab, the
// selected item's information panel, the character's 3D model and a preview of the item. From
// it the player wears, takes off, unwraps, deletes, gifts, repairs and separates items.
//
// The screen never changes the inventory: it sends a request and the game client changes the
// inventory when the answer comes, then tells the screen, which redraws. Handlers and answers
// change requested values only; the per-frame update redraws each panel whose requested value
// differs from its drawn copy.
//
// StageCloth.cpp holds the frame (entering, leaving, reset, layout set-up, model, keys, tips),
// StageClothItems.cpp the grid, worn slots, information panel, item actions, drag and drop and
// the delete confirmation; two panels the wardrobe owns (StageClothPanels.h) hold the repair and
// the set separation (StageClothRepair.cpp) and the composition of coordination sets from their
// parts (StageClothSets.cpp).
//
// A delete confirmation remembers the object it asked about: the answer deletes that object
// only, and only while it is still in the bag, whatever was selected in between.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ItemObject.h"
#include "gui/shared/GUIAnimList.h"
#include "gui/shared/MailItemLinks.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/StageIds.h"

class CClothRepairPanel;
class CClothSetsPanel;
class CGUICharacter;
class CItemObject;
class CItemPreview;
class Orvo2DRect;
struct CItemScreenEvent;

class CStageCloth : public CStageBase, public CMailItemOrigin, public CWardrobeView {
public:
    static constexpr int kTabSlots = 6;
    static constexpr int kCells = 15;
    static constexpr int kColumns = 5;
    static constexpr int kSlots = 12;
    static constexpr int kPartRows = 5;

    CStageCloth();
    ~CStageCloth() override;

    // ---- Stage operations ----
    void Reset() override;
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnMouseDragStart(ORVO_UEvent* event) override;
    int OnMouseDragMove(ORVO_UEvent* event) override;
    int OnMouseDragEnd(ORVO_UEvent* event) override;
    void OnCameraAnimaionOver(int camera) override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override;
    const char* GetName() override { return "gui_cloth"; }
    const char* GetLayoutFile() override;
    const char* GetSceneFile() override { return kShopSceneFile; }
    const char* GetBackButtonName() override { return "gui_cloth_Back"; }

    // ---- Answers of the game client ----
    void OnItemEvent(const CItemScreenEvent& event);
    void OnGameEquipOK(int32_t slot, uint32_t objectId);
    void OnGameUnloadOK(int32_t emptiedSlot);
    void OnGameDropItemOK();
    void OnGameMoveItemOK(int32_t position2);
    void OnGameOpenPackageOK(uint32_t objectId);
    void OnGameItemTimeout();
    void OnGameFixItemOK(int32_t charId, int32_t paymentKind, int64_t balance);
    void OnSeparateSetItemOK();
    void OnMailItemReleased(int32_t refresh) override;
    void OnMailItemArrived() override;

    // ---- Per-frame steps ----
    void RefreshGrid();
    void RefreshWorn();
    void RefreshInfo();
    void RefreshMessage();
    void OnCombineSetItemOK(const CItemObject* object);

    // ---- Lookups ----
    // The object at a position of a tab's bag, found in the inventory; null otherwise.
    CItemObject* ObjectAt(int32_t tab, int32_t position) const;
    // The smallest bag position from 100 up that the tab's bag leaves free.
    int32_t FirstFreePosition(int32_t tab) const;
    int32_t BonusTotal(const CItemObject& object) const;

    // ---- State ----
    int32_t SubPage() const override { return m_nSubPage; }
    void SetSubPage(int32_t page) override { m_nSubPage = page; }
    int32_t m_nSubPage = MENU_WARDROBE_CLOTHES;
    int32_t m_TabIds[kTabSlots] = {0, 1, 2, 3, 4, 5};
    int32_t m_nCurrentTab = 0, m_nShownTab = -2;
    int32_t m_nFirstCell = 0, m_nDrawnFirstCell = -1;
    int32_t m_nSelection = -1, m_nDrawnSelection = -2;
    uint32_t m_Outfit[kSlots] = {};
    int32_t m_nMessage = -1, m_nDrawnMessage = 0;
    // The object the delete confirmation asked about (0 none).
    uint32_t m_nDeleteObject = 0;
    // Repair.
    int32_t m_nRepair = -1, m_nDrawnRepair = 0;
    int32_t m_nRepairPayment = -1;
    float m_fRepairFactor = 0.0f;
    std::map<int32_t, int32_t> m_RepairPrices;
    int32_t m_nRepairDays = 0, m_nDrawnRepairDays = -1;
    // Separation.
    int32_t m_nSeparate = -1, m_nDrawnSeparate = 0;
    int32_t m_Parts[kSlots] = {};
    int32_t m_nPartDays = 0;
    int32_t m_nPartRow = 0, m_nDrawnPartRow = 1;
    // Coordination sets: the boys' and the girls' set ids, the composition panel, its set list,
    // chosen set, slots (-1 not the set's, 0 empty, else a part's object id) and candidates.
    static constexpr int kCandidateCells = 18;
    std::vector<int32_t> m_SetLists[2];
    bool m_bCombineOpen = false, m_bDrawnCombineOpen = true;
    bool m_bSetListOpen = false, m_bDrawnSetListOpen = true;
    bool m_bHelpOpen = false, m_bDrawnHelpOpen = true;
    int32_t m_nShownList = 0, m_nDrawnShownList = -2;
    int32_t m_nSetListRow = 0, m_nDrawnSetListRow = -2;
    int32_t m_nChosenSet = -1, m_nDrawnChosenSet = -2;
    int32_t m_SetSlots[kSlots] = {}, m_DrawnSetSlots[kSlots] = {};
    std::vector<CItemObject> m_Candidates;
    int32_t m_nFirstCandidate = 0, m_nDrawnFirstCandidate = -2;
    int32_t m_nSetSelection = -1, m_nDrawnSetSelection = -2;
    int32_t m_nNewSet = -1, m_nDrawnNewSet = -2, m_nNewSetTab = 0;
    // The new set being unwrapped to be worn (-1 none).
    int32_t m_nWearObject = -1;
    bool m_bActive = false;
    bool m_bDragging = false;
    bool m_bRotating = false;
    std::string m_strDragSource;
    std::string m_strUnderMouse;
    std::unique_ptr<Orvo2DRect> m_pDragIcon;
    std::unique_ptr<CGUICharacter> m_pModel;
    std::unique_ptr<CItemPreview> m_pPreview;
    CGUIAnimList m_AnimList;
    std::vector<int32_t> m_Icons;
    // The panels, each working on this state (StageClothPanels.h).
    std::unique_ptr<CClothRepairPanel> m_pRepairPanel;
    std::unique_ptr<CClothSetsPanel> m_pSetsPanel;

private:
    friend class CClothRepairPanel;
    friend class CClothSetsPanel;

    void SetUpLayout();
    void SetUpModel();
    void BuildModel();
    void Leave();
    void ClearDrag();
    // The drag source's or a cell's object: bag cell u (100 up) in the shown tab, or worn slot u.
    CItemObject* CellObject(intptr_t userData) const;
    CItemObject* SelectedObject() const;
    bool ExactSex(int32_t reqSex) const;
    bool MaskSex(int32_t reqSex) const;
    void Wear(const CItemObject& object, int32_t slot);
    void TakeOff(int32_t slot, int32_t position);
    void Unwrap(const CItemObject& object);
    void Say(int32_t textId) const;
    std::string Icon(int32_t itemId);
    std::string GradeMark(int32_t total) const;
    std::u16string TimeText(const CItemObject& object) const;
    void ShowBonuses(const CItemObject& object);
    std::string ShowStatus(const CItemObject& object);
    void ShowButtons(const CItemObject& object) const;
    const CItemObject* SelectionObject() const;
    void ConfirmDelete();

    bool OnBigBlue(const ORVOGUI::CEventArgs& args);
    bool OnNothing(const ORVOGUI::CEventArgs& args);
    bool OnOpen(const ORVOGUI::CEventArgs& args);
    bool OnWear(const ORVOGUI::CEventArgs& args);
    bool OnRemove(const ORVOGUI::CEventArgs& args);
    bool OnGift(const ORVOGUI::CEventArgs& args);
    bool OnDelete(const ORVOGUI::CEventArgs& args);
    bool OnBack(const ORVOGUI::CEventArgs& args);
    bool OnReset(const ORVOGUI::CEventArgs& args);
    bool OnCellDown(const ORVOGUI::CEventArgs& args);
    bool OnCellEnter(const ORVOGUI::CEventArgs& args);
    bool OnCellLeave(const ORVOGUI::CEventArgs& args);
    bool OnMouseMoveTip(const ORVOGUI::CEventArgs& args);
    bool OnCharacterEnter(const ORVOGUI::CEventArgs& args);
    bool OnCharacterLeave(const ORVOGUI::CEventArgs& args);
    bool OnTabChanged(const ORVOGUI::CEventArgs& args);
    bool OnTipsEnter(const ORVOGUI::CEventArgs& args);
    bool OnMsgYes(const ORVOGUI::CEventArgs& args);
    bool OnMsgNo(const ORVOGUI::CEventArgs& args);
    bool OnGotoShop(const ORVOGUI::CEventArgs& args);
};
