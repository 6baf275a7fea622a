/*
 * Runs the screen where the player browses the moves he owns, puts them into slots and watches a
 * movie of the selected one. Cells and slots carry a bag position as window user data, and
 * m_Selection, ObjectAt and the requests all speak in those positions. Handlers change the tab,
 * first row or selection and redraw through the Refresh methods; Update then starts the wanted
 * movie and sets the check marks. Equip, unload and move requests go out through the game client,
 * and their answers come back through OnItemEvent, which opens m_bGate again. A full redraw runs
 * scrollbar, icons, then info, because the scrollbar may change the first row the icons are laid
 * out from.
 */
#include "gui/progress/StageSkill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoColor.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Shader/OrvoTexture.h"
#include "api/ZuriRURICommon.h"
#include "api/ZuriRURIWidgets.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ProgressAccount.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "kernel/print.h"
#include "platform/TextCodec.h"
#include "state/GameContext.h"
#include "system/GameClient.h"
#include "system/GameSystem.h"
#include "system/OrvoMovieTexture.h"
#include "system/PendingRequests.h"

namespace {

using gui::Exists;
using gui::MouseButton;
using gui::Named;
using gui::SetUserData;

// Bag positions below this are the equipped slots, and positions from it on are the grid of owned
// moves. That one comparison decides between equip and remove throughout the screen.
constexpr int kFirstOwned = 100;
constexpr int kColumns = 4;
constexpr int kShownRows = 3;
// Positions within the special bag (tab 0); kUltraSlot is the single slot of the ultra bag (tab
// 1). OnMouseDragEnd repeats these numbers as plain ranges, so both places must change together.
constexpr uint16_t kSpecialSlots[3] = {14, 15, 16};
constexpr uint16_t kUltraSlot = 13;
constexpr int32_t kLastItem = 100000;
constexpr float kDragAlpha = 0.7f, kDraggingAlpha = 0.5f;
constexpr float kDragHalf = 32.0f;
constexpr uint32_t kFramePriority = 50;
constexpr const char* kDefaultImage = "set:Default image:image";

// Whether the game has asked for its first demonstration yet: the first one waits a frame.
struct CMoviePrimed {
    bool m_bPrimed = false;
};

// The window shown and enabled together, when it exists.
void Enable(const std::string& window, bool on) {
    if (!Exists(window)) return;
    ZURIRURI::CWidget w = gui::Widget(window);
    w.SetVisible(on);
    w.SetEnabled(on);
}

// A missing window gives all ones, which reads as -1 once narrowed to int32_t and lies above
// INT16_MAX as uint32_t, so OnMouseDragEnd rejects it as a target.
uintptr_t UserDataOf(const std::string& window) {
    return Exists(window) ? gui::UserData(window) : uintptr_t(-1);
}

// Null for an id outside 1 to kLastItem or before the item data exists, so callers can pass 0 for
// "no item" and test only the result.
CItemInfo* ItemOf(int32_t itemId) {
    if (SYSTEMINFO == nullptr || itemId < 1 || itemId > kLastItem) return nullptr;
    return SYSTEMINFO->GetItemInfo(itemId);
}

// The pointer leads into the character's inventory, so look it up again by id rather than keep it
// across frames.
const CItemObject* ObjectOf(const CAccountChar& c, uint32_t objectId) {
    const auto object = c.m_Inventory.find(objectId);
    return object != c.m_Inventory.end() ? &object->second : nullptr;
}

// 800 by 600 stands in while there are no settings.
float ScreenWidth() {
    return SETTINGS != nullptr ? float(SETTINGS->m_ScreenWidth) : 800.0f;
}
float ScreenHeight() {
    return SETTINGS != nullptr ? float(SETTINGS->m_ScreenHeight) : 600.0f;
}

}  // namespace

// ---- Shared with the training screen ----

std::unique_ptr<CGUICharacter> Progress_BuildShopModel(CStageBase& stage,
                                                       std::unique_ptr<CGUICharacter> previous) {
    // With no selected character the model handed in goes straight back, so the caller's pointer
    // survives the std::move.
    const CAccountChar* own = progress::SelectedCharacter();
    if (own == nullptr) return previous;
    uint32_t objects[CGUICharacter::kSlots], parts[CGUICharacter::kSlots];
    for (int i = 0; i < CGUICharacter::kSlots; ++i) {
        objects[i] = progress::EquippedObject(*own, i);
        parts[i] = progress::DefaultPart(*own, i);
    }
    const CGUIAnimList animations = IdleClips();
    // Only a first build gets the idle clips. The choice has to come before the release below,
    // which leaves previous null and would make a rebuild look like a first build.
    const CGUIAnimList* list = previous == nullptr ? &animations : nullptr;
    std::unique_ptr<CGUICharacter> model(
        CGUICharacter::BuildFromObjects(previous.release(), objects, parts, list));
    OrvoNode* root = stage.GetScenePart(0).m_pRoot;
    OrvoNode* place = root != nullptr
                          ? OrvoNode::DynamicCast(root->GetSubHierarchy(OrvoString("player_shop_node")))
                          : nullptr;
    // The place node only marks a spot: the model becomes its sibling and takes over its matrix. A
    // model that already has a parent is left where it stands.
    if (model != nullptr && place != nullptr && place->GetParent() != nullptr &&
        model->GetParent() == nullptr) {
        place->GetParent()->AddChild(model.get());
        model->SetMatrix(place->GetMatrix());
    }
    return model;
}

