// The backpack's item moves: dragging, quick slots, the split-then-equip and
// unload-then-merge chains, merging, deleting tickets, gifts and the results of these requests.
//
// Each request sets its pending bit in the network client before it goes and clears m_bReady;
// nothing further is sent until its answer came and the client's pending bits of these requests
// are clear again (CanSend), so a second request never overtakes the answer of the first.

#include <cstdint>

#include "Object/Orvo2DEntity.h"
#include "data/SystemInfo.h"
#include "gui/items/StageBackpack.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "system/GameClient.h"
#include "system/GameScreens.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

// The bag-moving requests that block one another. CanSend tests only these bits, so other pending
// work of the client does not hold back a move.
constexpr uint32_t kMoveRequests =
    PENDING_DROP | PENDING_EQUIP | PENDING_UNLOAD | PENDING_MOVE | PENDING_SEPARATE | PENDING_STACK;

// True for positions 17, 18 and 19; 20 is already outside.
bool IsQuickSlot(int32_t position) {
    return position >= CStageBackpack::kFirstQuickSlot &&
           position < CStageBackpack::kFirstQuickSlot + CStageBackpack::kQuickSlots;
}

}  // namespace

// ---- Sending ----

bool CStageBackpack::CanSend() const {
    // Two locks must both be open: m_bReady, which the result handlers below set again, and the
    // client's own bits. Without a client no bit counts as pending and m_bReady alone decides.
    const uint32_t pending = GAMECLIENT != nullptr ? GAMECLIENT->m_PendingRequests : 0;
    return m_bReady && (pending & kMoveRequests) == 0;
}

// Call it before the matching Send, so that CanSend is already false when the request goes out.
// The handlers in this file restore m_bReady but leave the client's bit alone.
void CStageBackpack::Pending(uint32_t bit) {
    if (GAMECLIENT != nullptr) GAMECLIENT->m_PendingRequests |= bit;
    m_bReady = false;
}

// ---- Finding positions ----

int32_t CStageBackpack::FirstFreeQuickSlot() const {
    // Only tab 0 has quick slots; 20 lies just past the last one and so names none.
    if (m_iCurTab != 0) return 20;
    for (int32_t slot = kFirstQuickSlot; slot < kFirstQuickSlot + kQuickSlots; ++slot)
        if (ObjectIdAt(slot) == 0) return slot;
    // With all three slots taken the first is returned, so the result does not tell a free slot
    // from a full row.
    return kFirstQuickSlot;
}

// Returns the lowest gap below the highest used position, otherwise the position after it. With
// 100, 101 and 103 taken and a highest of 103 it gives 102; with 100 to 103 all taken it gives
// 104.
int32_t CStageBackpack::FirstFreeBagPosition() const {
    const int32_t highest = MaxBagPosition();
    for (int32_t p = kFirstCell; p < highest; ++p)
        if (ObjectIdAt(p) == 0) return p;
    return highest + 1;
}

// Finds the lowest bag cell with the same item and room for more; a stack of 99 is passed over.
// Starting at position 100 leaves out the quick slots, so an item lying in a slot cannot find
// itself. -1 means no such stack.
int32_t CStageBackpack::FindStackPosition(uint32_t objectId) const {
    const CItemObject* object = FindObject(objectId);
    const auto* bag = Bag();
    if (object == nullptr || bag == nullptr) return -1;
    for (auto it = bag->lower_bound(kFirstCell); it != bag->end(); ++it) {
        const CItemObject* other = FindObject(it->second);
        if (other != nullptr && other->GetItemId() == object->GetItemId() && other->GetCount() != kFullStack)
            return it->first;
    }
    return -1;
}

// The bag map is keyed by position, so the object id needs a search through the current tab's
// entries.
int32_t CStageBackpack::PositionOfObject(uint32_t objectId) const {
    const auto* bag = Bag();
    if (bag == nullptr) return -1;
    for (const auto& [position, id] : *bag)
        if (id == objectId) return position;
    return -1;
}

