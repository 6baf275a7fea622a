/*
 * Opens and leaves the shop screens built on it and holds what they load. EnterWithPreview and
 * EnterWithCamera first hand their argument to EnterOpening and deal themselves only with the
 * arguments it refuses; the derived screen supplies its own steps as callbacks, which run before
 * these methods return. FillPage in the item store adds an id to m_LoadedIcons for each icon
 * scheme it loads, and ReleaseIcons unloads one scheme per id, so the list must match the loads
 * exactly. The preview can be null after Release until ShowPreviewStand makes a new one.
 */
#include "gui/items/StageItemGrid.h"

#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageInfo.h"
#include "kernel/event.h"
#include "system/GameClient.h"

using namespace itemscreen;

namespace {

// The escape key's code in key events.
constexpr int kEscapeKey = 1;

}  // namespace

CStageItemGrid::CStageItemGrid() = default;

CStageItemGrid::~CStageItemGrid() {
    ReleaseIcons();
}

void CStageItemGrid::Release() {
    m_pPreview.reset();
    ReleaseIcons();
    m_pCharacter.reset();
}

void CStageItemGrid::BuildPlayerModel() {
    // The release empties m_pCharacter before the call, so BuildOwnCharacter gets the previous
    // character as a raw pointer and the member takes whatever comes back. The next line
    // dereferences the result, so it must not be null.
    m_pCharacter.reset(BuildOwnCharacter(m_pCharacter.release()));
    PlaceAtNode(*m_pCharacter, GetScenePart(0), "player_shop_node");
}

void CStageItemGrid::ReleaseIcons() {
    // An id without an item record is skipped. The list is emptied afterwards, so the destructor's
    // call after Release unloads nothing a second time.
    for (int32_t id : m_LoadedIcons)
        if (CItemInfo* item = Item(id)) item->UnloadIconScheme();
    m_LoadedIcons.clear();
}

void CStageItemGrid::SetUpScrollbar(const std::string& bar, CStageEventHandler* handler) {
    if (!gui::Exists(bar)) return;
    SetUpBlueScrollbar(bar, 1.0f, 3.0f, 1.0f);
    ZURIRURI::CWidget window = gui::Widget(bar);
    // The look above is applied on every call; the stored handle limits only the subscription. A
    // recreated bar with another handle is subscribed again.
    if (window.GetHandle() == m_hSubscribedScrollbar) return;
    m_hSubscribedScrollbar = window.GetHandle();
    if (handler != nullptr) window.SubscribeEvent("ScrollPosChanged", *handler);
}

void CStageItemGrid::RequestBalance() {
    const CAccountChar* own = OwnChar();
    if (GAMECLIENT != nullptr && own != nullptr)
        GAMECLIENT->SendGetSelfBalance(uint32_t(own->GetCharacterNumber()));
}

CMenuView* CStageItemGrid::MenuStage() const {
    CGuiStateView& state = View();
    return state.GetStageAs<CMenuView>(STAGE_MENU);
}

void CStageItemGrid::ShowScreen(bool shown) {
    ShowWidgetChildren(View(), OrvoString(GetName()), shown);
}

void CStageItemGrid::CloseToShopList(int32_t stage) {
    CGuiStateView& state = View();
    state.SetStageActive(stage, false);
    FlyToShopList(View());
}

bool CStageItemGrid::ArriveFromList(int flag) {
    return ArrivedFromShopList(*this, flag, STAGEENTER_ENTERING, STAGEENTER_SHOWN);
}

bool CStageItemGrid::LeftForList(int flag, int32_t stage) {
    return LeftForShopList(*this, flag, STAGEENTER_LEAVING, stage);
}

void CStageItemGrid::ShowPreviewStand(int part, const char* node) {
    // The item store takes flag 2 in OnCameraAnimaionOver as the end of this move and draws the
    // preview only then.
    View().PlayCameraAnimation(2, "camera_show", true);
    if (m_pPreview == nullptr) m_pPreview = std::make_unique<CItemPreview>();
    PlaceAtNode(*m_pPreview, GetScenePart(part), node);
}

bool CStageItemGrid::IsEscapeWhileOpen(const ORVO_UEvent* event) const {
    return event != nullptr && event->key.scan_code == kEscapeKey && GetEnterArgument() == STAGEENTER_SHOWN;
}

void CStageItemGrid::OpenOptions() {
    View().OpenOptions();
}

bool CStageItemGrid::EnterOpening(int argument, const std::function<void()>& built,
                                  const std::function<void()>& open) {
    CMenuView* menu = MenuStage();
    switch (argument) {
        case STAGEENTER_ENTERING:
            BuildPlayerModel();
            ShowScreen(false);
            built();
            return true;
        case STAGEENTER_SHOWN:
        case STAGEENTER_DIRECT:
            // The windows are shown before open runs, because open may hide some of them again, as
            // the item store does with its scroll bar and message box. The other order would undo
            // that.
            ShowScreen(true);
            open();
            if (menu != nullptr) menu->ShowBackButton(true);
            return true;
        default:
            return false;
    }
}

void CStageItemGrid::EnterWithPreview(int argument, int32_t stage, const std::function<void()>& open) {
    CItemPreview* preview = m_pPreview.get();
    const auto built = [preview] {
        if (preview != nullptr) preview->EnableRender(false);
    };
    const auto shown = [preview, &open] {
        // Drawing is switched on before open, which therefore has the last word: the item store's
        // InitShow switches it off again until the camera has arrived.
        if (preview != nullptr) preview->EnableRender(true);
        open();
    };
    if (EnterOpening(argument, built, shown)) return;
    CGuiStateView& state = View();
    CMenuView* menu = MenuStage();
    switch (argument) {
        case STAGEENTER_HIDDEN:
            ShowScreen(false);
            state.SetStageActive(stage, false);
            if (preview != nullptr) preview->Clear();
            return;
        default:
            ShowScreen(false);
            CloseToShopList(stage);
            if (preview != nullptr) preview->Clear();
            if (menu != nullptr) menu->ShowBackButton(false);
            return;
    }
}

void CStageItemGrid::EnterWithCamera(int argument, const std::function<void()>& built,
                                     const std::function<void()>& open, const std::function<void()>& close) {
    if (EnterOpening(argument, built, open)) return;
    CMenuView* menu = MenuStage();
    switch (argument) {
        case STAGEENTER_LEAVING:
            FlyToShopList(View());
            [[fallthrough]];
        case STAGEENTER_HIDDEN:
            close();
            ShowScreen(false);
            return;
        default:
            // This goes through the virtual OnEnter, so a screen whose override ends in this
            // method comes back with STAGEENTER_LEAVING and runs the case above, with close called
            // once.
            OnEnter(STAGEENTER_LEAVING);
            if (menu != nullptr) menu->ShowBackButton(false);
            return;
    }
}

void CStageItemGrid::BackToList(int32_t stage, int32_t listArgument) {
    ShowScreen(false);
    View().ChangeStage(STAGE_ROOMLIST, listArgument);
    CloseToShopList(stage);
    if (m_pPreview != nullptr) m_pPreview->Clear();
}
