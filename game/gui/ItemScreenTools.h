#pragma once

// What the item screens (backpack, action coach, common shop) share: windows by formatted
// name, images, user data and the mouse of an event; the selected character's record and the
// fields of its block the screens read; the fields of an item object record; item icons; the
// screens' GUI character and drag icon; and the common message box's font.
//
// Item ids are looked up whole (the item table has 100000 entries): an id is never cut to its
// low 16 bits, so two items 65536 apart are never taken for each other.

#include <cstdint>
#include <string>

#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"
#include "api/ZuriRURIMain.h"

class CAccountChar;
class CGUICharacter;
class CItemInfo;
class CItemObject;
class CStageScenePart;
class CTipsPanel;
class Orvo2DRect;
class OrvoNode;

namespace itemscreen {

inline constexpr char kEmptyImage[] = "set:Default image:image";
inline constexpr int kEquipSlots = 12;

// ---- Windows ----

std::string Numbered(const char* format, int n);
ZURIRURI::CWidget Widget(const std::string& name);
bool Exists(const std::string& name);
void Show(const std::string& name, bool visible);
void Enable(const std::string& name, bool enabled);
void ShowEnable(const std::string& name, bool visible, bool enabled);
bool IsVisible(const std::string& name);
void SetImage(const std::string& name, const std::string& image);
std::string ImageOf(const std::string& name);
void SetData(const std::string& name, intptr_t value);
intptr_t DataOf(const std::string& name);
void SetTextW(const std::string& name, const std::u16string& text);
std::u16string TextOf(const std::string& name);
void SetReadOnly(const std::string& name);
void SetSelected(const std::string& name, bool selected);
// The four images of the big blue scroll bar, then its sizes and step (both step buttons).
void SetUpBlueScrollbar(const std::string& name, float document, float page, float step);

// ---- Event arguments ----

uint32_t Button(const ORVOGUI::CEventArgs& args);
ORVOGUI::CVector2 Mouse(const ORVOGUI::CEventArgs& args);
ZURIRURI::CWidget WidgetOf(const ORVOGUI::CEventArgs& args);
intptr_t DataOf(const ORVOGUI::CEventArgs& args);
// The window's name; empty when the event names none.
std::string NameOf(const ORVOGUI::CEventArgs& args);

// ---- Account ----

// The selected character's record; null when none is selected.
CAccountChar* OwnChar();
// The item of an id, or null (ids outside the table included).
CItemInfo* Item(int64_t itemId);
// "set:<icon> image:<icon>".
std::string IconImage(const CItemInfo& item);
// Character block fields.
void EquipLists(const CAccountChar& character, uint32_t objects[kEquipSlots], uint32_t base[kEquipSlots]);
uint32_t ExperiencePoints(const CAccountChar& character);
uint8_t MemberFlag(const CAccountChar& character);

// ---- Item object record fields ----

uint16_t Duration(const CItemObject& object);
double StartDate(const CItemObject& object);
bool IsOverdue(const CItemObject& object);
bool IsInUse(const CItemObject& object);
bool IsStarted(const CItemObject& object);
void SetInUse(CItemObject& object, bool on);
void SetStarted(CItemObject& object, bool on);
// An automation date (days from 1899-12-30, local time) as calendar seconds, and back.
int64_t OleDateToSeconds(double date);
double SecondsToOleDate(int64_t seconds);

// ---- Shared objects ----

CTipsPanel* Tips();
// The size-16 font of the common message box.
const char* MessageFont();
// The GUI character of the selected character, built over the previous one (which it takes
// over and deletes) or, without one, with the screens' six-entry animation list.
CGUICharacter* BuildOwnCharacter(CGUICharacter* previous);
// Hangs the node under the parent of the part's named node and gives it that node's matrix;
// false (nothing changed) when the part has no such node.
bool PlaceAtNode(OrvoNode& node, const CStageScenePart& part, const char* name);
// The drag icon: a 64-pixel square on the texture of the window's "Image", at the cursor's
// GUI position with y turned over, hung under the GUI state's 2D view. False (nothing hung)
// without texture or view.
bool HangDragIcon(Orvo2DRect& icon, const std::string& imageWindow);
// Moves the drag icon to a mouse position of the GUI scaled by the pixel factor.
void MoveDragIcon(Orvo2DRect& icon, float x, float y);
void RemoveDragIcon(Orvo2DRect& icon);

}  // namespace itemscreen
