/*
 * Gives the social screens free functions for widgets, items, server records, dates and the
 * selected character. They keep no state of their own: each call looks its window up by name, or
 * takes the item, account or application object from a shared accessor. Where the application
 * object, the system info or an item may be null, the helper answers with a fallback instead.
 * Records are plain byte blocks read and written at fixed offsets, so the caller must pass one
 * that reaches past the field it asks for. The character helpers use the same readers and hand out
 * pointers into the account, not copies.
 */
#include "gui/shared/SocialWidgets.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ItemScreenTools.h"
#include "net/KOGClient.h"
#include "net/KOGFieldLayout.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"

namespace social {

// ---- Windows ----

void SetTextColor(const std::string& name, const char* argb) {
    gui::Widget(name).SetProperty("TextColor", argb);
}

void MakeReadOnlyBox(const std::string& box) {
    ZURIRURI::CMultiLineEditboxWidget multi(gui::Widget(box));
    multi.SetReadOnly(true, false);
    multi.SetDynamicLineSpacing(true);
    multi.SetVScrollbarStepLine(true);
}

void SetScrollbar(const std::string& scrollbar, float page, float step) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget(scrollbar));
    bar.SetPageSize(page);
    bar.SetStepSize(step, ZURIRURI::E_SBT_BOTH);
}

void SetScrollbarRange(const std::string& scrollbar, float document, float position) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget(scrollbar));
    bar.SetDocumentSize(document);
    bar.SetScrollPosition(position);
}

int32_t RoundScrollbar(const std::string& scrollbar) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget(scrollbar));
    // The cast drops the fraction, so adding a half first rounds to nearest: 2.4 becomes 2.9 and
    // gives 2, while 2.5 becomes 3.0 and gives 3.
    const int32_t whole = int32_t(bar.GetScrollPosition() + 0.5f);
    bar.SetScrollPosition(float(whole));
    return whole;
}

void PlaceInParent(const std::string& name, float x, float y) {
    ZURIRURI::CWidget window = gui::Widget(name);
    // Position and size are each read twice, in pixels (true) and as a share of the parent
    // (false); comparing the two yields the parent's size and origin without asking for the
    // parent.
    const ORVOGUI::CVector2 screen = window.GetPosition(true), share = window.GetPosition(false);
    const ORVOGUI::CSize pixels = window.GetSize(true), fraction = window.GetSize(false);
    // A window 200 pixels wide that fills 0.25 of its parent means a parent 800 wide. A zero share
    // would divide by zero, so the parent then counts as 0 wide and the position share drops out
    // below.
    const float parentWidth = fraction.width > 0.0f ? pixels.width / fraction.width : 0.0f;
    const float parentHeight = fraction.height > 0.0f ? pixels.height / fraction.height : 0.0f;
    // Subtracting the window's own offset leaves the parent's corner: at pixel 300 with share
    // 0.125 of 800, the corner is 200, and an x of 10 places the window at 210.
    window.SetPosition(screen.x - share.x * parentWidth + x, screen.y - share.y * parentHeight + y, true);
    window.SetClippedByParent(false);
}

// ---- Texts ----

void ShowMessage(CGuiStateView& view, const std::u16string& text) {
    view.ShowText(text);
}

bool FilterMail(std::u16string& text) {
    // An empty text has no first character to pass to the filter, so it counts as clean of
    // forbidden words, as does any text without the application object.
    if (GameApp() == nullptr || text.empty()) return true;
    return GameApp()->FilterMailText(&text[0], u'*');
}

bool NameAllowed(const std::u16string& name) {
    return GameApp() == nullptr || GameApp()->IsNameAllowed(name.c_str());
}

int32_t LanguageId() {
    return GameApp() != nullptr ? GameApp()->GetLanguageId() : 1033;
}

int32_t Edition() {
    return GameApp() != nullptr ? GameApp()->m_Edition : GameShell().GetEdition();
}

