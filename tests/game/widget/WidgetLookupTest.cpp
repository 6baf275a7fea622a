// Windows by name on a GUI of its own: a window that exists is handed out as it is, a missing
// one is reported once through the report path and answers an empty handle whose calls change
// nothing, and asking whether a name exists is never reported.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"
#include "platform/Report.h"
#include "support/GuiReportLines.h"
#include "widget/WidgetLookup.h"

namespace {

using GuiPrinter = orvotest::GuiReportLines;

class WidgetLookup : public ::testing::Test {
protected:
    void SetUp() override {
        GuiPrinter::Get().lines.clear();
        ZURIRURI::InitSystem(nullptr, nullptr, &GuiPrinter::Get(), false, 2, true);
        ASSERT_TRUE(ZURIRURI::IsInitialized());
        m_Root = ZURIRURI::CWidget("DefaultWindow", "lookup_root");
        m_Root.SetRoot();
        ZURIRURI::CWidget label("DefaultWindow", "lookup_label");
        m_Root.AddChild(&label);
    }
    void TearDown() override { ZURIRURI::TermSystem(); }

    // The reports that name a window.
    size_t ReportsOf(const std::string& name) const {
        size_t count = 0;
        for (const platform::ReportCapture::Entry& entry : m_Reports.Entries()) {
            if (entry.text.find("\"" + name + "\"") == std::string::npos) continue;
            EXPECT_EQ(entry.level, platform::ReportLevel::Warning) << entry.text;
            EXPECT_EQ(entry.channel, platform::ReportChannel::Debug) << entry.text;
            ++count;
        }
        return count;
    }

    // A name of its own on each run: a missing name is told once per process.
    static std::string FreshName(const char* stem) {
        static int run = 0;
        return std::string(stem) + "_" + std::to_string(++run);
    }

    platform::ReportCapture m_Reports;
    ZURIRURI::CWidget m_Root;
};

TEST_F(WidgetLookup, LookupsOfPresentAndMissingNamesFollowTheOneRule) {
    const std::string missing = FreshName("lookup_absent");
    struct Case {
        std::string name;
        bool found;
        // The reports of the name once the lookup is done.
        size_t reports;
    };
    const Case cases[] = {
        {"lookup_label", true, 0}, {missing, false, 1},        {missing, false, 1},
        {"lookup_root", true, 0},  {missing + "_b", false, 1}, {missing, false, 1},
    };
    for (const Case& c : cases) {
        ZURIRURI::CWidget window = widget::Find(c.name);
        EXPECT_EQ(window.IsValid(), c.found) << c.name;
        EXPECT_EQ(ReportsOf(c.name), c.reports) << c.name;
        if (c.found) {
            EXPECT_EQ(std::string(window.GetName()), c.name);
        }
    }
    // The GUI never saw the lookup of a missing name, so it told nothing of its own.
    for (const std::string& line : GuiPrinter::Get().lines)
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
}

TEST_F(WidgetLookup, TheHandleOfAMissingNameChangesNothingAndNeverThrows) {
    const std::string name = FreshName("lookup_absent_calls");
    const unsigned windowsBefore = m_Root.GetAllChildCount();
    struct Call {
        const char* what;
        std::function<void()> call;
    };
    const Call calls[] = {
        {"SetProperty", [&] { widget::Find(name).SetProperty("Alpha", "0.5"); }},
        {"SetVisible", [&] { widget::Find(name).SetVisible(true); }},
        {"SetRenderGroup", [&] { widget::Find(name).SetRenderGroup(1); }},
        {"SetTextW", [&] { widget::Find(name).SetTextW(reinterpret_cast<const unsigned short*>(u"x")); }},
        {"IsVisible", [&] { EXPECT_FALSE(widget::Find(name).IsVisible()); }},
    };
    for (const Call& c : calls) EXPECT_NO_THROW(c.call()) << c.what;
    EXPECT_FALSE(widget::Exists(name)) << "no call makes the window it lacks";
    EXPECT_EQ(m_Root.GetAllChildCount(), windowsBefore);
    EXPECT_EQ(ReportsOf(name), 1u);
    for (const std::string& line : GuiPrinter::Get().lines)
        EXPECT_EQ(line.find("Exception"), std::string::npos) << line;
}

TEST_F(WidgetLookup, AskingWhetherANameExistsIsNeverReported) {
    const std::string name = FreshName("lookup_absent_asked");
    EXPECT_FALSE(widget::Exists(name));
    EXPECT_TRUE(widget::Exists("lookup_label"));
    EXPECT_EQ(ReportsOf(name), 0u);
    // The first lookup after the question is still the one that tells.
    EXPECT_FALSE(widget::Find(name).IsValid());
    EXPECT_EQ(ReportsOf(name), 1u);
}

}  // namespace