// Closes at most one gap per call, because only one request may be in flight. With 17 empty and 18
// and 19 filled, the first call moves 18 to 17; its answer reaches OnMoveItemOK, which calls again
// and moves 19 to 18; the third call finds nothing and returns true. It reads bag kind 15
// directly, whichever tab is shown.
bool CStageBackpack::CompactQuickSlots() {
    const CAccountChar* own = OwnChar();
    if (own == nullptr) return true;
    const auto& bag = own->m_BagTabs[kFirstBagKind];
    auto at = [&bag](int32_t slot) -> uint32_t {
        const auto it = bag.find(int16_t(slot));
        return it != bag.end() ? it->second : 0;
    };
    for (int32_t i = kFirstQuickSlot; i < kFirstQuickSlot + kQuickSlots - 1; ++i) {
        if (at(i) != 0) continue;
        for (int32_t j = i + 1; j < kFirstQuickSlot + kQuickSlots; ++j) {
            if (at(j) == 0) continue;
            Pending(PENDING_MOVE);
            if (GAMECLIENT != nullptr) GAMECLIENT->SendMoveItem(at(j), uint16_t(i));
            return false;
        }
    }
    return true;
}

// ---- Dragging ----

int CStageBackpack::OnMouseDragStart(ORVO_UEvent* event) {
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    // A drag does not start while a move request is unanswered, since the positions may still
    // change.
    if (event == nullptr || event->mdrag.btn != 0 || !CanSend()) return 1;
    if (m_strHoverCell.empty()) return 1;
    const int32_t position = int32_t(DataOf(m_strHoverCell));
    // The selection follows the press even onto an empty cell; only a cell with an object goes on
    // to become a drag.
    m_iSelPos[m_iCurTab] = position;
    UpdateSelectionMarks();
    m_iDstPos = -1;
    const CItemObject* object = ObjectAt(position);
    if (object == nullptr) return 1;
    m_iDragObject = object->GetObjectId();
    ShowItemInfo(object->GetItemId());
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.5f));
    HangDragIcon(View(), *m_pDragIcon, m_strHoverCell + "_label");
    m_bDragging = true;
    return 1;
}

int CStageBackpack::OnMouseDragMove(ORVO_UEvent* event) {
    // The icon has a parent only while it hangs in the view, so moves outside a drag do nothing.
    if (event != nullptr && m_pDragIcon->GetParent() != nullptr)
        MoveDragIcon(*m_pDragIcon, float(event->mdrag.new_x), float(event->mdrag.new_y));
    return 1;
}

