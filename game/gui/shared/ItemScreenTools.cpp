/*
 * Reads and writes the state the item screens share, through the global SYSTEMINFO, the GUI widget
 * layer and the raw bytes of item object records. Ids and records come in from a screen, are
 * checked against the tables, and go out as widget settings, dates or scene nodes. Date helpers
 * turn automation dates into clock seconds and back by way of calendar fields. The drag icon is
 * hung, moved and removed by three functions that use the icon's parent as the sign of whether it
 * is shown. The shop list functions start a move of camera 0 and react when one has ended.
 */
#include "gui/shared/ItemScreenTools.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Math/OrvoColor.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoNode.h"
#include "api/ZuriRURIWidgets.h"
#include "data/BlockField.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUIAnimList.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/inputtypes.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"

namespace itemscreen {

namespace {

// Character block fields.
constexpr size_t kMemberFlagOffset = 956;
// Item object record fields.
constexpr size_t kDurationOffset = 22;
// An eight-byte double in bytes 24 to 31, so it ends just where the overdue flag begins.
constexpr size_t kStartDateOffset = 24;
constexpr size_t kOverdueOffset = 32;
constexpr size_t kInUseOffset = 33;
constexpr size_t kStartedOffset = 35;

constexpr double kOleUnixEpoch = 25569.0;  // 1 January 1970 as an automation date
constexpr int64_t kSecondsPerDay = 86400;
constexpr float kDragHalfSize = 32.0f;

}  // namespace

// ---- Windows ----

void ShowEnable(const std::string& name, bool visible, bool enabled) {
    ZURIRURI::CWidget window = gui::Widget(name);
    window.SetVisible(visible);
    window.SetEnabled(enabled);
}

// The casts carry -1 through the unsigned user data unchanged: it is stored with all bits set and
// DataOf turns it back into -1.
void SetData(const std::string& name, intptr_t value) {
    gui::SetUserData(name, uintptr_t(value));
}

intptr_t DataOf(const std::string& name) {
    return intptr_t(gui::UserData(name));
}

intptr_t DataOf(const ORVOGUI::CEventArgs& args) {
    return intptr_t(gui::EventUserData(args));
}

void SetReadOnly(const std::string& name) {
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget(name)).SetReadOnly(true);
}

// The look is applied before the sizes, and the one step goes to both buttons.
void SetUpBlueScrollbar(const std::string& name, float document, float page, float step) {
    gui::BigScrollbarLook(name);
    ZURIRURI::CScrollbarWidget bar(gui::Widget(name));
    bar.SetDocumentSize(document);
    bar.SetPageSize(page);
    bar.SetStepSize(step, ZURIRURI::E_SBT_BOTH);
}

void SetComboLook(ZURIRURI::CWidget combo) {
    const char* const properties[][2] = {
        {"EditboxHeight", "29"},
        {"DropListSubWidth", "18"},
        {"ButtonWidth", "29"},
        {"EditboxBorderWidthX", "8"},
        {"DropListBorderWidthX", "8"},
        {"DropListBorderWidthY", "8"},
        {"NormalEditTextColor", "FF000000"},
        {"SelectedEditTextColor", "FFFFFFFF"},
    };
    for (const auto& property : properties) combo.SetProperty(property[0], property[1]);
}

// ---- Account ----

