// The wardrobe's frame: its handler table, entering and leaving with the camera, the reset from
// the account data, the layout set-up, the 3D model and the preview, turning the model, the keys
// and the tips.

#include "gui/items/StageCloth.h"

#include "Math/OrvoColor.h"
#include "Math/OrvoMath.h"
#include "Object/Orvo2DEntity.h"
#include "api/ZuriRURIWidgets.h"
#include "data/SystemInfo.h"
#include "gui/items/StageClothPanels.h"
#include "gui/items/TabImages.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "system/GameScreens.h"

using namespace itemscreen;

namespace {

constexpr int32_t kAccessoryPage = MENU_WARDROBE_ACCESSORIES;
constexpr int32_t kShopCommand = MENU_SHOP_CLOTHES;

// The numbers are indices into the character's bag tabs. A -1 marks a slot without a tab, which
// SetUpLayout hides and Reset skips.
const int32_t kClothTabs[CStageCloth::kTabSlots] = {0, 1, 2, 3, 4, 5};
const int32_t kAccessoryTabs[CStageCloth::kTabSlots] = {6, 7, 8, 10, -1, -1};

// The ten windows of a tab slot.
const char* const kTabWindows[] = {"gui_cloth_say_select_label%d", "gui_cloth_say_%d",
                                   "gui_cloth_say_select_rate%d",  "gui_cloth_say_select_side%d",
                                   "gui_cloth_say_select%d",       "gui_cloth_say_select_lock%d",
                                   "gui_cloth_lab_normal_bg%d",    "gui_cloth_lab_normal_icon%d",
                                   "gui_cloth_lab_up_icon%d",      "gui_cloth_lab_empty%d"};
// Read-only text boxes with their fixed text (0: empty).
const struct {
    const char* name;
    int32_t text;
} kTextBoxes[] = {{"gui_cloth_message_text", 0},
                  {"gui_cloth_saparate_textinfo", 1413},
                  {"gui_cloth_fix_message", 1404},
                  {"gui_cloth_combine_r_iteminfo_coord", 1415},
                  {"gui_cloth_combine_r_iteminfo_decompo", 1414},
                  {"gui_cloth_combine_r_iteminfo_describe", 0},
                  {"gui_cloth_combine_setget_describe", 0}};

}  // namespace

// ---- Construction ----

