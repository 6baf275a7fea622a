/*
 * Checks the HTML log writer and the prints that go to the console, to message boxes and to the
 * console's own log. The log tests open a page, write through the different writers, end it, and
 * only then read the file back and compare what lies between header and footer. The printing tests
 * need a started kernel with an open console and read the captured debug output instead. Both run
 * on the fixture's fake clock, so time stamps can be predicted exactly.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/kernel/kernel/KernelFixture.h"
#include "kernel/logfile.h"
#include "kernel/print.h"

using kerneltest::FatalCaught;

namespace {

// "hh:mm:ss" with digits around the colons.
bool IsClock(const std::string& text) {
    // The length is tested first, which keeps the fixed indexes in range. Only the shape is
    // checked: "99:99:99" would pass.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

std::string ReadFile(const std::string& path) {
    // Binary mode keeps the bytes as written; a file that can't be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a log holds between its header and its footer.
std::string Body(const std::string& log) {
    // The marker is the end of the opening body tag. A log without it is returned whole, so a
    // failed comparison shows what was really written.
    const std::string marker = "alink=\"#444444\">\n";
    const size_t start = log.find(marker);
    if (start == std::string::npos) return log;
    const size_t from = start + marker.size();
    const size_t end = log.rfind("</BODY>");
    // Without a footer after the marker, everything up to the end of the file is the body.
    return log.substr(from, end == std::string::npos || end < from ? std::string::npos : end - from);
}

class LogFile : public kerneltest::KernelTest {
protected:
    std::string Path() const { return m_dir / "log.html"; }
    orvotest::TempFolder m_dir;
};

TEST_F(LogFile, StartChecksItsArgumentsAndWritesTheTitleBlock) {
    ORVO_CLogFile log;
    log.SetCurLevel(9);
    // A font size of 0 is refused, and the level of 9 set above survives.
    EXPECT_FALSE(log.LogStart(Path().c_str(), 1, 0, "Arial"));
    EXPECT_EQ(log.GetCurLevel(), 9);  // refused before anything changed
    log.SetActiveMaxLevel(3);
    EXPECT_FALSE(log.LogStart(Path().c_str(), 4, 12, "Arial"));
    EXPECT_EQ(log.GetCurLevel(), 4);  // the level was taken, then refused
    EXPECT_FALSE(log.LogStart("", 1, 12, "Arial"));
    EXPECT_FALSE(log.IsOpen());

    ASSERT_TRUE(log.LogStart(Path().c_str(), 1, 12, "Courier New"));
    // A log that is already open can't be started again, even with good arguments.
    EXPECT_FALSE(log.LogStart(Path().c_str(), 1, 12, "Arial"));
    EXPECT_TRUE(log.LogEnd());
    EXPECT_FALSE(log.LogEnd());
    EXPECT_EQ(log.GetActiveMaxLevel(), 255);  // the end restores every default

    const std::string text = ReadFile(Path());
    // The title carries the caption, the version and the C library's date line.
    const std::string before = "<TITLE>ORVO APP < ORVO 0.5.1.0103 > [ ", after = "\n ]</TITLE>";
    const size_t title = text.find(before);
    ASSERT_NE(title, std::string::npos) << text;
    // The C date line is 24 characters without its line break, as in "Thu Jan  1 00:00:01 1970",
    // with the clock at offset 11. The break itself is the first character of the text expected
    // after it.
    const std::string date = text.substr(title + before.size(), 24);
    EXPECT_TRUE(IsClock(date.substr(11, 8))) << date;
    EXPECT_EQ(text.substr(title + before.size() + 24, after.size()), after);
    EXPECT_NE(text.find("font-size : 12px;\n  font-family : \"Courier New\";"), std::string::npos);
    // Each of the two closing lines is 8 characters with its line break, which makes 16.
    EXPECT_EQ(text.substr(text.size() - 16), "</BODY>\n</HTML>\n");
}

TEST_F(LogFile, MultiLineWritersConvertEachLineForHtml) {
    ORVO_CLogFile log;
    ASSERT_TRUE(log.LogStart(Path().c_str(), 0, 12, "Arial"));
    // With stamps off, the body depends on the written texts alone.
    log.SetOutputTimeForAutoNewLine(false);
    // A space becomes one &nbsp;, a tab four, angle brackets become entities and the line break
    // becomes <BR>.
    EXPECT_TRUE(log.LogX("a b\tc<d>\n"));
    // Each line gets its own pair of tags, and the last has no <BR> because its text does not end
    // in a line break.
    EXPECT_TRUE(log.LogKeywordX("x\ny"));
    // Ampersands and quotes pass through unchanged; the doubled percent sign is the usual printf
    // escape.
    EXPECT_TRUE(log.LogX("100%% & \"quoted\""));
    log.LogEnd();
    EXPECT_EQ(Body(ReadFile(Path())),
              "a&nbsp;b&nbsp;&nbsp;&nbsp;&nbsp;c&lt;d&gt;<BR>\n"
              "<B><FONT color=\"BLUE\">x</FONT></B><BR>\n<B><FONT color=\"BLUE\">y</FONT></B>"
              "100%&nbsp;&&nbsp;\"quoted\"");
}

// A time-stamped line break stamps the line it opens with the time that line is written (an
// empty line at its own break), never with the time of the line before; the page does not end
// with the stamp of a line that never came.
TEST_F(LogFile, EachLineIsStampedWithTheTimeItIsWritten) {
    // Builds the expected stamp from the fake clock in local time, so the test does not depend on
    // the machine's time zone.
    const auto clockAt = [this]() {
        const std::time_t now = std::time_t(m_clock.CalendarSeconds());
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        std::strftime(text, sizeof text, "%H:%M:%S", &local);
        return "[ " + std::string(text) + " ]  ";
    };
    ORVO_CLogFile log;
    ASSERT_TRUE(log.LogStart(Path().c_str(), 0, 12, "Arial"));
    // No stamp is expected before this line, since no line break opened it.
    EXPECT_TRUE(log.LogStrongX("first\n"));
    // The clock moves between the break and the next text, so a stamp taken at the break would be
    // eight minutes early and fail the comparison.
    AdvanceMs(8 * 60 * 1000);
    const std::string second = clockAt();
    EXPECT_TRUE(log.Log("second"));
    // This continues a line that already has its stamp, so no second one appears.
    EXPECT_TRUE(log.LogX(" ends\n"));
    AdvanceMs(61 * 1000);
    const std::string empty = clockAt();
    EXPECT_TRUE(log.LogNewLine(true));
    AdvanceMs(3 * 1000);
    const std::string last = clockAt();
    EXPECT_TRUE(log.LogErrorX("last\n"));
    // The last break is followed by no text, so these five minutes must leave no trace in the
    // page.
    AdvanceMs(5 * 60 * 1000);
    log.LogEnd();
    EXPECT_EQ(Body(ReadFile(Path())), "<B>first</B><BR>\n" + second + "second&nbsp;ends<BR>\n" + empty +
                                          "<BR>\n" + last + "<B><FONT color=\"RED\">last</FONT></B><BR>\n");
}

TEST_F(LogFile, AnInactiveLevelWritesNothing) {
    ORVO_CLogFile log;
    ASSERT_TRUE(log.LogStart(Path().c_str(), 0, 12, "Arial"));
    log.SetActiveMaxLevel(3);
    // Level 4 lies above the active maximum of 3, so each writer returns false and the body stays
    // empty.
    log.SetCurLevel(4);
    EXPECT_FALSE(log.Log("plain"));
    EXPECT_FALSE(log.LogError("error"));
    EXPECT_FALSE(log.LogX("lines\n"));
    EXPECT_FALSE(log.LogNewLine(true));
    log.LogEnd();
    EXPECT_EQ(Body(ReadFile(Path())), "");
}

TEST_F(LogFile, TextsLongerThanAPrintBufferAreCut) {
    ORVO_CLogFile log;
    ASSERT_TRUE(log.LogStart(Path().c_str(), 0, 12, "Arial"));
    const std::string huge(200000, 'z');
    EXPECT_TRUE(log.LogX("%s", huge.c_str()));
    EXPECT_TRUE(log.Log("%s", huge.c_str()));
    log.LogEnd();
    // Each text keeps 102399 of its 200000 characters, one place of the 102400 going to the
    // terminator. The letter z needs no HTML conversion, so the sizes add up exactly.
    EXPECT_EQ(Body(ReadFile(Path())).size(), 2u * (102400 - 1));
}

// The console and the host prints over it.
class Printing : public kerneltest::KernelTest {
protected:
    void SetUp() override {
        StartKernel();
        ORVO_SetConsoleLogOutputTime(false);
    }
    // Closes the console log even when a test stops at a failed assertion before its own close.
    void TearDown() override { ORVO_CloseConsoleLog(); }
    // The console's debug output as written, then any boxes' texts.
    std::string Output() const {
        std::string text = m_reports.Platform().DebugOutputText();
        for (const platform::ReportCapture::Box& box : m_reports.Platform().Boxes()) text += box.text;
        return text;
    }
    orvotest::TempFolder m_dir;
};

TEST_F(Printing, LevelsMustLieInThePermittedRange) {
    // Levels 1 and 6 fall outside 2 to 5. A print without a level is dropped as well until the
    // lower bound becomes 0.
    ORVO_SetPrintPermitLevel(2, 5);
    m_reports.Clear();
    ORVO_Print(1u, "one ");
    ORVO_Print(6u, "six ");
    ORVO_Print(3u, "three ");
    ORVO_Print("plain ");
    EXPECT_EQ(Output(), "three ");
    ORVO_SetPrintPermitLevel(0, 5);
    ORVO_Print("plain ");
    // A signed integer on its own is printed as a value, whereas the unsigned first arguments
    // above are levels. Together with the float this gives "-7" followed by "0.500000".
    ORVO_Print(int32_t(-7));
    ORVO_Print(0.5f);
    EXPECT_EQ(Output(), "three plain -70.500000");
}

TEST_F(Printing, TheShowAttributeChoosesWhoseMessagesAppear) {
    CConsole::Instance().SetShowAttribute(E_CSA_ORVO_INFO);
    m_reports.Clear();
    ORVO_Print("host ");
    ORVO_KERNEL_PRINT("kernel ");
    EXPECT_EQ(Output(), "kernel ");
    CConsole::Instance().SetShowAttribute(E_CSA_PYTHON_INFO);
    m_reports.Clear();
    ORVO_Print("host ");
    ORVO_KERNEL_PRINT("kernel ");
    EXPECT_EQ(Output(), "host ");
}

TEST_F(Printing, PrintsEchoToTheConsoleLogWithTheirFontType) {
    const std::string path = m_dir / "console.html";
    ASSERT_TRUE(ORVO_StartConsoleLog(path.c_str(), 0, false, 12, "Arial"));
    // The refused start leaves the first log open, and the prints below still reach it.
    EXPECT_FALSE(ORVO_StartConsoleLog("", 0, false, 12, "Arial"));
    // Passed as an argument, the percent sign is not read as a format.
    ORVO_Print("%s", "100% sure\n");
    ORVO_SetConsoleLogFontType(E_LFT_STRONG);
    ORVO_Print("bold\nline\n");
    ORVO_CloseConsoleLog();
    const std::string body = Body(ReadFile(path));
    EXPECT_NE(body.find("<FONT color=\"WHITE\">ORVO CONSOLE"), std::string::npos);
    EXPECT_NE(body.find("100%&nbsp;sure<BR>\n<B>bold</B><BR>\n<B>line</B><BR>\n"), std::string::npos) << body;
}

TEST_F(Printing, LongPrintsAreCutNotFatal) {
    const std::string huge(150000, 'p');
    m_reports.Clear();
    ORVO_Print("%s", huge.c_str());
    ORVO_KERNEL_PRINT("%s", huge.c_str());
    // Both the host's and the kernel's print are cut to 102399 of 150000 characters, and nothing
    // else is written.
    EXPECT_EQ(Output().size(), 2u * (102400 - 1));
}

TEST_F(Printing, NothingPrintsWithoutAnOpenConsole) {
    // A closed console drops prints silently, while one marked as not created answers with a
    // "Hint" box.
    CConsole::Instance().Close();
    m_reports.Clear();
    ORVO_Print("host");
    EXPECT_FALSE(ORVO_KERNEL_PRINT("kernel"));
    EXPECT_EQ(Output(), "");
    CConsole::Instance().SetCreated(false);
    platform::ReportCapture capture;
    CConsole::Instance().Print("early");
    ASSERT_EQ(capture.Boxes().size(), 1u);
    EXPECT_EQ(capture.Boxes()[0].caption, "Hint");
    EXPECT_EQ(capture.Boxes()[0].text, "Console is abnormal.");
}

TEST_F(Printing, HostBoxesAndFatalErrors) {
    platform::ReportCapture capture;
    ORVO_MsgBox("careful %d", 1);
    // The box is shown before the fixture's handler throws, which is why its text can be read
    // afterwards.
    EXPECT_THROW(ORVO_FatalError("broken %s", "badly"), FatalCaught);
    const auto boxes = capture.Boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "ORVO MESSAGE");
    EXPECT_EQ(boxes[0].text, "careful 1");
    EXPECT_EQ(boxes[1].caption, "ORVO FATAL ERROR");
    EXPECT_EQ(boxes[1].text, "broken badly");
    EXPECT_NE(capture.DebugOutputText().find("broken badly"), std::string::npos);
}

}  // namespace
