// The global layer on the demo data: its panels' windows (every name the chat and the tips
// look up exists, every handler they register is bound and nothing else is), enabling and
// disabling a layer, the input offer, and the root window moving between parents.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/gui/GuiStage.h"
#include "game/gui/ScreenWidgetNames.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/StageLayout.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/event.h"

namespace {

using GlobalLayer = guitest::GuiStage;

TEST_F(GlobalLayer, EveryNameThePanelsLookUpExistsAndEveryHandlerIsBound) {
    for (const std::string& name : screenwidgets::ChatPanel())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    for (const std::string& name : screenwidgets::TipsPanel())
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name.c_str())) << name;
    for (int layer = 0; layer < CGlobalGUI::kLayers; ++layer) {
        CGlobalLayer& panel = *GlobalGUI()->GetLayer(layer);
        SCOPED_TRACE(panel.GetName());
        const std::map<std::string, int> subscribed = guitest::SubscribedHandlers(panel.GetLayoutFile());
        for (const auto& [name, functor] : panel.GetHandlerMap()) {
            EXPECT_NE(functor, nullptr) << "the layout subscribes " << name << ", which the panel lacks";
            if (functor != nullptr) {
                EXPECT_EQ(subscribed.count(name), 1u) << name << " is never bound";
            }
        }
    }
    EXPECT_EQ(GlobalGUI()->GetChatPanel()->GetHandlerMap().size(), 25u);
    // The measuring box has the tips' text font.
    EXPECT_STREQ(ZURIRURI::GetWidget("gui_chat_input_hide").GetFontName(),
                 ZURIRURI::GetWidget("gui_tips_text").GetFontName());
}

TEST_F(GlobalLayer, EnablingShowsTheRootAndItsChildrenAndResetsDisablingOnlyHides) {
    CChatPanel& chat = *GlobalGUI()->GetChatPanel();
    ZURIRURI::GetWidget("gui_chat_friend_name").SetVisible(false);  // a grandchild keeps its own flag
    chat.m_nChatMode = CChatPanel::TYPE_CLUB;
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, true);
    EXPECT_TRUE(GlobalGUI()->IsLayerEnabled(CGlobalGUI::LAYER_CHAT));
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_chatting").IsVisible(true));
    EXPECT_TRUE(ZURIRURI::GetWidget("gui_chat_common").IsVisible(true)) << "a direct child";
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_chat_friend_name").IsVisible(true)) << "a grandchild as it was";
    EXPECT_EQ(chat.m_nChatMode, CChatPanel::TYPE_NORMAL) << "the reset";
    chat.m_nChatMode = CChatPanel::TYPE_CLUB;
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_CHAT, false);
    EXPECT_FALSE(ZURIRURI::GetWidget("gui_chatting").IsVisible(true));
    EXPECT_EQ(chat.m_nChatMode, CChatPanel::TYPE_CLUB) << "no reset on disabling";
    // Disabled, a layer hears nothing and is not updated.
    ORVO_UEvent key = {};
    key.type = E_BE_KB_UP;
    key.key.scan_code = 28;
    EXPECT_EQ(GlobalGUI()->OnKeyUp(&key), 1);
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_TIPS, false);
    GlobalGUI()->GetTipsPanel()->TipsEnter(1, 10, 10);
    for (int i = 0; i < 20; ++i) GlobalGUI()->Update();
    EXPECT_EQ(GlobalGUI()->GetTipsPanel()->m_nDelay, 15) << "a disabled panel does not count down";
    GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_TIPS, true);
    GlobalGUI()->Update();
    EXPECT_EQ(GlobalGUI()->GetTipsPanel()->m_nDelay, 14);
}

