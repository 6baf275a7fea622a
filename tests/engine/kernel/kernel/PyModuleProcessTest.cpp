/*
 * Runs a script in a separate python3 process to show that the kernel library works as an ordinary
 * extension module. Classes and pickles must work there, while calls that need a started kernel
 * must raise RuntimeError. The script checks itself with asserts and prints a closing line, and
 * the C++ side judges the exit status and the output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/PythonProcess.h"
#include "support/TempFolder.h"

// The kernel library imported by a plain python3 process, which never started the kernel.

namespace {

using orvotest::RunPython;

// A separate process is needed because the other tests' interpreter belongs to a started kernel.
TEST(PyModuleProcess, APlainInterpreterImportsTheKernelUnderItsPackagePath) {
    orvotest::TempFolder dir;
    // If a guarded call succeeds, SystemExit with a text is raised; the RuntimeError handler does
    // not catch it, so the process ends with a non-zero status. Deleting the task and collecting
    // before the last print brings its destruction, along with the register it holds, into the
    // tested stretch.
    const std::string script = dir.Write(
        "use_kernel.py",
        std::string(
            "import halm.orvo as orvo\n"
            "import _orvo\n"
            "assert orvo.__name__ == 'halm.orvo'\n"
            "assert orvo.ORVO_CTask is _orvo.ORVO_CTask\n"
            "class Counting(orvo.ORVO_CTask):\n"
            "    def __init__(self):\n"
            "        orvo.ORVO_CTask.__init__(self, 9, 'counting')\n"
            "        self.reg = self.GetUserReg(orvo.ORVO_FCBP_TASK_REG_IND_ID)\n"
            "    def Execute(self, id, time, data):\n"
            "        return self.reg.u32_v\n"
            "task = Counting()\n"
            "task.reg.u32_v = 3\n"
            "assert task.Execute(0, 0, None) == 3 and task.GetId() == 9 and task.GetName() == 'counting'\n"
            "try:\n"
            "    orvo.ORVO_SetMainLoopPause(True)\n"
            "    raise SystemExit('the frame controller answered without a kernel')\n"
            "except RuntimeError:\n"
            "    pass\n"
            "try:\n"
            "    orvo.ORVO_ScheduleTaskS(orvo.E_TASK_FRAME, task, 0, 0, 1)\n"
            "    raise SystemExit('a task was scheduled without a kernel')\n"
            "except RuntimeError:\n"
            "    pass\n"
            "assert orvo.ORVO_InitParsePyPickle()\n"
            "p = orvo.ORVO_CPyObjPickle()\n"
            "assert p.Setup(1) and p.CreateObj(\"(lp0\\nI5\\naI6\\na.\", 1)\n"
            "assert p.GetSequenceData(p.GetObj(0), 'i', 2) == [5, 6]\n"
            "q = orvo.ORVO_CPyObjPickle()\n"
            "assert q.Setup(1) and not q.CreateObj(\"cos\\nsystem\\n(S'echo pwned'\\ntR.\", 1)\n"
            "del task\n"
            "import gc\n"
            "gc.collect()\n"
            "print('kernel module fine')\n"));
    int status = 0;
    const std::string output = RunPython(script, &status);
    EXPECT_EQ(status, 0) << output;
    // Status 0 alone could also come from a script that ended early, so its last line must have
    // been printed.
    EXPECT_NE(output.find("kernel module fine"), std::string::npos) << output;
    // The refused pickle names a shell command that would echo this word; its absence shows that
    // the command did not run.
    EXPECT_EQ(output.find("pwned"), std::string::npos) << output;
}

}  // namespace