CAccountChar* OwnChar() {
    // Also null while SYSTEMINFO does not exist yet, so callers need only this one test.
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

// Kinds 0 and 1 need a selected character and do nothing without one; kind 2 belongs to the
// account and is stored even when no character is selected.
void ApplyBalance(int32_t paymentKind, int64_t balance) {
    CAccountChar* own = OwnChar();
    if (own != nullptr && paymentKind == 0) own->SetStarPoints(int32_t(balance));
    if (own != nullptr && paymentKind == 1) own->SetStars(uint16_t(balance));
    if (SYSTEMINFO != nullptr && paymentKind == 2) SYSTEMINFO->m_Account.SetBalance(int32_t(balance));
}

// The range is tested on the 64-bit value before it is narrowed: 4294967297 is refused here, while
// a cast made first would turn it into item 1.
CItemInfo* Item(int64_t itemId) {
    if (SYSTEMINFO == nullptr || itemId < 0 || itemId >= kItemTableSize) return nullptr;
    return SYSTEMINFO->GetItemInfo(int32_t(itemId));
}

std::string IconImage(const CItemInfo& item) {
    const std::string icon = item.Icon.c_str() != nullptr ? item.Icon.c_str() : "";
    return "set:" + icon + " image:" + icon;
}

// Array parameters are plain pointers to the compiler, so both arrays must really have kEquipSlots
// entries; every one of them is written.
void EquipLists(const CAccountChar& character, uint32_t objects[kEquipSlots], uint32_t base[kEquipSlots]) {
    for (int i = 0; i < kEquipSlots; ++i) {
        objects[i] = character.GetEquippedObject(i);
        base[i] = character.GetDefaultItem(i);
    }
}

uint32_t ExperiencePoints(const CAccountChar& character) {
    return character.GetExperience();
}

uint8_t MemberFlag(const CAccountChar& character) {
    return character.m_Data[kMemberFlagOffset];
}

// ---- Item object record fields ----

uint16_t Duration(const CItemObject& object) {
    return Block_ReadU16(object.m_Record, kDurationOffset);
}

// Copied byte by byte, because a position inside a byte record need not be aligned for a double.
double StartDate(const CItemObject& object) {
    double date = 0.0;
    std::memcpy(&date, object.m_Record + kStartDateOffset, sizeof date);
    return date;
}

bool IsOverdue(const CItemObject& object) {
    return object.m_Record[kOverdueOffset] != 0;
}

bool IsInUse(const CItemObject& object) {
    return object.m_Record[kInUseOffset] != 0;
}

bool IsStarted(const CItemObject& object) {
    return object.m_Record[kStartedOffset] != 0;
}

void SetInUse(CItemObject& object, bool on) {
    object.m_Record[kInUseOffset] = on ? 1 : 0;
}

void SetStarted(CItemObject& object, bool on) {
    object.m_Record[kStartedOffset] = on ? 1 : 0;
}

// Dates that are not finite, negative or past the upper limit give 0 before any conversion, so the
// rounding below works on a number that fits.
int64_t OleDateToSeconds(double date) {
    // The date's calendar fields, read as the local clock's.
    if (!std::isfinite(date) || date < 0.0 || date > 2958465.0) return 0;  // beyond 9999-12-31
    // Rounded, since a time of day is seldom an exact binary fraction and cutting could lose a
    // second. 25570.5 gives 1.5 * 86400 = 129600, which is noon on 2 January 1970.
    const std::time_t asUtc = std::time_t(std::llround((date - kOleUnixEpoch) * double(kSecondsPerDay)));
    std::tm calendar{};
    if (gmtime_r(&asUtc, &calendar) == nullptr) return 0;
    // gmtime_r has set this to 0, meaning no summer time; -1 lets mktime decide for that date, or
    // summer dates would come out an hour off.
    calendar.tm_isdst = -1;
    return int64_t(std::mktime(&calendar));
}

std::optional<int64_t> DaysLeft(int64_t days, double startDate) {
    // The automation date as a calendar time, read as the local clock's.
    const std::time_t asUtc = std::time_t((startDate - kOleUnixEpoch) * kSecondsPerDay);
    std::tm calendar{};
    if (gmtime_r(&asUtc, &calendar) == nullptr) return std::nullopt;
    calendar.tm_isdst = -1;
    const std::time_t local = std::mktime(&calendar);
    const int64_t now = GAMECLIENT != nullptr ? GAMECLIENT->GetServerTime() : int64_t(std::time(nullptr));
    // Whole days only: 302400 seconds since the start are 3.5 days and count as 3, so 7 days leave
    // 4. The result goes below zero once more days have passed than the object had.
    return days - (now - int64_t(local)) / kSecondsPerDay;
}

// The local calendar fields are read as if they were UTC, which keeps the local time of day in the
// fraction. Two hours ahead of UTC, second 0 is 02:00, so 7200 / 86400 is added to 25569.
double SecondsToOleDate(int64_t seconds) {
    const std::time_t at = std::time_t(seconds);
    std::tm local{};
    if (localtime_r(&at, &local) == nullptr) return 0.0;
    const std::time_t asUtc = timegm(&local);
    return kOleUnixEpoch + double(asUtc) / double(kSecondsPerDay);
}

// ---- Shared objects ----

CGUICharacter* BuildOwnCharacter(CGUICharacter* previous) {
    // Without a selected character the lists stay all zero and the build still runs.
    uint32_t objects[kEquipSlots] = {}, base[kEquipSlots] = {};
    if (const CAccountChar* own = OwnChar()) EquipLists(*own, objects, base);
    const CGUIAnimList list = IdleClips();
    return CGUICharacter::BuildFromObjects(previous, objects, base, previous != nullptr ? nullptr : &list);
}

bool PlaceAtNode(OrvoNode& node, const CStageScenePart& part, const char* name) {
    if (part.m_pRoot == nullptr) return false;
    OrvoNode* mark = OrvoNode::DynamicCast(part.m_pRoot->GetSubHierarchy(OrvoString(name)));
    if (mark == nullptr || mark->GetParent() == nullptr) return false;
    // The matrix copied below is relative to the parent, so the node must share the mark's parent.
    // It leaves its old parent first, and is left alone when it already hangs there.
    if (node.GetParent() != mark->GetParent()) {
        if (node.GetParent() != nullptr) node.GetParent()->RemoveChild(&node);
        mark->GetParent()->AddChild(&node);
    }
    node.SetMatrix(mark->GetMatrix());
    return true;
}

bool HangDragIcon(const CGuiStateView& state, Orvo2DRect& icon, const std::string& imageWindow) {
    Orvo2DView* view = state.Get2DView();
    if (view == nullptr || !gui::Exists(imageWindow)) return false;
    // Textures are the engine's only while the GUI draws through the engine.
    if (ZURIRURI::GetOrvoGLRenderEntity() == nullptr) return false;
    // The property's texture comes back untyped; the cast holds only under the engine's renderer,
    // which the test above makes sure of.
    auto* texture =
        static_cast<OrvoTexturePtr*>(gui::Widget(imageWindow).GetTextureByProperty("Image", nullptr));
    if (texture == nullptr || texture->IsNull()) return false;
    // Stays at the origin when there is no game system to ask.
    ORVO_SPoint cursor = {0, 0};
    if (GameSystem() != nullptr) GameSystem()->GetCursorGuiPos(cursor);
    icon.SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    icon.SetXY(-kDragHalfSize, kDragHalfSize, kDragHalfSize, -kDragHalfSize);
    icon.SetTexture(*texture);
    icon.Identity();
    icon.Translate(float(cursor.x), -float(cursor.y), 0.0f);
    // An icon that already hangs somewhere is only given its new texture and place, never added a
    // second time.
    if (icon.GetParent() == nullptr) view->AddChild(&icon);
    return true;
}

void MoveDragIcon(Orvo2DRect& icon, float x, float y) {
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    ZURIRURI::GetCurrentPixelFactor(factor);
    // Reset first, because each position is absolute and translations would otherwise add up. A
    // mouse at (100, 50) with factor 1.5 puts the icon at (150, -75).
    icon.Identity();
    icon.Translate(x * factor.x, -(y * factor.y), 0.0f);
}

void RemoveDragIcon(Orvo2DRect& icon) {
    if (icon.GetParent() != nullptr) icon.GetParent()->RemoveChild(&icon);
}

void FlyToShopList(CGuiStateView& view) {
    view.PlayCameraAnimation(0, "camera_list_shop", false);
}

// The move uses camera 0, the only camera whose end LeftForShopList reacts to.
void ReturnToShopList(CGuiStateView& view, int32_t listArgument) {
    view.ChangeStage(STAGE_ROOMLIST, listArgument);
    view.PlayCameraAnimation(0, "camera_list_shop", false);
}

bool ArrivedFromShopList(CStageBase& stage, int camera, int in, int shown) {
    if (camera != 0 || stage.GetEnterArgument() != in) return false;
    stage.View().CloseStage(STAGE_ROOMLIST);
    // The room list is closed before the stage is entered again with the argument for its shown
    // state.
    stage.OnEnter(shown);
    return true;
}

bool LeftForShopList(const CStageBase& stage, int camera, int out, int32_t stageId) {
    if (camera != 0 || stage.GetEnterArgument() != out) return false;
    stage.View().CloseStage(stageId);
    return true;
}

}  // namespace itemscreen

// Indices without an item are skipped; an index listed twice has its scheme unloaded twice.
void ItemIconList_Release(std::vector<int32_t>& items) {
    for (int32_t index : items)
        if (CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(index) : nullptr)
            item->UnloadIconScheme();
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<int32_t>().swap(items);
}