// Handles the three arguments under which the widgets stay hidden and returns true for them, so
// that the caller stops there. Leaving also starts the camera's flight back, and entering builds
// the model so that it is there while the camera approaches.
bool Progress_EnterHidden(CStageBase& stage, int argument) {
    if (argument != STAGEENTER_ENTERING && argument != STAGEENTER_LEAVING && argument != STAGEENTER_HIDDEN)
        return false;
    if (argument == STAGEENTER_LEAVING) itemscreen::FlyToShopList(stage.View());
    ShowWidgetChildren(stage.View(), OrvoString(stage.GetName()), false);
    if (argument == STAGEENTER_ENTERING) stage.BuildPlayerModel();
    return true;
}

// Arrival is tried first; only a camera move that was not an arrival is taken as the departure to
// the shop list.
void Progress_CameraMoveOver(CStageBase& stage, int camera, int32_t stageId) {
    if (!itemscreen::ArrivedFromShopList(stage, camera, STAGEENTER_ENTERING, STAGEENTER_SHOWN))
        itemscreen::LeftForShopList(stage, camera, STAGEENTER_LEAVING, stageId);
}

CStageSkill::CStageSkill() : CProgressStage(STAGE_SKILL, kShopSceneFile) {
    static const CStageHandlerEntry<CStageSkill> kHandlers[] = {
        {"OnMouseClickDone", &CStageSkill::OnClickDone},
        {"OnMouseClickTab", &CStageSkill::OnClickTab},
        {"OnMouseClickIcon", &CStageSkill::OnClickIcon},
        {"OnMouseEnterIcon", &CStageSkill::OnEnterIcon},
        {"OnMouseLeaveIcon", &CStageSkill::OnLeaveIcon},
        {"OnMouseMoveIcon", &CStageSkill::OnMoveIcon},
        {"OnMouseClickRemove", &CStageSkill::OnClickRemove},
        {"OnMouseClickEquip", &CStageSkill::OnClickEquip},
        {"OnBigBlueScrollbarPosChanged", &CStageSkill::OnScroll},
    };
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_pDragIcon = std::make_unique<Orvo2DRect>(OrvoString("skill_drag_icon"));
    // The square is centred on its own origin, 32 to either side, so translating it to the cursor
    // puts its middle under the pointer.
    m_pDragIcon->SetXY(-kDragHalf, kDragHalf, kDragHalf, -kDragHalf);
    m_pDragIcon->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, kDragAlpha));
}

CStageSkill::~CStageSkill() {
    Release();
}

// ---- Stage operations ----

void CStageSkill::OnCreate() {
    CProgressStage::OnCreate();
    if (Exists("skill_gray_temp")) {
        ZURIRURI::CWidget area = gui::Widget("skill_gray_temp");
        const ORVOGUI::CVector2 p = area.GetPosition(false);
        const ORVOGUI::CSize s = area.GetSize(false);
        const float w = ScreenWidth(), h = ScreenHeight();
        m_pFrame = std::make_unique<Orvo2DRect>(OrvoString("skill_frame"));
        // The widget's position and size are fractions of the screen, and the 2D view counts y
        // downwards as negative. At 800 by 600, a position of (0.5, 0.25) and a size of (0.25,
        // 0.5) give left 400, top -150, right 605 (5 wider) and bottom -450.
        m_pFrame->SetXY(w * p.x, -(h * p.y), w * (p.x + s.width) + 5.0f, -(h * p.y) - h * s.height);
        m_pFrame->SetTexture(OrvoString("gui_kuang_temp.png"));
        m_pFrame->SetUV(0.69921875f, 0.81640625f, 0.71875f, 0.8359375f);
        m_pFrame->SetRenderPriority(kFramePriority);
        if (Get2DView() != nullptr) Get2DView()->AddChild(m_pFrame.get());
    }
    // Each cell's picture lies over its cell: the pointer goes through it, so that the cell
    // itself hears the pointer come in, and a click selects the move under it.
    std::vector<std::string> pictures = {"skill_say_ua0_label"};
    for (int i = 0; i < kGridCells; ++i) pictures.push_back(Named("skill_select%d_label", i));
    for (int i = 0; i < 3; ++i) pictures.push_back(Named("skill_say_sa%d_label", i));
    for (const std::string& picture : pictures) gui::Widget(picture).SetEnabled(false);
    m_bMovieWanted = false;
    m_bPlaceholder = true;
    m_nTab = 0;
}

