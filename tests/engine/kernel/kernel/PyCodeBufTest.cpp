/*
 * Takes Python source from a file or a buffer through the kernel's code buffers, then checks what
 * scripts print. A handle made from a file can be run and freed at once, or committed and left for
 * RunCommittedCodeBufs, which runs the queue and gives the buffers back. Two tests skip the
 * handles and work on CPyCodeBuf pointers from the manager. That manager is shared by the tests,
 * so each must leave its buffers free: the exhaustion test expects the full count at its end.
 * Outcomes are read through Saw for reported text and Repr for script variables.
 */
#include "engine/kernel/kernel/PythonFixture.h"
// (the interpreter's header comes first, as it asks)

#include <string>
#include <vector>

#include "kernel/print.h"

using kerneltest::FatalCaught;
using kerneltest::PythonKernelTest;

namespace {

class PyCodeBufTest : public PythonKernelTest {
protected:
    orvotest::TempFolder m_dir;
};

TEST_F(PyCodeBufTest, FilesLoadUpToOneByteBelowTheBufferSize) {
    // A Python line of exactly the size asked for: "x = 1" padded with a comment.
    auto source = [](size_t size) {
        // The '#' turns the padding into a comment, so the script stays valid at whatever length.
        // For size 0 resize drops this text too and the file is empty.
        std::string text = "ran = 1 #";
        text.resize(size, 'z');
        return text;
    };
    struct Case {
        const char* name;
        size_t size;
        bool loads;
    };
    // The buffer holds 32768 bytes: a file of 32767 loads and one of 32768 does not. An empty file
    // is refused as well, with the same two "too big" messages, which is why both checks below
    // depend on loads alone.
    const Case cases[] = {{"largest.py", 32767, true}, {"too_big.py", 32768, false}, {"empty.py", 0, false}};
    for (const Case& c : cases) {
        m_reports.Clear();
        const std::string path = m_dir.Write(c.name, source(c.size));
        const ORVO_HCodeBuf handle = ORVO_PECreateCodeBufFromFile(path.c_str());
        EXPECT_EQ(handle != 0, c.loads) << c.name;
        EXPECT_TRUE(Saw("ORVO: [" + path + "] size=" + std::to_string(c.size) + "\n")) << c.name;
        EXPECT_EQ(Saw("ORVO: the size of the file[" + path + "] is too big.\n"), !c.loads) << c.name;
        EXPECT_EQ(Saw("ORVO: the maximum size of the code buffer is [32768]bytes.\n"), !c.loads) << c.name;
        if (handle == 0) continue;
        EXPECT_TRUE(ORVO_PERunCodeBuf(handle));
        EXPECT_EQ(Repr("ran"), "1");
        EXPECT_TRUE(ORVO_PEFreeCodeBuf(handle));
    }
    m_reports.Clear();
    EXPECT_EQ(ORVO_PECreateCodeBufFromFile((m_dir / "absent.py").c_str()), 0u);
    EXPECT_TRUE(Saw("ORVO: fopen[" + (m_dir / "absent.py") + "] fail.\n"));
}

TEST_F(PyCodeBufTest, WindowsLineEndsAreReadAsTextModeReadsThem) {
    const std::string path = m_dir.Write("crlf.py", std::string("a = 1\r\nb = a + 1\r\n"));
    const ORVO_HCodeBuf handle = ORVO_PECreateCodeBufFromFile(path.c_str());
    ASSERT_NE(handle, 0u);
    // The file has 18 bytes on disk; each of its two "\r\n" pairs is read as one character, which
    // leaves 16.
    EXPECT_TRUE(Saw("ORVO: fread[file = " + path + "][read size = 16].\n"));
    // Two line ends count as three lines, because the empty rest after the last one is counted
    // too.
    EXPECT_TRUE(Saw("ORVO: There are 3 lines in file[" + path + "].\n"));
    EXPECT_TRUE(ORVO_PERunCodeBuf(handle));
    EXPECT_EQ(Repr("b"), "2");
    EXPECT_TRUE(ORVO_PEFreeCodeBuf(handle));
}

TEST_F(PyCodeBufTest, CommittedBuffersRunInOnePassAndGoBackAfterTheirLastRun) {
    CPyCodeBufMgr& manager = GetPyCodeBufMgr();
    ASSERT_TRUE(Run("runs = []"));
    const std::string twice = m_dir.Write("twice.py", std::string("runs.append('twice')\n"));
    // A script that commits another buffer from a file: that one runs in the same pass.
    const std::string chained = m_dir.Write("chained.py", std::string("runs.append('chained')\n"));
    const std::string starter = m_dir.Write("starter.py",
                                            "from halm.orvo import *\nruns.append('starter')\n"
                                            "ORVO_PECommitCodeBuf(ORVO_PECreateCodeBufFromFile(" +
                                                std::string("'") + chained + "'))\n");

    const unsigned freeBefore = manager.GetFreeCount();
    const ORVO_HCodeBuf first = ORVO_PECreateCodeBufFromFile(twice.c_str());
    const ORVO_HCodeBuf second = ORVO_PECreateCodeBufFromFile(starter.c_str());
    ASSERT_TRUE(ORVO_PECommitCodeBuf(first));
    ASSERT_TRUE(ORVO_PECommitCodeBuf(second));
    // The same buffer may wait in the queue more than once, and must then outlive its first run.
    ASSERT_TRUE(ORVO_PECommitCodeBuf(first));
    // While a buffer is queued it can be neither freed nor run directly; either would disturb the
    // runs still due.
    EXPECT_FALSE(ORVO_PEFreeCodeBuf(first));
    EXPECT_FALSE(ORVO_PERunCodeBuf(first));
    // Entries are counted, not buffers: first stands in the queue twice and second once.
    EXPECT_EQ(manager.GetQueuedCount(), 3u);

    manager.RunCommittedCodeBufs();
    // Runs follow the order of the commits. 'chained' comes last because starter commits it during
    // the pass, behind the second run of twice.
    EXPECT_EQ(Repr("runs"), "['twice', 'starter', 'twice', 'chained']");
    EXPECT_EQ(manager.GetQueuedCount(), 0u);
    EXPECT_EQ(manager.GetFreeCount(), freeBefore);
    // Gone back to the free list: the old handle is refused.
    EXPECT_FALSE(ORVO_PEFreeCodeBuf(first));
    EXPECT_FALSE(ORVO_PEFreeCodeBuf(0));
    EXPECT_FALSE(ORVO_PECommitCodeBuf(first + 1));
    EXPECT_FALSE(ORVO_PERunCodeBuf(0));
}

TEST_F(PyCodeBufTest, AFailedRunIsPrintedAndMarked) {
    CPyCodeBufMgr& manager = GetPyCodeBufMgr();
    CPyCodeBuf* buffer = manager.AllocCodeBuf();
    std::snprintf(buffer->text, sizeof(buffer->text), "raise KeyError('no such key')\n");
    // The return value says that the buffer was run, not that the script succeeded; an exception
    // shows in the failed flag and in the printed traceback.
    ASSERT_TRUE(RunCodeBufNow(buffer));
    EXPECT_TRUE(buffer->failed);
    EXPECT_TRUE(Saw("KeyError: 'no such key'"));
    EXPECT_TRUE(Saw("ORVO: RunCodeBuffer Fail.\n"));
    // The same buffer is filled again to show that a good run clears the mark left by the bad one.
    std::snprintf(buffer->text, sizeof(buffer->text), "fine = True\n");
    ASSERT_TRUE(RunCodeBufNow(buffer));
    EXPECT_FALSE(buffer->failed);
    EXPECT_TRUE(manager.FreeCodeBuf(buffer));
    EXPECT_FALSE(manager.FreeCodeBuf(buffer));
}

TEST_F(PyCodeBufTest, AnEleventhBufferIsFatal) {
    CPyCodeBufMgr& manager = GetPyCodeBufMgr();
    std::vector<CPyCodeBuf*> taken;
    for (unsigned i = 0; i < PY_CODE_BUF_NUM; ++i) {
        taken.push_back(manager.AllocCodeBuf());
        // Committing each buffer lets the pass below return them all, so no separate free is
        // needed.
        ASSERT_TRUE(manager.CommitCodeBuf(taken.back()));
    }
    EXPECT_THROW(manager.AllocCodeBuf(), FatalCaught);
    // With no buffer left, committing a text reports failure by its result, whereas AllocCodeBuf
    // is fatal.
    EXPECT_FALSE(KernelCommitCodeText("x = 1"));
    manager.RunCommittedCodeBufs();
    EXPECT_EQ(manager.GetFreeCount(), PY_CODE_BUF_NUM);
}

TEST_F(PyCodeBufTest, RedirectedStreamsReachTheKernelPrintAndKeepTheLogState) {
    ORVO_SetEnabledConsoleLog(true);
    ORVO_SetConsoleLogFontType(E_LFT_NORMAL);
    // The spy notes the log flag and the font type at the moment of each print, since both are put
    // back before the test could look at them. It takes effect because the redirected streams find
    // ORVO_Print in the module when they write.
    ASSERT_TRUE(Run(
        "import halm.orvo\n"
        "seen = []\n"
        "real_print = halm.orvo.ORVO_Print\n"
        "def spy(*args):\n"
        "    seen.append((halm.orvo.ORVO_IsEnabledConsoleLog(), halm.orvo.ORVO_GetConsoleLogFontType()))\n"
        "    real_print(*args)\n"
        "halm.orvo.ORVO_Print = spy\n"));
    // Without the log: printed with the console log off, and the log switched back on.
    ORVO_RedirectSysStdOutToDebugWin(false);
    ASSERT_TRUE(Run("print('to the console', 42)"));
    EXPECT_TRUE(Saw("to the console 42\n"));
    // One print call writes its text in several pieces, so a set folds the equal entries into one.
    ASSERT_TRUE(Run("kinds = set(seen)"));
    EXPECT_EQ(Repr("kinds"), "{(False, 5)}");
    EXPECT_TRUE(ORVO_IsEnabledConsoleLog());
    // With the log, standard error in the error style, then the style it had.
    ASSERT_TRUE(Run("seen.clear()"));
    ORVO_RedirectSysStdErrToDebugWin(true);
    ASSERT_TRUE(Run("import sys\nsys.stderr.write('bad news\\n')\n"));
    EXPECT_TRUE(Saw("bad news\n"));
    EXPECT_EQ(Repr("seen"), "[(True, 2)]");
    EXPECT_EQ(ORVO_GetConsoleLogFontType(), E_LFT_NORMAL);
    ASSERT_TRUE(Run("halm.orvo.ORVO_Print = real_print"));
}

TEST_F(PyCodeBufTest, ScriptPrintsAreFormattedByTheInterpreter) {
    // Formatting also applies when the text stands alone, so "%%" becomes "%"; a lone 7 is printed
    // as its text. A missing argument reaches the script as a TypeError.
    ASSERT_TRUE(
        Run("from halm.orvo import *\n"
            "ORVO_Print('%s has %d items\\n', 'bag', 3)\n"
            "ORVO_Print(7)\n"
            "ORVO_Print('100%% done\\n')\n"
            "try:\n"
            "    ORVO_Print('%s %s\\n', 'one')\n"
            "    short = 'printed'\n"
            "except TypeError:\n"
            "    short = 'refused'\n"));
    EXPECT_TRUE(Saw("bag has 3 items\n"));
    EXPECT_TRUE(Saw("7"));
    EXPECT_TRUE(Saw("100% done\n"));
    EXPECT_EQ(Repr("short"), "'refused'");
}

}  // namespace
