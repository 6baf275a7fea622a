// The screens' widget layer on a GUI of its own: a window the layout lacks is reported once
// through the report path and changes nothing, narrow texts are UTF-8, window names from a
// pattern have one length.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"
#include "gui/shared/GuiWidgets.h"
#include "platform/Report.h"
#include "support/GuiReportLines.h"

namespace {

using GuiPrinter = orvotest::GuiReportLines;

class GuiWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        GuiPrinter::Get().lines.clear();
        ZURIRURI::InitSystem(nullptr, nullptr, &GuiPrinter::Get(), false, 2, true);
        ASSERT_TRUE(ZURIRURI::IsInitialized());
        m_Root = ZURIRURI::CWidget("DefaultWindow", "widgets_root");
        m_Root.SetRoot();
        ZURIRURI::CWidget label("DefaultWindow", "widgets_label");
        m_Root.AddChild(&label);
        ASSERT_TRUE(gui::Exists("widgets_label"));
    }
    void TearDown() override { ZURIRURI::TermSystem(); }

    // The reports that name a window.
    std::vector<std::string> MissingReports(const std::string& name) const {
        std::vector<std::string> found;
        for (const platform::ReportCapture::Entry& entry : m_Reports.Entries())
            if (entry.text.find("\"" + name + "\"") != std::string::npos) found.push_back(entry.text);
        return found;
    }

    platform::ReportCapture m_Reports;
    ZURIRURI::CWidget m_Root;
};

TEST_F(GuiWidgets, AMissingWindowIsReportedOnceAndChangesNothing) {
    // Every helper of the layer on one missing name: the first use tells, the rest are quiet.
    // (A name of its own on each run: the layer tells of a name once per process.)
    static int run = 0;
    const std::string name = "widgets_absent_once_" + std::to_string(++run);
    gui::Show(name, true);
    gui::Enable(name, true);
    gui::Raise(name);
    gui::SetText(name, u"text");
    gui::SetTextA(name, "text");
    gui::SetImage(name, "set:Default image:image");
    gui::SetProperty(name, "Alpha", "0.5");
    gui::SetUserData(name, 7);
    EXPECT_FALSE(gui::IsShown(name));
    EXPECT_FALSE(gui::IsEnabled(name));
    EXPECT_EQ(gui::Text(name), u"");
    EXPECT_EQ(gui::ImageOf(name), "");
    EXPECT_EQ(gui::UserData(name), 0u);
    EXPECT_FALSE(gui::Widget(name).IsValid());

    const std::vector<std::string> reports = MissingReports(name);
    ASSERT_EQ(reports.size(), 1u);
    const std::vector<platform::ReportCapture::Entry> entries = m_Reports.Entries();
    for (const platform::ReportCapture::Entry& entry : entries) {
        if (entry.text.find(name) == std::string::npos) continue;
        EXPECT_EQ(entry.level, platform::ReportLevel::Warning);
        EXPECT_EQ(entry.channel, platform::ReportChannel::Debug);
    }
    // The lookup never reaches the GUI, which would report every call on its own.
    for (const std::string& line : GuiPrinter::Get().lines)
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
    // Another missing name has a report of its own; the window that exists has none.
    gui::Show(name + "_other", false);
    EXPECT_EQ(MissingReports(name + "_other").size(), 1u);
    gui::Show("widgets_label", false);
    EXPECT_TRUE(MissingReports("widgets_label").empty());
}