CStageCloth::CStageCloth()
    : m_pDragIcon(new Orvo2DRect()),
      m_pRepairPanel(std::make_unique<CClothRepairPanel>(*this)),
      m_pSetsPanel(std::make_unique<CClothSetsPanel>(*this)) {
    // The tables are static, so they are built once and shared by later instances; the binding to
    // this object happens below.
    static const CStageHandlerEntry<CStageCloth> kHandlers[] = {
        {"SPC_OnBigBlue", &CStageCloth::OnBigBlue},
        {"MC_OnInfo", &CStageCloth::OnNothing},
        {"MC_OnOpen", &CStageCloth::OnOpen},
        {"MC_OnWear", &CStageCloth::OnWear},
        {"MC_OnRemove", &CStageCloth::OnRemove},
        {"MC_OnGift", &CStageCloth::OnGift},
        {"MC_OnDelete", &CStageCloth::OnDelete},
        {"MC_OnBackButton", &CStageCloth::OnBack},
        {"MC_OnReset", &CStageCloth::OnReset},
        {"MD_Select", &CStageCloth::OnCellDown},
        {"ME_Select", &CStageCloth::OnCellEnter},
        {"ML_Select", &CStageCloth::OnCellLeave},
        {"MouseMove", &CStageCloth::OnMouseMoveTip},
        {"MC_OnInfoClose", &CStageCloth::OnNothing},
        {"ME_OnCharacter", &CStageCloth::OnCharacterEnter},
        {"ML_OnCharacter", &CStageCloth::OnCharacterLeave},
        {"MC_OnTabChanged", &CStageCloth::OnTabChanged},
        {"TipsEnter", &CStageCloth::OnTipsEnter},
        {"TipsLeave", &CStageCloth::OnTipsLeave},
        {"TipsMove", &CStageCloth::OnTipsMove},
        {"MC_OnMsgYes", &CStageCloth::OnMsgYes},
        {"MC_OnMsgNo", &CStageCloth::OnMsgNo},
        {"MC_OnGotoShop", &CStageCloth::OnGotoShop},
    };
    static const CStageHandlerEntry<CClothRepairPanel> kRepairHandlers[] = {
        {"MC_OnSaparate", &CClothRepairPanel::OnSeparate},
        {"MC_OnFix", &CClothRepairPanel::OnFix},
        {"MC_OnFixConfirm", &CClothRepairPanel::OnFixConfirm},
        {"MC_OnFixCancel", &CClothRepairPanel::OnFixCancel},
        {"CSC_OnComboBox", &CClothRepairPanel::OnComboBox},
        {"MC_OnSetSaparate", &CClothRepairPanel::OnSetSeparate},
        {"MC_OnSetClose", &CClothRepairPanel::OnSetClose},
        {"SPC_OnSetlist", &CClothRepairPanel::OnSetList},
    };
    static const CStageHandlerEntry<CClothSetsPanel> kSetsHandlers[] = {
        {"MC_OnSetHelp", &CClothSetsPanel::OnSetHelp},
        {"MC_OnConbineClose", &CClothSetsPanel::OnCombineClose},
        {"MC_OnCombineSelect", &CClothSetsPanel::OnCombineSelect},
        {"MC_OnCombineReset", &CClothSetsPanel::OnCombineReset},
        {"MC_OnSetConbine", &CClothSetsPanel::OnSetCombine},
        {"MC_OnSetTypeSort", &CClothSetsPanel::OnSetTypeSort},
        {"MC_OnSetValueSort", &CClothSetsPanel::OnSetValueSort},
        {"SPC_OnSetBigBlue", &CClothSetsPanel::OnSetBigBlue},
        {"MD_OnSetSex", &CClothSetsPanel::OnSetSex},
        {"SPC_OnSetListBigBlue", &CClothSetsPanel::OnSetListBigBlue},
        {"MC_OnSetListClose", &CClothSetsPanel::OnSetListClose},
        {"MC_OnSetHelpClose", &CClothSetsPanel::OnSetHelpClose},
        {"MC_OnSetGetClose", &CClothSetsPanel::OnSetGetClose},
        {"MC_OnSetGift", &CClothSetsPanel::OnSetGift},
        {"MC_OnSetWear", &CClothSetsPanel::OnSetWear},
        {"MC_OnSetSelect", &CClothSetsPanel::OnSetSelect},
        {"ME_OnSetSelect", &CClothSetsPanel::OnSetSelectEnter},
        {"ML_OnSetSelect", &CClothSetsPanel::OnSetTipLeave},
        {"MC_OnSetItem", &CClothSetsPanel::OnSetItem},
        {"ME_OnSetItem", &CClothSetsPanel::OnSetItemEnter},
        {"ML_OnSetItem", &CClothSetsPanel::OnSetTipLeave},
        {"MC_OnSetListSelect", &CClothSetsPanel::OnSetListSelect},
        {"MC_OnCombineItemSelect", &CClothSetsPanel::OnCombineItemSelect},
        {"MC_OnCombine", &CClothSetsPanel::OnCombine},
    };
    // Events for the two panels go straight to them, but all three tables end up in the one
    // handler map. The panels come from the initializer list, so their pointers are already valid
    // here.
    m_Handlers.Bind(this, kHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pRepairPanel.get(), kRepairHandlers, m_HandlerMap);
    m_Handlers.Bind(m_pSetsPanel.get(), kSetsHandlers, m_HandlerMap);
    AppendIdleClips(m_AnimList);
    // An alpha of 0.7 lets the screen show through the icon while it is dragged.
    m_pDragIcon->SetColor(OrvoColor(1.0f, 1.0f, 1.0f, 0.7f));
    m_pPreview = std::make_unique<CItemPreview>();
}

// Clears up directly instead of calling Leave, which would also close the stage and touch its
// widgets.
CStageCloth::~CStageCloth() {
    RemoveDragIcon(*m_pDragIcon);
    m_pModel.reset();
    m_pPreview.reset();
    ItemIconList_Release(m_Icons);
}

const char* CStageCloth::GetLayoutFile() {
    return MakeLayoutPath("cloth");
}

// ---- Entering and leaving ----

