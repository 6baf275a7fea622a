/*
 * Checks how reports travel from the calling functions to the current sink, and how fatal errors
 * and process ends reach a handler. Sinks and handlers are scoped objects that stack: the newest
 * one receives everything, and its destruction brings back the one before, so the braces in these
 * tests are part of what is tested. Where no capture is installed, the default sink is observed
 * through the redirected standard streams. The two death tests run code that really exits, which
 * gtest does in a child process.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <optional>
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
            // A capture answers a box with OK at once, so code that shows one goes on without a
            // user.
            EXPECT_EQ(platform::ShowMessageBox("Orvo Error Report", "line 12", MessageIcon::Information),
                      platform::kMessageBoxOk);
            // UTF-16 texts are recorded as UTF-8: U+30A8 becomes the bytes E3 82 A8, and U+00E9
            // becomes C3 A9.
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
        // Empty although two boxes were shown, because the inner capture kept them and passed
        // nothing on.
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
    // A box text gets a newline only if it lacks one: the first gains it, "two\n" keeps its own.
    // The box shown without an icon argument has no word in parentheses, and debug text is written
    // exactly as given.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Error] (error) File Missing \"Settings.dll\".\n[Hint] two\nraw text");
}

// Detail reports (loading chatter) reach the standard error only while they are shown; a
// capture records them whatever the setting.
TEST(Report, DetailReportsReachTheStandardErrorOnlyWhenShown) {
    // The setting is shared by the whole process, so it is saved here and put back at the end for
    // the tests that follow.
    const bool before = platform::DetailReportsShown();
    platform::ShowDetailReports(false);
    testing::internal::CaptureStderr();
    platform::WriteDebugOutput("chatter\n", platform::ReportLevel::Detail);
    platform::WriteDebugOutput("said\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "said\n");
    platform::ShowDetailReports(true);
    // Reading the captured text ended the first redirection, so a new one has to be started.
    testing::internal::CaptureStderr();
    platform::WriteDebugOutput("chatter\n", platform::ReportLevel::Detail);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "chatter\n");
    platform::ShowDetailReports(false);
    {
        platform::ReportCapture capture;
        platform::WriteDebugOutput("kept\n", platform::ReportLevel::Detail);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].level, platform::ReportLevel::Detail);
    }
    platform::ShowDetailReports(before);
}

// A printf-style front end over the bounded formatter, as the libraries' reporters are.
std::optional<std::string> Bounded(std::size_t size, const char* format, ...) ORVO_PRINTF_FORMAT(2, 3);
// FormatBounded takes a va_list, which only a variadic function can make from its arguments.
std::optional<std::string> Bounded(std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The result is held in a variable so that va_end runs before the return.
    std::optional<std::string> text = platform::FormatBounded(size, format, args);
    va_end(args);
    return text;
}

TEST(Report, EveryReportCarriesItsLevelAndChannel) {
    using platform::ReportChannel;
    using platform::ReportLevel;
    platform::ReportCapture capture;
    platform::Printf("Add file '%s'\n", "gui/a.png");
    platform::Reportf(ReportLevel::Warning, ReportChannel::Debug, "Xdb: Invalid Magic in file '%s'", "a.xdb");
    platform::WriteDebugOutput("ORVO: stream\n");
    platform::ShowMessageBox("ORVO MESSAGE", "Fatal Error [ File:x, Line:1 ]\n", MessageIcon::Warning,
                             ReportLevel::Fatal);
    platform::WriteConsoleOutput("RESULT_INDEXERROR\n", ReportLevel::Error);

    const auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 5u);
    // In the order of the calls above. Printf and WriteDebugOutput were given no level and are
    // recorded as Print, on the console and the debug channel.
    const std::pair<ReportLevel, ReportChannel> expected[] = {
        {ReportLevel::Print, ReportChannel::Console}, {ReportLevel::Warning, ReportChannel::Debug},
        {ReportLevel::Print, ReportChannel::Debug},   {ReportLevel::Fatal, ReportChannel::MessageBox},
        {ReportLevel::Error, ReportChannel::Console},
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, expected[i].first) << i;
        EXPECT_EQ(entries[i].channel, expected[i].second) << i;
    }
    EXPECT_EQ(entries[0].text, "Add file 'gui/a.png'\n");
    EXPECT_EQ(entries[1].text, "Xdb: Invalid Magic in file 'a.xdb'");
    EXPECT_EQ(capture.ConsoleTexts(),
              (std::vector<std::string>{"Add file 'gui/a.png'\n", "RESULT_INDEXERROR\n"}));
    // Debug texts are joined without a separator, and console and box texts are left out, so the
    // warning without a newline runs straight into "ORVO:".
    EXPECT_EQ(capture.DebugOutputText(), "Xdb: Invalid Magic in file 'a.xdb'ORVO: stream\n");
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_EQ(capture.Boxes()[0].level, ReportLevel::Fatal);
    // Without this the debug text compared below would still begin with the earlier reports.
    capture.Clear();
    EXPECT_TRUE(capture.Entries().empty());

    // Long texts: unbounded through Reportf and Formatf, cut to the buffer's size through
    // FormatBounded.
    const std::string longText(5000, 'x');
    platform::Reportf(ReportLevel::Print, ReportChannel::Debug, "%s!", longText.c_str());
    EXPECT_EQ(capture.DebugOutputText(), longText + "!");
    EXPECT_EQ(platform::Formatf("%s-%d", longText.c_str(), 7), longText + "-7");
    // The size counts the terminating null, so 8 leaves room for seven characters: "ORVO: a".
    EXPECT_EQ(Bounded(8, "%s", "ORVO: abcdef"), std::optional<std::string>("ORVO: a"));
    EXPECT_EQ(Bounded(1024, "%d-%s", 7, "x"), std::optional<std::string>("7-x"));
}

TEST(Report, ConsoleTextsGoToStandardOutputAndASilencerDropsEverything) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    platform::Printf("Remove file '%s'\n", "old.txt");
    {
        // Drops reports for this scope only; the debug text written after it must arrive again.
        platform::ReportSilencer quiet;
        platform::Printf("never seen\n");
        platform::ShowMessageBox("Error", "never seen");
    }
    platform::WriteDebugOutput("debug\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Remove file 'old.txt'\n");
    // The exact match also shows that the silenced box left no trace here.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "debug\n");
}

TEST(Report, FatalErrorReachesTheInstalledHandler) {
    std::vector<std::string> seen;
    {
        platform::ScopedFatalErrorHandler scoped([&](std::string_view m) { seen.emplace_back(m); });
        // The handler returns, so FatalError returns too and the test goes on.
        platform::FatalError("Fatal Error [ File:kernel.cpp, Line:7 ]\n");
        {
            // A handler that throws lets a test unwind out of the failing code.
            platform::ScopedFatalErrorHandler throwing(
                [](std::string_view m) { throw std::runtime_error(std::string(m)); });
            // Only the innermost handler is called, which is why "inner" is absent from the texts
            // compared at the end.
            EXPECT_THROW(platform::FatalError("inner"), std::runtime_error);
        }
        // The throwing handler's scope has ended, so this reaches the first handler again.
        platform::FatalError("again");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Fatal Error [ File:kernel.cpp, Line:7 ]\n", "again"}));
}

TEST(Report, AnEndOfTheProcessReachesTheInstalledHandlerWithItsReason) {
    std::vector<std::string> seen;
    platform::ReportCapture capture;
    {
        platform::ScopedFatalErrorHandler scoped([&](std::string_view m) { seen.emplace_back(m); });
        // The handler is given the reason but not the exit code, and because it returns, the
        // process lives on.
        platform::EndProcess(0, "connection lost");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"connection lost"}));
    EXPECT_TRUE(capture.Entries().empty());  // no box of its own
}

TEST(ReportDeathTest, AnEndOfTheProcessWithoutHandlerExitsWithItsCodeAndNoBox) {
    // The pattern "^$" demands an empty standard error, so even the reason must not be printed.
    EXPECT_EXIT(platform::EndProcess(3, "unused"), testing::ExitedWithCode(3), "^$");
}

TEST(ReportDeathTest, DefaultFatalHandlerReportsAndExitsWithMinusOne) {
    // An exit status keeps only its low eight bits, so -1 is seen as 255. The brackets and
    // parentheses are escaped because the text is matched as a regular expression.
    EXPECT_EXIT(platform::FatalError("Network delay over 3000 frames"), testing::ExitedWithCode(255),
                "\\[Fatal Error\\] \\(error\\) Network delay over 3000 frames");
}

}  // namespace
