// The GUI whose screens' windows are kept from case to case: after a case that changed windows
// (texts, visibility, places, rows, pop-ups, a screen entered and left) and a reset, every
// window is as a freshly built GUI has it, and the screens made anew drive them.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "api/ZuriRURIWidgets.h"
#include "game/gui/GuiStage.h"
#include "gui/GUIState.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/LayoutKeeper.h"
#include "gui/shared/StageBase.h"
#include "widgets/OrvoGUICombobox.h"
#include "widgets/OrvoGUIMultiLineEditbox.h"

namespace guitest {
namespace {

// The name of the n-th window (in name order) of a kind, or empty.
template <class T>
std::string WindowOfKind(size_t n = 0) {
    for (const auto& [name, window] : ORVOGUI::CWindowManager::GetSingleton().GetRegistry())
        if (dynamic_cast<T*>(window) != nullptr && n-- == 0) return ORVOGUI::StringToUTF8(name);
    return std::string();
}
std::string Button(size_t n) {
    for (const auto& [name, window] : ORVOGUI::CWindowManager::GetSingleton().GetRegistry())
        if (std::string(ORVOGUI::StringToUTF8(window->GetType())) == "Orvo/Button" && n-- == 0)
            return ORVOGUI::StringToUTF8(name);
    return std::string();
}

// The words of one window's description.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// What differs between two descriptions, window by window, word by word (a few windows).
std::string Differences(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    std::map<std::string, std::vector<std::string>> fresh, restored;
    for (const std::string& line : expected) fresh[Words(line).front()] = Words(line);
    for (const std::string& line : actual) restored[Words(line).front()] = Words(line);
    std::string text;
    int shown = 0;
    for (const auto& [name, words] : fresh) {
        auto other = restored.find(name);
        if (other == restored.end()) {
            if (shown++ < 12) text += name + ": gone\n";
            continue;
        }
        if (other->second == words) continue;
        if (shown++ >= 12) continue;
        text += name + ":";
        for (const std::string& word : words)
            if (std::find(other->second.begin(), other->second.end(), word) == other->second.end())
                text += " fresh " + word;
        for (const std::string& word : other->second)
            if (std::find(words.begin(), words.end(), word) == words.end()) text += " restored " + word;
        text += "\n";
    }
    for (const auto& [name, words] : restored)
        if (fresh.count(name) == 0 && shown++ < 12) text += name + ": made since\n";
    return text;
}

const char16_t kRow[] = u"a row of the case";

struct CChange {
    const char* what;
    std::function<void()> apply;
};

const CChange kChanges[] = {
    {"texts set",
     [] {
         gui::Widget(WindowOfKind<ORVOGUI::CEditbox>()).SetText("typed by the case");
         gui::Widget(Button(1)).SetText("told by the case");
         gui::Widget(WindowOfKind<ORVOGUI::CMultiLineEditbox>()).SetText("lines\nof the case");
     }},
    {"windows shown, hidden, disabled, moved, faded and raised",
     [] {
         gui::Widget("gui_option").SetVisible(true);
         ZURIRURI::CWidget button = gui::Widget(Button(3));
         button.SetVisible(false);
         button.SetEnabled(false);
         button.SetPosition(13.0f, 17.0f, true);
         button.SetSize(31.0f, 7.0f, true);
         button.SetAlpha(0.25f);
         gui::Widget(Button(5)).Rise();
         gui::Widget(Button(7)).SetProperty("Text", "pressed");
     }},
    {"rows added and chosen",
     [] {
         ZURIRURI::CListboxWidget list = gui::Widget(WindowOfKind<ORVOGUI::COrvoListbox>());
         for (int i = 0; i < 3; ++i) list.AddItemW(reinterpret_cast<const unsigned short*>(kRow));
         ZURIRURI::CComboboxWidget combo = gui::Widget(WindowOfKind<ORVOGUI::CCombobox>());
         combo.AddItemW(reinterpret_cast<const unsigned short*>(kRow));
     }},
    {"a pop-up made and windows moved between parents",
     [] {
         ZURIRURI::CWidget popup("DefaultWindow", "case_popup");
         ZURIRURI::CWidget root = gui::Widget("gui_root");
         root.AddChild(&popup);
         ZURIRURI::CWidget child("Orvo/FacButton", "case_popup_button");
         popup.AddChild(&child);
         ZURIRURI::CWidget moved = gui::Widget(Button(9));
         popup.AddChild(&moved);
         ZURIRURI::CWidget loose("DefaultWindow", "case_loose_window");
         ORVOGUI::CWindowManager::GetSingleton()
             .GetWindow(ORVOGUI::StringFromUTF8(Button(11).c_str()))
             ->SetUserString(ORVOGUI::StringFromUTF8("case"), ORVOGUI::StringFromUTF8("mark"));
     }},
    {"a screen entered and left",
     [] {
         GUIState()->ChangeStage(STAGE_BACKPACK, 3);
         GUIState()->Execute(0, 0, nullptr);
         GUIState()->ChangeStage(STAGE_OPTION, 0);
         GUIState()->Execute(0, 0, nullptr);
         GUIState()->ChangeStage(STAGE_LOBBY, 0);
         GUIState()->Execute(0, 0, nullptr);
     }},
};

class KeptGuiTest : public GuiStage {};

TEST_F(KeptGuiTest, EveryWindowAfterAResetIsAsAFreshBuildLeavesIt) {
    RemakeCaseGui(false);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<std::string> fresh = Layout_DescribeWindows();
    ASSERT_GT(fresh.size(), 500u);
    RemakeCaseGui(true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(fresh == Layout_DescribeWindows()) << Differences(fresh, Layout_DescribeWindows());
    for (const CChange& change : kChanges) {
        SCOPED_TRACE(change.what);
        const std::vector<std::string> before = Layout_DescribeWindows();
        change.apply();
        EXPECT_FALSE(before == Layout_DescribeWindows()) << "the change changed nothing";
        RemakeCaseGui(true);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<std::string> restored = Layout_DescribeWindows();
        EXPECT_TRUE(fresh == restored) << Differences(fresh, restored);
    }
    EXPECT_GT(GuiProcess::Get().Keeper()->GetRestoreCount(), 0);
}

// The functors of every screen and panel there is now.
std::set<const ORVOGUI::CEventFunctor*> CurrentHandlers() {
    std::set<const ORVOGUI::CEventFunctor*> functors;
    auto add = [&](CStageHandlerMap& map) {
        for (const auto& [name, functor] : map)
            if (functor != nullptr) functors.insert(functor);
    };
    for (int id = 0; id < STAGE_COUNT; ++id)
        if (CStageBase* stage = GUIState()->GetStage(id)) add(stage->GetHandlerMap());
    for (int layer = 0; layer < CGlobalGUI::kLayers; ++layer)
        if (CGlobalLayer* panel = GlobalGUI()->GetLayer(layer)) add(panel->GetHandlerMap());
    return functors;
}

// Per window and event, the subscribers that call a screen's or panel's functor: how many,
// and how many of those belong to the screens and panels there are now.
struct CHandlerCount {
    size_t all = 0, current = 0;
};
CHandlerCount CountHandlers(const std::set<const ORVOGUI::CEventFunctor*>& current) {
    CHandlerCount count;
    for (const auto& [name, window] : ORVOGUI::CWindowManager::GetSingleton().GetRegistry())
        for (const auto& [event, record] : window->GetEvents())
            record->ForEachSubscriber([&](int32_t, ORVOGUI::CSubscriberInterface* subscriber) {
                auto* binder = dynamic_cast<ORVOGUI::CFunctorBinder*>(subscriber);
                if (binder == nullptr || dynamic_cast<CStageEventHandler*>(binder->GetFunctor()) == nullptr)
                    return;
                ++count.all;
                count.current += current.count(binder->GetFunctor());
            });
    return count;
}

// The screens made anew after a reset are what the kept windows call: every handler a window
// calls is one of the new screens' or panels', and there are as many as a fresh build binds.
TEST_F(KeptGuiTest, ARestoredGuiCallsOnlyTheNewScreensHandlers) {
    RemakeCaseGui(false);
    ASSERT_FALSE(HasFatalFailure());
    const CHandlerCount fresh = CountHandlers(CurrentHandlers());
    EXPECT_GT(fresh.all, 100u);
    EXPECT_EQ(fresh.current, fresh.all);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        GUIState()->ChangeStage(round == 1 ? STAGE_BACKPACK : STAGE_LOBBY, round == 1 ? 3 : 0);
        GUIState()->Execute(0, 0, nullptr);
        RemakeCaseGui(true);
        ASSERT_FALSE(HasFatalFailure());
        const CHandlerCount restored = CountHandlers(CurrentHandlers());
        EXPECT_EQ(restored.all, fresh.all);
        EXPECT_EQ(restored.current, restored.all);
    }
    EXPECT_GT(GuiProcess::Get().Keeper()->GetRestoreCount(), 0);
}

}  // namespace
}  // namespace guitest
