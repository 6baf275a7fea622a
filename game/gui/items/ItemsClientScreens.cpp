/*
 * Passes calls from the network client on to the stage concerned, which is looked up through
 * StateStage at each call; nothing is kept here between calls. When the lookup gives no stage, the
 * call is dropped. Item answers are routed by their screen value, and the stage then works on the
 * event itself.
 */
#include "gui/items/ItemsClientScreens.h"

#include "gui/items/StageActionCoach.h"
#include "gui/items/StageBackpack.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageCommonShop.h"
#include "gui/items/StageEmblem.h"
#include "gui/items/StageItemStore.h"
#include "gui/items/StageLottery.h"
#include "gui/shared/GuiStateView.h"

void CItemsClientScreens::OnCharIdByName(const char16_t* name, uint32_t charId, uint32_t result) {
    // A null name reaches the backpack as an empty one.
    if (auto* backpack = StateStage<CStageBackpack>(STAGE_BACKPACK))
        backpack->OnCharIdByName(name != nullptr ? name : u"", charId, result);
}

void CItemsClientScreens::RefreshMoney() {
    if (auto* shop = StateStage<CStageCommonShop>(STAGE_COMMON_SHOP)) shop->RefreshMoney();
}

// The result tells whose screen it is, not whether a stage took the event: a screen of this family
// returns true even when its stage is absent.
bool CItemsClientScreens::TakeItemEvent(EItemScreen screen, const CItemScreenEvent& event) const {
    // A shop answer without a record goes the way of ordinary events. The action coach, the item
    // store and the common shop take the record itself; the other screens get every event through
    // OnItemEvent.
    const bool shopInfo = event.type == ITEMEVENT_SHOP_INFO && event.shop != nullptr;
    switch (screen) {
        case ITEMSCREEN_BACKPACK:
            if (auto* backpack = StateStage<CStageBackpack>(STAGE_BACKPACK)) backpack->OnItemEvent(event);
            return true;
        case ITEMSCREEN_ACTION_COACH:
            if (auto* coach = StateStage<CStageActionCoach>(STAGE_ACTION_COACH)) {
                if (shopInfo)
                    coach->SetShopInfo(*event.shop);
                else
                    coach->OnItemEvent(event);
            }
            return true;
        case ITEMSCREEN_ITEM_STORE:
            if (auto* store = StateStage<CStageItemStore>(STAGE_ITEM_STORE)) {
                if (shopInfo)
                    store->OnShopInfo(*event.shop);
                else
                    store->OnItemEvent(event);
            }
            return true;
        case ITEMSCREEN_CLOTH:
            if (auto* wardrobe = StateStage<CStageCloth>(STAGE_CLOTH)) wardrobe->OnItemEvent(event);
            return true;
        case ITEMSCREEN_EMBLEM:
            if (auto* emblem = StateStage<CStageEmblem>(STAGE_EMBLEM)) emblem->OnItemEvent(event);
            return true;
        case ITEMSCREEN_LOTTERY:
            if (auto* draw = StateStage<CStageLottery>(STAGE_LOTTERY)) draw->OnItemEvent(event);
            return true;
        case ITEMSCREEN_COMMON_SHOP:
            if (auto* shop = StateStage<CStageCommonShop>(STAGE_COMMON_SHOP)) {
                if (shopInfo)
                    shop->SetShopInfo(*event.shop);
                else
                    shop->OnItemEvent(event);
            }
            return true;
        default:
            return false;
    }
}
