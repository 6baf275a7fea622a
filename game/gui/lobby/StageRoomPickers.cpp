// The waiting room's equipment pickers: opening, the window setup, the grid and slot
// rebuilds, hover and tips, clicks, drags and drops by kind, the answers of the server and the
// item picker's stack rules.

#include "gui/lobby/StageRoomPickers.h"

#include <cmath>

#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/lobby/StageRoom.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/LobbyWidgets.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "platform/KeyTable.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"
#include "system/PendingRequests.h"

using namespace lobbygui;

namespace {

// Indexes into an item object's m_Record of two flags. A zero at kRecordOpened draws the wrap and
// makes a right click open the piece; a non-zero value at kRecordExpired draws the disabled cover
// and keeps a right click from wearing it.
constexpr size_t kRecordExpired = 32;
constexpr size_t kRecordOpened = 35;
// The three carried item slots are keys 17 to 19 of the same bag tab whose keys from 100 up fill
// the grid, so a key alone tells a slot from a grid cell.
constexpr int kItemTab = 15;
constexpr int kFirstItemSlot = 17;
constexpr int kLastItemSlot = 19;
// A stack that already counts this many is passed over as the target of a merge.
constexpr int kStackLimit = 99;
constexpr int kClothTabs = 12;
constexpr int32_t kClothesKind = MENU_ROOM_CLOTHES, kAccessoriesKind = MENU_ROOM_ACCESSORIES;

// Indexed by picker kind first, then by window. A null row means the kind has no such window and
// SetupWindows skips it; row 0 must be filled for each kind, because its window is also the one
// raised to the front.
const char* const kSideImages[3][3][3] = {
    // window, odd seat, even seat
    {{"gui_room_cloth_bg01", "set:room_cloth_01 image:red_bg01", "set:room_cloth_02 image:blue_bg01"},
     {"gui_room_cloth_bg02", "set:room_cloth_04 image:red_bg02", "set:room_cloth_04 image:blue_bg02"},
     {nullptr, nullptr, nullptr}},
    {{"gui_room_skill_bg01", "set:room_skill_01 image:red_bg01", "set:room_skill_02 image:blue_bg01"},
     {"gui_room_skill_bg02", "set:room_skill_04 image:red_bg02", "set:room_skill_04 image:blue_bg02"},
     {"gui_room_skill_ua_red_bg01", "set:room_skill_05 image:ua_red_bg01",
      "set:room_skill_06 image:ua_blue_bg01"}},
    {{"gui_room_item_bg01", "set:room_item_01 image:red_bg01", "set:room_item_02 image:blue_bg01"},
     {"gui_room_item_bg02", "set:room_item_03 image:red_bg02", "set:room_item_03 image:blue_bg02"},
     {nullptr, nullptr, nullptr}},
};
// The cloth picker has a second pair of backgrounds for accessories. Both pairs are set on entry,
// whichever of the two roots is shown.
const char* const kAccessoryImages[2][3] = {
    {"gui_room_accessory_bg01", "set:room_cloth_08 image:red_bg01", "set:room_cloth_09 image:blue_bg01"},
    {"gui_room_accessory_bg02", "set:room_cloth_10 image:red_bg02", "set:room_cloth_10 image:blue_bg02"},
};

// This table and the three below, like kSideImages, are indexed by m_eKind, so their order must
// stay the same as the order of the kinds: cloth, skill, item.
const char* const kPrefixes[3] = {"gui_room_cloth", "gui_room_skill", "gui_room_item"};
const char* const kLayouts[3] = {"room_cloth", "room_skill", "room_item"};
const EStageId kStages[3] = {STAGE_ROOM_CLOTH, STAGE_ROOM_SKILL, STAGE_ROOM_ITEM};
const char* const kKindWords[3] = {"cloth", "skill", "item"};

// Gives null when the system tables are not loaded, and callers also treat a null result as an
// item without a description, so each use needs its own check.
CItemInfo* ItemOf(const CItemObject& object) {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(object.GetItemId()) : nullptr;
}

// A zero mask covers no slot, so an item without a description never claims a neighbouring slot in
// ClickClothSlot.
uint16_t EquipMaskOf(const CItemObject& object) {
    const CItemInfo* item = ItemOf(object);
    return item != nullptr ? item->Equip : 0;
}

CStageRoom* Room(CGuiStateView& view) {
    return view.GetStageAs<CStageRoom>(STAGE_ROOM);
}

// Halves go up: 2.5 gives 3 and 2.4 gives 2. Taking the floor first keeps the cast from cutting
// negative values toward zero.
int32_t RoundHalfUp(float value) {
    return int32_t(std::floor(value + 0.5f));
}

}  // namespace

// Maps a menu target to the picker's stage and enters it. Returns false for a target that is no
// picker, before anything has been changed or sent.
bool RoomPickers_Open(CGuiStateView& view, int32_t target) {
    CGuiStateView& state = view;
    int32_t stage = -1;
    if (target == kClothesKind || target == kAccessoriesKind) {
        // Clothes and accessories share one stage. The shop kind must be stored before the stage
        // changes, since SetupWindows reads it on entry to choose the root window and the first
        // tab.
        state.SetShopKind(target);
        stage = STAGE_ROOM_CLOTH;
    } else if (target == 22) {
        stage = STAGE_ROOM_SKILL;
    } else if (target == 23) {
        stage = STAGE_ROOM_ITEM;
    }
    if (stage == -1) return false;
    if (state.CurrentMainStage() == STAGE_ROOM) {
        // A player who changes equipment is not ready: the ready state is withdrawn and automatic
        // ready is held off until Close turns it on again.
        if (GAMECLIENT != nullptr) GAMECLIENT->SendCancelReady();
        if (CStageRoom* room = Room(view)) room->EnableAutoReady(false);
    }
    state.ChangeStage(stage, STAGEENTER_DEFAULT);
    return true;
}

// ---- Construction ----

CStageRoomPicker::CStageRoomPicker(EKind kind) : m_eKind(kind) {
    // Each kind has its own table of handler names, so a name such as ClothRest or TipsEnter is
    // bound for the cloth picker alone. The grid clicks have a different name per kind but end in
    // the same OnGridClick, which branches on the kind.
    typedef CStageHandlerEntry<CStageRoomPicker> E;
    static const E kCloth[] = {{"MouseEnter", &CStageRoomPicker::OnMouseEnter},
                               {"MouseLeave", &CStageRoomPicker::OnMouseLeave},
                               {"MouseMove", &CStageRoomPicker::OnCellMouseMove},
                               {"MouseClothClick", &CStageRoomPicker::OnGridClick},
                               {"MouseSelectClick", &CStageRoomPicker::OnSlotClick},
                               {"ClothRest", &CStageRoomPicker::OnClothRest},
                               {"LabChange", &CStageRoomPicker::OnLabChange},
                               {"StageClose", &CStageRoomPicker::OnStageClose},
                               {"ScrollbarPosChanged", &CStageRoomPicker::OnScrollbar},
                               {"TipsEnter", &CStageRoomPicker::OnTipsEnter},
                               {"TipsLeave", &CStageRoomPicker::OnTipsLeave},
                               {"TipsMove", &CStageRoomPicker::OnTipsMove}};
    static const E kSkill[] = {{"MouseEnter", &CStageRoomPicker::OnMouseEnter},
                               {"MouseLeave", &CStageRoomPicker::OnMouseLeave},
                               {"MouseMove", &CStageRoomPicker::OnCellMouseMove},
                               {"MouseSkillClick", &CStageRoomPicker::OnGridClick},
                               {"MouseSelectClick", &CStageRoomPicker::OnSlotClick},
                               {"LabChange", &CStageRoomPicker::OnLabChange},
                               {"StageClose", &CStageRoomPicker::OnStageClose},
                               {"ScrollbarPosChanged", &CStageRoomPicker::OnScrollbar}};
    static const E kItem[] = {{"MouseEnter", &CStageRoomPicker::OnMouseEnter},
                              {"MouseLeave", &CStageRoomPicker::OnMouseLeave},
                              {"MouseMove", &CStageRoomPicker::OnCellMouseMove},
                              {"MouseItemClick", &CStageRoomPicker::OnGridClick},
                              {"MouseSelectClick", &CStageRoomPicker::OnSlotClick},
                              {"LabChange", &CStageRoomPicker::OnLabChange},
                              {"StageClose", &CStageRoomPicker::OnStageClose},
                              {"ScrollbarPosChanged", &CStageRoomPicker::OnScrollbar}};
    if (kind == KIND_CLOTH) m_Handlers.Bind(this, kCloth, m_HandlerMap);
    if (kind == KIND_SKILL) m_Handlers.Bind(this, kSkill, m_HandlerMap);
    if (kind == KIND_ITEM) m_Handlers.Bind(this, kItem, m_HandlerMap);
    m_pDragIcon = std::make_unique<Orvo2DRect>();
    // The icon under the cursor is partly transparent, so the cell below it stays visible during a
    // drag.
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.7f));
    Reset();
}

