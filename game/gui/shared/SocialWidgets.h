#pragma once

// What the social screens (club, mailbox, friend list, player list, achievements, mail to the
// game masters) share: the game's widget layer (gui/shared/GuiWidgets.h) with these screens' colours,
// edit boxes and scroll bars, the texts of the string table (filled with values, never used as printf
// formats), item and level icons, the bounded reading of the records the server sends, dates
// and the selected character's fields they read and write.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "OrvoGUIEvent.h"
#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"
#include "data/AccountInfo.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"

class CGuiStateView;

namespace social {

// ---- Windows ----

// The "TextColor" property, an ARGB hex text ("FF0044AB").
void SetTextColor(const std::string& name, const char* argb);
// A read-only multi-line box with dynamic line spacing that scrolls by lines.
void MakeReadOnlyBox(const std::string& box);
// A scroll bar's page and step sizes, its document size and position.
void SetScrollbar(const std::string& scrollbar, float page, float step);
void SetScrollbarRange(const std::string& scrollbar, float document, float position);
// A scroll position rounded to the nearest whole number; the bar is set to it.
int32_t RoundScrollbar(const std::string& scrollbar);
// A window x and y pixels from its parent's top left corner (a place the screen gives in the
// pixels of the area it stands in), drawn whole even where that lies over its parent's edge.
void PlaceInParent(const std::string& name, float x, float y);

inline const std::string kDefaultImage = "set:Default image:image";

// ---- Texts ----

inline std::u16string Text(int32_t id) {
    return GuiText(id);
}
inline std::u16string TextWith(int32_t id, std::initializer_list<CGuiTextValue> values) {
    return GuiText_Format(GuiText(id), values);
}
// The common message box of the view's GUI state with a text (the settings' message font).
void ShowMessage(CGuiStateView& view, const std::u16string& text);
inline void ShowMessage(CGuiStateView& view, int32_t textId) {
    ShowMessage(view, Text(textId));
}
// The mail word filter (mask "*") in place; false when it found forbidden words. Without the
// application object nothing is filtered.
bool FilterMail(std::u16string& text);
// Whether a name is one players may take (the name filter); true without the application.
bool NameAllowed(const std::u16string& name);
// The user-interface language id (text 109), 1033 without the application object.
int32_t LanguageId();
// The application's edition number.
int32_t Edition();
std::u16string Ascii(const std::string& text);

// ---- Items and icons ----

// "set:<icon> image:<icon>" of an item whose record exists and whose icon scheme loads (one
// reference more on each call), else the default image.
std::string ItemImage(int32_t itemId);
// The same without loading the scheme; empty for an item the table does not hold.
std::string ItemImageUnloaded(int32_t itemId);
// "set:00<n> image:00<n>" of a level icon item whose scheme loads, with n its icon number;
// empty when it does not load.
std::string LevelIconImage(int32_t itemId);
// "set:%05d image:%05d" the same way (the club emblems of the player cards).
std::string NumberedIconImage(int32_t itemId);
// The level of experience points, its icon item id and that item's name.
int32_t LevelOfExperience(uint32_t experience);
int32_t LevelIconItem(uint32_t experience);
std::u16string ItemName(int32_t itemId);
// Manner points as the cards' image ("set:actioncoach_03  image:manner_good").
std::string MannerImage(int32_t manner);
// The win rate as the cards write it (texts 2107 and 2108).
std::u16string WinRateText(uint32_t won, uint32_t played);

// ---- Records of the server ----

uint32_t ReadU32(const uint8_t* record, size_t offset);
int32_t ReadI32(const uint8_t* record, size_t offset);
uint16_t ReadU16(const uint8_t* record, size_t offset);
double ReadF64(const uint8_t* record, size_t offset);
void WriteU32(uint8_t* record, size_t offset, uint32_t value);
void WriteU16(uint8_t* record, size_t offset, uint16_t value);
void WriteF64(uint8_t* record, size_t offset, double value);
// A UTF-16 text of at most `units` units at the offset, ended early by a zero unit; a field
// that lacks its terminator ends at its size.
std::u16string ReadName(const uint8_t* record, size_t offset, size_t units = 32);
// A narrow text of at most `bytes` bytes, ended early by a zero byte.
std::string ReadNarrow(const uint8_t* record, size_t offset, size_t bytes);
// A text into a fixed field of 32 units: cut, zero-terminated, zero-padded.
void WriteName(uint8_t* record, size_t offset, const std::u16string& text, size_t units = 32);

// ---- Dates ----

struct CDate {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// An OLE automation date (days since 1899-12-30) as a calendar date.
CDate DateOf(double oleDate);
// "%04d/%02d/%02d".
std::u16string DayText(double oleDate);

// ---- The selected character ----

// Fields of the character block the social screens read and write.
inline constexpr size_t kFriendModeOffset = 948;
inline constexpr size_t kClubIdOffset = 1056;
inline constexpr size_t kClubPointsOffset = 1060;
inline constexpr size_t kClubValueOffset = 1064;
inline constexpr size_t kBonusExpiryOffset = 1072;
inline constexpr size_t kClubClassOffset = 1080;
inline constexpr size_t kShowUniformOffset = 1081;
inline constexpr size_t kPowerLevelsOffset = 1082;
inline constexpr size_t kClubFieldsEnd = 1090;

CAccountChar* OwnCharacter();
// -1 without a selected character.
int32_t OwnCharacterId();
std::u16string OwnName();
// The group number of the current lobby (lobbies of one group see each other).
int32_t OwnGroup();
// The account's character record of an id; null when none has it.
CAccountChar* AccountCharacter(uint32_t id);
// A character's club fields back to none (points, value, bonus expiry, class, uniform flag and
// the eight power levels); the club id stays.
void ClearClubFields(CAccountChar& character);
// The twelve item ids a character wears: the equipped objects' items, else the slot defaults.
void WornItems(const CAccountChar& character, uint32_t items[12]);

}  // namespace social
