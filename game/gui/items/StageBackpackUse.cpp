// The backpack's message box, its use-on-player dialog with the name list, the road of using an
// item and the use rule of every usable card and ticket.
//
// A rule checks before the request (and may refuse or ask) and, after the server accepted the
// request, changes the selected character's values itself, so the screen shows them before the
// server's next data arrives. Texts with values are filled by GuiText_Format: the language
// module's texts are never used as formats.

#include <cstdint>
#include <iterator>

#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/SystemInfo.h"
#include "gui/items/StageBackpack.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemScreenTools.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"
#include "system/PendingRequests.h"

using namespace itemscreen;

namespace {

constexpr size_t kTextUnits = 256;
constexpr size_t kNameUnits = 32;
constexpr int32_t kDefaultManner = 50;
// UseAttributeCard refuses a card once the level byte has reached this value, and AddAttributeExp
// stops climbing here when one card is worth several levels.
constexpr int32_t kMaxAttributeLevel = 10;
// The active tickets are 16 entries of two bytes, so the list covers bytes 958 to 989 of the
// character block. An entry of 0 is free.
constexpr int kTicketEntries = 16;
constexpr uint32_t kMaxEmptyStars = 10000;
constexpr uint16_t kMaxFullStars = 999;

// Character block fields the rules change.
constexpr size_t kEmptyStarsOffset = 108;
// Base of the level bytes. Codes count from 1, so code 4 (leg) is byte 898 and the code 6 that
// rises with it is byte 900.
constexpr size_t kAttributeOffset = 895;
constexpr size_t kAttributeExpOffset = 908;
constexpr size_t kActiveTicketOffset = 958;

const char kNameList[] = "backpack_message_useitem_friendlist";

// The four trainable attributes by row: the attribute code of the level, the code that rises
// with it, the body part (its level table of SYSTEMINFO and its experience counter in the
// block, both in the order heart, brain, leg, foot), the name text and the first card. Code k
// is the level byte at 895 + k - 1, as every screen and the server read it.
struct CAttributeRow {
    int levelEntry;
    int linkedEntry;
    int table;
    int32_t nameText;
    int32_t firstCard;
};
// The row order differs from the body part order, so a row number must not be used as a table
// index. Row 0 (brain) has table 1 and therefore its experience counter at 908 + 4 * 1 = 912.
constexpr CAttributeRow kAttributeRows[] = {
    {1, 3, 1, 1371, 8530},   // brain
    {2, 10, 0, 1370, 8520},  // heart
    {4, 6, 2, 1372, 8540},   // leg
    {7, 5, 3, 1369, 8550},   // foot
};
// Experience per card, indexed by the distance from the row's first card: 8532 is 8530 + 2 and
// gives 5000.
constexpr uint32_t kAttributeAmounts[] = {500, 1000, 5000, 10000};

struct CAmount {
    int32_t item;
    uint32_t amount;
};
constexpr CAmount kEmptyStarCards[] = {{8501, 1}, {8502, 3}, {8508, 10}, {8509, 20}, {8510, 50}, {8511, 99}};
constexpr CAmount kFullStarCards[] = {{8515, 1}, {8516, 5}, {8517, 10}};

// An item that is not in the table yields 0, which the star rules take as "not my card" and answer
// with false.
uint32_t AmountOf(const CAmount* table, size_t n, int32_t item) {
    for (size_t i = 0; i < n; ++i)
        if (table[i].item == item) return table[i].amount;
    return 0;
}

// A row owns four consecutive cards, so 8542 falls into 8540 to 8543 and gives row 2. The -1 for
// other items has to be tested before the result is used as an index.
int AttributeRowOf(int32_t item) {
    for (int row = 0; row < 4; ++row)
        if (item >= kAttributeRows[row].firstCard && item < kAttributeRows[row].firstCard + 4) return row;
    return -1;
}

// The field is 16 bits wide and the value is narrowed without a check, so the caller has to pass a
// count that fits.
void SetEmptyStars(CAccountChar& character, uint32_t stars) {
    Block_WriteU16(character.m_Data, kEmptyStarsOffset, uint16_t(stars));
}

// The cut comes after the filling, so a long inserted name counts towards the limit as well.
std::u16string Filled(int32_t textId, std::initializer_list<CGuiTextValue> values) {
    return GuiText_Cut(GuiText_Format(GuiText(textId), values), kTextUnits);
}

}  // namespace