CStageRoomPicker::~CStageRoomPicker() = default;

const char* CStageRoomPicker::GetName() {
    return kPrefixes[m_eKind];
}

const char* CStageRoomPicker::GetLayoutFile() {
    return MakeLayoutPath(kLayouts[m_eKind]);
}

std::string CStageRoomPicker::Prefix() const {
    return kPrefixes[m_eKind];
}

std::string CStageRoomPicker::Name(const char* suffixFormat, int n) const {
    return Prefix() + gui::Named(suffixFormat, n);
}

// Puts the picker into a state that differs from what is shown, so the next Refresh rebuilds
// everything. The cloth kind gets no tab here, because its first tab depends on the shop kind and
// is set by SetupWindows.
void CStageRoomPicker::Reset() {
    // Scroll positions are bag keys, not rows: 100 is the first grid key, and cell i shows the key
    // at scroll + i.
    m_nRequestedScroll = 100;
    m_nShownScroll = 100;
    // No real tab is -1, so the first comparison in Refresh finds a difference.
    m_nShownTab = -1;
    m_nSelectedKey = -1;
    m_bDragging = false;
    m_bEquippedDirty = true;
    m_bListDirty = true;
    if (m_eKind == KIND_SKILL) m_nRequestedTab = 14;
    if (m_eKind == KIND_ITEM) {
        m_nRequestedTab = kItemTab;
        // The slot that waits for a single item to be split off a stack; -1 means that none waits.
        m_nPendingEquipSlot = -1;
        // What to do with an unloaded item once the server answers: -1 leaves it where it is, 0
        // looks for a stack of the same item, and a key from 100 up names the stack to merge into.
        m_nMergeTarget = -1;
    }
}

// ---- The character ----

CAccountChar* CStageRoomPicker::Character() const {
    // The pointer is taken in OnEnter, so another choice of character is seen on the next entry.
    return m_pCharacter;
}

// Finds an object in two steps: the bag tab maps the key to an object id, and the inventory maps
// the id to the object. Null covers a missing character, a bad tab, an empty key and an id the
// inventory does not hold. The result points into the inventory and is not a copy.
const CItemObject* CStageRoomPicker::ObjectAt(int32_t tab, int32_t key) const {
    const CAccountChar* own = Character();
    // The range test comes before the key is narrowed to 16 bits; without it a key of 65636 would
    // wrap round to 100 and find a wrong object.
    if (own == nullptr || tab < 0 || tab >= kBagTabCount || key < INT16_MIN || key > INT16_MAX)
        return nullptr;
    const auto slot = own->m_BagTabs[tab].find(int16_t(key));
    if (slot == own->m_BagTabs[tab].end()) return nullptr;
    const auto object = own->m_Inventory.find(slot->second);
    return object != own->m_Inventory.end() ? &object->second : nullptr;
}

// An id of 0 stands for no object, here and in EquippedAt.
uint32_t CStageRoomPicker::ObjectIdAt(int32_t tab, int32_t key) const {
    const CItemObject* object = ObjectAt(tab, key);
    return object != nullptr ? object->GetObjectId() : 0;
}

// The lowest empty grid key of a tab, so gaps are filled first: with 100, 101 and 103 held it
// gives 102. It reads the bag as last told by the server, so two calls before an answer arrives
// give the same key.
int32_t CStageRoomPicker::FirstFreeKey(int32_t tab) const {
    const CAccountChar* own = Character();
    if (own == nullptr || tab < 0 || tab >= kBagTabCount) return 100;
    int32_t key = 100;
    while (key <= INT16_MAX && own->m_BagTabs[tab].count(int16_t(key)) != 0) ++key;
    return key;
}

// Reads the character's equipment table by slot, while ObjectAt reads the bag tabs. The cloth
// picker uses both, because one piece can cover more slots than the one whose key it lies under.
uint32_t CStageRoomPicker::EquippedAt(int32_t slot) const {
    const CAccountChar* own = Character();
    if (own == nullptr || slot < 0 || slot >= kEquipSlotCount) return 0;
    return own->GetEquippedObject(slot);
}

// Turns a slot frame's user data into the key of the equipped object. Skill frames 0 to 3 become
// keys 13 to 16; the cloth and item frames already carry their key.
int32_t CStageRoomPicker::SlotKey(uintptr_t data) const {
    if (m_eKind == KIND_SKILL) return int32_t(data) + 13;
    return int32_t(data);  // cloth: the slot itself; item: the key itself
}

// The bag tab that belongs to a slot frame. A worn piece of clothing lies in the tab with the
// slot's own number, under that same number as key; the other kinds use the tab on show.
int32_t CStageRoomPicker::SlotTab(uintptr_t data) const {
    if (m_eKind == KIND_CLOTH) return int32_t(data);
    return m_nShownTab;
}

int32_t CStageRoomPicker::GetUsableItemSlots() const {
    // The item slots usable by the character's level: the third opens at level 15, as the grey
    // cover over it says.
    const CAccountChar* own = Character();
    // Without a character the points are 0, and without a client the level is 1, which leaves two
    // slots.
    const uint32_t points = own != nullptr ? own->GetExperience() : 0;
    const int32_t level = GAMECLIENT != nullptr ? GAMECLIENT->GetLevel(points) : 1;
    return level >= 15 ? 3 : 2;
}

// ---- Requests ----

void CStageRoomPicker::SendEquip(int32_t slot, uint32_t object) {
    if (GAMECLIENT == nullptr) return;
    // As in the other requests, the pending bit is set before the send. OnItemEvent reads these
    // bits to hold back the item picker's refresh after an equip while other answers are still
    // due.
    GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
    GAMECLIENT->SendEquipItem(uint16_t(slot), object);
}

void CStageRoomPicker::SendUnload(int32_t slot, int32_t position) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_UNLOAD;
    GAMECLIENT->SendUnloadItem(uint16_t(slot), uint16_t(position));
}

void CStageRoomPicker::SendOpen(uint32_t object) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_OPEN;
    GAMECLIENT->SendOpenPackage(object);
}

void CStageRoomPicker::SendMove(uint32_t object, int32_t key) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_MOVE;
    GAMECLIENT->SendMoveItem(object, uint16_t(key));
}

// Splits a stack, with the new object going to the given key. The new object's id is known when
// the answer comes, so whoever wants to equip it must leave the slot in m_nPendingEquipSlot.
void CStageRoomPicker::SendSeparate(uint32_t object, int32_t position) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_SEPARATE;
    GAMECLIENT->SendSeparateItem(object, uint16_t(position), 1);
}

// The order matters: the first object is merged into the second, and it is the second that the
// picker selects afterwards.
void CStageRoomPicker::SendStackUp(uint32_t moved, uint32_t into) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_STACK;
    GAMECLIENT->SendStackUpItem(moved, into);
}