TEST_F(GuiWidgets, EveryCallOnAMissingWindowIsQuietAfterOneReportAndNeverThrows) {
    // The whole layer, by name and by the (empty) handle of that name: one report in all, no
    // exception out of any call, no report of the GUI's own, and nothing made or changed.
    static int run = 0;
    const std::string name = "widgets_absent_all_" + std::to_string(++run);
    const unsigned windowsBefore = m_Root.GetAllChildCount();
    struct Call {
        const char* what;
        std::function<void()> call;
    };
    const Call calls[] = {
        {"Show", [&] { gui::Show(name, true); }},
        {"Enable", [&] { gui::Enable(name, true); }},
        {"Raise", [&] { gui::Raise(name); }},
        {"SetText", [&] { gui::SetText(name, u"x"); }},
        {"SetTextA", [&] { gui::SetTextA(name, "x"); }},
        {"SetImage", [&] { gui::SetImage(name, "set:Default image:image"); }},
        {"SetImageAnew", [&] { gui::SetImageAnew(name, "set:Default image:image"); }},
        {"SetProperty", [&] { gui::SetProperty(name, "Alpha", "0.5"); }},
        {"SetChecked", [&] { gui::SetChecked(name, true); }},
        {"SetScrollPosition", [&] { gui::SetScrollPosition(name, 3.0f); }},
        {"SetMaxLength", [&] { gui::SetMaxLength(name, 12); }},
        {"SmallScrollbarLook", [&] { gui::SmallScrollbarLook(name); }},
        {"BigScrollbarLook", [&] { gui::BigScrollbarLook(name); }},
        {"SetUserData", [&] { gui::SetUserData(name, 9); }},
        {"handle Show", [&] { gui::Show(gui::Widget(name), true); }},
        {"handle Enable", [&] { gui::Enable(gui::Widget(name), true); }},
        {"handle SetImage", [&] { gui::SetImage(gui::Widget(name), "set:Default image:image"); }},
        {"handle SetProperty", [&] { gui::SetProperty(gui::Widget(name), "Alpha", "0.5"); }},
        {"handle SetUserData", [&] { gui::SetUserData(gui::Widget(name), 9); }},
        {"handle SetTextW", [&] { gui::SetTextW(gui::Widget(name), u"x"); }},
    };
    for (const Call& c : calls) EXPECT_NO_THROW(c.call()) << c.what;
    EXPECT_FALSE(gui::IsChecked(name));
    EXPECT_FALSE(gui::IsShown(gui::Widget(name)));
    EXPECT_FALSE(gui::IsEnabled(gui::Widget(name)));
    EXPECT_EQ(gui::TextW(gui::Widget(name)), u"");
    EXPECT_FALSE(gui::Exists(name)) << "no call makes the window it lacks";
    EXPECT_EQ(m_Root.GetAllChildCount(), windowsBefore);
    EXPECT_EQ(MissingReports(name).size(), 1u);
    for (const std::string& line : GuiPrinter::Get().lines)
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
}

TEST_F(GuiWidgets, AHandleOfADestroyedWindowChangesNothingAndIsNotReported) {
    ZURIRURI::CWidget gone("DefaultWindow", "widgets_gone");
    m_Root.AddChild(&gone);
    ZURIRURI::CWidget held = gui::Widget("widgets_gone");
    ASSERT_TRUE(held.IsValid());
    gone.Destroy();
    EXPECT_NO_THROW(gui::Show(held, true));
    EXPECT_NO_THROW(gui::SetImage(held, "set:Default image:image"));
    EXPECT_NO_THROW(gui::SetUserData(held, 5));
    EXPECT_FALSE(gui::IsShown(held));
    EXPECT_EQ(gui::UserData(held), 0u);
    EXPECT_TRUE(m_Reports.Entries().empty());
}

TEST_F(GuiWidgets, HandleCallsActOnTheWindowTheScreenHolds) {
    ZURIRURI::CWidget label = gui::Widget("widgets_label");
    gui::Show(label, false);
    EXPECT_FALSE(gui::IsShown("widgets_label"));
    EXPECT_FALSE(gui::IsShown(label));
    gui::Show(label, true);
    EXPECT_TRUE(gui::IsShown(label));
    gui::Enable(label, false);
    EXPECT_FALSE(gui::IsEnabled("widgets_label"));
    EXPECT_FALSE(gui::IsEnabled(label));
    gui::Enable(label, true);
    EXPECT_TRUE(gui::IsEnabled(label));
    // (Images and other looks need a layout's window types: the panel tests read them back on
    // real screens, such as the practice digits set through a held handle.)
    gui::SetUserData(label, uintptr_t(0x51));
    EXPECT_EQ(gui::UserData("widgets_label"), uintptr_t(0x51));
    EXPECT_TRUE(m_Reports.Entries().empty());
}

TEST_F(GuiWidgets, CheckBoxesAndScrollBarsGoThroughTheName) {
    ZURIRURI::CWidget check("Orvo/Checkbox", "widgets_check");
    ZURIRURI::CWidget bar("Orvo/Scrollbar", "widgets_bar");
    m_Root.AddChild(&check);
    m_Root.AddChild(&bar);
    gui::SetChecked("widgets_check", true);
    EXPECT_TRUE(gui::IsChecked("widgets_check"));
    gui::SetChecked("widgets_check", false);
    EXPECT_FALSE(gui::IsChecked("widgets_check"));
    ZURIRURI::CScrollbarWidget scroll(bar);
    scroll.SetDocumentSize(10.0f);
    scroll.SetPageSize(1.0f);
    gui::SetScrollPosition("widgets_bar", 4.0f);
    EXPECT_FLOAT_EQ(scroll.GetScrollPosition(), 4.0f);
}