// ---- The rule table ----

void CStageBackpack::RegisterUseRules() {
    // Both ends of a range are included. An id outside the ranges, such as 9006, gets no handler,
    // and UseSelected then sends nothing for it.
    const struct {
        int32_t first, last;
        ItemUseHandler rule;
    } rules[] = {
        {8500, 8500, &CStageBackpack::UseStarPointCard},   {8501, 8502, &CStageBackpack::UseEmptyStarCard},
        {8508, 8511, &CStageBackpack::UseEmptyStarCard},   {8515, 8517, &CStageBackpack::UseFullStarCard},
        {8503, 8503, &CStageBackpack::UseMannerResetCard}, {8504, 8504, &CStageBackpack::UseYellChannelCard},
        {8505, 8505, &CStageBackpack::UseRoomOnlyCard},    {8506, 8507, &CStageBackpack::UseMannerCard},
        {8520, 8523, &CStageBackpack::UseAttributeCard},   {8530, 8533, &CStageBackpack::UseAttributeCard},
        {8540, 8543, &CStageBackpack::UseAttributeCard},   {8550, 8553, &CStageBackpack::UseAttributeCard},
        {9000, 9005, &CStageBackpack::UseTicket},          {9007, 9008, &CStageBackpack::UseTicket},
        {9009, 9011, &CStageBackpack::UseStarBonusTicket},
    };
    // The ranges are spread into one map entry per id, so that using an item is a single lookup.
    // Assigning through the index makes a repeated registration harmless.
    for (const auto& rule : rules)
        for (int32_t id = rule.first; id <= rule.last; ++id) m_UseHandlers[id] = rule.rule;
}

// ---- The message box ----

void CStageBackpack::ShowMessage(const std::u16string& text, uint32_t buttons, uint32_t kind) {
    // The kind is what OnMessageYes later acts on. A new message replaces it, so a notice that
    // appears over an open question also takes away that question's effect.
    m_iMessageKind = kind;
    gui::Show("backpack_message_ok", (buttons & BUTTON_OK) != 0);
    gui::Show("backpack_message_no", (buttons & BUTTON_NO) != 0);
    gui::Show("backpack_message_yes", (buttons & BUTTON_YES) != 0);
    gui::Enable("backpack_message_text", false);
    gui::SetText("backpack_message_text", GuiText_Cut(text, kTextUnits));
    ShowWidgetByName(OrvoString("gui_backpack_msg"), true);
}

void CStageBackpack::ShowText(int32_t textId) {
    ShowMessage(Text(textId), BUTTON_OK, MESSAGE_NOTICE);
}

void CStageBackpack::HideMessage() {
    ShowWidgetByName(OrvoString("gui_backpack_msg"), false);
}

void CStageBackpack::HideUseItemDialog() {
    ShowWidgetByName(OrvoString("gui_backpack_useitem_msg"), false);
}

bool CStageBackpack::OnMessageClose(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) HideMessage();
    return true;
}

// Finishes what Ask began: the rule returned false to UseSelected, so no request has gone out yet,
// and this sends it for the remembered object. The rule's first pass is not run again; its second
// pass follows in OnUseItemOK.
bool CStageBackpack::OnMessageYes(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    CGameClient* client = GAMECLIENT;
    CGuiStateView& state = View();
    const bool use = m_iMessageKind == MESSAGE_STAR_CARD || m_iMessageKind == MESSAGE_MANNER_RESET ||
                     m_iMessageKind == MESSAGE_REPLACE_BONUS;
    if (use && client != nullptr) {
        state.SetOverlayBits(CGuiStateView::kWaitAnswer);
        client->m_PendingRequests |= PENDING_USE;
        client->SendUseItem(m_iUseObject);
    } else if (m_iMessageKind == MESSAGE_DELETE_TICKET && client != nullptr && CanSend()) {
        state.SetOverlayBits(CGuiStateView::kWaitAnswer);
        Pending(PENDING_DROP);
        client->SendDropItem(m_iUseObject);
    }
    HideMessage();
    // Back to a plain notice, so that another Yes click matches neither branch and sends no second
    // request.
    m_iMessageKind = MESSAGE_NOTICE;
    return true;
}