void CStageSkill::OnEnter(int argument) {
    CStageBase::OnEnter(argument);
    if (argument == STAGEENTER_HIDDEN) ReleaseIcons();
    if (Progress_EnterHidden(*this, argument)) return;
    if (argument != STAGEENTER_SHOWN && argument != STAGEENTER_DIRECT) {
        // An argument not known here is treated as leaving. The nested call ends in
        // Progress_EnterHidden, so it goes one level deep.
        OnEnter(STAGEENTER_LEAVING);
        return;
    }
    ShowWidgetChildren(View(), OrvoString(GetName()), true);
    BuildPlayerModel();
    // Showing the screen starts from scratch: gate open, no drag, first tab, both tabs at the top
    // with nothing selected (-1).
    m_bGate = true;
    m_nTab = 0;
    m_nDragged = 0;
    for (int tab = 0; tab < 2; ++tab) {
        m_FirstRow[tab] = 0;
        m_Selection[tab] = -1;
    }
    // From here on a window's user data is the bag position it stands for. RefreshIcons rewrites
    // the grid cells' values on scrolling, while the slots keep theirs.
    for (int i = 0; i < kGridCells; ++i) SetUserData(Named("skill_select%d", i), uintptr_t(kFirstOwned + i));
    for (int i = 0; i < 3; ++i) SetUserData(Named("skill_say_sa%d", i), kSpecialSlots[i]);
    SetUserData("skill_say_ua0", kUltraSlot);
    ZURIRURI::CMultiLineEditboxWidget(gui::Widget("skill_info_text")).SetReadOnly(true);
    ZURIRURI::CEditboxWidget(gui::Widget("skill_fury_text")).SetReadOnly(true);
    itemscreen::SetUpBlueScrollbar("skill_big_blue_scrollbar", 1.0f, 3.0f, 1.0f);
    SelectTab(0);
    // The two backgrounds are hidden only for the moment; Update shows the current tab's one while
    // m_bPlaceholder is set.
    for (const char* window : {"skill_gray_temp", "skill_skill_bg0", "skill_skill_bg1"})
        gui::Show(window, false);
}

void CStageSkill::OnCameraAnimaionOver(int camera) {
    Progress_CameraMoveOver(*this, camera, STAGE_SKILL);
}

void CStageSkill::BuildPlayerModel() {
    m_pModel = Progress_BuildShopModel(*this, std::move(m_pModel));
}

void CStageSkill::Release() {
    ReleaseIcons();
    DestroyMovie();
    m_pFrame.reset();
    m_pModel.reset();
    // A drag cut short by leaving the GUI: the icon is the screen's, not the scene's.
    EndDrag();
}

void CStageSkill::SetShown(bool shown, bool active) {
    CStageBase::SetShown(shown, active);
    ApplyState(false);
}

// Brings the 2D view in line with the enter argument. When the screen is not shown, rendering
// stops and the movie is dropped; refresh asks for the check marks and buttons as well, which
// Update wants and SetShown does not.
void CStageSkill::ApplyState(bool refresh) {
    if (m_nEnterArg == STAGEENTER_SHOWN || m_nEnterArg == STAGEENTER_DIRECT) {
        if (Get2DView() != nullptr) Get2DView()->EnableRender(true);
        if (refresh) RefreshChecks();
        return;
    }
    if (Get2DView() != nullptr) Get2DView()->EnableRender(false);
    DestroyMovie();
    m_bPlaceholder = false;
}

void CStageSkill::Update() {
    // The wanted flag stays set while the answer is MOVIE_NOT_YET, so the waiting sign gets a
    // frame on screen before the movie is loaded. Success and failure both clear it.
    if (m_bMovieWanted) {
        const EMovie result = PlayDemoMovie();
        if (result == MOVIE_NOT_YET) {
            View().ShowWaiting(true);
        } else {
            m_bMovieWanted = false;
            View().ShowWaiting(false);
        }
    }
    gui::Show("skill_skill_bg0", m_bPlaceholder && m_nTab == 0);
    gui::Show("skill_skill_bg1", m_bPlaceholder && m_nTab == 1);
    const bool shown = m_nEnterArg == STAGEENTER_SHOWN || m_nEnterArg == STAGEENTER_DIRECT;
    // The check marks are set again on every frame the stage is active, so clicks on the boxes
    // cannot leave them out of step with m_Selection. A screen not shown also passes here, which
    // takes down a movie created just above.
    if (!shown || View().IsStageActive(STAGE_SKILL)) ApplyState(true);
}

// ---- The bags and the grid ----

uint32_t CStageSkill::ObjectAt(int bag, int32_t position) const {
    const CAccountChar* own = progress::SelectedCharacter();
    // The map is keyed by int16_t, so an unchecked position would wrap onto another one: 65636
    // would be looked up as 100.
    if (own == nullptr || bag < 0 || bag >= kBagTabCount || position < INT16_MIN || position > INT16_MAX)
        return 0;
    const CBagSlotMap& slots = own->m_BagTabs[bag];
    const auto at = slots.find(int16_t(position));
    return at != slots.end() ? at->second : 0;
}

void CStageSkill::SelectTab(int tab) {
    // Any value but 1 selects tab 0, so m_nTab can index m_FirstRow and m_Selection without a
    // check.
    m_nTab = tab == 1 ? 1 : 0;
    const bool special = m_nTab == 0;
    for (const char* window : {"skill_z", "skill_x", "skill_c", "skill_label_behind02", "gui_skill_say0"})
        gui::Show(window, special);
    for (const char* window : {"skill_label_behind01", "gui_skill_say1"}) gui::Show(window, !special);
    for (int i = 0; i < 3; ++i) Enable(Named("skill_say_sa%d", i), special);
    Enable("skill_say_ua0", !special);
    // The background shows until a movie takes its place: RefreshSkillInfo asks for one if this
    // tab's remembered selection still holds an object.
    m_bPlaceholder = true;
    RefreshScrollbar();
    RefreshIcons();
    RefreshSkillInfo();
}