int CStageBackpack::OnMouseDragEnd(ORVO_UEvent* event) {
    // The icon and the flag are cleared before any check, so every way out below ends the drag.
    RemoveDragIcon(*m_pDragIcon);
    const bool dragging = m_bDragging;
    m_bDragging = false;
    if (event == nullptr || event->mdrag.btn != 0 || m_iDragObject == 0 || m_strHoverCell.empty() ||
        !dragging)
        return 1;
    const int32_t t = int32_t(DataOf(m_strHoverCell));
    const CItemObject* dragged = FindObject(m_iDragObject);
    // The source position is taken from the object at the drop, not remembered from the start,
    // because an answer may have moved it in between.
    const int32_t s = dragged != nullptr ? dragged->GetBagPosition() : -1;
    // Must be set before EquipToQuickSlot runs: after a split, OnSeparateItemOK sends the equip to
    // m_iDstPos.
    m_iDstPos = t;
    // The drag began before an answer changed the bag: the moved object is gone, or a request
    // is still waiting for its answer; the drop sends nothing.
    if (dragged == nullptr || !CanSend() || t == s) {
        m_iDragObject = 0;
        return 0;
    }
    const uint32_t target = ObjectIdAt(t);
    const CItemObject* there = FindObject(target);
    // Positions below 100 are no bag cells, so this branch handles drags out of a quick slot: to
    // another slot, to an empty cell or onto an occupied cell.
    if (s < kFirstCell) {
        if (IsQuickSlot(t)) {
            Pending(PENDING_MOVE);
            GAMECLIENT->SendMoveItem(m_iDragObject, uint16_t(t));
        } else if (t >= kFirstCell && target == 0) {
            Pending(PENDING_UNLOAD);
            GAMECLIENT->SendUnloadItem(uint16_t(s), uint16_t(t));
        } else if (t >= kFirstCell) {
            // m_iDragObject stays set here because UnloadToStack reads the moved object from it.
            // If the two items differ, that call sends nothing.
            UnloadToStack(s, t);
            return 0;
        } else {
            return 0;
        }
    } else {
        if (IsQuickSlot(t)) {
            EquipToQuickSlot(s, t, m_iDragObject);
        } else if (t >= kFirstCell && target == 0) {
            Pending(PENDING_MOVE);
            GAMECLIENT->SendMoveItem(m_iDragObject, uint16_t(t));
        } else if (t >= kFirstCell &&
                   (there == nullptr || there->GetItemId() != dragged->GetItemId() || m_iCurTab == 1)) {
            Pending(PENDING_MOVE);
            GAMECLIENT->SendMoveItem(m_iDragObject, uint16_t(t));
        } else if (t >= kFirstCell) {
            // What remains is an equal item in tab 0 or 2: the dragged object is merged into the
            // one at the target.
            Pending(PENDING_STACK);
            GAMECLIENT->SendStackUpItem(m_iDragObject, target);
        } else {
            return 0;
        }
    }
    m_iDragObject = 0;
    m_iSelPos[m_iCurTab] = t;
    return 1;
}

// ---- Quick slots ----

void CStageBackpack::RightClick(int32_t position) {
    // For a bag cell, EquipSelected works on m_iSelPos and not on this parameter, so the cell must
    // already be selected when this is called.
    if (position >= kFirstCell) {
        if (ObjectAt(position) != nullptr) EquipSelected();
        return;
    }
    if (ObjectAt(position) == nullptr) {
        ShowItemInfo(-1);
        return;
    }
    if (IsQuickSlot(position)) TakeBack(position);
}

bool CStageBackpack::OnEquipItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    // The same button puts an item into a quick slot in tab 0 and uses the item in the other two
    // tabs.
    if (m_iCurTab == 0)
        EquipSelected();
    else
        UseSelected();
    return true;
}

void CStageBackpack::EquipSelected() {
    // Without a usable quick slot (a character whose level frame is not known) nothing goes
    // into a locked one.
    if (m_iQuickSlots <= 0) return;
    // A free slot beyond the usable ones falls back to the first. With two usable slots, both
    // taken, the first free one is 19; 19 is not below 17 + 2, so slot 17 becomes the target.
    int32_t slot = FirstFreeQuickSlot();
    if (!(uint32_t(slot) < uint32_t(kFirstQuickSlot + m_iQuickSlots)))
        slot = kFirstQuickSlot;
    else if (slot >= 20)
        return;
    const int32_t position = m_iSelPos[m_iCurTab];
    if (position < kFirstCell || !CanSend()) return;
    const CItemObject* object = ObjectAt(position);
    if (object == nullptr) return;
    m_iDstPos = slot;
    ShowItemInfo(object->GetItemId());
    EquipToQuickSlot(position, slot, object->GetObjectId());
}

