#pragma once

// The waiting room's three equipment pickers, overlays over the room: the cloth picker (stage
// 21, root "gui_room_cloth": clothes and accessories, tabs 0 to 11), the skill picker (stage 22,
// "gui_room_skill": special abilities on tab 14, the ultimate on tab 13) and the item picker
// (stage 23, "gui_room_item": the in-match items of tab 15). Each shows a scrolling grid of the
// selected character's objects of one tab and the tab's equipment slots; right clicks and drags
// become one request each to the game server, and nothing changes until the server's answer
// reaches the picker as a deferred event, by which time the network client has applied it.
//
// Keys: below 100 an equipment slot (the slot's number), from 100 a bag position of the tab.
// The item picker keeps the filled item slots 17 to 19 contiguous, equips a single piece of a
// stack by separating it first, and merges an unloaded stack back into a bag stack of its item.
//
// The pickers share one class; their differences (tabs, slots, grid size, drop tables, the item
// picker's stack rules) are the kind's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/shared/StageBase.h"
#include "system/GameScreens.h"

class CAccountChar;
class CItemObject;
class CGuiStateView;
class Orvo2DRect;

// What the menu's stage hub does for the pickers: 36 (clothes) and 37 (accessories) open the
// cloth picker with that shop kind, 22 the skill picker, 23 the item picker; over the waiting
// room it first cancels the own ready state and turns the room's auto-ready off. False for any
// other target.
bool RoomPickers_Open(CGuiStateView& view, int32_t target);

class CStageRoomPicker : public CStageBase {
public:
    enum EKind { KIND_CLOTH, KIND_SKILL, KIND_ITEM };
    static constexpr int kVisibleRows = 3;

    explicit CStageRoomPicker(EKind kind);
    ~CStageRoomPicker() override;

    void Reset() override;
    // Escape closes the picker; no key-up reaches the screens below an open picker.
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnMouseDragStart(ORVO_UEvent* event) override;
    int OnMouseDragMove(ORVO_UEvent* event) override;
    int OnMouseDragEnd(ORVO_UEvent* event) override;
    void OnEnter(int argument) override;
    void Update() override;
    void ResumeCB() override;
    void Release() override;
    const char* GetName() override;
    const char* GetLayoutFile() override;

    // A deferred event of an item request's answer.
    void OnItemEvent(const CItemScreenEvent& event);
    void Close();

