// The common shop's try-on: the twelve try-on slots and the worn model derived from them over
// the default parts of the listed sex, dragging goods onto the try-on tab of their category,
// turning the character by dragging over it, and the hover and tip handlers.

#include <algorithm>

#include "Math/OrvoMath.h"
#include "Object/Orvo2DEntity.h"
#include "data/SystemInfo.h"
#include "gui/items/StageCommonShop.h"
#include "gui/items/StageCommonShopPanels.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/ItemScreenTools.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"
#include "kernel/print.h"

using namespace itemscreen;

namespace {

int32_t Low16(intptr_t value) {
    return int32_t(value & 0xFFFF);
}

int32_t High16(intptr_t value) {
    return int32_t((uintptr_t(value) >> 16) & 0xFFFF);
}

// The selected character's worn items: its equipped objects' items over its base outfit.
void WornItems(uint32_t worn[kEquipSlots]) {
    for (int i = 0; i < kEquipSlots; ++i) worn[i] = 0;
    const CAccountChar* own = OwnChar();
    if (own == nullptr || SYSTEMINFO == nullptr) return;
    uint32_t objects[kEquipSlots] = {}, base[kEquipSlots] = {};
    EquipLists(*own, objects, base);
    SYSTEMINFO->ExpandEquipTokens(objects, worn);
    for (int i = 0; i < kEquipSlots; ++i)
        if (worn[i] == 0) worn[i] = base[i];
}

}  // namespace

// ---- Trying on ----

void CStageCommonShop::TryOnSelected() {
    const CItemInfo* item = Item(m_nSelectedItem);
    if (item == nullptr || m_nSelectedItem == 0) return;
    for (int i = 0; i < kSlots; ++i) {
        if ((item->Equip & (1u << i)) == 0) continue;
        const uint32_t displaced = m_TryOn[i];
        if (displaced != 0)
            for (uint32_t& slot : m_TryOn)
                if (slot == displaced) slot = 0;
        m_TryOn[i] = uint32_t(m_nSelectedItem);
    }
}

void CStageCommonShop::BuildTryOnModel() {
    const int sex = m_nListedSex >= 0 && m_nListedSex < kSexes ? m_nListedSex : 0;
    for (int i = 0; i < kSlots; ++i) m_ShownSlots[i] = m_TryOn[i] != 0 ? m_TryOn[i] : m_DefaultParts[sex][i];
    uint32_t worn[kSlots];
    WornItems(worn);
    // A multi-slot item shows only where all its slots show it; elsewhere the character's own.
    for (int j = 0; j < kSlots; ++j) {
        const CItemInfo* item = m_ShownSlots[j] != 0 ? Item(m_ShownSlots[j]) : nullptr;
        if (item == nullptr) continue;
        for (int k = 0; k < kSlots; ++k)
            if ((item->Equip & (1u << k)) != 0 && m_ShownSlots[k] != m_ShownSlots[j])
                m_ShownSlots[j] = worn[j];
    }
    for (int i = 0; i < kSlots; ++i) m_BuiltTryOn[i] = m_TryOn[i];
    m_pTryOnModel.reset(CGUICharacter::BuildFromItems(m_pTryOnModel.release(), m_ShownSlots, nullptr));
    if (m_pTryOnModel->GetParent() == nullptr)
        PlaceAtNode(*m_pTryOnModel, GetScenePart(0), "player_shop_node");
}

void CStageCommonShop::BuildPlayerModel() {
    WornItems(m_DefaultParts[m_nCharacterSex & 1]);
    ResetTryOnHalf();
}

void CShopTryOnPanel::BuildShopCharacter() {
    if (const CAccountChar* own = OwnChar()) {
        const uint8_t sex = own->GetSex();
        if (sex == 1 || sex == 2)
            m_Stage.m_nCharacterSex = m_Stage.m_nListedSex = sex - 1;
        else
            ORVO_Print("Player Sex Error.\n");
    }
    // Re-entered from itself, the shop keeps what is tried on and the character built for it.
    CGuiStateView& state = m_Stage.View();
    if (state.PreviousMainStage() == STAGE_COMMON_SHOP && m_Stage.m_pTryOnModel != nullptr) return;
    for (uint32_t& slot : m_Stage.m_TryOn) slot = 0;
    const int own = m_Stage.m_nCharacterSex & 1;
    WornItems(m_Stage.m_DefaultParts[own]);
    for (int i = 0; i < CStageCommonShop::kSlots; ++i)
        m_Stage.m_DefaultParts[1 - own][i] =
            SYSTEMINFO != nullptr ? uint32_t(SYSTEMINFO->m_GuildAvatar[1 - own].Parts[i]) : 0u;
    m_Stage.BuildTryOnModel();
}