void CStageSkill::ReleaseIcons() {
    // The list has one entry for each successful LoadIconScheme, repeats included, so two cells
    // with the same item are unloaded twice, matching their two loads.
    for (uint16_t id : m_Icons)
        if (CItemInfo* item = ItemOf(id)) item->UnloadIconScheme();
    std::vector<uint16_t>().swap(m_Icons);
}

// Draws the object's icon on a label, or the default image if the id is 0, the object or its item
// record is not found, or the icon does not load. Only a loaded icon is entered in m_Icons for
// ReleaseIcons to give back.
void CStageSkill::SetLabel(const std::string& label, uint32_t objectId) {
    if (!Exists(label)) return;
    const CAccountChar* own = progress::SelectedCharacter();
    const CItemObject* object = own != nullptr && objectId != 0 ? ObjectOf(*own, objectId) : nullptr;
    const int32_t itemId = object != nullptr ? object->GetItemId() : 0;
    CItemInfo* item = ItemOf(itemId);
    if (item == nullptr || !item->LoadIconScheme()) {
        gui::SetImage(label, kDefaultImage);
        return;
    }
    m_Icons.push_back(uint16_t(itemId));
    ORVO_Print("[2DRefList Num]=%d\n", int(m_Icons.size()));
    const unsigned icon = OrvoStringConverter::ToUInt(item->Icon);
    char image[64];
    // Set and image share the icon number padded to five digits: icon 123 gives "set:00123
    // image:00123".
    std::snprintf(image, sizeof image, "set:%05u image:%05u", icon, icon);
    gui::SetImage(label, image);
}

void CStageSkill::RefreshIcons() {
    // Drops the icons of the previous drawing first, since SetLabel fills m_Icons anew below.
    ReleaseIcons();
    const int bag = BagKind();
    for (int r = 0; r < kShownRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int i = kColumns * r + c;
            // With the first row at 2, the cell in row 1, column 3 is window 7 and stands for
            // position 100 + 4 * 3 + 3 = 115.
            const int32_t position = kFirstOwned + kColumns * int32_t(m_FirstRow[m_nTab] + uint32_t(r)) + c;
            SetUserData(Named("skill_select%d", i), uintptr_t(position));
            SetLabel(Named("skill_select%d_label", i), ObjectAt(bag, position));
        }
    }
    // The slots of the other tab are given object 0, so they show the default image and hold no
    // icon.
    for (int i = 0; i < 3; ++i)
        SetLabel(Named("skill_say_sa%d_label", i), m_nTab == 0 ? ObjectAt(kSpecialBag, kSpecialSlots[i]) : 0);
    SetLabel("skill_say_ua0_label", m_nTab == 1 ? ObjectAt(kUltraBag, kUltraSlot) : 0);
}

void CStageSkill::RefreshChecks() {
    const int32_t selection = m_Selection[m_nTab];
    // Boxes are compared by the position they stand for, not by window, so a selection scrolled
    // out of view checks no cell and is checked again when its row returns.
    auto check = [selection](const std::string& box) {
        ZURIRURI::CCheckboxWidget(gui::Widget(box)).SetSelected(int64_t(UserDataOf(box)) == selection);
    };
    for (int i = 0; i < kGridCells; ++i) check(Named("skill_select%d", i));
    if (m_nTab == 0)
        for (int i = 0; i < 3; ++i) check(Named("skill_say_sa%d", i));
    else
        check("skill_say_ua0");
    if (!Exists("skill_equip") || !Exists("skill_remove")) return;
    // An empty position offers neither button; an occupied one offers remove below 100 and equip
    // from 100 on.
    const bool holds = selection >= 0 && ObjectAt(BagKind(), selection) != 0;
    Enable("skill_remove", holds && selection < kFirstOwned);
    Enable("skill_equip", holds && selection >= kFirstOwned);
}

void CStageSkill::RefreshSkillInfo() {
    const int32_t selection = m_Selection[m_nTab];
    const uint32_t objectId = selection >= 0 ? ObjectAt(BagKind(), selection) : 0;
    // Nothing selected, or an emptied position: the texts are cleared, a hint for the tab takes
    // the description's place, and the movie goes.
    if (objectId == 0) {
        for (const char* window : {"skill_name_text", "skill_name_text_shadow", "skill_fury_text"})
            gui::SetTextW(gui::Widget(window), u"");
        gui::SetTextW(gui::Widget("skill_info_text"), GuiText(m_nTab == 0 ? 1361 : 1362));
        gui::Show("skill_fury", false);
        DestroyMovie();
        return;
    }
    const CAccountChar* own = progress::SelectedCharacter();
    const CItemObject* object = own != nullptr ? ObjectOf(*own, objectId) : nullptr;
    const CItemInfo* item = object != nullptr ? ItemOf(object->GetItemId()) : nullptr;
    // An object without an item record leaves the texts and the movie as they were.
    if (item == nullptr) return;
    const std::u16string name = platform::Utf8ToUtf16(item->Name.c_str());
    gui::SetTextW(gui::Widget("skill_name_text"), name);
    gui::SetTextW(gui::Widget("skill_name_text_shadow"), name);
    gui::SetTextW(gui::Widget("skill_info_text"), platform::Utf8ToUtf16(item->Description.c_str()));
    // The amount is shown without its sign.
    gui::Widget("skill_fury_text")
        .SetText(OrvoStringConverter::ToString(std::fabs(item->Fury), 6, 0, ' ').c_str());
    gui::Show("skill_fury", true);
    // The movie is only requested here and is loaded by the next Update.
    m_bMovieWanted = true;
}

