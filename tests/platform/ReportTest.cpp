#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Report.h"

namespace {

using platform::MessageIcon;

TEST(Report, CaptureRecordsBoxesAndDebugOutputAndRestoresThePreviousSink) {
    platform::ReportSink* before = &platform::CurrentReportSink();
    {
        platform::ReportCapture outer;
        {
            platform::ReportCapture inner;
            EXPECT_EQ(platform::ShowMessageBox("Orvo Error Report", "line 12", MessageIcon::Information),
                      platform::kMessageBoxOk);
            platform::ShowMessageBox(u"\u30a8\u30e9\u30fc", u"caf\u00e9", MessageIcon::Warning);
            platform::WriteDebugOutput("Parameter hFind is Invalid Handle Value!\n");
            platform::WriteDebugOutput(u"wide\n");

            const auto boxes = inner.Boxes();
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[0].caption, "Orvo Error Report");
            EXPECT_EQ(boxes[0].text, "line 12");
            EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
            EXPECT_EQ(boxes[1].caption, "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC");
            EXPECT_EQ(boxes[1].text, "caf\xC3\xA9");
            EXPECT_EQ(inner.DebugTexts(),
                      (std::vector<std::string>{"Parameter hFind is Invalid Handle Value!\n", "wide\n"}));
        }
        EXPECT_EQ(&platform::CurrentReportSink(), &outer);
        platform::WriteDebugOutput("after");
        EXPECT_EQ(outer.DebugOutputText(), "after");
        EXPECT_TRUE(outer.Boxes().empty());
    }
    EXPECT_EQ(&platform::CurrentReportSink(), before);
}

TEST(Report, DefaultSinkWritesToStandardErrorWithoutWaiting) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::ShowMessageBox("Error", "File Missing \"Settings.dll\".", MessageIcon::Error),
              platform::kMessageBoxOk);
    platform::ShowMessageBox("Hint", "two\n");
    platform::WriteDebugOutput("raw text");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Error] (error) File Missing \"Settings.dll\".\n[Hint] two\nraw text");
}

TEST(Report, FatalErrorReachesTheInstalledHandler) {
    std::vector<std::string> seen;
    {
        platform::ScopedFatalErrorHandler scoped([&](std::string_view m) { seen.emplace_back(m); });
        platform::FatalError("Fatal Error [ File:kernel.cpp, Line:7 ]\n");
        {
            // A handler that throws lets a test unwind out of the failing code.
            platform::ScopedFatalErrorHandler throwing(
                [](std::string_view m) { throw std::runtime_error(std::string(m)); });
            EXPECT_THROW(platform::FatalError("inner"), std::runtime_error);
        }
        platform::FatalError("again");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Fatal Error [ File:kernel.cpp, Line:7 ]\n", "again"}));
}

TEST(ReportDeathTest, DefaultFatalHandlerReportsAndExitsWithMinusOne) {
    EXPECT_EXIT(platform::FatalError("Network delay over 3000 frames"), testing::ExitedWithCode(255),
                "\\[Fatal Error\\] \\(error\\) Network delay over 3000 frames");
}

}  // namespace