// Wears an object if the character's sex allows it, and otherwise shows a message and sends
// nothing. For clothes the tab number is also the slot number, which is why the tab is passed on
// as the slot.
void CStageRoomPicker::EquipWithCheck(int32_t tab, uint32_t object) {
    const CAccountChar* own = Character();
    const auto found = own != nullptr ? own->m_Inventory.find(object) : CItemObjectMap::const_iterator();
    // The character is tested first, because without one the iterator above is a default one that
    // must not be compared.
    if (own == nullptr || found == own->m_Inventory.end()) return;
    const CItemInfo* item = ItemOf(found->second);
    const int32_t required = item != nullptr ? item->ReqSex : 0;
    // The requirement is a bit mask and 0 means no requirement, which is read as 3, both bits. A
    // requirement of 1 against sex 2 gives 0 and is refused; a requirement of 0 gives 3 & 2 = 2
    // and passes.
    if (((required != 0 ? required : 3) & own->GetSex()) != 0)
        SendEquip(tab, object);
    else
        ShowMessageText(View(), 1400);
}

// ---- Opening and closing ----

void CStageRoomPicker::OnEnter(int argument) {
    // The order matters here: the character is needed by every lookup that follows, Reset must
    // come before SetupWindows so that it does not undo the window setup, and Refresh draws last
    // from the tab chosen there.
    m_pCharacter = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    if (m_eKind == KIND_ITEM) CompactItemSlots();
    CStageBase::OnEnter(argument);
    Reset();
    SetupWindows();
    Refresh();
}

// Closes the gap at the front of the item slots on entry, and does nothing when slot 17 is held.
// With 18 and 19 held it sends 18 to 17 and 19 to 18; with 19 alone held it sends 19 to 17.
void CStageRoomPicker::CompactItemSlots() {
    if (ObjectAt(kItemTab, kFirstItemSlot) != nullptr) return;
    int32_t next = kFirstItemSlot;
    for (int32_t k = kFirstItemSlot + 1; k <= kLastItemSlot; ++k)
        if (const CItemObject* object = ObjectAt(kItemTab, k)) {
            SendMove(object->GetObjectId(), next);
            // The slot just vacated becomes the next target. The local bag still shows the old
            // places until the server answers, so the gap has to be tracked here.
            next = k;
        }
}

// Prepares the windows for this entry: scrollbar, user data, backgrounds by seat and the covers.
// The user data set here is what the mouse handlers later turn into tabs and keys.
void CStageRoomPicker::SetupWindows() {
    const std::string p = Prefix();
    ShowWidgetChildren(View(), OrvoString(p.c_str()), true);
    const std::string scroll = p + "_scroll_big";
    gui::BigScrollbarLook(scroll);
    ZURIRURI::CScrollbarWidget bar(gui::Widget(scroll));
    bar.SetPageSize(3.0f);
    bar.SetStepSize(1.0f, ZURIRURI::E_SBT_BOTH);
    // Grid cells carry 100 and up and slot frames carry smaller numbers, so the handlers shared by
    // both can tell them apart from the user data alone.
    for (int i = 0; i < CellCount(); ++i) gui::SetUserData(Name("_select%d", i), uintptr_t(100 + i));
    for (int j = 0; j < SlotFrameCount(); ++j)
        gui::SetUserData(Name("_say_select%d", j), uintptr_t(m_eKind == KIND_ITEM ? kFirstItemSlot + j : j));
    if (m_eKind == KIND_CLOTH) {
        for (int tab = 0; tab < kClothTabs; ++tab) {
            // The low 16 bits hold the tab, which is the part OnLabChange reads; the upper half
            // holds a second number. Tab 3 gives 31 << 16 | 3.
            gui::SetUserData(Name("_lab%d", tab), uintptr_t(tab) | (uintptr_t(28 + tab) << 16));
            gui::SetUserData(Name("_big_lab%d", tab), uintptr_t(28 + tab) << 16);
            gui::Show(Name("_say_select_lock%d", tab), false);
        }
    } else if (m_eKind == KIND_SKILL) {
        // The slots' keys as the keyboard at hand marks them (keys are read by their place: Z, X
        // and C on a US keyboard).
        for (int j = 1; j <= 3; ++j)
            gui::SetProperty(Name("_say_word%d", j), "Text", platform::KeyLabelOfDik(uint8_t(43 + j)));
        // The labels run against the tab numbers: the first label opens tab 14 and the second tab
        // 13.
        gui::SetUserData(Name("_lab%d", 0), 14);
        gui::SetUserData(Name("_lab%d", 1), 13);
    }
    const int32_t own = GAMECLIENT != nullptr ? GAMECLIENT->Room().GetOwnSeat() : -1;
    // Without a client the seat is -1, and -1 % 2 is -1 in C++, so an unknown seat takes the even
    // side.
    const bool odd = own % 2 == 1;
    for (const auto& side : kSideImages[m_eKind])
        if (side[0] != nullptr) gui::SetImage(side[0], odd ? side[1] : side[2]);
    if (m_eKind == KIND_CLOTH)
        for (const auto& side : kAccessoryImages) gui::SetImage(side[0], odd ? side[1] : side[2]);
    // The side of the screen follows the seat as well: odd seats get the window at the left edge,
    // even seats get it about a third of the width further right.
    gui::Widget(p + "_root").SetRelativePosition(odd ? 0.0f : 0.32875f, 0.0f);
    gui::Raise(kSideImages[m_eKind][0][0]);
    gui::Show(p + "_info", false);
    if (m_eKind == KIND_CLOTH) {
        const int32_t shop = View().ShopKind();
        gui::Show(p + "_root_cloth", shop == kClothesKind);
        gui::Show(p + "_root_accesory", shop == kAccessoriesKind);
        // The shop kind also decides where the tabs begin: clothes open on tab 0, accessories on
        // tab 6.
        m_nRequestedTab = shop == kClothesKind ? 0 : 6;
    }
    if (m_eKind == KIND_ITEM) {
        // The first cover stays hidden, since GetUsableItemSlots gives at least two slots; the
        // second lies over the third slot until the level opens it.
        gui::Show(p + "_say_gray1", false);
        gui::Show(p + "_say_gray2", GetUsableItemSlots() < 3);
    }
}

// The counterpart of RoomPickers_Open: gives automatic ready back to the room, hides the windows,
// leaves the stage and releases the icons that both icon lists hold.
void CStageRoomPicker::Close() {
    if (CStageRoom* room = Room(View())) room->EnableAutoReady(true);
    ShowWidgetChildren(View(), OrvoString(Prefix().c_str()), false);
    CGuiStateView& state = View();
    state.CloseStage(kStages[m_eKind]);
    ItemIconList_Release(m_ListIconIds);
    ItemIconList_Release(m_EquippedIconIds);
}

bool CStageRoomPicker::OnStageClose(const ORVOGUI::CEventArgs& args) {
    if (gui::IsLeftClick(args)) Close();
    return true;
}

int CStageRoomPicker::OnKeyUp(ORVO_UEvent* event) {
    if (stagekit::KeyCode(event) == stagekit::kKeyEscape) Close();
    return 0;
}

void CStageRoomPicker::ResumeCB() {
    // Only an open picker has anything to close (and the room's auto-ready to give back).
    if (View().IsStageActive(kStages[m_eKind])) Close();
}

void CStageRoomPicker::Release() {
    ShowWidgetChildren(View(), OrvoString(Prefix().c_str()), false);
    View().SetStageActive(kStages[m_eKind], false);
    // The 2D view holds a plain pointer to the icon while a drag runs, so the icon has to leave
    // the view before this picker can destroy it.
    if (m_pDragIcon != nullptr && m_pDragIcon->GetParent() != nullptr)
        m_pDragIcon->GetParent()->RemoveChild(m_pDragIcon.get());
    m_bDragging = false;
}