void CStageCloth::OnEnter(int argument) {
    // Drives the screen through its states. ENTERING prepares the model behind hidden widgets,
    // SHOWN activates and fills the screen, DIRECT does both at once, and LEAVING and HIDDEN take
    // it down.
    CStageBase::OnEnter(argument);
    CGuiStateView& state = View();
    CMenuView* menu = state.GetStageAs<CMenuView>(STAGE_MENU);
    switch (argument) {
        case STAGEENTER_ENTERING:
            SetUpModel();
            if (m_pPreview != nullptr) m_pPreview->Clear();
            ShowWidgetChildren(View(), OrvoString("gui_cloth"), false);
            m_bActive = false;
            return;
        case STAGEENTER_LEAVING:
            FlyToShopList(View());
            Leave();
            return;
        case STAGEENTER_DIRECT:
            SetUpModel();
            if (m_pPreview != nullptr) m_pPreview->Clear();
            [[fallthrough]];
        case STAGEENTER_SHOWN:
            // Has to be set before Reset, because Reset draws the first picture through Update,
            // and Update does nothing while the screen is inactive.
            m_bActive = true;
            Reset();
            if (menu != nullptr) menu->ShowBackButton(true);
            return;
        case STAGEENTER_HIDDEN:
            Leave();
            return;
        default:
            if (menu != nullptr) menu->ShowBackButton(false);
            // An argument not listed above hides the back button and then takes the normal way
            // out. The nested call hits the LEAVING case, so it goes no deeper.
            OnEnter(STAGEENTER_LEAVING);
            return;
    }
}

// Can run more than once for one departure, from OnEnter and again when the camera arrives. The
// model, drag and preview steps therefore cope with being done already.
void CStageCloth::Leave() {
    ShowWidgetChildren(View(), OrvoString("gui_cloth"), false);
    CGuiStateView& state = View();
    state.CloseStage(STAGE_CLOTH);
    m_bActive = false;
    m_pModel.reset();
    if (m_bDragging) ClearDrag();
    if (m_pPreview != nullptr) {
        m_pPreview->Clear();
        // The preview object outlives the visit, so it is taken out of the scene here; SetUpModel
        // attaches it again next time.
        if (m_pPreview->GetParent() != nullptr) m_pPreview->GetParent()->RemoveChild(m_pPreview.get());
    }
    ItemIconList_Release(m_Icons);
}

void CStageCloth::Release() {
    Leave();
}

void CStageCloth::ClearDrag() {
    RemoveDragIcon(*m_pDragIcon);
    m_bDragging = false;
}

void CStageCloth::OnCameraAnimaionOver(int camera) {
    // Camera 2 is the one SetUpModel starts with "camera_show". The preview begins to render and
    // update when that animation is over.
    if (camera == 2) {
        if (m_pPreview != nullptr) {
            m_pPreview->EnableRender(true);
            m_pPreview->EnableUpdate(true);
        }
        return;
    }
    if (ArrivedFromShopList(*this, camera, STAGEENTER_ENTERING, STAGEENTER_SHOWN)) return;
    // Camera 0 matters only while the screen is leaving, so the entering argument is checked as
    // well.
    if (camera == 0 && GetEnterArgument() == STAGEENTER_LEAVING) Leave();
}

bool CStageCloth::OnBack(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    ReturnToShopList(View(), CRoomlistView::STATE_FROM_CLOTH);
    OnEnter(STAGEENTER_LEAVING);
    return true;
}

bool CStageCloth::OnGotoShop(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) != 0) return true;
    CGuiStateView& state = View();
    if (CMenuView* menu = state.GetStageAs<CMenuView>(STAGE_MENU)) menu->ChangeStage(kShopCommand);
    return true;
}

// ---- Reset and layout ----

