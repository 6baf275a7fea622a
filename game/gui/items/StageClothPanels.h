#pragma once

// The wardrobe's panels. Each panel is owned by the wardrobe (CStageCloth) and works on the
// wardrobe's state through it: its handlers are bound by name beside the wardrobe's own, its
// Refresh steps run in the wardrobe's per-frame update. A panel keeps no state of its own, so
// the answers of the game client and the item grid see one copy of the requested and drawn
// values.

#include <cstdint>
#include <string>

#include "OrvoGUIEvent.h"

class CItemObject;
class CStageCloth;

// Repairing a worn-out item (days, payment kind and price) and separating a composed set into
// its parts (StageClothRepair.cpp).
class CClothRepairPanel {
public:
    explicit CClothRepairPanel(CStageCloth& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnFix(const ORVOGUI::CEventArgs& args);
    bool OnComboBox(const ORVOGUI::CEventArgs& args);
    bool OnFixConfirm(const ORVOGUI::CEventArgs& args);
    bool OnFixCancel(const ORVOGUI::CEventArgs& args);
    bool OnSeparate(const ORVOGUI::CEventArgs& args);
    bool OnSetList(const ORVOGUI::CEventArgs& args);
    bool OnSetSeparate(const ORVOGUI::CEventArgs& args);
    bool OnSetClose(const ORVOGUI::CEventArgs& args);

    void RefreshRepair();
    void RefreshSeparation();
    void ConfirmRepair();

private:
    CStageCloth& m_Stage;
};

// Composing coordination sets from their parts: the set list, the chosen set's slots, the
// candidates from the bag, the help and the new set to wear or give (StageClothSets.cpp).
class CClothSetsPanel {
public:
    explicit CClothSetsPanel(CStageCloth& stage) : m_Stage(stage) {}

    // Handlers, bound by name.
    bool OnCombine(const ORVOGUI::CEventArgs& args);
    bool OnCombineClose(const ORVOGUI::CEventArgs& args);
    bool OnCombineSelect(const ORVOGUI::CEventArgs& args);
    bool OnSetListClose(const ORVOGUI::CEventArgs& args);
    bool OnSetListSelect(const ORVOGUI::CEventArgs& args);
    bool OnSetSex(const ORVOGUI::CEventArgs& args);
    bool OnSetListBigBlue(const ORVOGUI::CEventArgs& args);
    bool OnSetBigBlue(const ORVOGUI::CEventArgs& args);
    bool OnSetTypeSort(const ORVOGUI::CEventArgs& args);
    bool OnSetValueSort(const ORVOGUI::CEventArgs& args);
    bool OnSetSelect(const ORVOGUI::CEventArgs& args);
    bool OnSetSelectEnter(const ORVOGUI::CEventArgs& args);
    bool OnSetTipLeave(const ORVOGUI::CEventArgs& args);
    bool OnSetItem(const ORVOGUI::CEventArgs& args);
    bool OnSetItemEnter(const ORVOGUI::CEventArgs& args);
    bool OnCombineItemSelect(const ORVOGUI::CEventArgs& args);
    bool OnCombineReset(const ORVOGUI::CEventArgs& args);
    bool OnSetCombine(const ORVOGUI::CEventArgs& args);
    bool OnSetHelp(const ORVOGUI::CEventArgs& args);
    bool OnSetHelpClose(const ORVOGUI::CEventArgs& args);
    bool OnSetGetClose(const ORVOGUI::CEventArgs& args);
    bool OnSetGift(const ORVOGUI::CEventArgs& args);
    bool OnSetWear(const ORVOGUI::CEventArgs& args);

    // The boys' and the girls' set ids from the item table.
    void BuildSetLists();
    void RefreshComposition();
    void RefreshHelp();
    void RefreshNewSet();

private:
    void RefreshChosenSet();
    void RefreshSetList();
    void RefreshCandidates();
    void RefreshSetSlots();
    void RefreshSetSelection();
    const CItemObject* Candidate(int32_t n) const;
    std::string SetIcon(int32_t itemId);
    void PutCandidate(int32_t n);

    CStageCloth& m_Stage;
};
