// Every scroll bar and slider of the screens follows a drag of its thumb: the press, through the
// GUI's mouse path, takes the input for the thumb, so no window above it may stay an inactive
// image panel (a thumb whose press is refused the capture never moves), and the release ends the
// drag. The scroll bars of lists and text boxes are their own windows too.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "OrvoGUIInputEvent.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "game/gui/GuiStage.h"
#include "widgets/OrvoGUIScrollbar.h"

namespace {

class ScrollbarDrag : public guitest::GuiStage {
protected:
    // The window and every window above it shown, each alone among its siblings, so that the
    // press at the thumb's middle lands on it whatever else its screen would show around it.
    static void ShowAlone(ORVOGUI::CWindow* window) {
        for (; window->GetParent() != nullptr; window = window->GetParent()) {
            ORVOGUI::CWindow* parent = window->GetParent();
            for (std::size_t i = 0; i < parent->GetChildCount(); ++i)
                parent->GetChildAtIdx(i)->SetVisible(parent->GetChildAtIdx(i) == window);
        }
    }
    static void Inject(const ORVOGUI::UEvent& event) { ORVOGUI::CSystem::GetSingleton().InjectEvent(&event); }
    static void Move(int32_t x, int32_t y) {
        ORVOGUI::UEvent event{};
        event.mmove = {ORVOGUI::E_BE_M_MOVE, x, y, 0, 0};
        Inject(event);
    }
    static void Button(uint16_t kind, int32_t x, int32_t y) {
        ORVOGUI::UEvent event{};
        event.mbtn = {kind, 0, x, y};
        Inject(event);
    }
    static std::string Name(const ORVOGUI::CWindow* window) {
        return ORVOGUI::StringToUTF8(window->GetName());
    }
};

TEST_F(ScrollbarDrag, EveryThumbFollowsADragAndLetsGoOnTheRelease) {
    // Every scroll bar the screens made, the sliders of the option pages, the chat's and the
    // lists' among them.
    std::vector<ORVOGUI::COrvoScrollbar*> bars;
    ORVOGUI::CWindowManager& windows = ORVOGUI::CWindowManager::GetSingleton();
    for (const auto& [name, window] : windows.GetRegistry())
        if (window->TestClassName(ORVOGUI::StringFromUTF8("CScrollbar")) &&
            windows.IsWindowPresent(name + ORVOGUI::StringFromUTF8("__auto_thumb__")))
            bars.push_back(static_cast<ORVOGUI::COrvoScrollbar*>(window));
    ASSERT_GT(bars.size(), 10u);
    std::string stuck;
    std::set<std::string> dragged;
    for (ORVOGUI::COrvoScrollbar* bar : bars) {
        SCOPED_TRACE(Name(bar));
        ShowAlone(bar);
        bar->SetEnabled(true);
        bar->SetDocumentSize(100);
        bar->SetPageSize(10);
        bar->SetScrollPosition(45);
        Draw();
        ORVOGUI::CThumb* thumb = bar->GetThumb();
        // A bar its screen hides (a list short enough without one), or a bar of a box too small
        // to show one, which leaves its thumb no room, takes no drag.
        if (!bar->IsVisible()) continue;
        const ORVOGUI::CRect track = bar->GetThumbTrackArea();
        const bool vertical = bar->IsVertical();
        const float room = vertical ? track.Height() - thumb->GetPixelSize().height
                                    : track.Width() - thumb->GetPixelSize().width;
        if (room < 8.0f) continue;
        const ORVOGUI::CRect rect = thumb->GetPixelRect();
        const int32_t x = int32_t((rect.left + rect.right) / 2), y = int32_t((rect.top + rect.bottom) / 2);
        Move(x, y);
        if (ORVOGUI::CSystem::GetSingleton().GetWindowContainingMouse() != thumb) {
            ORVOGUI::CWindow* at = ORVOGUI::CSystem::GetSingleton().GetWindowContainingMouse();
            stuck += " " + Name(bar) + " (the press would land on " + (at ? Name(at) : "nothing") + ")";
            continue;
        }
        // A hand's drag: the press, then the pointer a few pixels at a time along a third of the
        // room, towards the end that lies further (a screen may keep its own document).
        const float before = bar->GetScrollPosition();
        const int32_t sign = before > (bar->GetDocumentSize() - bar->GetPageSize()) / 2 ? -1 : 1;
        const int32_t along = int32_t(room / 3);
        Button(ORVOGUI::E_BE_MB_DOWN, x, y);
        for (int32_t step = 2; step <= along; step += 2)
            vertical ? Move(x, y + sign * step) : Move(x + sign * step, y);
        const float moved = bar->GetScrollPosition();
        const bool dragging = thumb->IsDragging();
        Button(ORVOGUI::E_BE_MB_UP, vertical ? x : x + sign * along, vertical ? y + sign * along : y);
        dragged.insert(Name(bar));
        if (!((moved - before) * float(sign) > 0.0f) || !dragging || thumb->IsDragging())
            stuck += " " + Name(bar) + " (" + std::to_string(before) + " -> " + std::to_string(moved) +
                     (dragging ? ", dragging" : ", not dragging") + ")";
    }
    EXPECT_EQ(stuck, "");
    // The sliders of the option pages and the chat's lines among them.
    for (const char* bar : {"gui_option_optiontype2_scrollbar0", "gui_option_optiontype2_scrollbar1",
                            "gui_option_optiontype1_scrollbar", "gui_chat_output__auto_vscrollbar__"})
        EXPECT_EQ(dragged.count(bar), 1u) << bar;
}

}  // namespace