// ---- Using an item ----

bool CStageBackpack::OnUseItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) UseSelected();
    return true;
}

// First half of a use. It remembers the item, runs its rule with before = true and sends the
// request if the rule agrees; the second half is OnUseItemOK, which runs the same rule with before
// = false.
void CStageBackpack::UseSelected() {
    const int32_t position = m_iSelPos[m_iCurTab];
    const CItemObject* object = ObjectAt(position);
    if (object == nullptr) return;
    // One use at a time: a second one waits for the answer to the first.
    if (GAMECLIENT != nullptr && (GAMECLIENT->m_PendingRequests & (PENDING_USE | PENDING_USE_TO_CHAR)) != 0)
        return;
    // The answer arrives later, when the player may have selected something else. Item, object and
    // position are therefore kept here for OnMessageYes, OnMessageConfirm and the two OK handlers.
    m_iUseItem = object->GetItemId();
    m_iUseObject = object->GetObjectId();
    m_iUsePos = position;
    ShowItemInfo(m_iUseItem);
    const auto rule = m_UseHandlers.find(m_iUseItem);
    if (rule == m_UseHandlers.end()) return;
    int32_t text = 0;
    // False does not always mean refused: the rule may have opened a question or the name dialog,
    // and then OnMessageYes or OnMessageConfirm sends the request instead. The text number is not
    // needed here.
    if (!(this->*rule->second)(position, m_iUseItem, int32_t(m_iUseObject), true, text)) return;
    if (GAMECLIENT == nullptr) return;
    View().ShowWaiting(true);
    // This is one of the two bits tested at the top, so another click is ignored while it is set.
    GAMECLIENT->m_PendingRequests |= PENDING_USE;
    GAMECLIENT->SendUseItem(m_iUseObject);
}

// Applies the accepted use to the local character by running the rule's second pass on the
// remembered item and position. The refresh comes afterwards because it has to show the changed
// values and bag.
void CStageBackpack::OnUseItemOK(uint32_t objectId) {
    View().ShowWaiting(false);
    const auto rule = m_UseHandlers.find(m_iUseItem);
    if (rule == m_UseHandlers.end()) return;
    int32_t text = 0;
    if (!(this->*rule->second)(m_iUsePos, m_iUseItem, int32_t(objectId), false, text)) return;
    FullRefresh();
    // The info goes back to the current selection, which need not be the item that was used.
    ShowItemInfo(m_iSelItem[m_iCurTab]);
}

// Counterpart of OnUseItemOK for a use on another player. UseMannerCard's second pass is meant for
// this road; the item info is left as it is.
void CStageBackpack::OnUseItemToCharOK(uint32_t objectId) {
    View().ShowWaiting(false);
    const auto rule = m_UseHandlers.find(m_iUseItem);
    if (rule == m_UseHandlers.end()) return;
    int32_t text = 0;
    if ((this->*rule->second)(m_iUsePos, m_iUseItem, int32_t(objectId), false, text)) FullRefresh();
}

// Removing the waiting display is enough, because the rules change the character in their second
// pass only and so there is nothing to undo.
void CStageBackpack::OnUseItemFailed() {
    View().ShowWaiting(false);
}

// ---- The use-on-player dialog ----

void CStageBackpack::SetUpNameList() {
    if (!gui::Exists(kNameList)) return;
    SetComboLook(gui::Widget(kNameList));
}

// Bit 0x1 shows the confirm button and 0x2 the cancel button. The name list is refilled at every
// opening, so a name that OnCharIdByName has learned since the last time is offered too.
void CStageBackpack::ShowUseItemDialog(const std::u16string& text, uint32_t buttons, uint32_t kind) {
    m_iMessageKind = kind;
    gui::Show("backpack_message_useitem_confirm", (buttons & 0x1) != 0);
    gui::Show("backpack_message_useitem_cancel", (buttons & 0x2) != 0);
    gui::SetText("backpack_message_useitem_text", GuiText_Cut(text, kTextUnits));
    FillNameList();
    ShowWidgetByName(OrvoString("gui_backpack_useitem_msg"), true);
}

