#pragma once

// What the item screens (backpack, action coach, common shop) share: the game's widget layer
// (gui/shared/GuiWidgets.h) with the item screens' own window set-ups and their signed user data (-1
// for none); the selected character's record and the fields of its block the screens read; the
// fields of an item object record; item icons; the screens' GUI character and drag icon; the
// camera's moves between the room list's shop view and the screens opened from it.
//
// Item ids are looked up whole (the item table has 100000 entries): an id is never cut to its
// low 16 bits, so two items 65536 apart are never taken for each other.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "OrvoGUIEvent.h"
#include "OrvoGUIGeometry.h"
#include "api/ZuriRURIMain.h"
#include "gui/shared/GuiWidgets.h"

class CAccountChar;
class CGUICharacter;
class CGuiStateView;
class CItemInfo;
class CItemObject;
class CStageBase;
class CStageScenePart;
class CTipsPanel;
class Orvo2DRect;
class OrvoNode;

namespace itemscreen {

inline constexpr char kEmptyImage[] = "set:Default image:image";
inline constexpr int kEquipSlots = 12;

// ---- Windows ----

void ShowEnable(const std::string& name, bool visible, bool enabled);
// The user data as a signed number: the item screens keep -1 for "none" in it.
void SetData(const std::string& name, intptr_t value);
intptr_t DataOf(const std::string& name);
intptr_t DataOf(const ORVOGUI::CEventArgs& args);
void SetReadOnly(const std::string& name);
// The four images of the big blue scroll bar, then its sizes and step (both step buttons).
void SetUpBlueScrollbar(const std::string& name, float document, float page, float step);
// The item screens' combo box look: 29-pixel edit box and button, 18-pixel drop list, 8-pixel
// borders, black text and white when selected.
void SetComboLook(ZURIRURI::CWidget combo);

// ---- Account ----

// The selected character's record; null when none is selected.
CAccountChar* OwnChar();
// The new balance of a payment's kind: 0 the selected character's star points, 1 its stars,
// 2 the account's coins (other kinds change nothing).
void ApplyBalance(int32_t paymentKind, int64_t balance);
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
// The days an object of `days` days started at `startDate` (an automation date) has left by
// the server's clock (the local clock without a client): fewer, or none, once days have passed.
// Empty when the date has no calendar time.
std::optional<int64_t> DaysLeft(int64_t days, double startDate);

// ---- Shared objects ----

// The GUI character of the selected character, built over the previous one (which it takes
// over and deletes) or, without one, with the screens' six-entry animation list.
CGUICharacter* BuildOwnCharacter(CGUICharacter* previous);
// Hangs the node under the parent of the part's named node and gives it that node's matrix;
// false (nothing changed) when the part has no such node.
bool PlaceAtNode(OrvoNode& node, const CStageScenePart& part, const char* name);
// The drag icon: a 64-pixel square on the texture of the window's "Image", at the cursor's
// GUI position with y turned over, hung under the view's 2D view. False (nothing hung) without
// texture or 2D view.
bool HangDragIcon(const CGuiStateView& view, Orvo2DRect& icon, const std::string& imageWindow);
// Moves the drag icon to a mouse position of the GUI scaled by the pixel factor.
void MoveDragIcon(Orvo2DRect& icon, float x, float y);
void RemoveDragIcon(Orvo2DRect& icon);

// ---- The room list's shop view ----

// The camera sent back to the room list's shop view.
void FlyToShopList(CGuiStateView& view);
// A back button's way out: the room list entered with its argument, then the camera sent back.
void ReturnToShopList(CGuiStateView& view, int32_t listArgument);
// The end of camera 0's move for a screen opened from the shop view. After the move in (the
// stage's enter argument `in`) the room list is closed and the stage entered with `shown`;
// after the move out (enter argument `out`) the screen `stageId` is closed. False (nothing done)
// for any other camera or argument. The stage's own view does both.
bool ArrivedFromShopList(CStageBase& stage, int camera, int in, int shown);
bool LeftForShopList(const CStageBase& stage, int camera, int out, int32_t stageId);

}  // namespace itemscreen

// Releases the icon schemes of a list of item indices and empties it.
void ItemIconList_Release(std::vector<int32_t>& items);
