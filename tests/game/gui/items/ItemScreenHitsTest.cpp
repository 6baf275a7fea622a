// Where a player's pointer lands on the item screens and the mailbox: each screen opened as the
// menu opens it, with goods in its lists, and every window it shows that answers a click (a
// tab, a button, a cell) takes the click at the middle of where it is drawn, not a window
// lying over it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OrvoGUISystem.h"
#include "game/gui/items/ItemScreenStage.h"
#include "gui/GUIState.h"
#include "gui/items/StageCloth.h"
#include "gui/items/StageCommonShop.h"
#include "gui/social/StageMailbox.h"

namespace {

using namespace itemtest;

// The events by which the screens' layouts take a click.
const char* const kClickEvents[] = {"MouseClick", "MouseButtonDown", "MouseDoubleClick"};

bool TakesClicks(const ORVOGUI::CWindow& window) {
    for (const char* name : kClickEvents) {
        const ORVOGUI::CEvent* event = window.FindEvent(ORVOGUI::StringFromUTF8(name));
        if (event != nullptr && event->GetConnectionCount() > 0) return true;
    }
    return false;
}

// A window that takes clicks of its own and lies within another, as a row's name lies on the
// row: a click on it is the row's too.
bool PartOf(const ORVOGUI::CWindow& part, const ORVOGUI::CWindow& whole) {
    if (!TakesClicks(part)) return false;
    const ORVOGUI::CRect inner = part.GetPixelRect(), outer = whole.GetPixelRect();
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class ItemScreenHits : public ItemScreenStage {
protected:
    // Every shown window under `root` that takes clicks and the window a click at its middle
    // reaches instead; returns how many were tried.
    static int ExpectClicksLand(ORVOGUI::CWindow* root) {
        int tried = 0;
        std::function<void(ORVOGUI::CWindow*)> walk = [&](ORVOGUI::CWindow* window) {
            if (!window->IsVisible()) return;
            // A disabled window takes no click at all.
            if (window != root && TakesClicks(*window) && !window->IsDisabled()) {
                const ORVOGUI::CRect rect = window->GetPixelRect();
                if (rect.Width() >= 1.0f && rect.Height() >= 1.0f) {
                    ++tried;
                    const ORVOGUI::CVector2 middle((rect.left + rect.right) / 2,
                                                   (rect.top + rect.bottom) / 2);
                    ORVOGUI::CWindow* hit = ORVOGUI::CSystem::GetSingleton().GetTargetWindow(middle);
                    const bool own = hit == window || (hit != nullptr && hit->IsAncestor(window)) ||
                                     (hit != nullptr && PartOf(*hit, *window));
                    EXPECT_TRUE(own) << ORVOGUI::StringToUTF8(window->GetName()) << " is covered by "
                                     << (hit ? ORVOGUI::StringToUTF8(hit->GetName())
                                             : std::string("nothing"));
                }
            }
            for (size_t i = 0; i < window->GetChildCount(); ++i) walk(window->GetChildAtIdx(i));
        };
        walk(root);
        return tried;
    }
    static ORVOGUI::CWindow* Root(const char* name) { return Window(name); }
};

TEST_F(ItemScreenHits, EveryClickableWindowOfTheItemScreensTakesTheClickWhereItIsDrawn) {
    // Goods in the bags and the shop, so that cells and their buttons are shown.
    Define(20000, 2, "Shirt", 0x4);
    Give(900001, 20000, 2, 100);
    Give(900002, 20000, 2, 101);
    Give(900003, 7000, 15, 100, 3);
    const struct {
        EStageId stage;
        const char* root;
        int32_t shopKind;
    } screens[] = {
        {STAGE_COMMON_SHOP, "gui_common_shop", 33},
        {STAGE_CLOTH, "gui_cloth", 0},
        {STAGE_LOTTERY, "gui_lottery", 0},
        {STAGE_ITEM_STORE, "gui_itemstore", 0},
        {STAGE_BACKPACK, "gui_backpack", 0},
        {STAGE_ACTION_COACH, "gui_actioncoach", 0},
        {STAGE_EMBLEM, "gui_emblem", 0},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.root);
        if (screen.shopKind != 0) GUIState()->SetShopKind(screen.shopKind);
        GUIState()->ChangeStage(screen.stage, 3);
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_GT(ExpectClicksLand(Root(screen.root)), 1);
        // Left for the next one, as the menu leaves a screen for another.
        GUIState()->GetStage(screen.stage)->OnEnter(4);
        GUIState()->SetStageActive(screen.stage, false);
        GUIState()->ApplyStageVisibility();
    }
}

TEST_F(ItemScreenHits, EveryClickableWindowOfTheMailboxsPanelsTakesTheClickWhereItIsDrawn) {
    GUIState()->ChangeStage(STAGE_MAILBOX, CStageMailbox::PANEL_LIST);
    CStageMailbox& mailbox = *GUIState()->GetStageAs<CStageMailbox>(STAGE_MAILBOX);
    mailbox.AddMail(1, 5101, u"Lee", u"", u"hello", "2026-12-01 10:00:00", 0, 0, 1);
    mailbox.AddMail(2, 5101, u"Lee", u"", u"a gift", "2026-12-01 10:00:01", 900001, 20000, 1);
    const int32_t panels[] = {CStageMailbox::PANEL_LIST,  CStageMailbox::PANEL_NEW,
                              CStageMailbox::PANEL_READ,  CStageMailbox::PANEL_SYSTEM,
                              CStageMailbox::PANEL_REPLY, CStageMailbox::PANEL_SEND_ITEM,
                              CStageMailbox::PANEL_GIFT,  CStageMailbox::PANEL_SYSTEM_ITEM};
    for (const int32_t panel : panels) {
        SCOPED_TRACE(panel);
        mailbox.ShowPanel(panel);
        // The item panels' buttons show once an item is there.
        for (const char* button : {"gui_mailbox_reciveitem_item_equip", "gui_mailbox_reciveitem_item_view",
                                   "gui_mailbox_systemitem_item_equip", "gui_mailbox_systemitem_item_view"})
            gui::Show(button, true);
        Frame();
        EXPECT_GT(ExpectClicksLand(Root("gui_mailbox")), 3);
    }
    // The question over a mail: its two buttons over the panel's.
    mailbox.ShowPanel(CStageMailbox::PANEL_READ);
    mailbox.AskConfirm(u"Do you want to delete this message?");
    Frame();
    ExpectClicksLand(Root("gui_mailbox_msg"));
}

// A click on any part of a tab's picture (its background, its icons, its word) reaches the tab,
// on the shop's and the wardrobe's tabs alike.
TEST_F(ItemScreenHits, ATabTakesAClickOnAnyPartOfItsPicture) {
    const struct {
        EStageId stage;
        const char* prefix;
        int tabs;
    } screens[] = {{STAGE_COMMON_SHOP, "common_shop_", 7}, {STAGE_CLOTH, "gui_cloth_", 6}};
    GUIState()->SetShopKind(33);
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.prefix);
        GUIState()->ChangeStage(screen.stage, 3);
        for (int i = 0; i < 3; ++i) Frame();
        for (int n = 0; n < screen.tabs; ++n) {
            const std::string at = std::to_string(n);
            ORVOGUI::CWindow* tab = Window(screen.prefix + std::string("lab_empty") + at);
            ASSERT_NE(tab, nullptr);
            ASSERT_TRUE(tab->IsVisible()) << n;
            for (const char* part : {"lab_normal_bg", "lab_normal_icon", "lab_up_icon", "say_"}) {
                const ORVOGUI::CRect rect = Window(screen.prefix + std::string(part) + at)->GetPixelRect();
                const ORVOGUI::CVector2 middle((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
                EXPECT_EQ(ORVOGUI::CSystem::GetSingleton().GetTargetWindow(middle), tab) << part << at;
            }
        }
        GUIState()->GetStage(screen.stage)->OnEnter(4);
        GUIState()->SetStageActive(screen.stage, false);
        GUIState()->ApplyStageVisibility();
    }
}

}  // namespace
