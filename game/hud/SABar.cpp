/*
 * Runs the in-match bar of three special actions and one ultimate, and the window in which the
 * actions are rearranged. Keys, mouse and pad all end in FireSlot, which queues a command with the
 * match mode if the slot's button is enabled; Update sets those buttons from a fresh reading of
 * the player. Widgets carry their bag key as user data, so OnEnter and RefreshIcons must have
 * written the keys before clicks and drags mean anything. Rearranging edits the maps directly when
 * the mode has supplied the actions. Otherwise it sends a request, and m_bIdle blocks further
 * changes until OnItemEvent brings the answer.
 */
#include "hud/SABar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "Animation/OrvoAnimation.h"
#include "Object/Orvo2DEntity.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/ItemInfo.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/TipsPanel.h"
#include "hud/HudTips.h"
#include "hud/HudWorld.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "match/MatchActors.h"
#include "match/MatchMode.h"
#include "platform/KeyTable.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"
#include "system/PendingRequests.h"

namespace {

using gui::Named;
using gui::SetChecked;

const char* const kBlankImage = "set:Default image:image";

// Windows over which no drag starts and onto which a drop sends nothing.
const char* const kExcluded[] = {"game_sa_key0",
                                 "game_sa_key1",
                                 "game_sa_key2",
                                 "game_sa_barbutton0",
                                 "game_sa_barbutton1",
                                 "game_sa_barbutton2",
                                 "game_sa_opensawnd",
                                 "game_sa_z",
                                 "game_sa_x",
                                 "game_sa_c",
                                 "game_sa_bg",
                                 "game_sa_OK",
                                 "game_sa_close",
                                 "game_sa_tooltip",
                                 "game_sa_scrollbar",
                                 "game_sa_scrollbar__auto_incbtn__",
                                 "game_sa_scrollbar__auto_decbtn__",
                                 "game_sa_scrollbar__auto_thumb__"};

// Tip zones and their tip ids.
struct CTipZone {
    const char* window;
    // Stored in the upper 16 bits of the window's user data, the lower 16 being the place of a bag
    // key: tip 82 is written as 82 times 65536, or 5373952.
    uint32_t tip;
};
const CTipZone kTipZones[] = {
    {"game_tips_clock", 82},      {"game_tips_power", 84},      {"game_sa_barcheckbox0", 85},
    {"game_sa_barcheckbox1", 86}, {"game_sa_barcheckbox2", 87}, {"game_sa_opensawnd", 88},
    {"game_tips_fury_0", 89},     {"game_tips_fury_1", 89},     {"game_tips_fury_2", 89},
    {"game_tips_fury_3", 89},     {"game_tips_focal", 90},      {"game_tips_camera", 91},
    {"game_sa_barcheckbox3", 92}};

// Packs a number into the pointer-sized user data. The result is not an address and must not be
// dereferenced.
void* AsUserData(uint32_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

// Goes through uint16_t so that a negative key doesn't spread its sign into the upper half: -1 is
// stored as 65535, and KeyOf turns it back into -1.
void SetKey(const std::string& window, int16_t key) {
    gui::Widget(window).SetUserData(AsUserData(uint16_t(key)));
}

void EnableShown(const std::string& window, bool on) {
    ZURIRURI::CWidget widget = gui::Widget(window);
    widget.SetEnabled(on);
    widget.SetVisible(on);
}

CMatchMode* Mode() {
    return CMatchMode::Current();
}

CPlayer* LocalPlayer() {
    return Hud_LocalPlayer();
}

CAccountChar* SelectedCharacter() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

// The key a slot button, its label and its pad button fire: 14 to 16, and 13 for n = 3.
int16_t ButtonKey(int n) {
    return n < CGameSABar::kSlots ? int16_t(CGameSABar::kFirstSlotKey + n) : CGameSABar::kUltimateKey;
}

// A HasBall rule against the ball state: 0 allowed, 3 only without the ball, 2 needs it.
int32_t BallRule(int32_t hasBall, int32_t ballState) {
    // A rule of -1 asks nothing about the ball. Any other value except 0 must equal the ball state
    // exactly, so a rule of 1 with state 0 gives 2, and a rule of 0 with state 1 gives 3. The
    // results are the codes that ReasonText turns into texts.
    if (hasBall == -1) return 0;
    if (hasBall == 0) return ballState == 0 ? 0 : 3;
    return ballState == hasBall ? 0 : 2;
}

// Keeps the position inside the object's record in step with the slot map, low byte first: key 300
// is written as 44 and 1.
void WriteBagPosition(CItemObject& object, int16_t key) {
    object.m_Record[20] = uint8_t(uint16_t(key) & 0xFFu);
    object.m_Record[21] = uint8_t(uint16_t(key) >> 8);
}

}  // namespace

CGameSABar::CGameSABar() {
    static const CStageHandlerEntry<CGameSABar> kHandlers[] = {
        {"OnMouseEnter", &CGameSABar::OnMouseEnter},
        {"OnMouseLeave", &CGameSABar::OnMouseLeave},
        {"OnMouseEnterScrollBar", &CGameSABar::OnMouseEnterScrollBar},
        {"OnMouseLeaveScrollBar", &CGameSABar::OnMouseLeaveScrollBar},
        {"OnMouseEnterIcon", &CGameSABar::OnMouseEnterIcon},
        {"OnMouseLeaveIcon", &CGameSABar::OnMouseLeaveIcon},
        {"OnMouseClickIcon", &CGameSABar::OnMouseClickIcon},
        {"OnMouseClickClose", &CGameSABar::OnMouseClickClose},
        {"OnMouseClickOK", &CGameSABar::OnMouseClickClose},
        {"OnMouseClickBarButton", &CGameSABar::OnMouseClickBarButton},
        {"OnMouseClickOpenSAWndButton", &CGameSABar::OnMouseClickOpenSAWndButton},
        {"OnMouseScrollBar", &CGameSABar::OnMouseScrollBar},
        {"TipsEnter", &CGameSABar::OnTipsEnter},
        {"TipsLeave", &CGameSABar::OnTipsLeave},
        {"TipsMove", &CGameSABar::OnTipsMove}};
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    // In variant three the icon stays null. The drag code tests for that, so there is no picture
    // to move in that variant.
    if (!IsVariantThree()) m_pDragIcon = std::make_unique<Orvo2DRect>(OrvoString("SADragIcon"));
}

CGameSABar::~CGameSABar() {
    // The icon schemes are given back before the glow goes. The scene's root was handed a plain
    // pointer to the glow, so the glow must be detached before it is destroyed, or the root would
    // keep a dangling child.
    Release();
    if (m_pGlow != nullptr) m_pGlow->DetachParent();
    m_pGlow.reset();
}

bool CGameSABar::IsVariantThree() const {
    // Only the low four bits count, so a mode code of 0x13 is variant three as well as 0x03.
    return (HudWorld().GetGameModeCode() & 0xFu) == 3u;
}

// ---- The maps ----

bool CGameSABar::OwnsActions() const {
    // A mission's process may give the player its actions after the bar was made.
    const CMatchMode* mode = Mode();
    // Asked afresh on each use, not stored. It selects which of the character's maps are read and
    // whether a rearrangement is made on the spot or sent as a request.
    return mode != nullptr && mode->Commands().m_bItemRecordApplied;
}

// Points into the selected character's own data and is null without a character or for a tab out
// of range. Fetch it anew for each operation, because the answer changes when the mode takes over
// the actions.
CBagSlotMap* CGameSABar::SlotMap(int32_t tab) const {
    CAccountChar* character = SelectedCharacter();
    if (character == nullptr || tab < 0 || tab >= kBagTabCount) return nullptr;
    return OwnsActions() ? &character->m_TabSlots[tab] : &character->m_BagTabs[tab];
}

CItemObjectMap* CGameSABar::ObjectMap(int32_t tab) const {
    CAccountChar* character = SelectedCharacter();
    if (character == nullptr || tab < 0 || tab >= kBagTabCount) return nullptr;
    // Without actions of its own the mode uses one inventory for all tabs, and the tab is just
    // checked for its range. With them, each tab has its own objects.
    return OwnsActions() ? &character->m_TabInventories[tab] : &character->m_Inventory;
}

// Gives the object id under a key, which is what equip and move requests carry. An empty place
// gives 0.
uint32_t CGameSABar::ObjectIn(int16_t key, int32_t tab) const {
    const CBagSlotMap* slots = SlotMap(tab);
    if (slots == nullptr) return 0;
    const auto found = slots->find(key);
    return found != slots->end() ? found->second : 0;
}

// Looks up in two steps: the key leads to an object id and the object to its item id. A gap at
// either step gives 0, so callers can treat 0 as an empty place.
int32_t CGameSABar::ItemIn(int16_t key, int32_t tab) const {
    const CBagSlotMap* slots = SlotMap(tab);
    const CItemObjectMap* objects = ObjectMap(tab);
    if (slots == nullptr || objects == nullptr) return 0;
    const auto slot = slots->find(key);
    if (slot == slots->end()) return 0;
    const auto object = objects->find(slot->second);
    return object != objects->end() ? object->second.GetItemId() : 0;
}

// An id without item data still comes back in the action, with the fury cost and ball rule left at
// their defaults.
CSAAction CGameSABar::ActionOf(int32_t itemId) const {
    CSAAction action;
    action.m_ItemId = itemId;
    const CItemInfo* info = SYSTEMINFO != nullptr && itemId != 0 ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    if (info != nullptr) {
        action.m_Fury = info->Fury;
        action.m_HasBall = info->HasBall;
    }
    return action;
}

// ---- Status codes ----

int32_t CGameSABar::SlotCode(const CSABarState& s, const CSAAction& a) {
    // The first failing test decides the code, so a blocked player is told so before a lack of
    // fury or the ball is considered. An empty slot gives 5 here, while UltimateCode has a
    // separate code 4 for it.
    if (!s.m_bHasPlayer || !s.m_bCommandFree || a.m_ItemId == 0 || (s.m_CommandMask & 0x1000u) != 0) return 5;
    if ((a.m_ItemId == 1001 && (s.m_StateFlags & 0x1u) != 0) ||
        (a.m_ItemId == 1000 && (s.m_StateFlags & 0x2u) != 0))
        return 5;
    // The cost is compared by size, whatever its sign: a Fury of -30 needs 30, and 29.5 gives code
    // 1.
    if (s.m_Fury < std::fabs(a.m_Fury)) return 1;
    return BallRule(a.m_HasBall, s.m_BallState);
}

// Reports two things: the code for the button, and through full whether the fury has reached its
// maximum. They are separate because RefreshAvailability shows the ultimate bar as soon as the
// fury is full, even while another rule keeps the button disabled.
int32_t CGameSABar::UltimateCode(const CSABarState& s, const CSAAction& a, bool& full) {
    full = s.m_bHasPlayer && s.m_Fury >= s.m_FuryMax;
    if (!full) return 1;
    if (s.m_bOneShotAnimation || (s.m_StateFlags & 0x88u) != 0 || !s.m_bCommandFree) return 5;
    // This item skips the command mask and the ball rule below. It depends on the team sizes
    // instead and is refused when the smaller side has exactly one player, as in 2 against 1.
    if (a.m_ItemId == 5002) return s.m_SmallerSide == 1 ? 5 : 0;
    if (a.m_ItemId == 0) return 4;
    if ((s.m_CommandMask & 0x1000u) != 0) return 5;
    if ((a.m_ItemId == 1001 && (s.m_StateFlags & 0x1u) != 0) ||
        (a.m_ItemId == 1000 && (s.m_StateFlags & 0x2u) != 0))
        return 5;
    return BallRule(a.m_HasBall, s.m_BallState);
}

// Gives the text id that explains a code. Codes 1 to 4 have one text for the slots and one for the
// ultimate, code 5 shares a text, and 0 means that there is nothing to explain.
int32_t CGameSABar::ReasonText(int32_t code, bool ultimate) {
    switch (code) {
        case 1:
            return ultimate ? 4103 : 4100;
        case 2:
            return ultimate ? 4104 : 4101;
        case 3:
            return ultimate ? 4105 : 4102;
        case 4:
            return ultimate ? 4107 : 4106;
        case 5:
            return 4108;
        default:
            return 0;
    }
}

// Takes one snapshot, so that all four codes of a refresh are judged by the same values. Without a
// player the mode's fields are still filled, and the codes then come out as 5 for the slots and 1
// for the ultimate.
CSABarState CGameSABar::ReadState() const {
    CSABarState state;
    const CMatchMode* mode = Mode();
    const CPlayer* player = LocalPlayer();
    state.m_FuryMax = HudWorld().GetFuryMax();
    state.m_bCommandFree =
        mode != nullptr && mode->Commands().m_bAbilityReady && mode->Commands().m_bSpecialAbilityEnabled;
    if (mode != nullptr) {
        int32_t sides[2] = {0, 0};
        // Players of any team other than 0 and 1 are left out of the count. Three against one
        // gives a smaller side of 1.
        for (const auto& entry : mode->m_Setup.m_Players)
            if (entry.second.m_Team == 0 || entry.second.m_Team == 1) ++sides[entry.second.m_Team];
        state.m_SmallerSide = std::min(sides[0], sides[1]);
    }
    if (player == nullptr) return state;
    state.m_bHasPlayer = true;
    state.m_Fury = player->m_fFury;
    state.m_BallState = player->m_BallState;
    state.m_CommandMask = player->m_nCommandMask;
    state.m_StateFlags = player->m_nStateFlags;
    const OrvoAnimationController* animation = player->m_pAnimController;
    // True while an animation is playing that ends by itself: neither looping nor already stopped.
    state.m_bOneShotAnimation = animation != nullptr && !animation->IsLoop() && !animation->IsStop();
    return state;
}

// Turns the codes into enabled or disabled buttons. FireSlot later asks the button, not the code,
// so this is the step that decides whether a slot can fire.
void CGameSABar::RefreshAvailability() {
    const CSABarState state = ReadState();
    for (int n = 0; n < kSlots; ++n) {
        m_Codes[n] = SlotCode(state, ActionOf(ItemIn(ButtonKey(n), 14)));
        gui::Widget(Named("game_sa_barbutton%d", n)).SetEnabled(m_Codes[n] == 0);
    }
    bool full = false;
    m_Codes[kSlots] = UltimateCode(state, ActionOf(ItemIn(kUltimateKey, 13)), full);
    gui::Widget("game_sa_barbutton3").SetEnabled(m_Codes[kSlots] == 0);
    // Some layouts may lack this bar, so its windows and the glow are touched only when it exists.
    if (gui::Exists("game_ua_bar")) {
        EnableShown("game_ua_bar", full);
        ShowGlow(full);
    }
}

void CGameSABar::ShowGlow(bool on) {
    if (m_pGlow == nullptr) return;
    m_pGlow->EnableRender(on);
    m_pGlow->EnableUpdate(on);
}

// ---- Life cycle ----

void CGameSABar::OnCreate() {
    CStageBase::OnCreate();
    const CPlayer* player = LocalPlayer();
    // Without a player the bar takes the blue look.
    const bool blue = player == nullptr || player->GetTeam() == 0;
    m_pGlow = std::make_unique<Orvo2DRect>(OrvoString("SAGlow"));
    m_pGlow->SetAlignment(ORVOALIGNMENT(8));
    m_pGlow->SetXY(-70.0f, 207.0f, -1.0f, 112.0f);
    // The texture and the UV rectangle below belong together; changing one alone would cut the
    // wrong part out of the image.
    m_pGlow->SetTexture(OrvoString(blue ? "new_blue.png" : "256psd02.png"));
    if (blue)
        m_pGlow->SetUV(0.6953125f, 0.0f, 0.96484375f, 0.37109375f);
    else
        m_pGlow->SetUV(0.70703125f, 0.421875f, 0.9765625f, 0.79296875f);
    if (CMatchMode* mode = Mode())
        if (mode->Scene().Get2DRoot() != nullptr) mode->Scene().Get2DRoot()->AddChild(m_pGlow.get());
    // Hidden until a refresh finds the fury full.
    ShowGlow(false);
    m_ScrollRow = 0;
    m_SelectedKey = -1;
    // Each slot's key as the keyboard at hand marks it: keys are read by their place, so on a
    // French keyboard the first slot's key is the one marked W.
    for (int n = 0; n <= kSlots; ++n)
        gui::SetProperty(Named("game_sa_key%d", n), "Text", platform::KeyLabelOfDik(kSlotKeyCodes[n]));
    gui::Widget("gui_game_sa_root").SetBasePointAlignment(ORVOGUI::EBasePoint(9));
    gui::Widget("game_tips_clock").SetBasePointAlignment(ORVOGUI::EBasePoint(1));
    gui::Widget("game_tips_power").SetBasePointAlignment(ORVOGUI::EBasePoint(6));
}

// Puts the bar into its starting state on each entry. The keys are written to the widgets before
// the icons are drawn, and m_ScrollRow is kept, so the cells come up at the row where the player
// left them.
void CGameSABar::OnEnter(int argument) {
    m_nEnterArg = argument;
    m_strHoveredIcon.clear();
    m_strHovered.clear();
    // Lifts a block left over from a request that had no answer in an earlier entry.
    m_bIdle = true;
    m_SelectedSlot = 0;
    for (int n = 0; n < 4; ++n) gui::Widget(Named("game_sa_barbutton_bg%d", n)).SetRiseOnClick(false, false);
    gui::Widget("game_sa_bg").SetRiseOnClick(false, false);
    gui::Widget("gui_game_sa_root").Rise();
    for (int i = 0; i < kCells; ++i)
        SetKey(Named("game_sa_downicon%d", i), int16_t(kFirstBagKey + 6 * m_ScrollRow + i));
    for (int n = 0; n <= kSlots; ++n) {
        const int16_t key = ButtonKey(n);
        SetKey(Named("game_sa_key%d", n), key);
        if (n < kSlots) SetKey(Named("game_sa_upicon%d", n), key);
        ZURIRURI::CWidget button = gui::Widget(Named("game_sa_barbutton%d", n));
        button.SetUserData(AsUserData(uint16_t(key)));
        button.SetRiseOnClick(false, false);
        // Buttons start disabled, so nothing can fire before the first Update has judged the
        // slots.
        button.SetEnabled(false);
    }
    for (const CTipZone& zone : kTipZones) gui::Widget(zone.window).SetUserData(AsUserData(zone.tip << 16));
    ZURIRURI::CScrollbarWidget bar = gui::Widget("game_sa_scrollbar");
    if (bar.IsValid()) {
        // A size of 1 marks the range as not yet measured: UpdateScrollRange scrolls after new
        // rows only if the former size was at least 3, so this first measurement doesn't move the
        // view.
        bar.SetDocumentSize(1.0f);
        bar.SetPageSize(3.0f);
        bar.SetStepSize(1.0f, ZURIRURI::E_SBT_BOTH);
    }
    EnableShown("game_sa_tooltip", false);
    EnableShown("game_sa_window", false);
    const CPlayer* player = LocalPlayer();
    const bool blue = player == nullptr || player->GetTeam() == 0;
    // Both teams' backgrounds are in the layout, so the two of the other team are switched off.
    const char* other = blue ? "game_sa_red_BG0%d" : "game_sa_blue_BG0%d";
    for (int n = 1; n <= 2; ++n) EnableShown(Named(other, n), false);
    CMatchMode* mode = Mode();
    const int32_t type = mode != nullptr ? mode->GetModeType() : MODE_NORMAL;
    gui::Show("game_tips_clock", type != MODE_PRACTICE && type != MODE_MISSION);
    UpdateScrollRange();
    RefreshIcons();
    if (gui::Exists("game_ua_bar")) {
        EnableShown("game_ua_bar", false);
        ShowGlow(false);
    }
    m_SelectAfterEquip = -1;
    m_DraggedKey = -1;
    m_bWindowOpen = false;
    const bool allowed = SYSTEMINFO == nullptr || SYSTEMINFO->IsCommandAllowed(0, 9, false);
    // OpenSAWindow tests this button too, so disabling it here also closes the way through the
    // keyboard.
    gui::Widget("game_sa_opensawnd").SetEnabled(allowed && type != MODE_MISSION && !IsVariantThree());
}

void CGameSABar::Update() {
    // What the slots hold can change under the bar: a mission's process gives its actions.
    int32_t held[kSlots + 1];
    for (int n = 0; n <= kSlots; ++n) held[n] = ItemIn(ButtonKey(n), n < kSlots ? 14 : 13);
    // Icons are rebuilt only after a change. Each rebuild loads icon schemes and adds to m_Icons,
    // so doing it on every update would make that list grow without end.
    if (!std::equal(std::begin(held), std::end(held), std::begin(m_ShownItems))) RefreshIcons();
    RefreshAvailability();
    for (int n = 0; n < kSlots; ++n) SetChecked(Named("game_sa_barcheckbox%d", n), n == m_SelectedSlot);
    if (gui::Widget("game_sa_window").IsVisible()) {
        for (int n = 0; n < kSlots; ++n) {
            const std::string cell = Named("game_sa_upicon%d", n);
            // Compared by key, not by cell number, so the mark stays with its bag position when
            // the grid scrolls and the cells get other keys.
            SetChecked(cell, KeyOf(cell) == m_SelectedKey);
        }
        for (int i = 0; i < kCells; ++i) {
            const std::string cell = Named("game_sa_downicon%d", i);
            SetChecked(cell, KeyOf(cell) == m_SelectedKey);
        }
    }
    const CMatchMode* mode = Mode();
    // An options panel opened in mid-drag ends the drag, so that the icon doesn't stay on the
    // screen behind it.
    if (mode != nullptr && m_pDragIcon != nullptr && mode->Panels().m_Panels[PANEL_OPTION].m_bVisible &&
        mode->Panels().m_Panels[PANEL_OPTION].m_bActive)
        DropDrag();
}

// Detaches the drag icon from the scene before destroying it and gives back the icon schemes.
// m_Icons has one entry for each successful load, duplicates included, so loads and unloads
// balance. The list is cleared and the pointer reset, so a second call does nothing.
void CGameSABar::Release() {
    if (m_pDragIcon != nullptr && m_pDragIcon->GetParent() != nullptr) m_pDragIcon->DetachParent();
    m_pDragIcon.reset();
    for (int32_t item : m_Icons)
        if (SYSTEMINFO != nullptr)
            if (CItemInfo* info = SYSTEMINFO->GetItemInfo(item)) info->UnloadIconScheme();
    m_Icons.clear();
}

void CGameSABar::SetShown(bool shown, bool active) {
    CStageBase::SetShown(shown, active);
    const CMatchMode* mode = Mode();
    // In a mission the glow follows the bar's visibility directly; in other modes it is left to
    // RefreshAvailability.
    if (mode != nullptr && mode->GetModeType() == MODE_MISSION) ShowGlow(shown);
}

// ---- The window, the icons and the scroll range ----

void CGameSABar::OpenSAWindow() {
    ZURIRURI::CWidget open = gui::Widget("game_sa_opensawnd");
    // The open button doubles as the permission: the Tab key comes through here as well and has no
    // effect while the button is disabled or missing.
    if (!open.IsValid() || open.IsDisabled(true)) return;
    EnableShown("game_sa_window", true);
    open.SetEnabled(false);
    m_bWindowOpen = true;
}

void CGameSABar::CloseSAWindow() {
    EnableShown("game_sa_window", false);
    gui::Widget("game_sa_opensawnd").SetEnabled(true);
    m_bWindowOpen = false;
    // Closing in mid-drag has to end the drag too, or m_DraggedKey would stay set and refuse the
    // next one.
    if (m_pDragIcon != nullptr) DropDrag();
}

// Ends a drag without moving anything. The icon object is kept for the next drag and just taken
// out of the scene.
void CGameSABar::DropDrag() {
    if (m_pDragIcon != nullptr && m_pDragIcon->GetParent() != nullptr) m_pDragIcon->DetachParent();
    m_DraggedKey = -1;
}

void CGameSABar::EnableBar(bool on, int32_t tab) {
    const char* window = tab == 14 ? "game_sa_bar" : tab == 13 ? "game_ua_bar" : nullptr;
    if (window != nullptr) gui::Enable(window, on);
}

// Gives the image name for an item and loads the scheme it comes from. Icon "42" becomes
// "set:00042 image:00042", as set and image share the number, padded to five digits. An id whose
// low 16 bits are 0, an unknown item or a failed load gives the blank image.
std::string CGameSABar::IconImage(int32_t itemId) {
    CItemInfo* info =
        SYSTEMINFO != nullptr && (itemId & 0xFFFF) != 0 ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    if (info == nullptr || !info->LoadIconScheme()) return kBlankImage;
    // Noted once per load, even for an item already in the list, so that Release unloads as often
    // as was loaded.
    m_Icons.push_back(itemId);
    const int icon = std::atoi(info->Icon.c_str());
    char image[48];
    std::snprintf(image, sizeof image, "set:%05d image:%05d", icon, icon);
    return image;
}

void CGameSABar::RefreshIcons() {
    // Recorded before the early return, so that Update sees no difference next time even in
    // variant three.
    for (int n = 0; n <= kSlots; ++n) m_ShownItems[n] = ItemIn(ButtonKey(n), n < kSlots ? 14 : 13);
    if (IsVariantThree()) {
        gui::Widget("game_sa_opensawnd").SetEnabled(false);
        return;
    }
    for (int i = 0; i < kCells; ++i) {
        // Rows are six cells wide. With m_ScrollRow at 1, cell 8 lies in the second visible row,
        // third column, and gets the first bag key plus 6 * 2 + 2, which is 14.
        const int16_t key = int16_t(kFirstBagKey + 6 * (m_ScrollRow + i / 6) + i % 6);
        SetKey(Named("game_sa_downicon%d", i), key);
        gui::SetImage(Named("game_sa_downicon%d_label", i), IconImage(ItemIn(key, 14)));
    }
    for (int n = 0; n < kSlots; ++n) {
        const int32_t item = ItemIn(ButtonKey(n), 14);
        gui::SetImage(Named("game_sa_upicon%d_label", n), IconImage(item));
        gui::SetImage(Named("game_sa_barbutton%d_label", n), IconImage(item));
    }
    gui::SetImage("game_sa_barbutton3_label", IconImage(ItemIn(kUltimateKey, 13)));
    ORVO_Print("[2DRefList Num]=%d\n", int(m_Icons.size()));
}

// Sizes the scrollbar by the highest occupied bag key, which is the last entry because the map is
// sorted. Gaps below it count as used space.
void CGameSABar::UpdateScrollRange() {
    const CBagSlotMap* slots = SlotMap(14);
    int32_t highest = kFirstBagKey;
    if (slots != nullptr && !slots->empty()) highest = std::max<int32_t>(highest, slots->rbegin()->first);
    int32_t h = highest - kFirstBagKey;
    // Small bags are held at three rows: 16 gives 17 / 6 + 1 = 3. An offset of 17 fills the last
    // cell of the third row and gives 18 / 6 + 1 = 4, so a free row appears as soon as the last
    // one is full.
    if (h < 17) h = 16;
    const int32_t rows = std::max((h + 1) / 6 + 1, 3);
    ZURIRURI::CScrollbarWidget bar = gui::Widget("game_sa_scrollbar");
    if (!bar.IsValid()) return;
    const int32_t previous = int32_t(std::lround(bar.GetDocumentSize()));
    bar.SetDocumentSize(float(rows));
    // When the bag grows the view moves down by the added rows, which brings the new end into
    // sight. Going from 4 to 5 rows adds 1 to m_ScrollRow.
    if (rows > previous && previous >= 3) {
        m_ScrollRow += rows - previous;
        bar.SetScrollPosition(float(m_ScrollRow));
    }
    const int32_t page = int32_t(std::lround(bar.GetPageSize()));
    // After the bag has shrunk the view may hang over its end. With 3 rows, a page of 3 and
    // m_ScrollRow at 1, it is pulled back to 0.
    if (m_ScrollRow + page > rows) {
        m_ScrollRow = std::max(rows - page, 0);
        bar.SetScrollPosition(float(m_ScrollRow));
    }
    bar.SetVisible(rows > 3);
    bar.SetEnabled(rows > 3);
}

// ---- Firing ----

bool CGameSABar::IsDisabled(int n) const {
    ZURIRURI::CWidget button = gui::Widget(Named("game_sa_barbutton%d", n));
    // A missing button counts as disabled, so its slot can't fire.
    return !button.IsValid() || button.IsDisabled(true);
}

// True means that the command was queued, not that the action took place. For tab 14 only an empty
// slot is refused, as FireSlot has already asked the button; for tab 13 the button is asked here.
bool CGameSABar::UseSlot(int16_t key, int32_t tab) {
    CMatchMode* mode = Mode();
    if (IsVariantThree() || mode == nullptr) return false;
    if (tab == 14) {
        const int32_t item = ItemIn(key, 14);
        if (item == 0) return false;
        // The command takes the slot's index from 0, so key 15 is sent as 1.
        mode->Commands().QueueSpecialAction(item, key - kFirstSlotKey);
        return true;
    }
    if (tab == 13) {
        if (IsDisabled(kSlots)) return false;
        mode->Commands().QueueUltimateAction();
        return true;
    }
    return false;
}

// Where the keys, the mouse and the pad meet. Index 3 is the ultimate, which lives in tab 13; the
// others live in tab 14.
void CGameSABar::FireSlot(int n) {
    if (IsDisabled(n)) return;
    UseSlot(ButtonKey(n), n < kSlots ? 14 : 13);
}

namespace {

// The slot of a key code (3: the ultimate; the slots' keys are kSlotKeyCodes, the first three
// also on Delete, End and Page Down); -1 for other keys.
int SlotOfKey(uint8_t code) {
    switch (code) {
        case 44:
        case 211:
            return 0;
        case 45:
        case 207:
            return 1;
        case 46:
        case 209:
            return 2;
        case 47:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

// Pressing a key only gives its label the pushed look. The action fires in OnKeyUp, which also
// sets the look back.
int CGameSABar::OnKeyEvent(ORVO_UEvent* event) {
    const int slot = event != nullptr ? SlotOfKey(event->key.scan_code) : -1;
    if (slot >= 0) gui::Widget(Named("game_sa_key%d", slot)).SetMandatoryStateImagery("Pushed");
    return 1;
}

int CGameSABar::OnKeyUp(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    // Scan code 15 is Tab, which opens and closes the window.
    if (event->key.scan_code == 15) {
        if (gui::Widget("game_sa_window").IsVisible())
            CloseSAWindow();
        else
            OpenSAWindow();
        return 1;
    }
    const int slot = SlotOfKey(event->key.scan_code);
    if (slot < 0) return 1;
    // The selection moves even when the slot can't fire. The ultimate is fired without being
    // selected, so the selected slot remains a normal one.
    if (slot < kSlots) SelectSlot(slot);
    FireSlot(slot);
    gui::Widget(Named("game_sa_key%d", slot)).SetMandatoryStateImagery("Normal");
    return 1;
}

// The left button acts on the checkbox under the mouse, known from m_strHovered. The other buttons
// fire the selected slot, depending on option 0: a value of 1 accepts buttons 1 and 2, a value of
// 0 just button 2, and any other value neither.
int CGameSABar::OnMouseClick(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    const int32_t control = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(0) : 0;
    const uint8_t button = event->mclick.key;
    if (button == 0) {
        for (int n = 0; n <= kSlots; ++n) {
            if (m_strHovered != Named("game_sa_barcheckbox%d", n)) continue;
            if (n < kSlots) SelectSlot(n);
            FireSlot(n);
        }
    } else if ((button == 1 && control == 1) || (button == 2 && (control == 0 || control == 1))) {
        FireSlot(m_SelectedSlot);
    }
    return 1;
}

int CGameSABar::OnMouseWheelRoll(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    // Rolling up goes to the slot before, rolling down to the one after; a roll of 0 changes
    // nothing.
    if (event->mwheelroll.z > 0.0f) SelectSlot(m_SelectedSlot - 1);
    if (event->mwheelroll.z < 0.0f) SelectSlot(m_SelectedSlot + 1);
    return 1;
}

int CGameSABar::OnJoystickKeyUp(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    // Holds the slot whose label gets its normal look back at the end. It stays -1 for the buttons
    // that just change the selection.
    int label = -1;
    switch (event->jbtn.btn) {
        case 1:
        case 2:
        case 3: {
            // The pad's order differs from the bar's: buttons 1, 2 and 3 stand for slots 2, 0 and
            // 1.
            const int slot = event->jbtn.btn == 1 ? 2 : event->jbtn.btn - 2;
            SelectSlot(slot);
            FireSlot(slot);
            label = slot;
            break;
        }
        case 4:
            SelectSlot(m_SelectedSlot - 1);
            break;
        case 5:
            SelectSlot(m_SelectedSlot + 1);
            break;
        case 6:
            FireSlot(kSlots);
            label = kSlots;
            break;
        case 11:
            FireSlot(m_SelectedSlot);
            label = m_SelectedSlot;
            break;
        default:
            break;
    }
    if (label >= 0) gui::Widget(Named("game_sa_key%d", label)).SetMandatoryStateImagery("Normal");
    return 1;
}

// ---- Rearranging ----

int16_t CGameSABar::KeyOf(const std::string& window) const {
    // Reads back what SetKey stored: the low 16 bits, with the sign restored. A window that
    // doesn't exist gives -1, the value that also means no selection and no drag.
    ZURIRURI::CWidget widget = gui::Widget(window);
    return widget.IsValid() ? int16_t(uint16_t(uintptr_t(widget.GetUserData()) & 0xFFFFu)) : int16_t(-1);
}

bool CGameSABar::IsExcluded(const std::string& name) const {
    return std::any_of(std::begin(kExcluded), std::end(kExcluded),
                       [&name](const char* n) { return name == n; });
}

// Finds the first gap, not the end of the bag, so freed positions are used again. The upper bound
// stops the key from overflowing its 16 bits.
int16_t CGameSABar::FindFreeBagPosition() const {
    const CBagSlotMap* slots = SlotMap(14);
    int16_t key = kFirstBagKey;
    while (slots != nullptr && slots->count(key) != 0 && key < INT16_MAX) ++key;
    return key;
}

int16_t CGameSABar::FindFreeSlot() const {
    const CBagSlotMap* slots = SlotMap(14);
    for (int16_t key = kFirstSlotKey; key < kFirstSlotKey + kSlots; ++key)
        if (slots == nullptr || slots->count(key) == 0) return key;
    // With all slots taken the first one is offered, so a right click on a bag item then replaces
    // or swaps what is in slot 0.
    return kFirstSlotKey;
}

void CGameSABar::SetRequestPending(bool on) {
    // Moves on the mode's own actions are finished at once, so there is no pending answer to
    // announce.
    if (OwnsActions()) return;
    if (CMatchMode* mode = Mode()) mode->m_bEquipPending = on;
}

// Sends one change and blocks others until Answered runs. The meaning of the two numbers depends
// on the kind: equip takes the slot key and the object id, unload the slot key and the bag key,
// and move the object id and the target key.
void CGameSABar::Request(ERequest kind, uint32_t first, uint32_t second) {
    m_bIdle = false;
    SetRequestPending(true);
    m_LastRequest = {kind, first, second};
    if (GAMECLIENT == nullptr) return;
    switch (kind) {
        case REQUEST_EQUIP:
            GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
            GAMECLIENT->SendEquipItem(uint16_t(first), second);
            break;
        case REQUEST_UNLOAD:
            GAMECLIENT->m_PendingRequests |= PENDING_UNLOAD;
            GAMECLIENT->SendUnloadItem(uint16_t(first), uint16_t(second));
            break;
        case REQUEST_MOVE:
            GAMECLIENT->m_PendingRequests |= PENDING_MOVE;
            GAMECLIENT->SendMoveItem(first, uint16_t(second));
            break;
        case REQUEST_NONE:
            break;
    }
}

// Moves an object within tab 14, or swaps two when the target is taken: with A under 14 and B
// under 15, moving 14 to 15 leaves B under 14 and A under 15. The caller must have made sure that
// the source holds an item.
void CGameSABar::MoveLocal(int16_t from, int16_t to) {
    CBagSlotMap* slots = SlotMap(14);
    CItemObjectMap* objects = ObjectMap(14);
    if (slots == nullptr || objects == nullptr) return;
    // Both ids are read before the erasing, which would lose them.
    const uint32_t a = ObjectIn(from, 14), b = ObjectIn(to, 14);
    slots->erase(to);
    slots->erase(from);
    if (b != 0) {
        (*slots)[from] = b;
        // The count test comes first because the map's index operator would add an empty object
        // for an unknown id.
        if (objects->count(b) != 0) WriteBagPosition((*objects)[b], from);
    }
    (*slots)[to] = a;
    if (objects->count(a) != 0) WriteBagPosition((*objects)[a], to);
    m_SelectedKey = to;
    // The range goes first: it may change m_ScrollRow, from which RefreshIcons works out the key
    // and picture of each cell.
    UpdateScrollRange();
    RefreshIcons();
    ORVO_Print("MoveSAOK.\n");
    m_DraggedKey = -1;
}

bool CGameSABar::OnMouseClickIcon(const ORVOGUI::CEventArgs& args) {
    // While an answer is outstanding clicks are refused, as the maps may be about to change.
    if (!m_bIdle || !gui::Widget("game_sa_window").IsVisible()) return false;
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (!window.IsValid() || window.GetName() == nullptr || m_strHoveredIcon.empty()) return true;
    const int16_t k = KeyOf(window.GetName());
    const auto button = ZURIRURI::CWidgetEventArgs(&args).GetMouseButton();
    if (button == 0) {
        m_SelectedKey = k;
        return true;
    }
    // From here on it is button 1, which carries an item across between slots and bag; empty cells
    // have nothing to carry.
    if (button != 1 || ItemIn(k, 14) == 0) return true;
    // Keys below kFirstBagKey are slots and those from it on are bag positions. The drag code
    // draws the same line.
    if (k < kFirstBagKey) {
        const int16_t t = FindFreeBagPosition();
        if (OwnsActions())
            MoveLocal(k, t);
        else
            Request(REQUEST_UNLOAD, uint16_t(k), uint16_t(t));
    } else {
        const int16_t s = FindFreeSlot();
        if (OwnsActions())
            MoveLocal(k, s);
        else
            Request(REQUEST_EQUIP, uint16_t(s), ObjectIn(k, 14));
    }
    return true;
}

int CGameSABar::OnMouseDragStart(ORVO_UEvent* event) {
    ORVO_Print("Drag Start.\n");
    // A drag needs an idle bar, the open window and an icon under the mouse. m_DraggedKey must
    // still be -1, so a second drag can't replace one that is under way or waiting for its answer.
    if (event == nullptr || event->mdrag.btn != 0 || !m_bIdle || m_strHoveredIcon.empty() ||
        !gui::Widget("game_sa_window").IsVisible() || m_DraggedKey != -1 || IsExcluded(m_strHoveredIcon))
        return 0;
    const int16_t k = KeyOf(m_strHoveredIcon);
    if (ItemIn(k, 14) == 0) return 0;
    // Set before the picture is prepared: the drag is valid even if there is no scene or icon to
    // show it.
    m_DraggedKey = k;
    CMatchMode* mode = Mode();
    if (m_pDragIcon != nullptr && mode != nullptr && mode->Scene().Get2DRoot() != nullptr) {
        ZURIRURI::STexUV uv;
        // The cell's label holds the picture, so its texture is borrowed for the moving icon.
        auto* texture = static_cast<OrvoTexturePtr*>(
            gui::Widget(m_strHoveredIcon + "_label").GetTextureByProperty("Image", &uv));
        if (texture != nullptr && !texture->IsNull()) m_pDragIcon->SetTexture(*texture);
        m_pDragIcon->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
        m_pDragIcon->SetXY(-32.0f, 32.0f, 32.0f, -32.0f);
        m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.5f));
        // Clears the shift left by the previous drag, since Translate adds to the position already
        // there.
        m_pDragIcon->Identity();
        ORVO_SPoint cursor = {};
        if (GameSystem() != nullptr) GameSystem()->GetCursorGuiPos(cursor);
        // The vertical part is negated because the cursor's y grows downwards and the scene's
        // grows upwards. OnMouseDragMove does the same.
        m_pDragIcon->Translate(float(cursor.x), -float(cursor.y), 0.0f);
        if (m_pDragIcon->GetParent() == nullptr) mode->Scene().Get2DRoot()->AddChild(m_pDragIcon.get());
    }
    ORVO_Print("Drag Start Success.\n");
    return 1;
}

int CGameSABar::OnMouseDragMove(ORVO_UEvent* event) {
    if (m_pDragIcon == nullptr || event == nullptr || event->mdrag.btn != 0 ||
        !gui::Widget("game_sa_window").IsVisible() || m_DraggedKey == -1)
        return 0;
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    ZURIRURI::GetCurrentPixelFactor(factor);
    // Adds just the distance since the last event, scaled from screen pixels to the GUI's units:
    // 10 pixels with a factor of 0.5 move the icon by 5.
    m_pDragIcon->Translate(float(event->mdrag.new_x - event->mdrag.old_x) * factor.x,
                           -float(event->mdrag.new_y - event->mdrag.old_y) * factor.y, 0.0f);
    return 1;
}

int CGameSABar::OnMouseDragEnd(ORVO_UEvent* event) {
    ORVO_Print("Drag End.\n");
    // Runs ahead of all tests, so the picture disappears however the drag ends.
    if (m_pDragIcon != nullptr && m_pDragIcon->GetParent() != nullptr) m_pDragIcon->DetachParent();
    if (event == nullptr || event->mdrag.btn != 0 || !m_bIdle || m_strHoveredIcon.empty() ||
        !gui::Widget("game_sa_window").IsVisible() || m_DraggedKey == -1) {
        m_DraggedKey = -1;
        return 0;
    }
    // Source and target keys. Dropping on the same cell or on an excluded window ends the drag
    // without a change.
    const int16_t s = int16_t(m_DraggedKey);
    const int16_t t = KeyOf(m_strHoveredIcon);
    if (IsExcluded(m_strHoveredIcon) || t == s) {
        m_DraggedKey = -1;
        return 1;
    }
    if (OwnsActions()) {
        MoveLocal(s, t);
    } else {
        const uint32_t a = ObjectIn(s, 14), b = ObjectIn(t, 14);
        // Four cases by where the two keys lie. A slot item dropped on an empty bag cell is
        // unloaded. On an occupied cell, the item there is equipped into the slot instead. A bag
        // item dropped on a slot is equipped there, and two keys on the same side make a move.
        if (s < kFirstBagKey && t >= kFirstBagKey && b == 0) {
            Request(REQUEST_UNLOAD, uint16_t(s), uint16_t(t));
        } else if (s < kFirstBagKey && t >= kFirstBagKey) {
            Request(REQUEST_EQUIP, uint16_t(s), b);
            // The request names the slot, but the dragged item is expected in the bag cell it was
            // dropped on, so OnGameEquipOK selects that cell.
            m_SelectAfterEquip = t;
        } else if (s >= kFirstBagKey && t < kFirstBagKey) {
            Request(REQUEST_EQUIP, uint16_t(t), a);
        } else {
            Request(REQUEST_MOVE, a, uint16_t(t));
        }
    }
    ORVO_Print("Drag End Success.\n");
    return 1;
}

// ---- Answers ----

void CGameSABar::Answered() {
    // Undoes the block set by Request. Successes and errors both pass through here, or the bar
    // would refuse all further changes.
    m_bIdle = true;
    SetRequestPending(false);
}

void CGameSABar::OnItemEvent(int32_t type, const std::vector<int64_t>& fields) {
    // A field that the event doesn't carry reads as 0 instead of reaching past the end of the
    // list.
    const auto field = [&fields](size_t n) { return n < fields.size() ? fields[n] : 0; };
    switch (type) {
        case ITEMEVENT_EQUIP_OK:
            OnGameEquipOK(uint32_t(field(0)), int16_t(field(1)), uint32_t(field(2)));
            break;
        case ITEMEVENT_UNLOAD_OK:
            OnGameUnloadOK(uint32_t(field(0)), int16_t(field(1)), int16_t(field(2)), uint32_t(field(3)));
            break;
        case ITEMEVENT_MOVE_ITEM_OK:
            OnGameMoveItemOK(uint32_t(field(0)), int16_t(field(1)), uint32_t(field(2)), int16_t(field(3)),
                             uint32_t(field(4)));
            break;
        case ITEMEVENT_EQUIP_ERROR:
            OnGameRequestError("OnGameEquipError.\n");
            break;
        case ITEMEVENT_UNLOAD_ERROR:
            OnGameRequestError("OnGameUnloadError.\n");
            break;
        case ITEMEVENT_MOVE_ITEM_ERROR:
            OnGameRequestError("OnGameMoveItemError.\n");
            break;
        default:
            break;
    }
}

namespace {

bool IsSelectedCharacter(uint32_t charId) {
    return SYSTEMINFO != nullptr && uint32_t(SYSTEMINFO->GetLocalCharacterId()) == charId;
}

}  // namespace

// The shared end of the three successful answers. The block is lifted before the character is
// compared, so an answer for another character still frees the bar but redraws nothing. It reads
// the maps without changing them, so they must already hold the new arrangement.
bool CGameSABar::ShowBagAnswer(uint32_t charId, int32_t selected) {
    Answered();
    if (!IsSelectedCharacter(charId)) return false;
    UpdateScrollRange();
    RefreshIcons();
    m_DraggedKey = -1;
    m_SelectedKey = selected;
    return true;
}

void CGameSABar::OnGameEquipOK(uint32_t charId, int16_t slot, uint32_t) {
    if (!ShowBagAnswer(charId, m_SelectAfterEquip != -1 ? m_SelectAfterEquip : slot)) return;
    // Used once: the next ordinary equip selects its own slot again.
    m_SelectAfterEquip = -1;
    ORVO_Print("OnGameEquipOK.\n");
}

void CGameSABar::OnGameUnloadOK(uint32_t charId, int16_t, int16_t oldSlot, uint32_t) {
    // The selection follows the item to the place it was unloaded to.
    if (ShowBagAnswer(charId, oldSlot)) ORVO_Print("OnGameUnloadOK.\n");
}

void CGameSABar::OnGameMoveItemOK(uint32_t charId, int16_t, uint32_t, int16_t second, uint32_t) {
    if (ShowBagAnswer(charId, second)) ORVO_Print("OnGameMoveItemOK.\n");
}

// The maps are as they were before the request, so nothing is redrawn; the block and the drag are
// all there is to clear.
void CGameSABar::OnGameRequestError(const char* what) {
    Answered();
    m_DraggedKey = -1;
    ORVO_Print("%s", what);
}

// ---- Handlers ----

bool CGameSABar::OnMouseEnter(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (!window.IsValid() || window.GetName() == nullptr) return true;
    if (hudtips::HasTip(args)) Tips_Enter(args);
    hudtips::SetMouseOutside(false);
    // Kept apart from m_strHoveredIcon: this name serves OnMouseClick, the other one the cells of
    // the window and the dragging.
    m_strHovered = window.GetName();
    ORVO_Print("%s Enter....\n", m_strHovered.c_str());
    return true;
}

bool CGameSABar::OnMouseLeave(const ORVOGUI::CEventArgs&) {
    hudtips::SetMouseOutside(true);
    ORVO_Print("%s Leave____\n", m_strHovered.c_str());
    // Forgetting the name keeps a later click elsewhere from firing the slot the mouse has left.
    m_strHovered.clear();
    return true;
}

bool CGameSABar::OnMouseEnterScrollBar(const ORVOGUI::CEventArgs&) {
    // The scrollbar changes the mouse state alone and leaves both hovered names as they are.
    hudtips::SetMouseOutside(false);
    return true;
}

bool CGameSABar::OnMouseLeaveScrollBar(const ORVOGUI::CEventArgs&) {
    hudtips::SetMouseOutside(true);
    return true;
}

bool CGameSABar::OnMouseEnterIcon(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    if (!window.IsValid() || window.GetName() == nullptr) return true;
    hudtips::SetMouseOutside(false);
    // Stored before the item is looked up, because an empty cell has no tooltip but must still be
    // known as a drop target.
    m_strHoveredIcon = window.GetName();
    ORVO_Print("%s Enter....\n", m_strHoveredIcon.c_str());
    if (IsVariantThree()) return true;
    const int32_t item = ItemIn(KeyOf(m_strHoveredIcon), 14);
    const CItemInfo* info =
        item >= 1 && item <= 100000 && SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(item) : nullptr;
    if (info == nullptr) return true;
    ZURIRURI::CWidget tip = gui::Widget("game_sa_tooltip");
    const ORVOGUI::CVector2 at = window.GetPosition(false);
    tip.SetRelativePosition(at.x + 0.0375f, at.y - 0.05f);
    tip.SetText(info->Name.c_str());
    EnableShown("game_sa_tooltip", true);
    return true;
}

bool CGameSABar::OnMouseLeaveIcon(const ORVOGUI::CEventArgs&) {
    hudtips::SetMouseOutside(true);
    ORVO_Print("%s Leave____\n", m_strHoveredIcon.c_str());
    // With no icon under the mouse, releasing the button ends a drag without a move.
    m_strHoveredIcon.clear();
    EnableShown("game_sa_tooltip", false);
    return true;
}

bool CGameSABar::OnMouseClickClose(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) CloseSAWindow();
    return true;
}

bool CGameSABar::OnMouseClickBarButton(const ORVOGUI::CEventArgs& args) {
    if (!IsLeft(args)) return true;
    FireSlot(m_SelectedSlot);
    for (int n = 0; n < kSlots; ++n)
        if (m_strHoveredIcon == Named("game_sa_barcheckbox%d", n)) SelectSlot(n);
    return true;
}

bool CGameSABar::OnMouseClickOpenSAWndButton(const ORVOGUI::CEventArgs& args) {
    if (IsLeft(args)) OpenSAWindow();
    return true;
}

bool CGameSABar::OnMouseScrollBar(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CScrollbarWidget bar = gui::EventWindow(args);
    if (!bar.IsValid()) return true;
    const int32_t row = int32_t(std::lround(bar.GetScrollPosition()));
    // An unchanged row needs no new icons. This also ends the matter if setting the position below
    // raises the same event again, as m_ScrollRow already holds the row by then.
    if (row == m_ScrollRow) return true;
    m_ScrollRow = row;
    RefreshIcons();
    // Puts the thumb on the whole row that is shown: a position of 1.6 becomes 2.
    bar.SetScrollPosition(float(row));
    return true;
}
