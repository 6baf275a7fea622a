#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"

// The kernel library imported by a plain python3 process, which never started the kernel.

namespace {

std::string RunPython(const std::string& scriptPath, int* status) {
    std::string command = "PYTHONPATH='" ORVO_BIN_DIR "' PYTHONDONTWRITEBYTECODE=1 ";
#ifdef ORVO_ASAN_RUNTIME
    // The interpreter is not built with the sanitizers: their run time must come first.
    command += "LD_PRELOAD='" ORVO_ASAN_RUNTIME "' ASAN_OPTIONS=detect_leaks=0 ";
#endif
    command += "'" ORVO_PYTHON3_EXECUTABLE "' '" + scriptPath + "' 2>&1";
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
    *status = pclose(pipe);
    return output;
}

TEST(PyModuleProcess, APlainInterpreterImportsTheKernelUnderItsPackagePath) {
    orvotest::TempFolder dir;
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
    EXPECT_NE(output.find("kernel module fine"), std::string::npos) << output;
    EXPECT_EQ(output.find("pwned"), std::string::npos) << output;
}

}  // namespace