void CStageBackpack::FillNameList() {
    if (!gui::Exists(kNameList)) return;
    ZURIRURI::CComboboxWidget list(gui::Widget(kNameList));
    // The list is emptied first, otherwise the names would pile up with every opening of the
    // dialog.
    list.RemoveAllItems();
    for (const auto& [name, id] : m_NameIds) {
        list.SetCurItemTextCol(0xFF000000u);
        list.SetCurItemSelBrushImage("Default", "text_select_bg", 0xFF607FFFu);
        list.SetCurItemSelTextCol(0xFFFFFFFFu);
        list.AddItemW(reinterpret_cast<const unsigned short*>(name.c_str()));
    }
}

// The match is exact, and 0 stands for an unknown name. OnMessageConfirm relies on this to choose
// between using the item and asking the server for the id.
uint32_t CStageBackpack::FindNameId(const std::u16string& name) const {
    const auto it = m_NameIds.find(name);
    return it != m_NameIds.end() ? it->second : 0;
}

bool CStageBackpack::IsOwnCharacter(uint32_t characterId) {
    if (SYSTEMINFO == nullptr) return false;
    for (int slot = 0; slot < kAccountCharCount; ++slot) {
        const int32_t id = SYSTEMINFO->m_Account.GetCharacterNumber(slot);
        // The -1 has to be sorted out before the cast, since it would turn into 0xFFFFFFFF and
        // could then match an id of that value.
        if (id != -1 && uint32_t(id) == characterId) return true;
    }
    return false;
}

bool CStageBackpack::OnMessageCancel(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) HideUseItemDialog();
    return true;
}

// Ends in one of four ways: an empty name gives a notice, an own character is refused, a known
// name sends the use at once, and an unknown name is looked up first, with OnCharIdByName carrying
// on from there. The dialog closes in each case.
bool CStageBackpack::OnMessageConfirm(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    if (gui::Exists(kNameList)) {
        // A name is at most 32 characters, as the lookup carries it.
        const std::u16string name = GuiText_Cut(gui::Text(kNameList), kNameUnits + 1);
        if (name.empty()) {
            ShowMessage(Text(1343), BUTTON_OK, MESSAGE_NOTICE);
        } else {
            // Kept because the success text is built only after the server's answer, when
            // UseMannerCard fills this name into it.
            m_strTargetName = name;
            const uint32_t id = FindNameId(name);
            if (id != 0 && IsOwnCharacter(id)) {
                ShowText(1351);
            } else if (id != 0 && GAMECLIENT != nullptr) {
                View().ShowWaiting(true);
                GAMECLIENT->m_PendingRequests |= PENDING_USE_TO_CHAR;
                GAMECLIENT->SendUseItemToChar(id, m_iUseObject);
            } else if (GAMECLIENT != nullptr) {
                GAMECLIENT->SendGetCharIdByName(name.c_str());
            }
        }
    }
    HideUseItemDialog();
    return true;
}

// Continues a use that OnMessageConfirm started with an unknown name. Result 1 shows a notice,
// result 0 goes on, and other results are dropped silently. The check for own characters is
// repeated because the id was not known before.
void CStageBackpack::OnCharIdByName(const std::u16string& name, uint32_t characterId, uint32_t result) {
    if (result == 1) {
        ShowText(2701);
        return;
    }
    if (result != 0) return;
    if (IsOwnCharacter(characterId)) {
        ShowText(1351);
        return;
    }
    // Remembering the pair spares the lookup the next time. If the name is already listed, emplace
    // leaves the old id in place.
    m_NameIds.emplace(name, characterId);
    if (GAMECLIENT == nullptr) return;
    View().ShowWaiting(true);
    GAMECLIENT->m_PendingRequests |= PENDING_USE_TO_CHAR;
    GAMECLIENT->SendUseItemToChar(characterId, m_iUseObject);
}

// ---- Rule helpers ----

void CStageBackpack::Notice(int32_t textId, int32_t& shown) {
    shown = textId;
    ShowText(textId);
}

// Common ending of the star and manner reset rules: tell the player, take one piece from bag 17
// and return true, so that the OK handler refreshes the screen.
bool CStageBackpack::UseUp(int32_t textId, int32_t position, int32_t objectId, int32_t& shown) {
    Notice(textId, shown);
    ConsumeItem(position, uint32_t(objectId), 17, 1);
    return true;
}

// The false goes back through the rule to UseSelected, which then sends nothing.
bool CStageBackpack::Refuse(int32_t textId, int32_t& shown) {
    shown = textId;
    ShowText(textId);
    return false;
}

