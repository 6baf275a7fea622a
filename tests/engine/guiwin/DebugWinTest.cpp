// The debug windows: the output window echoing the console with its line limit and its
// visible-only mode, the runtime-code window committing its text with Alt+S, and both being
// companions of the console.

#include "engine/guiwin/GuiWinFixture.h"
#include "kernel/RuntimeCode.h"
#include "widgets/OrvoGUIButtonBase.h"

namespace guiwintest {
namespace {

constexpr const char* kMulti = "Orvo/MultiLineEditbox";

// The text as typed: without the line end the box keeps at its end.
std::string Typed(const char* name) {
    std::string text = ZURIRURI::GetWidget(name).GetText();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::vector<std::string> Lines(const char* name) {
    ZURIRURI::CMultiLineEditboxWidget box(ZURIRURI::GetWidget(name));
    std::vector<std::string> lines;
    for (unsigned i = 0; i < box.GetLineCount(); ++i) {
        std::string line = box.GetLineText(i);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST_F(GuiWinTest, TheOutputWindowEchoesTheConsoleAndKeepsItsLastLines) {
    ASSERT_TRUE(ORVO_SetupOutputWin(kMulti, "out", true, false, 3));
    ZURIRURI::CMultiLineEditboxWidget out(ZURIRURI::GetWidget("out"));
    ASSERT_TRUE(out.IsValid());
    EXPECT_TRUE(out.IsReadOnly());
    EXPECT_FALSE(out.IsWordWrapped());
    EXPECT_TRUE(out.IsAlwaysOnTop());
    EXPECT_TRUE(out.IsVisible());
    EXPECT_EQ(out.GetParent().GetHandle(), m_root.GetHandle());
    const ORVOGUI::CVector2 at = out.GetPosition(true);
    const ORVOGUI::CSize size = out.GetSize(true);
    EXPECT_FLOAT_EQ(at.x, 0.52f * 800);
    EXPECT_FLOAT_EQ(at.y, 0.02f * 600);
    EXPECT_FLOAT_EQ(size.width, 0.46f * 800);
    EXPECT_FLOAT_EQ(size.height, 0.96f * 600);
    EXPECT_NE(Text("out").find("ORVO: Setup output window......"), std::string::npos);

    // A second set-up is refused and keeps the first window.
    EXPECT_FALSE(ORVO_SetupOutputWin(kMulti, "out2", true, false, 10));
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("out2"));
    EXPECT_EQ(KernelGetOutputWinMaxLine(), 3u);

    for (int i = 1; i <= 5; ++i) ORVO_KERNEL_PRINT("line %d\n", i);
    EXPECT_EQ(Lines("out"), (std::vector<std::string>{"line 3", "line 4", "line 5"}));
    // The caret sits before the box's own final line end.
    EXPECT_EQ(out.GetCaratIndex() + 1, out.GetTextLen());

    EXPECT_TRUE(ORVO_SetOutputWinMaxLine(1));
    ORVO_KERNEL_PRINT("last\n");
    EXPECT_EQ(Lines("out"), (std::vector<std::string>{"last"}));
}

TEST_F(GuiWinTest, WithVisibleLogOnlyAHiddenOutputWindowMissesWhatIsPrinted) {
    ASSERT_TRUE(ORVO_SetupOutputWin(kMulti, "out", false, true, 100));
    EXPECT_TRUE(KernelIsOutputWinVisibleLog());
    ORVO_KERNEL_PRINT("while hidden\n");
    EXPECT_EQ(Text("out").find("while hidden"), std::string::npos);
    EXPECT_TRUE(m_reports.Contains("while hidden"));  // the console still has it

    EXPECT_TRUE(ORVO_SetOutputWinVisible(true));
    ORVO_KERNEL_PRINT("while shown\n");
    EXPECT_NE(Text("out").find("while shown"), std::string::npos);

    // A hidden parent hides it as well.
    m_root.SetVisible(false);
    ORVO_KERNEL_PRINT("parent hidden\n");
    EXPECT_EQ(Text("out").find("parent hidden"), std::string::npos);
    m_root.SetVisible(true);

    EXPECT_TRUE(ORVO_SetOutputWinVisibleLog(false));
    EXPECT_TRUE(ORVO_SetOutputWinVisible(false));
    ORVO_KERNEL_PRINT("hidden, all logged\n");
    EXPECT_NE(Text("out").find("hidden, all logged"), std::string::npos);
}

TEST_F(GuiWinTest, DraggingAScrollThumbLetsGoOfTheCaretUntilTheDragEnds) {
    ASSERT_TRUE(ORVO_SetupOutputWin(kMulti, "out", true, false, 100));
    ZURIRURI::CMultiLineEditboxWidget out(ZURIRURI::GetWidget("out"));
    ASSERT_TRUE(out.IsEnsureCaratVisible());
    for (const char* bar : {"out__auto_vscrollbar____auto_thumb__", "out__auto_hscrollbar____auto_thumb__"}) {
        auto* thumb = dynamic_cast<ORVOGUI::CThumb*>(Core(bar));
        ASSERT_NE(thumb, nullptr) << bar;
        ORVOGUI::CWindowEventArgs started(thumb);
        thumb->OnThumbTrackStarted(started);
        EXPECT_FALSE(out.IsEnsureCaratVisible()) << bar;
        EXPECT_TRUE(started.m_bHandled);
        ORVOGUI::CWindowEventArgs ended(thumb);
        thumb->OnThumbTrackEnded(ended);
        EXPECT_TRUE(out.IsEnsureCaratVisible()) << bar;
    }
}

TEST_F(GuiWinTest, ClosingTheOutputWindowDestroysItAndStopsTheEcho) {
    EXPECT_FALSE(ORVO_CloseOutputWin());
    for (bool answer :
         {ORVO_SetOutputWinVisible(true), ORVO_SetOutputWinMaxLine(5), ORVO_SetOutputWinVisibleLog(true)})
        EXPECT_FALSE(answer);
    ASSERT_TRUE(ORVO_SetupOutputWin(kMulti, "out", true, true, 100));
    EXPECT_TRUE(ORVO_CloseOutputWin());
    EXPECT_TRUE(m_reports.Contains("ORVO: Close output window."));
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("out"));
    EXPECT_FALSE(KernelIsOutputWinVisibleLog());
    ORVO_KERNEL_PRINT("after close\n");  // reaches no window
    EXPECT_FALSE(ORVO_CloseOutputWin());
    // The name is free again.
    EXPECT_TRUE(ORVO_SetupOutputWin(kMulti, "out", true, false, 100));
}

TEST_F(GuiWinTest, SetUpsNeedTheGuiRootAndAWidgetTheGuiCanMake) {
    const char* noName = nullptr;
    EXPECT_FALSE(ORVO_SetupOutputWin(kMulti, noName, true, false, 10));
    EXPECT_FALSE(ORVO_SetupRuntimeCodeWin(noName, "code", true));
    EXPECT_FALSE(ORVO_SetupOutputWin("No/Such", "out", true, false, 10));
    EXPECT_TRUE(m_reports.Contains("ORVO: output window [out] of type [No/Such] can't be made."));
    EXPECT_FALSE(KernelHasOutputWin());
    // A widget type without scroll bars has no thumbs to follow: fatal.
    EXPECT_THROW(ORVO_SetupOutputWin("Orvo/Editbox", "flat", true, false, 10), kerneltest::FatalCaught);
    EXPECT_FALSE(KernelHasOutputWin());

    ZURIRURI::TermSystem();
    EXPECT_FALSE(ORVO_SetupOutputWin(kMulti, "out", true, false, 10));
    EXPECT_FALSE(ORVO_SetupRuntimeCodeWin(kMulti, "code", true));
}

TEST_F(GuiWinTest, AClosedConsoleRefusesSetUpsAndMakesAClosingFatal) {
    ASSERT_TRUE(ORVO_SetupOutputWin(kMulti, "out", true, false, 10));
    ASSERT_TRUE(ORVO_SetupRuntimeCodeWin(kMulti, "code", true));
    CConsole::Instance().Close();
    EXPECT_FALSE(ORVO_SetupRuntimeCodeWin(kMulti, "code2", true));
    EXPECT_THROW(ORVO_CloseOutputWin(), kerneltest::FatalCaught);
    EXPECT_THROW(ORVO_CloseRuntimeCodeWin(), kerneltest::FatalCaught);
    CConsole::Instance().Open();
}

class NoConsoleTest : public GuiWinTest {
protected:
    bool console() const override { return false; }
};

TEST_F(NoConsoleTest, WithoutTheConsoleThereAreNoDebugWindows) {
    EXPECT_FALSE(ORVO_SetupOutputWin(kMulti, "out", true, false, 10));
    EXPECT_FALSE(ORVO_SetupRuntimeCodeWin(kMulti, "code", true));
    EXPECT_FALSE(ORVO_CloseOutputWin());
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("out"));
}

class RuntimeCodeTest : public GuiWinTest {
protected:
    void SetUp() override {
        GuiWinTest::SetUp();
        ASSERT_TRUE(ORVO_SetupRuntimeCodeWin(kMulti, "code", true));
        m_code = ZURIRURI::CMultiLineEditboxWidget(ZURIRURI::GetWidget("code"));
        ASSERT_TRUE(m_code.IsValid());
        // Keys go to the active window: a click makes it active.
        const ORVOGUI::CVector2 at = m_code.GetPosition(true);
        Click(static_cast<int>(at.x) + 20, static_cast<int>(at.y) + 20);
        ASSERT_TRUE(m_code.IsActive());
    }
    static unsigned Queued() { return GetPyCodeBufMgr().GetQueuedCount(); }