TEST_F(GuiWidgets, AskingWhetherAWindowExistsIsNeverReported) {
    EXPECT_FALSE(gui::Exists("widgets_absent_asked"));
    EXPECT_FALSE(gui::Exists("widgets_absent_asked"));
    EXPECT_TRUE(MissingReports("widgets_absent_asked").empty());
    EXPECT_TRUE(m_Reports.Entries().empty());
}

TEST_F(GuiWidgets, NarrowTextsAreUtf8) {
    struct Case {
        const char* narrow;
        std::u16string wide;
    };
    const Case cases[] = {
        {"plain", u"plain"},
        {"", u""},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         u"Gr\u00FC\u00DFe"},                           // two-byte sequences
        {"\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},  // three-byte sequences
        {"x\xF0\x9F\x98\x80", u"x\U0001F600"},          // a surrogate pair
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"},                // a byte no UTF-8 text holds
        {"\xC3", u"\uFFFD"},  // a sequence cut short
    };
    for (const Case& c : cases) {
        gui::SetTextA("widgets_label", c.narrow);
        EXPECT_EQ(gui::Text("widgets_label"), c.wide) << c.narrow;
    }
    gui::SetText("widgets_label", u"\u00E9t\u00E9");
    EXPECT_EQ(gui::Text("widgets_label"), u"\u00E9t\u00E9");
}

TEST_F(GuiWidgets, WindowStateAndUserDataGoThroughTheName) {
    gui::Show("widgets_label", false);
    EXPECT_FALSE(gui::IsShown("widgets_label"));
    gui::Show("widgets_label", true);
    EXPECT_TRUE(gui::IsShown("widgets_label"));
    gui::Enable("widgets_label", false);
    EXPECT_FALSE(gui::IsEnabled("widgets_label"));
    gui::Enable("widgets_label", true);
    EXPECT_TRUE(gui::IsEnabled("widgets_label"));
    gui::SetUserData("widgets_label", uintptr_t(0x4A0003));
    EXPECT_EQ(gui::UserData("widgets_label"), uintptr_t(0x4A0003));
    EXPECT_EQ(gui::UserData(gui::Widget("widgets_label")), uintptr_t(0x4A0003));
    EXPECT_EQ(gui::UserData(ZURIRURI::CWidget()), 0u);
}

TEST_F(GuiWidgets, EditBoxesOfBothKindsTakeTheirLongestText) {
    // The one helper finds out which kind of edit box the window is.
    ZURIRURI::CWidget line("Orvo/Editbox", "widgets_line");
    ZURIRURI::CWidget lines("Orvo/MultiLineEditbox", "widgets_lines");
    m_Root.AddChild(&line);
    m_Root.AddChild(&lines);
    gui::SetMaxLength("widgets_line", 31);
    gui::SetMaxLength("widgets_lines", 200);
    EXPECT_EQ(ZURIRURI::CEditboxWidget(gui::Widget("widgets_line")).GetMaxTextLen(), 31u);
    EXPECT_EQ(ZURIRURI::CMultiLineEditboxWidget(gui::Widget("widgets_lines")).GetMaxTextLen(), 200u);
}

TEST(GuiWidgetNames, APatternMakesANameOfOneLength) {
    EXPECT_EQ(gui::Named("gui_club_club_list_%02d_lv", 3), "gui_club_club_list_03_lv");
    EXPECT_EQ(gui::Named("tc_attrgroup%d_%d_text", 2, 1), "tc_attrgroup2_1_text");
    EXPECT_EQ(gui::Named("gui_%s_games_former", "heart"), "gui_heart_games_former");
    // A name longer than any layout's is cut to the one length, never past its buffer.
    const std::string longPart(300, 'w');
    const std::string cut = gui::Named("gui_%s", longPart.c_str());
    EXPECT_EQ(cut.size(), gui::kWindowNameLength - 1);
    EXPECT_EQ(cut.substr(0, 4), "gui_");
}

}  // namespace