// A slot takes a single unit. A count of 1 is equipped directly; from a larger stack one unit is
// first split off to the position after the highest, and OnSeparateItemOK equips that new object.
// The caller must have set m_iDstPos to the slot.
void CStageBackpack::EquipToQuickSlot(int32_t, int32_t slot, uint32_t objectId) {
    if (m_iCurTab != 0 || GAMECLIENT == nullptr || !CanSend()) return;
    const CItemObject* object = FindObject(objectId);
    if (object == nullptr) return;
    const CItemObject* there = ObjectAt(slot);
    // The slot already holds this item, so an equip would change nothing and no request is sent.
    if (there != nullptr && there->GetItemId() == object->GetItemId()) return;
    const int16_t count = int16_t(object->GetCount());
    if (count == 1) {
        Pending(PENDING_EQUIP);
        GAMECLIENT->SendEquipItem(uint16_t(slot), objectId);
    } else if (count >= 2) {
        Pending(PENDING_SEPARATE);
        // Marks the split as the first step of an equip; without this state its answer would only
        // refresh the screen.
        m_iEquipChain = CHAIN_SPLIT_SENT;
        GAMECLIENT->SendSeparateItem(objectId, uint16_t(MaxBagPosition() + 1), 1);
    }
}

bool CStageBackpack::OnRemoveItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    const int32_t position = m_iSelPos[m_iCurTab];
    if (IsQuickSlot(position) && ObjectAt(position) != nullptr) TakeBack(position);
    return true;
}

// Both callers check first that the slot holds an object. Without a matching stack that has room,
// the item goes to the first free cell; otherwise it joins the stack through the unload-then-merge
// chain.
void CStageBackpack::TakeBack(int32_t slot) {
    if (GAMECLIENT == nullptr || !CanSend()) return;
    const uint32_t objectId = ObjectIdAt(slot);
    const int32_t free = FirstFreeBagPosition();
    const int32_t stack = FindStackPosition(objectId);
    if (stack == -1 || stack == free) {
        Pending(PENDING_UNLOAD);
        GAMECLIENT->SendUnloadItem(uint16_t(slot), uint16_t(free));
        return;
    }
    // UnloadToStack takes the moved object from this field, so it is set although no drag is under
    // way.
    m_iDragObject = objectId;
    UnloadToStack(slot, stack);
}

// Works in two requests. With the stack at 102 and the highest position 105, the slot's item is
// unloaded to 106, and OnUnloadItemOK then merges it into the object at m_iDstPos, 102.
void CStageBackpack::UnloadToStack(int32_t slot, int32_t stackPosition) {
    if (m_iCurTab != 0 || GAMECLIENT == nullptr || !CanSend()) return;
    const CItemObject* stack = ObjectAt(stackPosition);
    const CItemObject* moved = FindObject(m_iDragObject);
    if (stack == nullptr || moved == nullptr || stack->GetItemId() != moved->GetItemId()) return;
    m_iDstPos = stackPosition;
    m_iStackChain = CHAIN_UNLOAD_SENT;
    Pending(PENDING_UNLOAD);
    GAMECLIENT->SendUnloadItem(uint16_t(slot), uint16_t(MaxBagPosition() + 1));
}

// ---- Deleting and gifts ----

bool CStageBackpack::OnDelItem(const ORVOGUI::CEventArgs&) {
    const int32_t position = m_iSelPos[m_iCurTab];
    // Turns the bag position into the cell's number on the page: position 112 with first row 1
    // gives 112 - 5 - 100 = 7, so "backpack_select7".
    const std::string cell =
        gui::Named("backpack_select%d", position - kColumns * m_iFirstRow[m_iCurTab] - kFirstCell);
    if (position < kFirstCell || !gui::Exists(cell)) return true;
    const CItemObject* object = ObjectAt(position);
    if (object == nullptr || !CanSend()) return true;
    // Nothing is sent yet; the ticket's item, object and position are kept while the question is
    // open.
    m_iUseItem = object->GetItemId();
    m_iUseObject = object->GetObjectId();
    m_iUsePos = position;
    ShowMessage(Text(1358), BUTTON_NO | BUTTON_YES, MESSAGE_DELETE_TICKET);
    return true;
}