    ZURIRURI::CMultiLineEditboxWidget m_code;
};

TEST_F(RuntimeCodeTest, AltSCommitsTheTextAndAltCClearsIt) {
    EXPECT_FALSE(m_code.IsReadOnly());
    EXPECT_FALSE(m_code.IsWordWrapped());
    EXPECT_TRUE(m_code.IsAlwaysOnTop());
    EXPECT_FLOAT_EQ(m_code.GetPosition(true).x, 0.02f * 800);
    EXPECT_FLOAT_EQ(m_code.GetPosition(true).y, 0.63f * 600);
    EXPECT_FLOAT_EQ(m_code.GetSize(true).width, 0.46f * 800);
    EXPECT_FLOAT_EQ(m_code.GetSize(true).height, 0.35f * 600);
    EXPECT_FALSE(ORVO_SetupRuntimeCodeWin(kMulti, "code2", true));

    // One character is too little to send.
    m_code.SetText("x");
    AltKey(31);
    EXPECT_EQ(Queued(), 0u);

    m_code.SetText("value = 6 * 7");
    Key(31, true);  // S without Alt: nothing
    Key(31, false);
    EXPECT_EQ(Queued(), 0u);
    AltKey(31);
    ASSERT_EQ(Queued(), 1u);
    EXPECT_EQ(Typed("code"), "value = 6 * 7");  // Alt+S keeps the text

    AltKey(46);
    EXPECT_EQ(Typed("code"), "");

    // The window's key handler leaves ordinary typing to the editor.
    for (char c : std::string("ok")) {
        ORVOGUI::UEvent e{};
        e.key.type = ORVOGUI::E_BE_K_CHAR;
        e.key.unicode = static_cast<uint32_t>(c);
        Inject(e);
    }
    EXPECT_EQ(Typed("code"), "ok");
}

TEST_F(RuntimeCodeTest, ACommitNeedsAShownWindowAndMayClearIt) {
    m_code.SetText("a = 1");
    EXPECT_TRUE(ORVO_SetRuntimeCodeWinVisible(false));
    EXPECT_FALSE(ORVO_CommitRuntimeCodeWin(true));
    m_root.SetVisible(false);
    EXPECT_TRUE(ORVO_SetRuntimeCodeWinVisible(true));
    EXPECT_FALSE(ORVO_CommitRuntimeCodeWin(true));
    m_root.SetVisible(true);
    EXPECT_TRUE(ORVO_CommitRuntimeCodeWin(true));
    EXPECT_EQ(Queued(), 1u);
    EXPECT_EQ(Typed("code"), "");
}

TEST_F(RuntimeCodeTest, WhatCannotBeCommittedIsReportedAndKept) {
    // Longer than a code buffer holds.
    m_code.SetText(std::string(PY_CODE_BUF_SIZE, 'x').c_str());
    EXPECT_FALSE(ORVO_CommitRuntimeCodeWin(true));
    EXPECT_TRUE(m_reports.Contains("runtime code too long"));
    EXPECT_EQ(Typed("code").size(), PY_CODE_BUF_SIZE);

    // Every buffer waiting in the queue.
    m_code.SetText("b = 2");
    for (unsigned i = 0; i < PY_CODE_BUF_NUM; ++i) ASSERT_TRUE(ORVO_CommitRuntimeCodeWin(false));
    EXPECT_FALSE(ORVO_CommitRuntimeCodeWin(true));
    EXPECT_TRUE(m_reports.Contains("no free code buffer"));
    EXPECT_EQ(Typed("code"), "b = 2");
}

TEST_F(RuntimeCodeTest, ClosingDestroysTheWindow) {
    EXPECT_TRUE(ORVO_CloseRuntimeCodeWin());
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("code"));
    EXPECT_FALSE(ORVO_CloseRuntimeCodeWin());
    EXPECT_FALSE(ORVO_SetRuntimeCodeWinVisible(true));
    EXPECT_FALSE(ORVO_CommitRuntimeCodeWin(false));
}

TEST_F(GuiWinTest, TheNativeToolWindowsHaveNothingToMove) {
    ORVO_SetOutputWinPos(0, 0, 100, 100);
    EXPECT_EQ(ORVO_SetRuntimeCodeWinPos(0, 0, 100, 100), KernelGetRuntimeCodeWindow() != nullptr);
}

}  // namespace
}  // namespace guiwintest
