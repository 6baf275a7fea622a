#pragma once

// The special-action bar (panel 0): the three special-action slots (keys 14 to 16) and the
// ultimate slot (key 13) of the local player's character as buttons, each enabled exactly while
// its status code is 0, fired by Z/X/C/V (and Delete/End/Page Down), the mouse, the wheel and the
// pad; and the special-action window, where the equipped actions and a scrolling bag grid (keys
// 100 and above, three rows of six) are rearranged by right-click or drag.
//
// Rearranging sends one equip, unload or move request at a time (the bar is busy until its
// answer), or, when the mission or quest supplies the player's actions (the mode's own-actions
// flag), moves them in the character's second set of maps and sends nothing. The bar never acts
// on a player: it asks the mode to queue a special or ultimate action.
//
// Status codes: 0 usable, 1 not enough fury, 2 needs the ball, 3 only without the ball, 4 no
// ultimate equipped, 5 not usable now. When a slot cannot fire, ReasonText gives the text id of
// why; the bar shows none of them (the disabled button is the sign).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ItemObject.h"
#include "hud/MatchPanelSlot.h"

class Orvo2DRect;
class OrvoNode;

// What the availability of the slots depends on, read from the match each frame.
struct CSABarState {
    bool m_bHasPlayer = false;
    float m_Fury = 0.0f;
    float m_FuryMax = 1000.0f;
    int32_t m_BallState = 0;
    uint32_t m_CommandMask = 0;
    uint32_t m_StateFlags = 0;
    // The player plays an animation that neither loops nor has stopped.
    bool m_bOneShotAnimation = false;
    bool m_bCommandFree = true;
    int32_t m_SmallerSide = 0;
};

// One action's rule as the item table gives it.
struct CSAAction {
    int32_t m_ItemId = 0;
    float m_Fury = 0.0f;
    int32_t m_HasBall = -1;
};

class CGameSABar : public CInMatchPanel {
public:
    static constexpr int kSlots = 3;
    static constexpr int kCells = 18;
    static constexpr int16_t kFirstSlotKey = 14;
    static constexpr int16_t kUltimateKey = 13;
    // The keyboard's keys of the three slots and the ultimate (the places of Z, X, C and V).
    static constexpr uint8_t kSlotKeyCodes[4] = {44, 45, 46, 47};
    static constexpr int16_t kFirstBagKey = 100;
    enum ERequest { REQUEST_NONE, REQUEST_EQUIP, REQUEST_UNLOAD, REQUEST_MOVE };
    // The last request sent: its kind and its two values.
    struct CRequest {
        ERequest m_Kind = REQUEST_NONE;
        uint32_t m_First = 0;
        uint32_t m_Second = 0;
    };

    CGameSABar();
    ~CGameSABar() override;
    const char* GetName() override { return "gui_game_sa"; }
    const char* LayoutTail() const override { return "/gamegui/Common/gui_layout_game_sa.xml"; }
    void OnCreate() override;
    void OnEnter(int argument) override;
    void Update() override;
    void Release() override;
    void SetShown(bool shown, bool active) override;
    int OnKeyUp(ORVO_UEvent* event) override;
    int OnKeyEvent(ORVO_UEvent* event) override;
    int OnMouseDragStart(ORVO_UEvent* event) override;
    int OnMouseDragMove(ORVO_UEvent* event) override;
    int OnMouseDragEnd(ORVO_UEvent* event) override;
    int OnMouseClick(ORVO_UEvent* event) override;
    int OnMouseWheelRoll(ORVO_UEvent* event) override;
    int OnJoystickKeyUp(ORVO_UEvent* event) override;

    // The status code of a special-action slot and of the ultimate (pure: the tables above).
    static int32_t SlotCode(const CSABarState& state, const CSAAction& action);
    static int32_t UltimateCode(const CSABarState& state, const CSAAction& action, bool& full);
    // The text id of why a slot cannot fire; 0 for code 0.
    static int32_t ReasonText(int32_t code, bool ultimate);

    void OpenSAWindow();
    void CloseSAWindow();
    void EnableBar(bool on, int32_t tab);
    void RefreshAvailability();
    void RefreshIcons();
    void UpdateScrollRange();
    // Fires the slot of key k of tab 14, or the ultimate (tab 13); true when the mode was asked.
    bool UseSlot(int16_t key, int32_t tab);