    // Views the handlers and tests use.
    EKind GetKind() const { return m_eKind; }
    int32_t GetShownTab() const { return m_nShownTab; }
    int32_t GetShownScroll() const { return m_nShownScroll; }
    int32_t GetRequestedTab() const { return m_nRequestedTab; }
    int32_t GetRequestedScroll() const { return m_nRequestedScroll; }
    int32_t GetSelectedKey() const { return m_nSelectedKey; }
    int32_t GetHighestKey() const { return m_nHighestKey; }
    int32_t GetRows() const { return m_nRows; }
    bool IsDragging() const { return m_bDragging; }
    int32_t GetPendingEquipSlot() const { return m_nPendingEquipSlot; }
    int32_t GetMergeTarget() const { return m_nMergeTarget; }
    int32_t GetUsableItemSlots() const;
    // What a cell and a slot of the grid show (the icon window's "Image").
    std::string CellImage(int cell) const;
    std::string SlotImage(int frame) const;
    // The drop of a drag from one window's user data onto another's, as the drag end does it.
    void Drop(uintptr_t source, uintptr_t target);
    // The grid's cells and slots per kind.
    int CellsPerRow() const { return m_eKind == KIND_SKILL ? 4 : 5; }
    int CellCount() const { return CellsPerRow() * kVisibleRows; }
    int SlotFrameCount() const { return m_eKind == KIND_CLOTH ? 12 : m_eKind == KIND_SKILL ? 4 : 3; }

private:
    // Handlers.
    bool OnMouseEnter(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeave(const ORVOGUI::CEventArgs& args);
    bool OnCellMouseMove(const ORVOGUI::CEventArgs& args);
    bool OnGridClick(const ORVOGUI::CEventArgs& args);
    bool OnSlotClick(const ORVOGUI::CEventArgs& args);
    bool OnClothRest(const ORVOGUI::CEventArgs& args);
    bool OnLabChange(const ORVOGUI::CEventArgs& args);
    bool OnStageClose(const ORVOGUI::CEventArgs& args);
    bool OnScrollbar(const ORVOGUI::CEventArgs& args);

    // Windows by kind.
    std::string Prefix() const;
    std::string Name(const char* suffixFormat, int n) const;

    // The character, its tabs, and objects by key.
    CAccountChar* Character() const;
    const CItemObject* ObjectAt(int32_t tab, int32_t key) const;
    uint32_t ObjectIdAt(int32_t tab, int32_t key) const;
    int32_t FirstFreeKey(int32_t tab) const;
    uint32_t EquippedAt(int32_t slot) const;
    // The key and the tab a window's user data stands for (cells and slot frames).
    bool IsCell(uintptr_t data) const { return data >= 100; }
    int32_t CellKey(uintptr_t data) const { return m_nShownScroll + int32_t(data) - 100; }
    int32_t SlotKey(uintptr_t data) const;
    int32_t SlotTab(uintptr_t data) const;

    // Requests.
    void SendEquip(int32_t slot, uint32_t object);
    void SendUnload(int32_t slot, int32_t position);
    void SendOpen(uint32_t object);
    void SendMove(uint32_t object, int32_t key);
    void SendSeparate(uint32_t object, int32_t position);
    void SendStackUp(uint32_t moved, uint32_t into);
    void EquipWithCheck(int32_t tab, uint32_t object);

    // The steps of a refresh.
    void SetupWindows();
    void Refresh();
    void RebuildGrid();
    void RebuildSlots();
    void RebuildItemSlots();
    void SetHighlights();
    void SetCountDigits(const std::string& tens, const std::string& units, const CItemObject* object);
    std::string IconOf(const CItemObject& object, std::vector<int32_t>& loaded) const;
    std::string ClothBadge(const CItemObject& object) const;
    void EndDrag();

    // Clicks and drops by kind.
    void ClickClothCell(int32_t key, bool right);
    void ClickClothSlot(int32_t frame, bool right);
    void ClickSkillCell(int32_t key, bool right);
    void ClickSkillSlot(int32_t frame, bool right);
    void ClickItemCell(int32_t key, bool right);
    void ClickItemSlot(int32_t frame, bool right);
    void DropCloth(uintptr_t source, uintptr_t target);
    void DropSkill(uintptr_t source, uintptr_t target);
    void DropItem(uintptr_t source, uintptr_t target);
    void EquipItemStack(int32_t slot, const CItemObject& object);
    // The item picker's answers.
    void OnItemUnloadDone(const CItemScreenEvent& event);
    void CompactItemSlots();

    EKind m_eKind;
    CAccountChar* m_pCharacter = nullptr;
    std::unique_ptr<Orvo2DRect> m_pDragIcon;
    std::string m_strSourceName;
    std::string m_strTargetName;
    bool m_bDragging = false;
    int32_t m_nRequestedTab = 0;
    int32_t m_nRequestedScroll = 100;
    int32_t m_nShownTab = -1;
    int32_t m_nShownScroll = 100;
    int32_t m_nHighestKey = 0;
    int32_t m_nRows = 3;
    int32_t m_nSelectedKey = -1;
    int32_t m_nPendingEquipSlot = -1;
    int32_t m_nMergeTarget = -1;
    bool m_bEquippedDirty = true;
    bool m_bListDirty = true;
    std::vector<int32_t> m_ListIconIds;
    std::vector<int32_t> m_EquippedIconIds;
    std::string m_strLayout;
};

class CStageRoomCloth : public CStageRoomPicker {
public:
    CStageRoomCloth() : CStageRoomPicker(KIND_CLOTH) {}
};

class CStageRoomSkill : public CStageRoomPicker {
public:
    CStageRoomSkill() : CStageRoomPicker(KIND_SKILL) {}
};

class CStageRoomItem : public CStageRoomPicker {
public:
    CStageRoomItem() : CStageRoomPicker(KIND_ITEM) {}
};