void CStageSkill::RefreshScrollbar() {
    ZURIRURI::CScrollbarWidget bar(gui::Widget("skill_big_blue_scrollbar"));
    const CAccountChar* own = progress::SelectedCharacter();
    int32_t last = 0;
    // The last key of the ordered map is the highest occupied position. Slots alone would give a
    // negative number, hence the floor of 0.
    if (own != nullptr && !own->m_BagTabs[BagKind()].empty())
        last = std::max<int32_t>(0, int32_t(own->m_BagTabs[BagKind()].rbegin()->first) - kFirstOwned);
    // A step of less than one row would divide by nothing.
    const int32_t step = std::max<int32_t>(1, int32_t(std::lround(bar.GetStepSize(true))));
    // The position after the last occupied one is always within the rows, so there is room to drop
    // a move behind it. With a step of 1, an empty bag gives 11 / 4 + 1 = 3 rows, and a last index
    // of 11 gives 12 / 4 + 1 = 4.
    const int32_t rows = std::max<int32_t>(last + 1, 11) / (kColumns * step) + 1;
    const int32_t oldRows = int32_t(std::lround(bar.GetDocumentSize()));
    bar.SetDocumentSize(float(rows));
    uint32_t& first = m_FirstRow[m_nTab];
    // When the list outgrows a full page, the view moves down by the growth: from 3 rows to 4, a
    // first row of 0 becomes 1. The reference updates m_FirstRow before the bar is moved, so
    // OnScroll would find the row unchanged.
    if (rows > oldRows && oldRows >= kShownRows) {
        first += uint32_t(rows - oldRows);
        bar.SetScrollPosition(float(first));
    }
    const int32_t page = int32_t(std::lround(bar.GetPageSize()));
    // Keeps the page within the list after it shrinks: 3 rows, a page of 3 and a first row of 1
    // bring it back to 0.
    if (int32_t(first) + page > rows) {
        first = uint32_t(std::max(0, rows - page));
        bar.SetScrollPosition(float(first));
    }
    bar.SetVisible(rows > kShownRows);
    bar.SetEnabled(rows > kShownRows);
}

// ---- Requests ----

void CStageSkill::SendEquip(uint16_t slot, uint32_t object) {
    if (GAMECLIENT == nullptr) return;
    // The bit is added to those already pending, so requests of other kinds stay marked. The bags
    // are not touched here; the screen is redrawn when the answer arrives.
    GAMECLIENT->m_PendingRequests |= PENDING_EQUIP;
    GAMECLIENT->SendEquipItem(slot, object);
}

void CStageSkill::SendUnload(uint16_t from, uint16_t to) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_UNLOAD;
    GAMECLIENT->SendUnloadItem(from, to);
}

void CStageSkill::SendMove(uint32_t object, uint16_t to) {
    if (GAMECLIENT == nullptr) return;
    GAMECLIENT->m_PendingRequests |= PENDING_MOVE;
    GAMECLIENT->SendMoveItem(object, to);
}

void CStageSkill::EquipSelected() {
    const int32_t selection = m_Selection[m_nTab];
    // Only a position in the grid can be equipped, and not while an earlier equip request is
    // waiting for its answer.
    if (selection < kFirstOwned || !m_bGate) return;
    const uint32_t object = ObjectAt(BagKind(), selection);
    if (object == 0) return;
    uint16_t slot = kUltraSlot;
    if (m_nTab == 0) {
        // The first empty special slot is taken, and slot 14 if all three are full. With 14
        // occupied and 15 empty the move goes to 15.
        slot = kSpecialSlots[0];
        for (uint16_t candidate : kSpecialSlots)
            if (ObjectAt(kSpecialBag, candidate) == 0) {
                slot = candidate;
                break;
            }
    }
    // Closed before sending, so a second click cannot repeat the request. The answers handled in
    // OnItemEvent, errors included, open it again.
    m_bGate = false;
    SendEquip(slot, object);
}

void CStageSkill::RemoveSelected() {
    const int32_t selection = m_Selection[m_nTab];
    if (selection < 0 || selection >= kFirstOwned || ObjectAt(BagKind(), selection) == 0) return;
    // Searches for the first free grid position: with 100 and 101 occupied it is 102. The search
    // stops at INT16_MAX because ObjectAt answers 0 beyond it, which would pass for a free
    // position.
    int32_t free = kFirstOwned;
    while (free <= INT16_MAX && ObjectAt(BagKind(), free) != 0) ++free;
    if (free > INT16_MAX) return;
    SendUnload(uint16_t(selection), uint16_t(free));
}

// ---- The demonstration movie ----

void CStageSkill::DestroyMovie() {
    m_pMovie.reset();
}