void CShopTryOnPanel::RemoveTriedItem() {
    for (uint32_t& slot : m_Stage.m_TryOn)
        if (m_Stage.m_nSelectedItem != 0 && slot == uint32_t(m_Stage.m_nSelectedItem)) slot = 0;
    m_Stage.BuildTryOnModel();
}

// ---- The try panel ----

void CShopTryOnPanel::RefreshTryPanel() {
    m_Stage.m_nDrawnHalf = m_Stage.m_nTryOnHalf;
    if (std::equal(std::begin(m_Stage.m_TryOn), std::end(m_Stage.m_TryOn), std::begin(m_Stage.m_TrySnapshot)))
        return;
    std::copy(std::begin(m_Stage.m_TryOn), std::end(m_Stage.m_TryOn), std::begin(m_Stage.m_TrySnapshot));
    bool any = false;
    for (uint32_t slot : m_Stage.m_TryOn) any = any || slot != 0;
    gui::Enable("common_shop_BuyAll", any);
    for (int i = 0; i < CStageCommonShop::kTabPositions; ++i) {
        const int32_t t = m_Stage.m_TabIds[i];
        const uint32_t x = t >= 0 && t < CStageCommonShop::kSlots ? m_Stage.m_TryOn[t] : 0u;
        CItemInfo* item = x != 0 ? Item(x) : nullptr;
        const std::string label = gui::Named("common_shop_say_select_label%d", i);
        gui::SetImage(label, kEmptyImage);
        gui::Show(gui::Named("common_shop_say_select_gray%d", i), item != nullptr && item->Type != t);
        gui::Show(gui::Named("common_shop_say_select_label%d_rank", i),
                  item != nullptr && item->SubType == 100);
        if (item == nullptr || !item->LoadIconScheme()) continue;
        m_Stage.m_TryIcons.push_back(int32_t(x));
        gui::SetImage(label, IconImage(*item));
    }
    m_Stage.BuildTryOnModel();
}

bool CShopTryOnPanel::OnTryItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0 && m_Stage.m_nSelectedItem != 0) m_Stage.TryOnSelected();
    return true;
}

bool CShopTryOnPanel::OnRemoveItem(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) RemoveTriedItem();
    return true;
}

bool CShopTryOnPanel::OnResetButtonClick(const ORVOGUI::CEventArgs& args) {
    if (gui::MouseButton(args) == 0) m_Stage.ResetTryOnHalf();
    return true;
}

bool CShopTryOnPanel::OnItemTryDown(const ORVOGUI::CEventArgs& args) {
    const int32_t slot = Low16(DataOf(args));
    if (slot < 0 || slot >= CStageCommonShop::kSlots || m_Stage.m_TryOn[slot] == 0) return true;
    m_Stage.m_nSelectedItem = int32_t(m_Stage.m_TryOn[slot]);
    if (gui::MouseButton(args) != 1) return true;
    RemoveTriedItem();
    OnTipsLeave(args);
    return true;
}

void CStageCommonShop::ResetTryOnHalf() {
    const int first = m_nTryOnHalf == 1 ? 0 : 6;
    for (int i = first; i < first + 6; ++i) m_TryOn[i] = 0;
    BuildTryOnModel();
}

// ---- Dragging ----

int CStageCommonShop::OnMouseDragStart(ORVO_UEvent* event) {
    if (m_bPurchasing || event == nullptr || event->mdrag.btn != 0) return 1;
    if (m_nHoveredSlot == -1) {
        ORVO_Print("Drag Start.\n");
        return 1;
    }
    const std::string label = gui::Named("common_shop_select_label%d", m_nHoveredSlot);
    if (!gui::Exists(label) || gui::ImageOf(label) == kEmptyImage) return 1;
    HangDragIcon(View(), *m_pDragIcon, label);
    m_bDragging = true;
    m_nTipTarget = -1;
    ORVO_Print("Drag Start.\n");
    return 1;
}