// ---- Refresh ----

void CStageRoomPicker::Update() {
    // Handlers and server answers just record what they want changed; the windows are redrawn from
    // here.
    Refresh();
}

void CStageRoomPicker::Refresh() {
    // Compares the requested tab and scroll with the shown ones, so several changes between two
    // updates cost one rebuild. The shown values are set before RebuildGrid because it reads its
    // keys from them.
    if (m_nRequestedTab != m_nShownTab || m_nRequestedScroll != m_nShownScroll || m_bListDirty) {
        m_nShownTab = m_nRequestedTab;
        m_nShownScroll = m_nRequestedScroll;
        RebuildGrid();
    }
    if (m_bEquippedDirty) {
        if (m_eKind == KIND_ITEM)
            RebuildItemSlots();
        else
            RebuildSlots();
    }
    // Runs on each refresh because a change of m_nSelectedKey sets no flag of its own.
    SetHighlights();
}

// Gives the item's icon, or the default image when the item is unknown or its icon does not load.
// A loaded icon's id is added to the caller's list, and that list must be released before the next
// rebuild fills it again.
std::string CStageRoomPicker::IconOf(const CItemObject& object, std::vector<int32_t>& loaded) const {
    CItemInfo* item = ItemOf(object);
    if (item == nullptr || !item->LoadIconScheme()) return DefaultImage();
    // An Index of 0 falls back to the item id.
    loaded.push_back(item->Index != 0 ? item->Index : object.GetItemId());
    return Image(item->Icon.c_str(), item->Icon.c_str());
}

// Chooses the quality badge from the sum of the object's bonus values: 0 gives none, 1 or 2 rare,
// 3 or 4 very, 5 and more extra. Bonuses of 1 and 2 add up to 3 and so give very. A SubType of 100
// gets the set badge whatever its bonuses are.
std::string CStageRoomPicker::ClothBadge(const CItemObject& object) const {
    const CItemInfo* item = ItemOf(object);
    if (item != nullptr && item->SubType == 100) return "set:change_cloth_13 image:set";
    int32_t sum = 0;
    if (SYSTEMINFO != nullptr)
        for (uint16_t bonus : object.m_Values) {
            // A bonus number without an entry in the table adds nothing.
            const auto found = SYSTEMINFO->m_BonusInfoTable.find(bonus);
            if (found != SYSTEMINFO->m_BonusInfoTable.end()) sum += found->second.Plus;
        }
    if (sum <= 0) return DefaultImage();
    if (sum <= 2) return "set:change_cloth_10 image:rare";
    if (sum <= 4) return "set:change_cloth_10 image:very";
    return "set:change_cloth_10 image:extra";
}

// Redraws the whole grid for the shown tab: finds the highest key, derives the number of rows,
// corrects the scroll and fills the cells. It may change both scroll values, so it must run after
// Refresh has copied them.
void CStageRoomPicker::RebuildGrid() {
    // The icons of the last build are released first, since the loop below adds each shown icon to
    // this list anew.
    ItemIconList_Release(m_ListIconIds);
    const CAccountChar* own = Character();
    const int n = CellsPerRow();
    uint32_t highest = 0;
    if (own != nullptr && m_nShownTab >= 0 && m_nShownTab < kBagTabCount)
        for (const auto& [key, id] : own->m_BagTabs[m_nShownTab])
            highest = std::max<uint32_t>(highest, uint16_t(key));
    m_nHighestKey = int32_t(highest);
    int32_t rows = 0;
    // Keys below 100 are equipped slots and take no rows. The test also keeps the unsigned
    // subtractions below from wrapping.
    if (highest >= 100) {
        // Counts the rows up to the highest key, with one empty row added when the last is full,
        // so there is room to drop into. With five cells a row, 103 gives 8 / 5 = 1 row and 104
        // gives 9 / 5 = 1 plus 1 = 2; with four cells, 102 gives 1 and 103 gives 2.
        rows = n == 5 ? int32_t(highest - 95) / 5 : int32_t(highest - 96) / 4;
        const bool lastOfRow = n == 5 ? (highest - 99) % 5 == 0 : highest % 4 == 3;
        if (lastOfRow) ++rows;
    }
    if (rows < kVisibleRows) rows = kVisibleRows;
    m_nRows = rows;
    ZURIRURI::CScrollbarWidget bar(gui::Widget(Prefix() + "_scroll_big"));
    bar.SetDocumentSize(float(rows));
    int32_t row = (m_nRequestedScroll - 100) / n;
    // A list that got shorter can leave the scroll below its end. Both scroll values move to the
    // first key of the last possible top row, so that Refresh does not take the correction for a
    // new request.
    if (row > rows - kVisibleRows) {
        row = rows - kVisibleRows;
        m_nRequestedScroll = m_nShownScroll = 100 + row * n;
    }
    bar.SetScrollPosition(float(row));
    bar.SetVisible(rows > kVisibleRows);
    for (int i = 0; i < CellCount(); ++i) {
        const CItemObject* object = ObjectAt(m_nShownTab, m_nShownScroll + i);
        gui::SetImage(Name("_select_label%d", i),
                      object != nullptr ? IconOf(*object, m_ListIconIds) : DefaultImage());
        if (m_eKind == KIND_CLOTH) {
            const std::string badge = Name("_rate%d", i), cover = Name("_wrap%d", i);
            // The cover is hidden first, so a cell that showed a wrapped or expired piece before
            // does not keep its cover.
            gui::Show(cover, false);
            if (object == nullptr) {
                gui::SetImage(badge, DefaultImage());
                gui::SetImage(cover, DefaultImage());
                continue;
            }
            gui::SetImage(badge, ClothBadge(*object));
            // An unopened piece shows the wrap and hides its badge, except for the kinds 'd' and
            // 'e', which keep theirs. The expired cover is considered for opened pieces alone.
            if (object->m_Record[kRecordOpened] == 0) {
                gui::Show(cover, true);
                gui::SetImage(cover, "set:change_cloth_10 image:wrap");
                if (object->GetKind() != 'd' && object->GetKind() != 'e')
                    gui::SetImage(badge, DefaultImage());
            } else if (object->m_Record[kRecordExpired] != 0) {
                gui::Show(cover, true);
                gui::SetImage(cover, "set:change_cloth_08 image:item_big_disable");
            }
        } else if (m_eKind == KIND_ITEM) {
            SetCountDigits(Name("_number_%d_1", i), Name("_number_%d_2", i), object);
        }
    }
    if (m_eKind == KIND_CLOTH) {
        for (int tab = 0; tab < kClothTabs; ++tab) gui::Show(Name("_big_lab%d", tab), tab == m_nShownTab);
    } else if (m_eKind == KIND_SKILL) {
        // The two skill tabs have separate root windows, and exactly one of them is shown for tab
        // 14 or 13.
        gui::Show(Prefix() + "_root_sa", m_nShownTab == 14);
        gui::Show(Name("_big_lab%d", 0), m_nShownTab == 14);
        gui::Show(Prefix() + "_root_ua", m_nShownTab == 13);
        gui::Show(Name("_big_lab%d", 1), m_nShownTab == 13);
    }
    m_bListDirty = false;
}

// Draws a count with two digit images: 7 shows a blank and 7, 42 shows 4 and 2. No object clears
// both, which also removes the digits of an item that has left the cell.
void CStageRoomPicker::SetCountDigits(const std::string& tens, const std::string& units,
                                      const CItemObject* object) {
    if (object == nullptr) {
        gui::SetImage(tens, DefaultImage());
        gui::SetImage(units, DefaultImage());
        return;
    }
    int32_t c = object->GetCount();
    // The two images can show no more than two digits, so from 100 up the last two are kept: 112
    // shows as 12.
    if (c > 99) c %= 100;
    gui::SetImage(units, gui::Named("set:backpack_10 image:%d", c % 10));
    gui::SetImage(tens, c / 10 != 0 ? gui::Named("set:backpack_10 image:%d", (c / 10) % 10) : DefaultImage());
}