TEST_F(GlobalLayer, TheRootHasOneParentAtATimeAndTheChatLimitsCountDown) {
    ZURIRURI::CWidget other("DefaultWindow", "other_root");
    GlobalGUI()->AttachWindow(other);
    EXPECT_STREQ(GlobalGUI()->GetRootWindow().GetParent().GetName(), "other_root");
    GlobalGUI()->AttachWindow(GUIState()->GetRootWindow());
    EXPECT_STREQ(GlobalGUI()->GetRootWindow().GetParent().GetName(), "gui_root");
    EXPECT_EQ(other.GetChildCount(), 0u);
    EXPECT_FALSE(GlobalGUI()->GetRootWindow().IsZOrderingEnabled());
    GlobalGUI()->DetachWindow(GUIState()->GetRootWindow());
    EXPECT_FALSE(GlobalGUI()->GetRootWindow().GetParent().IsValid());
    other.Destroy();

    CChatLimits& limits = GlobalGUI()->GetChatLimits();
    limits.cooldown = 2;
    limits.blocks[CChatLimits::BLOCK_WHISPER] = 1;
    for (int i = 0; i < 3; ++i) GlobalGUI()->Update();
    EXPECT_EQ(limits.cooldown, 0);
    EXPECT_EQ(limits.blocks[CChatLimits::BLOCK_WHISPER], 0);
}

// A window about to go gives back what it holds of the layer: the root lent to it, the tips
// moved over it, the chat's full view a club screen holds; the windows then outlive it, and a
// window holding none of them changes nothing.
TEST_F(GlobalLayer, AWindowThatGoesGivesTheLayersWindowsBackFirst) {
    ZURIRURI::CWidget root = GlobalGUI()->GetRootWindow();
    auto parentOf = [](const char* name) {
        return std::string(ZURIRURI::GetWidget(name).GetParent().IsValid()
                               ? ZURIRURI::GetWidget(name).GetParent().GetName()
                               : "-");
    };
    struct Case {
        const char* lent;  // the layer's window the borrower holds
        const char* home;  // its parent once taken back
    } cases[] = {
        {"gui_global_root", "-"}, {"gui_tips", "gui_global_root"}, {"gui_chat_common", "gui_chatting"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lent);
        ZURIRURI::CWidget borrower("DefaultWindow", "borrower");
        ZURIRURI::CWidget inner("DefaultWindow", "borrower_inner");
        borrower.AddChild(&inner);
        ZURIRURI::CWidget lent = ZURIRURI::GetWidget(c.lent);
        inner.AddChild(&lent);
        GlobalGUI()->TakeBackFrom(GUIState()->GetRootWindow());  // holds none of it
        EXPECT_EQ(parentOf(c.lent), "borrower_inner");
        GlobalGUI()->TakeBackFrom(borrower);
        EXPECT_EQ(parentOf(c.lent), c.home);
        borrower.Destroy();
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(c.lent));
        GlobalGUI()->AttachWindow(GUIState()->GetRootWindow());
    }
    // The screens' root gives everything back at once; what already stands at home stays.
    ZURIRURI::CWidget common = ZURIRURI::GetWidget("gui_chat_common");
    ZURIRURI::GetWidget("gui_roomlist").AddChild(&common);
    const unsigned children = ZURIRURI::GetWidget("gui_chatting").GetChildCount();
    GlobalGUI()->TakeBackFrom(GUIState()->GetRootWindow());
    EXPECT_EQ(parentOf("gui_chat_common"), "gui_chatting");
    EXPECT_EQ(ZURIRURI::GetWidget("gui_chatting").GetChildCount(), children + 1);
    EXPECT_EQ(parentOf("gui_chatting"), "gui_global_root");
    EXPECT_EQ(parentOf("gui_global_root"), "-");
    EXPECT_EQ(root.GetChildCount(), 2u);
    GlobalGUI()->AttachWindow(GUIState()->GetRootWindow());
}

TEST(LayoutRules, PanelsLeaveTheTallEditBoxesWithoutRiseOnClick) {
    CLayoutRules screen, panel;
    panel.riseOnClickForTallEditboxes = false;
    for (const char* type : {"Orvo/FacMultiLineEditboxH", "Orvo/FacMultiLineEditbox2"}) {
        EXPECT_TRUE(Layout_RisesOnClick(type, screen)) << type;
        EXPECT_FALSE(Layout_RisesOnClick(type, panel)) << type;
    }
    for (const char* type : {"DefaultWindow", "Orvo/FacEditbox", "Orvo/FacMultiLineEditbox"})
        EXPECT_TRUE(Layout_RisesOnClick(type, panel)) << type;
    EXPECT_FALSE(Layout_RisesOnClick("Orvo/FacImage", screen));
}

}  // namespace