bool CStageBackpack::OnGiftItem(const ORVOGUI::CEventArgs&) {
    const int32_t position = m_iSelPos[m_iCurTab];
    const std::string cell =
        gui::Named("backpack_select%d", position - kColumns * m_iFirstRow[m_iCurTab] - kFirstCell);
    if (position < kFirstCell || !gui::Exists(cell)) return true;
    const CItemObject* object = ObjectAt(position);
    if (object == nullptr) return true;
    // A ticket that is in use or has run out cannot be given away.
    if (m_iCurTab == 1 && (IsInUse(*object) || IsOverdue(*object))) return true;
    CGuiStateView& state = View();
    // The stage changes first, then the mailbox view is fetched and given the object with its bag
    // kind, 15 plus the tab: 16 for a ticket.
    state.ChangeStage(STAGE_MAILBOX, CMailboxView::PANEL_SEND_ITEM);
    if (CMailboxView* mailbox = state.GetStageAs<CMailboxView>(STAGE_MAILBOX))
        mailbox->SetAttachment(object->GetObjectId(), kFirstBagKind + m_iCurTab);
    return true;
}

// ---- Results ----

void CStageBackpack::OnItemEvent(const CItemScreenEvent& event) {
    // A field the event does not carry reads as 0, so a short event cannot index past the end.
    auto field = [&event](size_t i) -> int64_t { return i < event.fields.size() ? event.fields[i] : 0; };
    switch (event.type) {
        case ITEMEVENT_DROP_ITEM_OK:
            OnDropItemOK();
            break;
        case ITEMEVENT_DROP_ITEM_ERROR:
            OnDropItemError();
            break;
        case ITEMEVENT_EQUIP_OK:
            OnEquipItemOK(int32_t(field(0)), int32_t(field(1)), uint32_t(field(2)));
            break;
        case ITEMEVENT_EQUIP_ERROR:
        case ITEMEVENT_MOVE_ITEM_ERROR:
            OnItemRequestError();
            break;
        case ITEMEVENT_UNLOAD_OK:
            OnUnloadItemOK(int32_t(field(0)), int32_t(field(1)), int32_t(field(2)), uint32_t(field(3)));
            break;
        case ITEMEVENT_UNLOAD_ERROR:
            OnUnloadItemError();
            break;
        case ITEMEVENT_MOVE_ITEM_OK:
            OnMoveItemOK(int32_t(field(3)));
            break;
        case ITEMEVENT_SEPARATE_ITEM_OK:
            // Without a record the id is 0, which makes the handler end the equip chain instead of
            // sending the equip.
            OnSeparateItemOK(event.record != nullptr ? event.record->GetObjectId() : 0);
            break;
        case ITEMEVENT_SEPARATE_ITEM_ERROR:
            OnSeparateItemError();
            break;
        case ITEMEVENT_STACK_UP_ITEM_OK:
            OnStackUpItemOK(uint32_t(field(3)));
            break;
        case ITEMEVENT_STACK_UP_ITEM_ERROR:
            OnStackUpItemError();
            break;
        case ITEMEVENT_USE_ITEM_OK:
            OnUseItemOK(uint32_t(field(1)));
            break;
        case ITEMEVENT_USE_TO_CHAR_OK:
            OnUseItemToCharOK(uint32_t(field(1)));
            break;
        case ITEMEVENT_USE_ITEM_ERROR:
        case ITEMEVENT_USE_TO_CHAR_ERROR:
            OnUseItemFailed();
            break;
        default:
            break;
    }
}

void CStageBackpack::OnSeparateItemOK(uint32_t newObjectId) {
    m_bReady = true;
    if (m_iCurTab != 0) return;
    if (m_iEquipChain == CHAIN_SPLIT_SENT && newObjectId != 0 && GAMECLIENT != nullptr) {
        // The state moves on before the equip is sent, so one split leads to one equip. Pending
        // clears m_bReady again, which keeps other requests out between the two steps.
        m_iEquipChain = CHAIN_EQUIP_SENT;
        Pending(PENDING_EQUIP);
        GAMECLIENT->SendEquipItem(uint16_t(m_iDstPos), newObjectId);
        return;
    }
    m_iEquipChain = CHAIN_IDLE;
    FullRefresh();
}