    // Answers of the server (the deferred events 8 to 15, fields in event order).
    void OnItemEvent(int32_t type, const std::vector<int64_t>& fields) override;
    void OnGameEquipOK(uint32_t charId, int16_t slot, uint32_t objectId);
    void OnGameUnloadOK(uint32_t charId, int16_t position, int16_t oldSlot, uint32_t objectId);
    void OnGameMoveItemOK(uint32_t charId, int16_t first, uint32_t firstObject, int16_t second,
                          uint32_t secondObject);
    void OnGameRequestError(const char* what);

    int32_t GetCode(int n) const { return n >= 0 && n <= kSlots ? m_Codes[n] : 5; }
    int32_t GetSelectedSlot() const { return m_SelectedSlot; }
    int32_t GetSelectedKey() const { return m_SelectedKey; }
    int32_t GetDraggedKey() const { return m_DraggedKey; }
    int32_t GetScrollRow() const { return m_ScrollRow; }
    bool IsIdle() const { return m_bIdle; }
    bool IsWindowOpen() const { return m_bWindowOpen; }
    const CRequest& GetLastRequest() const { return m_LastRequest; }
    const std::vector<int32_t>& GetIconList() const { return m_Icons; }
    Orvo2DRect* GetGlow() const { return m_pGlow.get(); }

    bool OnMouseEnter(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeave(const ORVOGUI::CEventArgs& args);
    bool OnMouseEnterScrollBar(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeaveScrollBar(const ORVOGUI::CEventArgs& args);
    bool OnMouseEnterIcon(const ORVOGUI::CEventArgs& args);
    bool OnMouseLeaveIcon(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickIcon(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickClose(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickBarButton(const ORVOGUI::CEventArgs& args);
    bool OnMouseClickOpenSAWndButton(const ORVOGUI::CEventArgs& args);
    bool OnMouseScrollBar(const ORVOGUI::CEventArgs& args);

private:
    // The mission or the quest supplies the player's actions (the mode's item-record flag).
    bool OwnsActions() const;
    CBagSlotMap* SlotMap(int32_t tab) const;
    CItemObjectMap* ObjectMap(int32_t tab) const;
    // The object in a key of a tab (0: none) and its item id (0: none).
    uint32_t ObjectIn(int16_t key, int32_t tab) const;
    int32_t ItemIn(int16_t key, int32_t tab) const;
    CSABarState ReadState() const;
    CSAAction ActionOf(int32_t itemId) const;
    bool IsDisabled(int n) const;
    void FireSlot(int n);
    void SelectSlot(int n) { m_SelectedSlot = ((n % kSlots) + kSlots) % kSlots; }
    std::string IconImage(int32_t itemId);
    int16_t FindFreeBagPosition() const;
    int16_t FindFreeSlot() const;
    void Request(ERequest kind, uint32_t first, uint32_t second);
    void SetRequestPending(bool on);
    void Answered();
    // An answer about a bag change: the request answered, then, for the selected character, the
    // bar rebuilt with `selected` selected; false (only answered) for another character.
    bool ShowBagAnswer(uint32_t charId, int32_t selected);
    void MoveLocal(int16_t from, int16_t to);
    void DropDrag();
    void ShowGlow(bool on);
    bool IsExcluded(const std::string& name) const;
    int16_t KeyOf(const std::string& window) const;
    bool IsVariantThree() const;

    std::vector<int32_t> m_Icons;
    std::string m_strHoveredIcon;
    std::string m_strHovered;
    std::unique_ptr<Orvo2DRect> m_pDragIcon;
    bool m_bIdle = true;
    int32_t m_SelectedSlot = 0;
    int32_t m_Codes[kSlots + 1] = {5, 5, 5, 1};
    // The items of the three slots and the ultimate as the icons last showed them.
    int32_t m_ShownItems[kSlots + 1] = {};
    std::unique_ptr<Orvo2DRect> m_pGlow;
    int32_t m_SelectedKey = -1;
    int32_t m_SelectAfterEquip = -1;
    int32_t m_ScrollRow = 0;
    int32_t m_DraggedKey = -1;
    bool m_bWindowOpen = false;
    CRequest m_LastRequest;
};