// Redraws the equipped clothes or skills. Clothes are looked up through the equipment table,
// skills through their keys in the bag tabs.
void CStageRoomPicker::RebuildSlots() {
    ItemIconList_Release(m_EquippedIconIds);
    const CAccountChar* own = Character();
    if (m_eKind == KIND_CLOTH) {
        for (int k = 0; k < kClothTabs; ++k) {
            const uint32_t id = EquippedAt(k);
            const auto found =
                own != nullptr && id != 0 ? own->m_Inventory.find(id) : CItemObjectMap::const_iterator();
            // The tests run in this order so that the iterator is compared only when it came from
            // a real lookup.
            const bool worn = own != nullptr && id != 0 && found != own->m_Inventory.end();
            const std::string label = Name("_say_select_label%d", k), badge = Name("_say_select_rate%d", k);
            if (!worn) {
                gui::SetImage(label, DefaultImage());
                gui::SetImage(badge, DefaultImage());
                gui::Show(Name("_say_select_lock%d", k), false);
                continue;
            }
            const CItemObject& object = found->second;
            gui::SetImage(label, IconOf(object, m_EquippedIconIds));
            const CItemInfo* item = ItemOf(object);
            // A piece can cover several slots. Its icon appears in each slot that holds its id,
            // and the lock marks those whose number is not the piece's own type.
            gui::Show(Name("_say_select_lock%d", k), item != nullptr && item->Type != k);
            gui::SetImage(badge, object.GetKind() == 'd' || object.GetKind() == 'e'
                                     ? "set:change_cloth_13 image:set"
                                     : ClothBadge(object));
        }
    } else {
        for (int j = 0; j < 4; ++j) {
            // Frame 0 is key 13 of tab 13 and frames 1 to 3 are keys 14 to 16 of tab 14, so all
            // four are drawn whichever tab is open.
            const CItemObject* object = j == 0 ? ObjectAt(13, 13) : ObjectAt(14, 13 + j);
            gui::SetImage(Name("_say_select_label%d", j),
                          object != nullptr ? IconOf(*object, m_EquippedIconIds) : DefaultImage());
        }
    }
    m_bEquippedDirty = false;
}

void CStageRoomPicker::RebuildItemSlots() {
    ItemIconList_Release(m_EquippedIconIds);
    const int32_t usable = GetUsableItemSlots();
    for (int i = 0; i < 3; ++i) {
        // A slot the level has not opened is drawn empty even if the bag holds something under its
        // key.
        const CItemObject* object = i < usable ? ObjectAt(kItemTab, kFirstItemSlot + i) : nullptr;
        gui::SetImage(Name("_say_select_label%d", i),
                      object != nullptr ? IconOf(*object, m_EquippedIconIds) : DefaultImage());
        SetCountDigits(Name("_select_number_%d_1", i), Name("_select_number_%d_2", i), object);
    }
    m_bEquippedDirty = false;
}

// One selected key serves cells and slots alike: the cells' keys start at 100 and the slots' lie
// below, so a key never marks one of each.
void CStageRoomPicker::SetHighlights() {
    for (int i = 0; i < CellCount(); ++i)
        gui::SetImage(Name("_select%d", i), m_nShownScroll + i == m_nSelectedKey
                                                ? "set:change_cloth_10 image:select"
                                                : "set:change_cloth_10 image:side");
    for (int j = 0; j < SlotFrameCount(); ++j) {
        const int32_t key = m_eKind == KIND_CLOTH ? j : m_eKind == KIND_SKILL ? j + 13 : j + kFirstItemSlot;
        gui::SetImage(Name("_say_select%d", j), key == m_nSelectedKey ? "set:change_cloth_10 image:select"
                                                                      : "set:room_cloth_05 image:ring");
    }
}

// A missing image property is given as an empty string, because building a std::string from null
// is undefined.
std::string CStageRoomPicker::CellImage(int cell) const {
    return gui::Widget(Name("_select_label%d", cell)).GetProperty("Image") != nullptr
               ? gui::Widget(Name("_select_label%d", cell)).GetProperty("Image")
               : "";
}

std::string CStageRoomPicker::SlotImage(int frame) const {
    const char* image = gui::Widget(Name("_say_select_label%d", frame)).GetProperty("Image");
    return image != nullptr ? image : "";
}

// ---- Hover and tips ----

bool CStageRoomPicker::OnMouseEnter(const ORVOGUI::CEventArgs& args) {
    ZURIRURI::CWidget window = gui::EventWindow(args);
    const char* name = window.GetName();
    m_strTargetName = name != nullptr ? name : "";
    // During a drag the source must stay the widget where the drag began, so just the target
    // follows the mouse. Otherwise both follow it, and the next drag starts from the widget under
    // the cursor.
    if (!m_bDragging) m_strSourceName = m_strTargetName;
    const uintptr_t data = gui::EventUserData(args);
    const CItemObject* object = nullptr;
    // The kind passed on to the tip is 1 for a grid cell and 2 for an equipped slot.
    int32_t tab = m_nShownTab, kind = 1;
    if (IsCell(data)) {
        object = ObjectAt(m_nShownTab, CellKey(data));
    } else {
        kind = 2;
        tab = SlotTab(data);
        object = ObjectAt(tab, SlotKey(data));
    }
    const ORVOGUI::CVector2 at = gui::MousePosition(args);
    const float x = at.x, y = at.y;
    if (CTipsPanel* tips = Tips()) {
        if (object != nullptr)
            tips->ShowItemObjectTip(object->GetObjectId(), tab, x, y, kind);
        else
            tips->ClearTip();
    }
    if (m_eKind == KIND_CLOTH)
        ORVO_Print("/////////////////MouseEnter(start:%s end:%s)\n", m_strSourceName.c_str(),
                   m_strTargetName.c_str());
    return true;
}

bool CStageRoomPicker::OnMouseLeave(const ORVOGUI::CEventArgs&) {
    // The source name survives leaving the widget during a drag, since the drop reads its user
    // data by that name. The target is cleared, and a release outside all widgets then sends
    // nothing.
    if (!m_bDragging) m_strSourceName.clear();
    m_strTargetName.clear();
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    if (m_eKind == KIND_CLOTH)
        ORVO_Print("/////////////////MouseLeave(start:%s end:%s)\n", m_strSourceName.c_str(),
                   m_strTargetName.c_str());
    return true;
}

bool CStageRoomPicker::OnCellMouseMove(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 at = gui::MousePosition(args);
    const float x = at.x, y = at.y;
    if (CTipsPanel* tips = Tips()) tips->PlaceSecondTip(x, y);
    return true;
}

// ---- Clicks ----

void CStageRoomPicker::EndDrag() {
    // A click ends a running drag without a drop. With no drag running it returns early and keeps
    // the hover names, so a drag can still start from the widget just clicked.
    if (!m_bDragging) return;
    if (m_pDragIcon->GetParent() != nullptr) m_pDragIcon->GetParent()->RemoveChild(m_pDragIcon.get());
    m_strSourceName.clear();
    m_strTargetName.clear();
    m_bDragging = false;
}

// A left click just selects the cell, while a right click also acts on its object. User data that
// belongs to no grid cell is ignored.
bool CStageRoomPicker::OnGridClick(const ORVOGUI::CEventArgs& args) {
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    const uintptr_t data = gui::EventUserData(args);
    const bool right = gui::MouseButton(args) == kRightButton;
    if (IsCell(data)) {
        const int32_t key = CellKey(data);
        if (m_eKind == KIND_CLOTH) ClickClothCell(key, right);
        if (m_eKind == KIND_SKILL) ClickSkillCell(key, right);
        if (m_eKind == KIND_ITEM) ClickItemCell(key, right);
    }
    EndDrag();
    return true;
}