// Returns false like Refuse, since the request must wait for the player. The kind has to be one
// that OnMessageYes knows, or Yes will merely close the box.
bool CStageBackpack::Ask(int32_t textId, uint32_t kind, int32_t& shown) {
    shown = textId;
    ShowMessage(Text(textId), BUTTON_NO | BUTTON_YES, kind);
    return false;
}

// Takes count pieces off a stack. With 3 pieces and a count of 1 the record is rewritten to 2;
// with 1 piece the item disappears. If the character, bag, position or object is not found,
// nothing changes.
void CStageBackpack::ConsumeItem(int32_t position, uint32_t objectId, int32_t bagKind, int32_t count) {
    CAccountChar* own = OwnChar();
    if (own == nullptr || bagKind < 0 || bagKind >= kBagTabCount) return;
    CBagSlotMap& bag = own->m_BagTabs[bagKind];
    // Bag keys are 16 bits wide, so the range is tested before the cast. Without that, position
    // 65636 would wrap to 100 and hit a different slot.
    if (position < INT16_MIN || position > INT16_MAX || bag.count(int16_t(position)) == 0) return;
    const auto it = own->m_Inventory.find(objectId);
    if (it == own->m_Inventory.end()) return;
    const int32_t left = int16_t(it->second.GetCount()) - count;
    if (int16_t(it->second.GetCount()) == 1 || left <= 0) {
        // The object and its bag slot must go together, or the slot would point to an object that
        // is no longer in the inventory.
        own->m_Inventory.erase(it);
        bag.erase(int16_t(position));
        if (int16_t(position) == m_iSelPos[m_iCurTab]) ShowItemInfo(-1);
        return;
    }
    Block_WriteU16(it->second.m_Record, 12, uint16_t(left));
}

// Writes the ticket into the first free entry and stops there. If all 16 entries are taken, the
// list stays unchanged.
void CStageBackpack::AddActiveTicket(int32_t itemId) {
    CAccountChar* own = OwnChar();
    if (own == nullptr) return;
    for (int i = 0; i < kTicketEntries; ++i) {
        const size_t at = kActiveTicketOffset + 2 * size_t(i);
        if (Block_ReadU16(own->m_Data, at) != 0) continue;
        Block_WriteU16(own->m_Data, at, uint16_t(itemId));
        return;
    }
}

// Compares with the raw entries, free ones included, so asking for item 0 would report a free
// entry as active.
bool CStageBackpack::IsTicketActive(int32_t itemId) const {
    const CAccountChar* own = OwnChar();
    if (own == nullptr) return false;
    for (int i = 0; i < kTicketEntries; ++i)
        if (int32_t(Block_ReadU16(own->m_Data, kActiveTicketOffset + 2 * size_t(i))) == itemId) return true;
    return false;
}

// Adds experience and climbs as many levels as it pays for. True means at least one level was
// gained, with the new level in the last argument. If levels 2, 3 and 4 cost 1000, 1500 and 4000,
// a counter of 800 plus 5000 leaves level 2 with 4800, level 3 with 3300, and stops at level 4
// with 3300 stored.
bool CStageBackpack::AddAttributeExp(int row, uint32_t amount, int32_t& level) {
    CAccountChar* own = OwnChar();
    if (own == nullptr || row < 0 || row > 3 || SYSTEMINFO == nullptr) return false;
    const CAttributeRow& attribute = kAttributeRows[row];
    // Both are references into the character block, so the increments below change the character
    // directly.
    uint8_t& levelByte = own->m_Data[kAttributeOffset + size_t(attribute.levelEntry) - 1];
    uint8_t& linkedByte = own->m_Data[kAttributeOffset + size_t(attribute.linkedEntry) - 1];
    const size_t expAt = kAttributeExpOffset + 4 * size_t(attribute.table);
    const int32_t* table = SYSTEMINFO->m_LevelUpTable.Body[attribute.table];
    // Levels beyond the table use its last entry, which keeps the index in range while the loop
    // counts upwards.
    auto threshold = [table](int32_t l) {
        return uint32_t(table[l < kLevelUpLevelCount ? l : kLevelUpLevelCount - 1]);
    };
    int32_t l = levelByte;
    level = l;
    if (l >= kLevelUpLevelCount) return false;
    const uint32_t sum = Block_ReadU32(own->m_Data, expAt) + amount;
    // Reaching the threshold exactly is enough for the level; the counter then starts again at 0.
    if (threshold(l) > sum) {
        Block_WriteU32(own->m_Data, expAt, sum);
        return false;
    }
    ++levelByte;
    ++linkedByte;
    uint32_t rest = sum - threshold(l);
    ++l;
    while (rest >= threshold(l)) {
        // At the top level the counter keeps what it held.
        if (levelByte >= kMaxAttributeLevel || l >= kLevelUpLevelCount - 1) {
            level = l;
            return true;
        }
        // The line after the loop normally overwrites this 0. It counts when the next round stops
        // at the top level and returns early, because the counter then keeps the 0.
        Block_WriteU32(own->m_Data, expAt, 0);
        ++levelByte;
        ++linkedByte;
        rest -= threshold(l);
        ++l;
    }
    Block_WriteU32(own->m_Data, expAt, rest);
    level = l;
    return true;
}