int CStageCommonShop::OnMouseDragMove(ORVO_UEvent* event) {
    if (event == nullptr) return 1;
    if (m_bRotateByDrag && m_pTryOnModel != nullptr)
        m_pTryOnModel->RotateY(float(event->mdrag.old_x - event->mdrag.new_x) * OrvoMath::M_DEG2RAD);
    if (m_bPurchasing || event->mdrag.btn != 0) return 1;
    ORVO_Print("OnMouseDragMove.\n");
    MoveDragIcon(*m_pDragIcon, float(event->mdrag.new_x), float(event->mdrag.new_y));
    return 1;
}

int CStageCommonShop::OnMouseDragEnd(ORVO_UEvent* event) {
    if (m_bPurchasing || event == nullptr || event->mdrag.btn != 0) return 1;
    const CItemInfo* item = Item(m_nSelectedItem);
    if (m_nSelectedItem != 0 && m_bDragging && m_nDropTarget != -1 && item != nullptr &&
        m_nDropTarget == item->Type)
        TryOnSelected();
    RemoveDragIcon(*m_pDragIcon);
    m_nDropTarget = -1;
    m_bDragging = false;
    ORVO_Print("Drag End.\n");
    return 1;
}

// ---- Hover ----

bool CShopTryOnPanel::OnItemSelectEnter(const ORVOGUI::CEventArgs& args) {
    m_Stage.m_nHoveredSlot = Low16(DataOf(args));
    if (m_Stage.m_bDragging) return true;
    m_Stage.m_nTipTarget = m_Stage.m_nHoveredSlot + 100;
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    m_Stage.m_nMouseX = int32_t(mouse.x);
    m_Stage.m_nMouseY = int32_t(mouse.y);
    return true;
}

bool CShopTryOnPanel::OnItemSelectLeave(const ORVOGUI::CEventArgs&) {
    m_Stage.m_nHoveredSlot = -1;
    m_Stage.m_nTipTarget = -1;
    return true;
}

bool CShopTryOnPanel::OnItemTryEnter(const ORVOGUI::CEventArgs& args) {
    const int32_t v = Low16(DataOf(args));
    ORVO_Print("Name:%s Data:%d\n", gui::EventName(args).c_str(), v);
    if (m_Stage.m_bDragging) {
        m_Stage.m_nDropTarget = v;
        return true;
    }
    m_Stage.m_nTipTarget = v;
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    m_Stage.m_nMouseX = int32_t(mouse.x);
    m_Stage.m_nMouseY = int32_t(mouse.y);
    return true;
}

bool CShopTryOnPanel::OnItemTryLeave(const ORVOGUI::CEventArgs&) {
    if (m_Stage.m_bDragging) m_Stage.m_nDropTarget = -1;
    m_Stage.m_nTipTarget = -1;
    return true;
}

bool CShopTryOnPanel::OnItemMove(const ORVOGUI::CEventArgs& args) {
    if (m_Stage.m_nTipTarget == -1) return true;
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    m_Stage.m_nMouseX = int32_t(mouse.x);
    m_Stage.m_nMouseY = int32_t(mouse.y);
    if (CTipsPanel* tips = Tips()) tips->PlaceSecondTip(mouse.x, mouse.y);
    return true;
}

bool CShopTryOnPanel::OnMouseOverCharacter(const ORVOGUI::CEventArgs&) {
    m_Stage.m_bRotateByDrag = true;
    return true;
}

bool CShopTryOnPanel::OnMouseLeaveCharacter(const ORVOGUI::CEventArgs&) {
    m_Stage.m_bRotateByDrag = false;
    return true;
}

// ---- Tips ----

bool CShopTryOnPanel::TipSilenced(const ORVOGUI::CEventArgs& args) const {
    return High16(DataOf(args)) == CStageCommonShop::kGoodsSlotTip &&
           m_Stage.m_nListedSex != m_Stage.m_nCharacterSex;
}

bool CShopTryOnPanel::OnTipsEnter(const ORVOGUI::CEventArgs& args) {
    if (TipSilenced(args)) return false;
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    if (CTipsPanel* tips = Tips()) tips->TipsEnter(High16(DataOf(args)), mouse.x, mouse.y);
    return true;
}

bool CShopTryOnPanel::OnTipsLeave(const ORVOGUI::CEventArgs& args) {
    if (TipSilenced(args)) return false;
    Tips_Leave();
    return true;
}

bool CShopTryOnPanel::OnTipsMove(const ORVOGUI::CEventArgs& args) {
    if (TipSilenced(args)) return false;
    Tips_Move(args);
    return true;
}