void CStageCloth::Reset() {
    // Puts the whole screen back to its starting state. The tab ids come first, since the choice
    // of the first tab, the search below and the layout all read them.
    const int32_t* tabs = m_nSubPage == kAccessoryPage ? kAccessoryTabs : kClothTabs;
    for (int i = 0; i < kTabSlots; ++i) m_TabIds[i] = tabs[i];
    for (uint32_t& object : m_Outfit) object = 0xFFFFFFFFu;
    m_nCurrentTab = m_TabIds[0];
    // This and the "drawn" fields below are set to differ from their current partners, for example
    // selection -1 against drawn -2. A refresh that compares the two then sees a change and draws
    // everything once.
    m_nShownTab = -2;
    m_nFirstCell = 0;
    m_nDrawnFirstCell = -1;
    m_nSelection = -1;
    m_nDrawnSelection = -2;
    m_nMessage = -1;
    m_nDrawnMessage = 0;
    m_nDeleteObject = 0;
    m_nRepair = -1;
    m_nDrawnRepair = 0;
    m_nSeparate = -1;
    m_nDrawnSeparate = 0;
    m_bRotating = false;
    m_pSetsPanel->BuildSetLists();
    m_bCombineOpen = false;
    m_bDrawnCombineOpen = true;
    m_bHelpOpen = false;
    m_bDrawnHelpOpen = true;
    m_nNewSet = -1;
    m_nDrawnNewSet = -2;
    m_nWearObject = -1;
    // The first tab whose bag holds something starts selected on its first item.
    if (const CAccountChar* own = OwnChar())
        for (int32_t tab : m_TabIds) {
            // Unused slots hold -1, which would index outside the bag tabs.
            if (tab < 0) continue;
            // Positions start at 100 for this search, the same start as the numbers SetUpLayout
            // gives the grid cells; lower entries are passed over. If no tab has such an item, the
            // first tab stays open with nothing selected.
            const auto first = own->m_BagTabs[tab].lower_bound(100);
            if (first == own->m_BagTabs[tab].end()) continue;
            m_nCurrentTab = tab;
            m_nSelection = first->first;
            break;
        }
    SetUpModel();
    SetUpLayout();
    if (m_bActive) Update();
}

void CStageCloth::SetUpLayout() {
    // Shows every child first, so the hiding further down, of unused tab slots and of the info
    // window, has to come after it.
    ShowWidgetChildren(View(), OrvoString("gui_cloth"), true);
    for (int i = 0; i < kTabSlots; ++i) {
        const int32_t t = m_TabIds[i];
        // All ten windows of a slot are switched together. On the accessory page slots 4 and 5
        // have no tab and vanish completely.
        for (const char* format : kTabWindows) gui::Show(gui::Named(format, i), t >= 0);
        if (t < 0) continue;
        itemtabs::SetUpTab("gui_cloth_", i, t);
    }
    // The number stored in the cell starts at 100, so cell 0 carries 100 and cell 5 carries 105.
    for (int i = 0; i < kCells; ++i) SetData(gui::Named("gui_cloth_select%d", i), 100 + i);
    SetUpBlueScrollbar("gui_cloth_scroll_big", 3.0f, 3.0f, 1.0f);
    SetUpBlueScrollbar("gui_cloth_combine_l_coorditem_scroll_big", 3.0f, 3.0f, 1.0f);
    SetUpBlueScrollbar("gui_cloth_combine_r_itemlist_scroll_big", 5.0f, 5.0f, 1.0f);
    SetData("gui_cloth_combine_r_itemlist_boy", 0);
    SetData("gui_cloth_combine_r_itemlist_girl", 1);
    for (int i = 0; i < kSlots; ++i) SetData(gui::Named("gui_cloth_combine_l_coordslot_item_select%d", i), i);
    for (int i = 0; i < kCandidateCells; ++i)
        SetData(gui::Named("gui_cloth_combine_l_coorditem_item_select%d", i), i);
    for (const auto& box : kTextBoxes) {
        SetReadOnly(box.name);
        gui::SetText(box.name, box.text != 0 ? GuiText(box.text) : u"");
    }
    ZURIRURI::CComboboxWidget combo(gui::Widget("gui_cloth_fix_day_combox"));
    combo.SetReadOnly(true);
    for (const auto& [property, value] : {std::pair{"EditboxHeight", "29"},
                                          {"DropListSubWidth", "28"},
                                          {"ButtonWidth", "29"},
                                          {"EditboxBorderWidthX", "8"},
                                          {"DropListBorderWidthX", "8"},
                                          {"DropListBorderWidthY", "8"}})
        combo.SetProperty(property, value);
    gui::Show("gui_cloth_info", false);
    gui::SetImage("gui_cloth_kuang_gui_cloth_temp", m_nSubPage == kAccessoryPage
                                                        ? "set:star_temp image:kuang_dresser_temp"
                                                        : "set:kuang_temp image:kuang_cloth_temp");
}

// ---- The model ----