// ---- The rules ----

bool CStageBackpack::UseStarPointCard(int32_t position, int32_t, int32_t objectId, bool before,
                                      int32_t& text) {
    CAccountChar* own = OwnChar();
    if (own == nullptr) return false;
    text = 0;
    const int32_t points = own->GetStarPoints();
    if (before) {
        if (own->GetStars() >= kMaxFullStars && points > 24000) return Refuse(1334, text);
        // From 24000 points on, the card's 6000 reach 30000 and complete a star, which needs an
        // empty star to fill.
        if (own->GetEmptyStars() == 0 && points >= 24000) return Refuse(1333, text);
        return Ask(1340, MESSAGE_STAR_CARD, text);
    }
    int32_t sum = points + 6000;
    // 30000 points become one full star: 25000 + 6000 = 31000 adds a star and leaves 1000 points.
    // The empty star count stops at 0, as subtracting from 0 would wrap round.
    if (sum > 29999) {
        sum -= 30000;
        own->SetStars(uint16_t(own->GetStars() + 1));
        SetEmptyStars(*own, own->GetEmptyStars() > 0 ? own->GetEmptyStars() - 1u : 0u);
    }
    own->SetStarPoints(sum);
    return UseUp(1349, position, objectId, text);
}

bool CStageBackpack::UseEmptyStarCard(int32_t position, int32_t itemId, int32_t objectId, bool before,
                                      int32_t& text) {
    CAccountChar* own = OwnChar();
    const uint32_t amount = AmountOf(kEmptyStarCards, std::size(kEmptyStarCards), itemId);
    if (own == nullptr || amount == 0) return false;
    text = 0;
    if (before) {
        // Subtracting the amount first keeps the result below 10000. The card worth 99 needs fewer
        // than 9901 empty stars, so 9900 still passes and ends at 9999.
        if (own->GetEmptyStars() < kMaxEmptyStars - amount) return Ask(1340, MESSAGE_STAR_CARD, text);
        return Refuse(1346, text);
    }
    SetEmptyStars(*own, own->GetEmptyStars() + amount);
    return UseUp(1349, position, objectId, text);
}

bool CStageBackpack::UseFullStarCard(int32_t position, int32_t itemId, int32_t objectId, bool before,
                                     int32_t& text) {
    CAccountChar* own = OwnChar();
    const uint32_t amount = AmountOf(kFullStarCards, std::size(kFullStarCards), itemId);
    if (own == nullptr || amount == 0) return false;
    text = 0;
    if (before) {
        if (own->GetStars() < kMaxFullStars) return Ask(1340, MESSAGE_STAR_CARD, text);
        return Refuse(1334, text);
    }
    own->SetStars(uint16_t(own->GetStars() + amount));
    return UseUp(1349, position, objectId, text);
}

bool CStageBackpack::UseMannerResetCard(int32_t position, int32_t, int32_t objectId, bool before,
                                        int32_t& text) {
    CAccountChar* own = OwnChar();
    if (own == nullptr) return false;
    text = 0;
    // The two texts differ by whether the value is below 50, but the kind is the same. Yes
    // therefore leads to 50 in both cases, also from a higher value.
    if (before) return Ask(own->m_Manner < kDefaultManner ? 1352 : 1335, MESSAGE_MANNER_RESET, text);
    own->m_Manner = kDefaultManner;
    return UseUp(1350, position, objectId, text);
}