void CStageBackpack::OnEquipItemOK(int32_t, int32_t slot, uint32_t) {
    m_bReady = true;
    // Any bit still pending in the client, not just those of the moves, leaves the selection and
    // the grid as they are.
    if (GAMECLIENT != nullptr && GAMECLIENT->m_PendingRequests != 0) return;
    SelectPosition(slot);
    FullRefresh();
}

void CStageBackpack::OnUnloadItemOK(int32_t character, int32_t position, int32_t, uint32_t objectId) {
    m_bReady = true;
    const CAccountChar* own = OwnChar();
    // An answer for another character frees the screen for new requests but changes nothing else.
    if (own == nullptr || own->GetCharacterNumber() != character) return;
    if (m_iStackChain == CHAIN_UNLOAD_SENT && GAMECLIENT != nullptr) {
        // The quick slots are not compacted yet: the merge goes first, and OnStackUpItemOK closes
        // the gap after its answer.
        m_iStackChain = CHAIN_MERGE_SENT;
        Pending(PENDING_STACK);
        GAMECLIENT->SendStackUpItem(objectId, ObjectIdAt(m_iDstPos));
        return;
    }
    // Emptying slot 17 while 18 is filled leaves a gap. CompactQuickSlots then sends a move and
    // returns false, and the selection and refresh are left to OnMoveItemOK.
    m_bReady = CompactQuickSlots();
    if (!m_bReady) return;
    SelectPosition(position);
    FullRefresh();
}

void CStageBackpack::OnStackUpItemOK(uint32_t mergedInto) {
    m_bReady = true;
    m_bReady = CompactQuickSlots();
    if (!m_bReady) return;
    // Only a merge begun by an unload selects the resulting stack here; for a dragged merge the
    // drop has already selected the target.
    if (m_iStackChain == CHAIN_MERGE_SENT) {
        m_iStackChain = CHAIN_IDLE;
        const int32_t position = PositionOfObject(mergedInto);
        if (position != -1) SelectPosition(position);
    }
    FullRefresh();
}

void CStageBackpack::OnMoveItemOK(int32_t secondPosition) {
    m_bReady = true;
    // Each move answer looks for the next gap, so the row closes step by step and the grid
    // refreshes once, after the last move.
    m_bReady = CompactQuickSlots();
    if (!m_bReady) return;
    SelectPosition(secondPosition);
    FullRefresh();
}

void CStageBackpack::OnItemRequestError() {
    m_iEquipChain = CHAIN_IDLE;
    m_bReady = true;
    FullRefresh();
}

void CStageBackpack::OnUnloadItemError() {
    m_bReady = true;
    // A state left at CHAIN_UNLOAD_SENT would make the next plain unload answer send a merge.
    m_iStackChain = CHAIN_IDLE;
    FullRefresh();
}

void CStageBackpack::OnSeparateItemError() {
    m_bReady = true;
    // Ends the chain, so no equip follows a split that failed.
    m_iEquipChain = CHAIN_IDLE;
    FullRefresh();
}

void CStageBackpack::OnStackUpItemError() {
    m_bReady = true;
    m_iStackChain = CHAIN_IDLE;
    m_iEquipChain = CHAIN_IDLE;
    FullRefresh();
}

void CStageBackpack::OnDropItemOK() {
    m_bReady = true;
    FullRefresh();
    View().ShowWaiting(false);
}

// Unlike the other error handlers it does not refresh the grid; it only frees the screen and takes
// down the waiting display.
void CStageBackpack::OnDropItemError() {
    m_bReady = true;
    View().ShowWaiting(false);
}