CStageSkill::EMovie CStageSkill::PlayDemoMovie() {
    // The flag lives in the game context rather than in this screen, so only the first request
    // there waits a frame, not the first after each entry.
    bool& primed = OrvoGameContext().Part<CMoviePrimed>().m_bPrimed;
    if (!primed) {
        primed = true;
        return MOVIE_NOT_YET;
    }
    // The old movie goes before the selection is examined, so a failure below cannot leave the
    // previous move's movie playing.
    DestroyMovie();
    const CAccountChar* own = progress::SelectedCharacter();
    const int32_t selection = m_Selection[m_nTab];
    const uint32_t objectId = selection >= 0 ? ObjectAt(BagKind(), selection) : 0;
    const CItemObject* object = own != nullptr && objectId != 0 ? ObjectOf(*own, objectId) : nullptr;
    // Without an object of one of the two skill bags the background returns, and MOVIE_FAILED
    // stops Update from asking again.
    if (object == nullptr || (object->GetBagTab() != kUltraBag && object->GetBagTab() != kSpecialBag)) {
        m_bPlaceholder = true;
        return MOVIE_FAILED;
    }
    char path[64];
    // The file is named after the item id in five digits: item 42 plays
    // "Resource/movie/00042.mpeg".
    std::snprintf(path, sizeof path, "Resource/movie/%05d.mpeg", object->GetItemId());
    m_pMovie.reset(View().CreateMovieNode(path));
    if (m_pMovie == nullptr || !m_pMovie->IsLoaded()) {
        // A movie that does not load leaves the area empty.
        DestroyMovie();
        m_bPlaceholder = false;
        return MOVIE_DONE;
    }
    if (Get2DView() != nullptr) Get2DView()->AddChild(m_pMovie.get());
    m_pMovie->Identity();
    // Fits the movie to the show area, from fractions of the screen to 2D view units with y
    // negated, as for the frame in OnCreate.
    if (Exists("skill_showarea")) {
        ZURIRURI::CWidget area = gui::Widget("skill_showarea");
        const ORVOGUI::CVector2 p = area.GetPosition(false);
        const ORVOGUI::CSize s = area.GetSize(false);
        m_pMovie->Translate(ScreenWidth() * p.x, -(ScreenHeight() * p.y), 0.0f);
        m_pMovie->SetWidth(ScreenWidth() * s.width);
        m_pMovie->SetHeight(ScreenHeight() * s.height);
    }
    m_bPlaceholder = false;
    return MOVIE_DONE;
}

// ---- Answers ----

void CStageSkill::OnItemEvent(const CItemScreenEvent& event) {
    // A field the event does not carry reads as 0, so a short event cannot index past the end.
    const auto field = [&event](size_t i) { return i < event.fields.size() ? event.fields[i] : 0; };
    switch (event.type) {
        case ITEMEVENT_EQUIP_OK:
            OnGameEquipOK();
            break;
        case ITEMEVENT_EQUIP_ERROR:
            OnGameEquipError();
            break;
        case ITEMEVENT_UNLOAD_OK:
            OnGameUnloadOK(int16_t(field(2)));
            break;
        case ITEMEVENT_UNLOAD_ERROR:
            OnGameUnloadError();
            break;
        case ITEMEVENT_MOVE_ITEM_OK:
            OnGameMoveItemOK(int16_t(field(3)));
            break;
        case ITEMEVENT_MOVE_ITEM_ERROR:
            OnGameMoveItemError();
            break;
        default:
            break;
    }
}

void CStageSkill::OnGameEquipOK() {
    m_bGate = true;
    RefreshScrollbar();
    RefreshIcons();
    RefreshSkillInfo();
    // RefreshSkillInfo asks for a movie only when the selection holds an object. Asking here in
    // any case lets PlayDemoMovie bring the background back when the equipped move has left its
    // position empty.
    m_bMovieWanted = true;
    ORVO_Print("OnGameEquipOK.\n");
}

void CStageSkill::OnGameEquipError() {
    // A refusal only opens the gate; nothing is redrawn.
    m_bGate = true;
    ORVO_Print("OnGameEquipError.\n");
}

void CStageSkill::OnGameUnloadOK(int16_t oldPosition) {
    m_bGate = true;
    RefreshScrollbar();
    RefreshIcons();
    // The selection has to be set before RefreshSkillInfo, which reads it for the texts; the next
    // Update reads it again for the movie.
    m_Selection[m_nTab] = oldPosition;
    RefreshSkillInfo();
    m_bMovieWanted = true;
}

void CStageSkill::OnGameUnloadError() {
    m_bGate = true;
    ORVO_Print("OnGameUnloadError.\n");
}

void CStageSkill::OnGameMoveItemOK(int16_t position) {
    m_bGate = true;
    RefreshScrollbar();
    RefreshIcons();
    PlayDemoMovie();
    // Selects the position named in the answer before the texts are refreshed from it.
    m_Selection[m_nTab] = position;
    RefreshSkillInfo();
    m_bMovieWanted = true;
    ORVO_Print("OnGameMoveItemOK.\n");
}

void CStageSkill::OnGameMoveItemError() {
    m_bGate = true;
    ORVO_Print("OnGameMoveItemError.\n");
}