bool CStageBackpack::UseYellChannelCard(int32_t, int32_t, int32_t, bool before, int32_t& text) {
    text = 0;
    // The first pass always refuses, so UseSelected never sends a request for this card. The
    // second pass changes nothing and does not consume it.
    return before ? Refuse(1345, text) : true;
}

bool CStageBackpack::UseRoomOnlyCard(int32_t, int32_t, int32_t, bool before, int32_t& text) {
    text = 0;
    return before ? Refuse(1339, text) : true;
}

bool CStageBackpack::UseMannerCard(int32_t position, int32_t itemId, int32_t objectId, bool before,
                                   int32_t& text) {
    text = 0;
    if (before) {
        text = 1336;
        // The target has to be chosen first, so this pass opens the dialog and stops.
        // OnMessageConfirm sends the request, and the second pass below runs on the answer.
        ShowUseItemDialog(Text(1336), 0x3, MESSAGE_USE_ON_PLAYER);
        return false;
    }
    text = itemId == 8506 ? 1337 : 1338;
    ShowMessage(Filled(text, {m_strTargetName}), BUTTON_OK, MESSAGE_NOTICE);
    ConsumeItem(position, uint32_t(objectId), 17, 1);
    return true;
}

bool CStageBackpack::UseAttributeCard(int32_t position, int32_t itemId, int32_t objectId, bool before,
                                      int32_t& text) {
    CAccountChar* own = OwnChar();
    const int row = AttributeRowOf(itemId);
    if (own == nullptr || row < 0) return false;
    const CAttributeRow& attribute = kAttributeRows[row];
    const std::u16string name = Text(attribute.nameText);
    text = 0;
    if (before) {
        // Below the top level the card is used without a question, so UseSelected sends the
        // request right away.
        if (own->m_Data[kAttributeOffset + size_t(attribute.levelEntry) - 1] < kMaxAttributeLevel)
            return true;
        text = 1368;
        ShowMessage(Filled(1368, {name}), BUTTON_OK, MESSAGE_NOTICE);
        return false;
    }
    // The index lies between 0 and 3 because AttributeRowOf has already placed the item within the
    // row's four cards.
    const uint32_t amount = kAttributeAmounts[itemId - attribute.firstCard];
    int32_t level = 0;
    // A gained level is reported with the new level, otherwise the text names the experience that
    // the card gave.
    if (AddAttributeExp(row, amount, level)) {
        text = 1367;
        ShowMessage(Filled(1367, {name, level}), BUTTON_OK, MESSAGE_NOTICE);
    } else {
        text = 1366;
        ShowMessage(Filled(1366, {name, int32_t(amount)}), BUTTON_OK, MESSAGE_NOTICE);
    }
    ConsumeItem(position, uint32_t(objectId), 17, 1);
    return true;
}

// Unlike a card, a ticket is not consumed: it stays in the bag, marked as started and in use, and
// its id joins the active list. That list is what refuses the same ticket next time.
bool CStageBackpack::UseTicket(int32_t, int32_t itemId, int32_t objectId, bool before, int32_t& text) {
    text = 0;
    if (before) return IsTicketActive(itemId) ? Refuse(1363, text) : true;
    if (CItemObject* object = FindObject(uint32_t(objectId))) {
        SetStarted(*object, true);
        SetInUse(*object, true);
    }
    AddActiveTicket(itemId);
    Notice(1349, text);
    return true;
}

bool CStageBackpack::UseStarBonusTicket(int32_t position, int32_t itemId, int32_t objectId, bool before,
                                        int32_t& text) {
    if (!before) return UseTicket(position, itemId, objectId, false, text);
    text = 0;
    // The same ticket has to be tested before the loop, because the loop covers it too and would
    // offer to replace the ticket with itself.
    if (IsTicketActive(itemId)) return Refuse(1363, text);
    // The three bonus tickets exclude one another. With 9009 active, using 9010 asks first and
    // OnMessageYes sends the request; with none active it goes out at once.
    for (int32_t other = 9009; other <= 9011; ++other)
        if (IsTicketActive(other)) return Ask(1374, MESSAGE_REPLACE_BONUS, text);
    return true;
}