void CStageCloth::SetUpModel() {
    CGuiStateView& state = View();
    // Only a missing model is built, so the call from Reset keeps the one made while entering.
    // Leave drops the model, and the next visit starts again from what the character wears.
    if (m_pModel == nullptr) {
        uint32_t objects[kSlots] = {}, base[kSlots] = {};
        if (const CAccountChar* own = OwnChar()) EquipLists(*own, objects, base);
        for (int i = 0; i < kSlots; ++i) m_Outfit[i] = objects[i];
        BuildModel();
        // The build may yield no model, so it is tested before being placed in the scene.
        if (m_pModel != nullptr) PlaceAtNode(*m_pModel, GetScenePart(0), "player_shop_node");
    }
    state.PlayCameraAnimation(2, "camera_show", true);
    if (m_pPreview != nullptr) PlaceAtNode(*m_pPreview, GetScenePart(2), "show_node");
}

// Builds the model from m_Outfit, which can differ from the worn equipment, over a base list read
// afresh from the character. Without a character the base list stays zero.
void CStageCloth::BuildModel() {
    uint32_t objects[kSlots] = {}, base[kSlots] = {};
    if (const CAccountChar* own = OwnChar()) EquipLists(*own, objects, base);
    // Must be decided before the next line, where release() empties m_pModel. The idle clips are
    // handed over for a new model only; a rebuild passes null.
    const CGUIAnimList* list = m_pModel != nullptr ? nullptr : &m_AnimList;
    // release() gives the old model to the builder and reset() takes over the result, so the stage
    // does not delete the old one itself.
    m_pModel.reset(CGUICharacter::BuildFromObjects(m_pModel.release(), m_Outfit, base, list));
}

int CStageCloth::OnMouseDragMove(ORVO_UEvent* event) {
    if (event == nullptr || event->mdrag.btn != 0) return 1;
    MoveDragIcon(*m_pDragIcon, float(event->mdrag.new_x), float(event->mdrag.new_y));
    // One pixel turns the model by one degree, converted to radians: dragging 90 pixels to the
    // left gives +90 degrees, about 1.57.
    if (m_bRotating && m_pModel != nullptr)
        m_pModel->RotateY(float(event->mdrag.old_x - event->mdrag.new_x) * OrvoMath::M_DEG2RAD);
    return 1;
}

// The pointer being over the character is what allows turning. While the flag is off, a drag moves
// the icon but leaves the model alone.
bool CStageCloth::OnCharacterEnter(const ORVOGUI::CEventArgs&) {
    m_bRotating = true;
    return true;
}

bool CStageCloth::OnCharacterLeave(const ORVOGUI::CEventArgs&) {
    m_bRotating = false;
    return true;
}

// ---- Keys and tips ----

int CStageCloth::OnKeyUp(ORVO_UEvent* event) {
    const int code = stagekit::KeyCode(event);
    if (code == stagekit::kKeyEscape) {
        // Escape only resets the wanted states and touches no window here; the refresh functions
        // called by Update work from these values.
        m_nRepair = -1;
        m_nMessage = -1;
    } else if (code == stagekit::kKeyEnter || code == stagekit::kKeyPadEnter) {
        // Enter goes by what is drawn or shown rather than by the wanted state, so it confirms the
        // window the player can see.
        if (m_nDrawnRepair != -1) m_pRepairPanel->ConfirmRepair();
        if (gui::IsShown("gui_cloth_msg")) ConfirmDelete();
    }
    return 1;
}

bool CStageCloth::OnTipsEnter(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    // The tip number sits in the upper 16 bits of the widget's data: 0x05460003 gives 0x0546,
    // which is tip 1350. The lower half is masked out here.
    if (CTipsPanel* tips = Tips())
        tips->TipsEnter(int32_t((uintptr_t(DataOf(args)) >> 16) & 0xFFFF), mouse.x, mouse.y);
    return true;
}

bool CStageCloth::OnMouseMoveTip(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    if (CTipsPanel* tips = Tips()) tips->PlaceSecondTip(mouse.x, mouse.y);
    return true;
}

// Bound to the info events that need no action, so that their names still have a handler, which
// reports them as handled.
bool CStageCloth::OnNothing(const ORVOGUI::CEventArgs&) {
    return true;
}

// ---- The per-frame update ----

void CStageCloth::Update() {
    // Keeps the refreshes from running before Reset has set up the state or after Leave has taken
    // the model and icons away.
    if (!m_bActive) return;
    RefreshGrid();
    RefreshWorn();
    RefreshInfo();
    RefreshMessage();
    m_pRepairPanel->RefreshRepair();
    m_pRepairPanel->RefreshSeparation();
    m_pSetsPanel->RefreshComposition();
    m_pSetsPanel->RefreshHelp();
    m_pSetsPanel->RefreshNewSet();
}