// ---- Handlers ----

bool CStageSkill::OnClickDone(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != 0) return true;
    OnEnter(STAGEENTER_LEAVING);
    // Done leads back to the room list the screen was entered from (as the training screen's
    // does); the camera's move back only closes this screen.
    View().ChangeStage(STAGE_ROOMLIST, CRoomlistView::STATE_FROM_TRAINING);
    return true;
}

bool CStageSkill::OnClickTab(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) != 0) return true;
    // Both tab buttons share this handler and are told apart by window name; another sender
    // changes nothing.
    const std::string sender = gui::EventWindow(args).GetName();
    if (sender == "skill_tap_button01") SelectTab(0);
    if (sender == "skill_tap_button02") SelectTab(1);
    return true;
}

bool CStageSkill::OnClickIcon(const ORVOGUI::CEventArgs& args) {
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    // Works on the hovered cell, not on the event's window, and checks that the pointer is really
    // inside it, so a button released elsewhere selects nothing.
    if (!m_strHovered.empty() && Exists(m_strHovered)) {
        ZURIRURI::CWidget window = gui::Widget(m_strHovered);
        const ORVOGUI::CVector2 mouse = ZURIRURI::CWidgetEventArgs(&args).GetMousePosition();
        const ORVOGUI::CVector2 at = window.GetPosition(true);
        const ORVOGUI::CSize size = window.GetSize(true);
        const bool inside = mouse.x >= at.x && mouse.x <= at.x + size.width && mouse.y >= at.y &&
                            mouse.y <= at.y + size.height;
        const int32_t position = int32_t(UserDataOf(m_strHovered));
        if (inside && MouseButton(args) == 0) {
            m_Selection[m_nTab] = position;
            RefreshSkillInfo();
            const bool empty = ObjectAt(BagKind(), position) == 0;
            // An empty cell can be selected too: it shows the background instead of a movie. For
            // an occupied one the background goes at once and the movie follows in Update.
            if (empty) DestroyMovie();
            m_bMovieWanted = !empty;
            m_bPlaceholder = empty;
        } else if (inside && MouseButton(args) == 1 && ObjectAt(BagKind(), position) != 0) {
            // Button 1 equips or removes directly. The selection must be set first, because
            // RemoveSelected and EquipSelected act on it.
            m_Selection[m_nTab] = position;
            if (position < kFirstOwned)
                RemoveSelected();
            else
                EquipSelected();
        }
    }
    // A click ends any drag, whether or not it hit a cell.
    EndDrag();
    return true;
}

bool CStageSkill::OnEnterIcon(const ORVOGUI::CEventArgs& args) {
    // Clicks, drag starts and drops all take their cell from this name, so it must be kept up even
    // when there is no tips panel.
    m_strHovered = gui::EventWindow(args).GetName();
    ORVO_Print("%s Enter....\n", m_strHovered.c_str());
    CTipsPanel* tips = Tips();
    if (tips == nullptr) return true;
    const int32_t position = int32_t(UserDataOf(m_strHovered));
    const uint32_t object = ObjectAt(BagKind(), position);
    if (object == 0) {
        tips->ClearTip();
        return true;
    }
    const ORVOGUI::CVector2 mouse = ZURIRURI::CWidgetEventArgs(&args).GetMousePosition();
    tips->ShowItemObjectTip(object, BagKind(), mouse.x, mouse.y, position < kFirstOwned ? 1 : 2);
    return true;
}

bool CStageSkill::OnLeaveIcon(const ORVOGUI::CEventArgs&) {
    ORVO_Print("%s Leave____\n", m_strHovered.c_str());
    // An empty name is how OnMouseDragEnd recognises a drop outside the cells.
    m_strHovered.clear();
    if (CTipsPanel* tips = Tips()) tips->ClearTip();
    return true;
}

bool CStageSkill::OnMoveIcon(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = ZURIRURI::CWidgetEventArgs(&args).GetMousePosition();
    if (CTipsPanel* tips = Tips()) tips->PlaceSecondTip(mouse.x, mouse.y);
    return true;
}

bool CStageSkill::OnClickRemove(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) == 0) RemoveSelected();
    return true;
}

bool CStageSkill::OnClickEquip(const ORVOGUI::CEventArgs& args) {
    if (MouseButton(args) == 0) EquipSelected();
    return true;
}

bool CStageSkill::OnScroll(const ORVOGUI::CEventArgs&) {
    ZURIRURI::CScrollbarWidget bar(gui::Widget("skill_big_blue_scrollbar"));
    // Scrolling goes by whole rows: 2.6 becomes row 3. A position that rounds to the current row
    // returns without reloading the icons.
    const long row = std::lround(bar.GetScrollPosition());
    if (row < 0 || uint32_t(row) == m_FirstRow[m_nTab]) return true;
    m_FirstRow[m_nTab] = uint32_t(row);
    RefreshIcons();
    RefreshSkillInfo();
    // Snaps the bar to the whole row. m_FirstRow already has this value, so a repeated call of
    // this handler would end at the check above.
    bar.SetScrollPosition(float(row));
    return true;
}

// ---- Drag and drop ----