// The text is decoded as UTF-8, of which ASCII is a subset, so characters beyond ASCII are
// converted as well.
std::u16string Ascii(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

// ---- Items and icons ----

using itemscreen::Item;

std::string ItemImage(int32_t itemId) {
    CItemInfo* item = itemId != 0 ? Item(itemId) : nullptr;
    if (item == nullptr || !item->LoadIconScheme()) return kDefaultImage;
    return itemscreen::IconImage(*item);
}

std::string ItemImageUnloaded(int32_t itemId) {
    CItemInfo* item = Item(itemId);
    return item != nullptr ? itemscreen::IconImage(*item) : std::string();
}

// The two zeros are a fixed prefix, not padding: icon 7 gives "set:007" and icon 12 gives
// "set:0012". NumberedIconImage pads to five digits instead, so 7 gives "set:00007".
std::string LevelIconImage(int32_t itemId) {
    CItemInfo* item = Item(itemId);
    if (item == nullptr || !item->LoadIconScheme()) return std::string();
    const int number = std::atoi(item->Icon.c_str());
    return gui::Named("set:00%d image:00%d", number, number);
}

std::string NumberedIconImage(int32_t itemId) {
    CItemInfo* item = itemId != 0 ? Item(itemId) : nullptr;
    if (item == nullptr || !item->LoadIconScheme()) return kDefaultImage;
    const int number = std::atoi(item->Icon.c_str());
    return gui::Named("set:%05d image:%05d", number, number);
}

int32_t LevelOfExperience(uint32_t experience) {
    // The cast gives null both when there is no client and when it is of another class; the level
    // is then 1.
    const auto* client = dynamic_cast<const KOGClientSample*>(KOGClient::Instance());
    return client != nullptr ? client->GetLevel(experience) : 1;
}

int32_t LevelIconItem(uint32_t experience) {
    return CSystemInfo::GetLevelIconId(LevelOfExperience(experience));
}

std::u16string ItemName(int32_t itemId) {
    CItemInfo* item = Item(itemId);
    return item != nullptr ? platform::Utf8ToUtf16(item->Name.c_str()) : std::u16string();
}

std::string MannerImage(int32_t manner) {
    // The first matching bound wins, so the bands are up to 0, 1 to 30, 31 to 69, 70 to 99, and
    // 100 or more.
    const char* image = manner <= 0    ? "manner_verybad"
                        : manner <= 30 ? "manner_bad"
                        : manner <= 69 ? "manner_normal"
                        : manner <= 99 ? "manner_good"
                                       : "manner_great";
    return std::string("set:actioncoach_03  image:") + image;
}

std::u16string WinRateText(uint32_t won, uint32_t played) {
    // Must come before the division; a player without games gets a text of its own rather than a
    // rate of zero.
    if (played == 0) return TextWith(2108, {});
    // The rate is counted in tenths of a percent and truncated: 2 wins of 3 give 2000 / 3 = 666,
    // shown as 66.6. The product is taken in 64 bits because won * 1000 passes the 32-bit range
    // from about 4.3 million wins.
    const uint32_t rate = uint32_t(uint64_t(won) * 1000 / played);
    return TextWith(2107, {double(float(rate) * 0.1f)});
}

// ---- Records of the server ----

uint32_t ReadU32(const uint8_t* record, size_t offset) {
    return Block_ReadU32(record, offset);
}

int32_t ReadI32(const uint8_t* record, size_t offset) {
    return Block_ReadI32(record, offset);
}

uint16_t ReadU16(const uint8_t* record, size_t offset) {
    return Block_ReadU16(record, offset);
}

double ReadF64(const uint8_t* record, size_t offset) {
    uint64_t bits = 0;
    // The record holds the lowest byte first, so the loop starts at the highest and shifts it up.
    // Assembling by bytes works on any host byte order and at an unaligned offset; WriteF64 is the
    // exact reverse.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | record[offset + size_t(i)];
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteU32(uint8_t* record, size_t offset, uint32_t value) {
    Block_WriteU32(record, offset, value);
}

void WriteU16(uint8_t* record, size_t offset, uint16_t value) {
    Block_WriteU16(record, offset, value);
}

void WriteF64(uint8_t* record, size_t offset, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) record[offset + size_t(i)] = uint8_t(bits >> (8 * i));
}

// Offsets count bytes but `units` counts two-byte characters, so the default of 32 may read 64
// bytes.
std::u16string ReadName(const uint8_t* record, size_t offset, size_t units) {
    std::u16string text;
    if (record == nullptr) return text;
    for (size_t i = 0; i < units; ++i) {
        const char16_t c = char16_t(Block_ReadU16(record, offset + 2 * i));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

std::string ReadNarrow(const uint8_t* record, size_t offset, size_t bytes) {
    std::string text;
    if (record == nullptr) return text;
    for (size_t i = 0; i < bytes && record[offset + i] != 0; ++i) text.push_back(char(record[offset + i]));
    return text;
}

// The last unit is written as zero whatever the text's length, so 32 units hold at most 31
// characters. Writing the rest as zeros also wipes what a longer earlier name left behind.
void WriteName(uint8_t* record, size_t offset, const std::u16string& text, size_t units) {
    for (size_t i = 0; i < units; ++i)
        Block_WriteU16(record, offset + 2 * i, i + 1 < units && i < text.size() ? uint16_t(text[i]) : 0);
}

// ---- Dates ----

CDate DateOf(double oleDate) {
    // The fields start at zero, and sscanf leaves untouched those it cannot match, so a text in
    // another form yields zeros there.
    CDate date;
    std::sscanf(KOGFormatOleDate(oleDate).c_str(), "%d-%d-%d %d:%d:%d", &date.year, &date.month, &date.day,
                &date.hour, &date.minute, &date.second);
    return date;
}

std::u16string DayText(double oleDate) {
    const CDate date = DateOf(oleDate);
    char text[48];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.year, date.month, date.day);
    return Ascii(text);
}

// ---- The selected character ----

CAccountChar* OwnCharacter() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

int32_t OwnCharacterId() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->GetLocalCharacterId() : -1;
}

std::u16string OwnName() {
    const CAccountChar* own = OwnCharacter();
    return own != nullptr ? ReadName(own->m_Data, 4) : std::u16string();
}

int32_t OwnGroup() {
    return int32_t(gui::CurrentChannelNumber());
}

CAccountChar* AccountCharacter(uint32_t id) {
    // -1 stands for "no character" in OwnCharacterId, so it is turned away before it can be
    // compared with the slots.
    if (SYSTEMINFO == nullptr || int32_t(id) == -1) return nullptr;
    CAccountInfo& account = SYSTEMINFO->m_Account;
    for (int slot = 0; slot < kAccountCharCount; ++slot)
        if (account.GetCharacterNumber(slot) == int32_t(id)) return &account.m_Chars[slot];
    return nullptr;
}

void ClearClubFields(CAccountChar& character) {
    Block_WriteU32(character.m_Data, kClubPointsOffset, 0);
    Block_WriteU32(character.m_Data, kClubValueOffset, 0);
    std::memset(character.m_Data + kBonusExpiryOffset, 0, 8);
    // One run of ten bytes, 1080 to 1089: the class, the uniform flag and eight power levels. A
    // field added to this run must stay below kClubFieldsEnd to be cleared with it.
    std::memset(character.m_Data + kClubClassOffset, 0, kClubFieldsEnd - kClubClassOffset);
}

void WornItems(const CAccountChar& character, uint32_t items[12]) {
    for (int slot = 0; slot < 12; ++slot) {
        const uint32_t object = character.GetEquippedObject(slot);
        // Object 0 and an object absent from the inventory both end up as end(), so a single test
        // below picks the slot's default item for either case.
        const auto found = object != 0 ? character.m_Inventory.find(object) : character.m_Inventory.end();
        items[slot] = found != character.m_Inventory.end() ? Block_ReadU32(found->second.m_Record, 4)
                                                           : character.GetDefaultItem(slot);
    }
}

}  // namespace social