bool CStageRoomPicker::OnSlotClick(const ORVOGUI::CEventArgs& args) {
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    const uintptr_t data = gui::EventUserData(args);
    const bool right = gui::MouseButton(args) == kRightButton;
    if (!IsCell(data)) {
        // The item frames carry their keys, so key 18 becomes frame 1; the other kinds carry the
        // frame number itself. The range test below drops anything that is no frame.
        const int32_t frame = m_eKind == KIND_ITEM ? int32_t(data) - kFirstItemSlot : int32_t(data);
        if (frame >= 0 && frame < SlotFrameCount()) {
            if (m_eKind == KIND_CLOTH) ClickClothSlot(frame, right);
            if (m_eKind == KIND_SKILL) ClickSkillSlot(frame, right);
            if (m_eKind == KIND_ITEM) ClickItemSlot(frame, right);
        }
    }
    EndDrag();
    return true;
}

// A right click takes the next step for the piece: an unopened one is opened, and an opened one
// that has not expired is worn.
void CStageRoomPicker::ClickClothCell(int32_t key, bool right) {
    m_nSelectedKey = key;
    const CItemObject* object = ObjectAt(m_nShownTab, key);
    const CAccountChar* own = Character();
    if (!right || object == nullptr || own == nullptr) return;
    if (object->m_Record[kRecordOpened] == 0) {
        const CItemInfo* item = ItemOf(*object);
        const int32_t required = item != nullptr ? item->ReqSex : 0;
        if (required != 0 && required != own->GetSex())
            ShowMessageText(View(), 1412);
        else
            SendOpen(object->GetObjectId());
    } else if (object->m_Record[kRecordExpired] == 0) {
        EquipWithCheck(m_nShownTab, object->GetObjectId());
    }
}

// Selects or takes off the piece that covers the clicked slot, which may belong to another slot,
// and moves the grid to that piece's tab.
void CStageRoomPicker::ClickClothSlot(int32_t frame, bool right) {
    int32_t owner = frame;
    // Looks for a worn piece whose equip mask has the clicked slot's bit. A piece worn in slot 1
    // with mask 6 covers slots 1 and 2, so a click on slot 2 acts on tab 1. If no piece claims the
    // slot, the slot is its own owner.
    for (int tab = 0; tab < kClothTabs; ++tab) {
        const CItemObject* object = ObjectAt(tab, tab);
        if (object != nullptr && (EquipMaskOf(*object) & (1u << frame)) != 0) {
            owner = tab;
            break;
        }
    }
    int32_t scroll = 100;
    if (right && EquippedAt(owner) != 0 && ObjectAt(owner, owner) != nullptr) {
        const int32_t free = FirstFreeKey(owner);
        SendUnload(owner, free);
        m_nSelectedKey = free;
        // Scrolls so that the unloaded piece is in view. Keys 100 to 114 fill the first three rows
        // and need no scrolling; beyond them the row's first key is taken, so 117 gives 115.
        if (free >= 115) scroll = free - free % 5;
    } else {
        m_nSelectedKey = owner;
    }
    m_nRequestedTab = owner;
    // The position is applied when the tab changes; within the same tab the player's own scroll is
    // kept.
    if (owner != m_nShownTab) m_nRequestedScroll = scroll;
}

// A right click equips the skill. Tab 13 has the single slot 13; tab 14 takes the first empty slot
// from 14 to 16, and with all three held it replaces the one in 14.
void CStageRoomPicker::ClickSkillCell(int32_t key, bool right) {
    m_nSelectedKey = key;
    const CItemObject* object = ObjectAt(m_nShownTab, key);
    if (!right || object == nullptr) return;
    int32_t slot = 13;
    if (m_nShownTab == 14) {
        slot = 14;
        for (int32_t k = 14; k <= 16; ++k)
            if (ObjectAt(14, k) == nullptr) {
                slot = k;
                break;
            }
    }
    SendEquip(slot, object->GetObjectId());
}

// A right click takes the skill off to the first free key of the shown tab and selects that key.
// The lookup uses the shown tab, so a skill of the other tab is just selected.
void CStageRoomPicker::ClickSkillSlot(int32_t frame, bool right) {
    const int32_t key = frame + 13;
    if (right && ObjectAt(m_nShownTab, key) != nullptr) {
        const int32_t free = FirstFreeKey(m_nShownTab);
        SendUnload(key, free);
        m_nSelectedKey = free;
    } else {
        m_nSelectedKey = key;
    }
    m_bEquippedDirty = true;
}

// Puts one item into a slot. A single object is equipped at once. From a larger stack one is split
// off first, and the answer in OnItemEvent equips it: a stack of 5 for slot 18 sends the split,
// keeps 18 as pending and sends the equip later.
void CStageRoomPicker::EquipItemStack(int32_t slot, const CItemObject& object) {
    const CItemObject* worn = ObjectAt(kItemTab, slot);
    // The slot already holds this item, so nothing is sent, and a slot left waiting by an earlier
    // split is forgotten.
    if (worn != nullptr && worn->GetItemId() == object.GetItemId()) {
        m_nPendingEquipSlot = -1;
        return;
    }
    // The count is read as a signed 16-bit number, so 0 and negative counts match neither branch
    // and send nothing.
    const int32_t count = int16_t(object.GetCount());
    if (count == 1) {
        SendEquip(slot, object.GetObjectId());
        m_nPendingEquipSlot = -1;
    } else if (count > 1) {
        SendSeparate(object.GetObjectId(), FirstFreeKey(kItemTab));
        m_nPendingEquipSlot = slot;
    }
}

void CStageRoomPicker::ClickItemCell(int32_t key, bool right) {
    m_nSelectedKey = key;
    const CItemObject* object = ObjectAt(kItemTab, key);
    if (!right || object == nullptr) return;
    // The first free usable slot. With every usable slot held there is none: slot 17 is not
    // taken over for what the player already carries there.
    int32_t slot = -1;
    for (int32_t k = kFirstItemSlot; k < kFirstItemSlot + GetUsableItemSlots(); ++k)
        if (ObjectAt(kItemTab, k) == nullptr) {
            slot = k;
            break;
        }
    if (slot == -1) {
        ORVO_Print("Room item: no free item slot\n");
        // Forgets an earlier wait too, so a late split answer does not equip anything.
        m_nPendingEquipSlot = -1;
        return;
    }
    EquipItemStack(slot, *object);
}

void CStageRoomPicker::ClickItemSlot(int32_t frame, bool right) {
    const int32_t key = kFirstItemSlot + frame;
    if (right && ObjectAt(kItemTab, key) != nullptr) {
        const int32_t free = FirstFreeKey(kItemTab);
        SendUnload(key, free);
        // Asks OnItemUnloadDone to look for a stack of the same item. Zero can serve as this mark
        // because stack keys start at 100.
        m_nMergeTarget = 0;
        m_nSelectedKey = free;
    } else {
        m_nSelectedKey = key;
    }
    m_nRequestedTab = m_nShownTab;
    m_bEquippedDirty = true;
}

bool CStageRoomPicker::OnClothRest(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // Each piece returns to the bag of its own tab, so the free keys found in one pass cannot
    // collide, although no answer has arrived yet.
    for (int tab = 0; tab < kClothTabs; ++tab)
        if (ObjectAt(tab, tab) != nullptr) SendUnload(tab, FirstFreeKey(tab));
    return true;
}