void CStageSkill::EndDrag() {
    // The icon is only detached, not destroyed, since the next drag uses it again; m_nDragged at 0
    // means that no drag is running.
    if (m_pDragIcon != nullptr && m_pDragIcon->GetParent() != nullptr)
        m_pDragIcon->GetParent()->RemoveChild(m_pDragIcon.get());
    m_nDragged = 0;
}

int CStageSkill::OnMouseDragStart(ORVO_UEvent* event) {
    // A drag needs button 0, an open gate and a hovered cell; the check below adds that the cell
    // must hold an object. Otherwise m_nDragged stays as it is and the event is still answered
    // with 1.
    if (event == nullptr || event->mdrag.btn != 0 || !m_bGate || m_strHovered.empty()) return 1;
    const uint32_t object = ObjectAt(BagKind(), int32_t(UserDataOf(m_strHovered)));
    if (object == 0) return 1;
    m_nDragged = object;
    // The picture belongs to the cell's label: "skill_select3" takes it from
    // "skill_select3_label".
    const std::string label = m_strHovered + "_label";
    if (Exists(label)) {
        ZURIRURI::STexUV uv;
        auto* texture = static_cast<OrvoTexturePtr*>(gui::Widget(label).GetTextureByProperty("Image", &uv));
        if (texture != nullptr && !texture->IsNull() && (*texture)->GetWidth() > 0 &&
            (*texture)->GetHeight() > 0) {
            m_pDragIcon->SetTexture(*texture);
            const float w = float((*texture)->GetWidth()), h = float((*texture)->GetHeight());
            // The widget gives the image's corners in texels, and the rectangle wants fractions:
            // 64 to 128 in a texture 256 wide becomes 0.25 to 0.5.
            m_pDragIcon->SetUV(uv.u[0] / w, uv.v[0] / h, uv.u[1] / w, uv.v[1] / h);
        }
    }
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, kDraggingAlpha));
    ORVO_SPoint cursor{event->mdrag.new_x, event->mdrag.new_y};
    if (GameSystem() != nullptr) GameSystem()->GetCursorGuiPos(cursor);
    m_pDragIcon->Identity();
    m_pDragIcon->Translate(float(cursor.x), -float(cursor.y), 0.0f);
    // Added only while it has no parent, so a second start without an end in between does not add
    // it twice.
    if (View().Get2DView() != nullptr && m_pDragIcon->GetParent() == nullptr)
        View().Get2DView()->AddChild(m_pDragIcon.get());
    ORVO_Print("Drag Start Success.\n");
    return 1;
}

int CStageSkill::OnMouseDragMove(ORVO_UEvent* event) {
    if (event == nullptr || m_nDragged == 0) return 1;
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    // Event coordinates are in window pixels, and the factor scales them to the units the 2D view
    // is drawn in.
    ZURIRURI::GetCurrentPixelFactor(factor);
    m_pDragIcon->Identity();
    m_pDragIcon->Translate(float(event->mdrag.new_x) * factor.x, -float(event->mdrag.new_y) * factor.y, 0.0f);
    return 1;
}

int CStageSkill::OnMouseDragEnd(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0 || m_nDragged == 0) return 1;
    // The id is copied first because EndDrag sets m_nDragged to 0.
    const uint32_t object = m_nDragged;
    EndDrag();
    if (m_strHovered.empty()) {
        ORVO_Print("Drag End Success.\n");
        return 1;
    }
    const CAccountChar* own = progress::SelectedCharacter();
    // The object is looked up again, as it may have left the inventory during the drag.
    const CItemObject* dragged = own != nullptr ? ObjectOf(*own, object) : nullptr;
    if (dragged == nullptr) return 1;
    const uint32_t from = uint16_t(dragged->GetBagPosition());
    const uint32_t to = uint32_t(UserDataOf(m_strHovered));
    // A drop on its own position does nothing, and a target above INT16_MAX is not a bag position.
    if (to == from || to > uint32_t(INT16_MAX)) return 1;
    bool sent = true;
    if (from < uint32_t(kFirstOwned)) {
        // A move already in a slot goes to another special slot as a plain move.
        if (to >= 14 && to <= 16) {
            SendMove(object, uint16_t(to));
        } else if (to >= uint32_t(kFirstOwned)) {
            // Dropped on an empty cell, the move is unloaded there. On an occupied one, that
            // cell's move is equipped into the slot instead: from 14 to 105 sends an equip of the
            // object at 105 into slot 14.
            const uint32_t there = ObjectAt(BagKind(), int32_t(to));
            if (there == 0)
                SendUnload(uint16_t(from), uint16_t(to));
            else
                SendEquip(uint16_t(from), there);
        } else {
            sent = false;
        }
    } else if (to >= kUltraSlot && to <= 16) {
        // From the grid onto a slot is an equip: 103 dropped on 15 equips the dragged object into
        // slot 15. From one grid cell to another, below, is a move.
        SendEquip(uint16_t(to), object);
    } else if (to >= uint32_t(kFirstOwned)) {
        SendMove(object, uint16_t(to));
    } else {
        sent = false;
    }
    if (!sent) return 1;
    // The selection follows the drop at once, without waiting for the answer. A drop that sent
    // nothing leaves it alone.
    m_Selection[m_nTab] = int32_t(to);
    ORVO_Print("Drag End Success.\n");
    return 1;
}