bool CStageRoomPicker::OnLabChange(const ORVOGUI::CEventArgs& args) {
    if (!gui::IsLeftClick(args)) return true;
    // The upper half of the label's user data is cut off, leaving the tab.
    const int32_t tab = int32_t(gui::EventUserData(args) & 0xFFFF);
    // Only a tab of the picker's own is shown.
    const bool valid = m_eKind == KIND_CLOTH   ? tab < kClothTabs
                       : m_eKind == KIND_SKILL ? tab == 13 || tab == 14
                                               : tab == kItemTab;
    if (!valid) return true;
    m_nRequestedTab = tab;
    // A grid key means another object in another tab, so that selection is dropped. A selected
    // slot, with a key below 100, stays selected.
    if (m_nSelectedKey >= 100) m_nSelectedKey = -1;
    if (tab != m_nShownTab) m_nRequestedScroll = 100;
    if (m_eKind != KIND_CLOTH) m_bEquippedDirty = true;
    return true;
}

bool CStageRoomPicker::OnScrollbar(const ORVOGUI::CEventArgs&) {
    const float position =
        ZURIRURI::CScrollbarWidget(gui::Widget(Prefix() + "_scroll_big")).GetScrollPosition();
    // Rounds to whole rows, so the scroll is the first key of a row: position 2.6 with five cells
    // a row gives 100 + 5 * 3 = 115.
    m_nRequestedScroll = 100 + CellsPerRow() * RoundHalfUp(position);
    return true;
}

// ---- Drags ----

int CStageRoomPicker::OnMouseDragStart(ORVO_UEvent* event) {
    // A drag needs button 0, no drag already running and a widget under the mouse, whose name
    // OnMouseEnter has stored.
    if (event == nullptr || event->mdrag.btn != 0 || m_bDragging || m_strSourceName.empty()) return 1;
    const uintptr_t data = reinterpret_cast<uintptr_t>(gui::Widget(m_strSourceName).GetUserData());
    const CItemObject* object = nullptr;
    if (IsCell(data))
        object = ObjectAt(m_nRequestedTab, m_nRequestedScroll + int32_t(data) - 100);
    else
        object = ObjectAt(m_eKind == KIND_CLOTH ? int32_t(data) : m_nRequestedTab, SlotKey(data));
    const CItemInfo* item = object != nullptr ? ItemOf(*object) : nullptr;
    CGuiStateView& state = View();
    // An empty cell or an item without a description starts no drag, and neither does a missing 2D
    // view.
    if (item == nullptr || state.Get2DView() == nullptr) return 1;
    m_pDragIcon->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    // The rectangle is 64 units wide and high and centred on its origin, so moving it to the
    // cursor puts the icon's middle there.
    m_pDragIcon->SetXY(-32.0f, 32.0f, 32.0f, -32.0f);
    m_pDragIcon->SetTexture(OrvoString((std::string(item->Icon.c_str()) + "i.png").c_str()));
    m_pDragIcon->Identity();
    ORVO_SPoint cursor = {};
    if (GameSystem() != nullptr) GameSystem()->GetCursorGuiPos(cursor);
    // The cursor counts downward and the 2D view upward, so y changes its sign here and in the
    // move below.
    m_pDragIcon->Translate(float(cursor.x), -float(cursor.y), 0.0f);
    // The view gets a plain pointer while the picker stays the owner, so each way a drag can end
    // has to remove the icon again.
    state.Get2DView()->AddChild(m_pDragIcon.get());
    m_bDragging = true;
    return 1;
}

int CStageRoomPicker::OnMouseDragMove(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0 || !m_bDragging) return 1;
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    ZURIRURI::GetCurrentPixelFactor(factor);
    // The matrix is reset before each move because the position is absolute; without it the moves
    // would add up.
    m_pDragIcon->Identity();
    m_pDragIcon->Translate(float(event->mdrag.new_x) * factor.x, -(float(event->mdrag.new_y) * factor.y),
                           0.0f);
    return 1;
}

int CStageRoomPicker::OnMouseDragEnd(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0) return 1;
    if (m_bDragging) {
        // Source and target are turned back from names into user data, which is all the drop
        // methods need. An empty target means a release outside the widgets.
        if (!m_strTargetName.empty())
            Drop(reinterpret_cast<uintptr_t>(gui::Widget(m_strSourceName).GetUserData()),
                 reinterpret_cast<uintptr_t>(gui::Widget(m_strTargetName).GetUserData()));
        if (m_pDragIcon->GetParent() != nullptr) m_pDragIcon->GetParent()->RemoveChild(m_pDragIcon.get());
    }
    // The widget under the mouse becomes the next possible source, since no new enter event comes
    // while the mouse stays on it.
    m_strSourceName = m_strTargetName;
    m_bDragging = false;
    return 1;
}

void CStageRoomPicker::Drop(uintptr_t source, uintptr_t target) {
    if (m_eKind == KIND_CLOTH) DropCloth(source, target);
    if (m_eKind == KIND_SKILL) DropSkill(source, target);
    if (m_eKind == KIND_ITEM) DropItem(source, target);
}

// A worn piece dropped on an empty cell is taken off to that key; on a held cell the piece lying
// there is worn instead. A grid piece is moved to another cell, or worn when it is dropped on a
// slot.
void CStageRoomPicker::DropCloth(uintptr_t source, uintptr_t target) {
    const int32_t t = m_nShownTab;
    if (!IsCell(source)) {
        // Dragging from one clothes slot to another does nothing, since each slot takes the pieces
        // of its own tab.
        if (!IsCell(target) || source >= uintptr_t(kClothTabs)) return;
        const int32_t key = CellKey(target);
        const CItemObject* held = ObjectAt(t, key);
        if (held == nullptr)
            SendUnload(int32_t(source), key);
        else
            EquipWithCheck(t, held->GetObjectId());
        return;
    }
    const CItemObject* dragged = ObjectAt(t, CellKey(source));
    if (dragged == nullptr) return;
    if (IsCell(target))
        SendMove(dragged->GetObjectId(), CellKey(target));
    else if (int32_t(target) == t)
        EquipWithCheck(t, dragged->GetObjectId());
}

// Works like the clothes, with two differences: a skill can be moved from slot to slot, and a grid
// skill goes into the very slot it is dropped on, without a search for an empty one.
void CStageRoomPicker::DropSkill(uintptr_t source, uintptr_t target) {
    const int32_t t = m_nShownTab;
    if (!IsCell(source)) {
        const int32_t a = SlotKey(source);
        if (IsCell(target)) {
            const int32_t key = CellKey(target);
            const CItemObject* held = ObjectAt(t, key);
            if (held == nullptr)
                SendUnload(a, key);
            else
                SendEquip(a, held->GetObjectId());
        } else if (const CItemObject* under = ObjectAt(t, a)) {
            SendMove(under->GetObjectId(), SlotKey(target));
        }
        return;
    }
    const CItemObject* dragged = ObjectAt(t, CellKey(source));
    if (dragged == nullptr) return;
    if (IsCell(target))
        SendMove(dragged->GetObjectId(), CellKey(target));
    else
        SendEquip(SlotKey(target), dragged->GetObjectId());
}

// Clothes and skills are single objects, but items come in stacks, so a drop may need a split or a
// merge that is finished when the server answers, through m_nPendingEquipSlot or m_nMergeTarget.
void CStageRoomPicker::DropItem(uintptr_t source, uintptr_t target) {
    if (!IsCell(source)) {
        const int32_t a = int32_t(source);
        const CItemObject* under = ObjectAt(kItemTab, a);
        if (under == nullptr) return;
        if (!IsCell(target)) {
            // A slot changes places only with another held slot. A drop on an empty one is
            // ignored, which keeps the held slots together at the front.
            if (ObjectAt(kItemTab, int32_t(target)) != nullptr)
                SendMove(under->GetObjectId(), int32_t(target));
            return;
        }
        const int32_t key = CellKey(target);
        const CItemObject* held = ObjectAt(kItemTab, key);
        if (held == nullptr) {
            SendUnload(a, key);
            // The player chose the cell, so the unloaded item must stay there and not be merged
            // elsewhere.
            m_nMergeTarget = -1;
        } else if (held->GetCount() == 1) {
            SendEquip(a, held->GetObjectId());
        } else if (held->GetItemId() == under->GetItemId()) {
            // The same item lies in the cell, so the carried one goes to a free key first and is
            // then merged into the cell's stack. A stack that already holds 99 takes nothing, and
            // the item stays at the free key.
            SendUnload(a, FirstFreeKey(kItemTab));
            if (held->GetCount() < kStackLimit) m_nMergeTarget = key;
        } else {
            // Another item's stack: one is split off and takes over slot a when the answer
            // arrives.
            SendSeparate(held->GetObjectId(), FirstFreeKey(kItemTab));
            m_nPendingEquipSlot = a;
        }
        return;
    }
    const int32_t k1 = CellKey(source);
    const CItemObject* dragged = ObjectAt(kItemTab, k1);
    if (dragged == nullptr) return;
    if (IsCell(target)) {
        const int32_t k2 = CellKey(target);
        // Without this test an object dropped on its own cell would be stacked onto itself.
        if (k2 == k1) return;
        const CItemObject* held = ObjectAt(kItemTab, k2);
        if (held != nullptr && held->GetItemId() == dragged->GetItemId())
            SendStackUp(dragged->GetObjectId(), held->GetObjectId());
        else
            SendMove(dragged->GetObjectId(), k2);
        return;
    }
    const int32_t b = int32_t(target);
    // Under level 15 this lets through keys 17 and 18, and from level 15 on 19 as well.
    if (b < kFirstItemSlot || b >= kFirstItemSlot + GetUsableItemSlots()) return;
    // A held slot takes the drop itself; an empty one gives way to the lowest empty slot, which
    // lies at or below it and so is usable too.
    int32_t slot = b;
    // With 17 and 18 both empty, a drop on 18 goes to 17, so no gap arises in front of a held
    // slot.
    if (ObjectAt(kItemTab, b) == nullptr)
        for (int32_t k = kFirstItemSlot; k <= b; ++k)
            if (ObjectAt(kItemTab, k) == nullptr) {
                slot = k;
                break;
            }
    EquipItemStack(slot, *dragged);
}

// ---- Answers ----

void CStageRoomPicker::OnItemEvent(const CItemScreenEvent& event) {
    // A field the event does not carry reads as 0.
    const auto field = [&event](size_t n) { return n < event.fields.size() ? event.fields[n] : 0; };
    const char* word = kKindWords[m_eKind];
    switch (event.type) {
        case ITEMEVENT_EQUIP_OK:
            // One action in the item picker can send several requests, so its redraw waits until
            // no answer is due. The other kinds redraw at once.
            if (m_eKind != KIND_ITEM || (GAMECLIENT != nullptr && GAMECLIENT->m_PendingRequests == 0))
                m_bEquippedDirty = m_bListDirty = true;
            break;
        case ITEMEVENT_EQUIP_ERROR:
            ORVO_Print("Room %s equip error!\n", word);
            break;
        case ITEMEVENT_UNLOAD_OK:
            if (m_eKind == KIND_ITEM)
                OnItemUnloadDone(event);
            else
                m_bEquippedDirty = m_bListDirty = true;
            break;
        case ITEMEVENT_UNLOAD_ERROR:
            ORVO_Print("Room %s unload error!\n", word);
            break;
        case ITEMEVENT_OPEN_PACKAGE_OK:
            if (m_eKind == KIND_CLOTH) m_bListDirty = true;
            break;
        case ITEMEVENT_OPEN_PACKAGE_ERROR:
            if (m_eKind == KIND_CLOTH) ORVO_Print("Room cloth open error!\n");
            break;
        case ITEMEVENT_MOVE_ITEM_OK:
            // Field 3 is the key the object now lies under, and the selection follows it.
            m_nSelectedKey = int16_t(field(3));
            m_bEquippedDirty = m_bListDirty = true;
            break;
        case ITEMEVENT_MOVE_ITEM_ERROR:
            ORVO_Print("Room %s move error!\n", word);
            break;
        case ITEMEVENT_SEPARATE_ITEM_OK:
            if (m_eKind != KIND_ITEM) break;
            // With no slot waiting, or no object in the event, the split is just shown. Otherwise
            // the new object goes to the waiting slot, and the redraw is left to the equip answer.
            if (m_nPendingEquipSlot == -1 || event.record == nullptr) {
                m_bEquippedDirty = m_bListDirty = true;
            } else {
                SendEquip(m_nPendingEquipSlot, event.record->GetObjectId());
                m_nPendingEquipSlot = -1;
            }
            break;
        case ITEMEVENT_SEPARATE_ITEM_ERROR:
            if (m_eKind == KIND_ITEM) ORVO_Print("Room item separate error!\n");
            break;
        case ITEMEVENT_STACK_UP_ITEM_OK:
            if (m_eKind != KIND_ITEM) break;
            // When field 2 is 0, field 3 is the id of the stack that took the items, and the
            // selection moves to that stack's place.
            if (field(2) == 0 && Character() != nullptr) {
                const auto into = Character()->m_Inventory.find(uint32_t(field(3)));
                if (into != Character()->m_Inventory.end()) m_nSelectedKey = into->second.GetBagPosition();
            }
            m_bEquippedDirty = m_bListDirty = true;
            break;
        case ITEMEVENT_STACK_UP_ITEM_ERROR:
            if (m_eKind == KIND_ITEM) ORVO_Print("Room item stack up error!\n");
            break;
        default:
            break;
    }
}

// Finishes an unload in the item picker: the slots behind the emptied one move down, then the
// unloaded item is merged into a stack if m_nMergeTarget asks for it.
void CStageRoomPicker::OnItemUnloadDone(const CItemScreenEvent& event) {
    const auto field = [&event](size_t n) { return n < event.fields.size() ? event.fields[n] : 0; };
    const int32_t oldSlot = int16_t(field(2));
    const uint32_t unloaded = uint32_t(field(3));
    // Emptying slot 17 with 18 and 19 held sends 18 to 17 and 19 to 18. The lower slot goes first,
    // so each target is free when its move is handled.
    for (int32_t k = oldSlot + 1; oldSlot + 1 <= kLastItemSlot && k <= kLastItemSlot; ++k)
        if (const CItemObject* object = ObjectAt(kItemTab, k)) SendMove(object->GetObjectId(), k - 1);
    const CAccountChar* own = Character();
    const auto moved = own != nullptr ? own->m_Inventory.find(unloaded) : CItemObjectMap::const_iterator();
    if (m_nMergeTarget == 0) {
        // Cleared before the search, so finding no fitting stack leaves -1 and the item stays
        // where it was unloaded.
        m_nMergeTarget = -1;
        if (own != nullptr && moved != own->m_Inventory.end())
            for (const auto& [key, id] : own->m_BagTabs[kItemTab]) {
                const auto object = own->m_Inventory.find(id);
                // Leaves out the unloaded object itself, the carried slots with keys below 100,
                // and ids the inventory does not know. The first stack of the same item below 99
                // is taken.
                if (id == unloaded || key < 100 || object == own->m_Inventory.end()) continue;
                if (object->second.GetItemId() != moved->second.GetItemId()) continue;
                if (object->second.GetCount() >= kStackLimit) continue;
                m_nMergeTarget = key;
                break;
            }
    }
    // The stack may have gone since its key was noted; the id is then 0 and the merge is dropped.
    const uint32_t into = m_nMergeTarget != -1 ? ObjectIdAt(kItemTab, m_nMergeTarget) : 0;
    if (m_nMergeTarget != -1 && into != 0) {
        SendStackUp(unloaded, into);
        m_nMergeTarget = -1;
        // Returns without a redraw, because the answer to the merge sets both flags.
        return;
    }
    m_nMergeTarget = -1;
    m_bEquippedDirty = m_bListDirty = true;
}
