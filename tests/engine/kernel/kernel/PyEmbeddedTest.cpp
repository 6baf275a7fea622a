/*
 * Checks the bridge between the kernel and its embedded Python in both directions. From C++,
 * modules are loaded to a handle, functions are run through it and the handle is released; from
 * scripts, the halm.orvo module offers the same calls along with tasks, registers and XML
 * elements. Extension modules are filled in a fixed order, Setup, then SetMultiCallFunc, then
 * Register, after which a script's multi_call picks a function by its number. Errors come back as
 * marker values, None or reported text, while misuse in a definition is fatal.
 */
#include "engine/kernel/kernel/PythonFixture.h"
// (the interpreter's header comes first, as it asks)

#include <cstring>
#include <string>

#include "kernel/PyEmbedded.h"
#include "support/XdbDocuments.h"

using kerneltest::FatalCaught;
using kerneltest::PythonKernelTest;

namespace {

// Adds a folder for modules that scripts can import by name, on top of the running kernel the base
// fixture provides.
class PyEmbeddedTest : public PythonKernelTest {
protected:
    // A module file of the test's own in a folder put on the interpreter's path.
    void WriteModule(const std::string& name, const std::string& source) {
        m_dir.Write(name + ".py", source);
        // The path is inserted at the front, so the test's module is found first, and just once
        // even if several modules are written.
        ASSERT_TRUE(Run("import sys\nif " + Quoted(m_dir / "") + " not in sys.path: sys.path.insert(0, " +
                        Quoted(m_dir / "") + ")\n"));
    }
    // Puts quotes around the text without escaping, so the text must hold no single quote or
    // backslash.
    static std::string Quoted(const std::string& text) { return "'" + text + "'"; }

    orvotest::TempFolder m_dir;
};

TEST_F(PyEmbeddedTest, KernelStartsTheInterpreterWithItsModuleAndEndsIt) {
    EXPECT_TRUE(KernelIsPythonRunning());
    EXPECT_TRUE(ORVO_ImportPyModule("halm.orvo"));
    EXPECT_TRUE(ORVO_ImportPyModule("_orvo"));
    EXPECT_FALSE(ORVO_ImportPyModule("no_such_module_here"));
    // The failed import must leave no pending exception, or the next call into the interpreter
    // could appear to fail for it.
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    EXPECT_FALSE(ORVO_ImportPyModule(nullptr));
    // Both import names must lead to the same class object; two copies would make a task from one
    // fail type checks against the other.
    ASSERT_TRUE(Run("import halm.orvo, _orvo\nsame = halm.orvo.ORVO_CTask is _orvo.ORVO_CTask\n"));
    EXPECT_EQ(Repr("same"), "True");

    // A second life of the kernel in the same process gets a fresh interpreter.
    ASSERT_TRUE(Run("left_behind = 1"));
    // Ending the system stops the interpreter, and the resources are released after that. Starting
    // again repeats both steps, InitForCppUser before InitSystem.
    ORVO_TerminateSystem();
    EXPECT_FALSE(KernelIsPythonRunning());
    ORVO_ReleaseKernelResources();
    ORVO_InitForCppUser();
    ORVO_InitSystem(true, E_CSA_ALL_INFO, false, 800, 600, nullptr);
    ASSERT_TRUE(KernelIsPythonRunning());
    // The variable set before the restart is gone, which shows that the interpreter itself was
    // replaced and not just resumed.
    EXPECT_EQ(Repr("left_behind"), "<missing>");
    ASSERT_TRUE(Run("from halm.orvo import *\nt = ORVO_CTask(3, 'again')\nname = t.GetName()\n"));
    EXPECT_EQ(Repr("name"), "'again'");
}

TEST_F(PyEmbeddedTest, ModuleConstantsAreReadOnlyAndRegistersKeepTheirWidth) {
    ASSERT_TRUE(
        Run("import halm.orvo as o\n"
            "try:\n"
            "    o.ORVO_INVALID_INDEX_VALUE = 0\n"
            "    refused = False\n"
            "except AttributeError:\n"
            "    refused = True\n"
            "t = o.ORVO_CTask()\n"
            "r = t.GetUserReg(7)\n"
            "r.u32_v = o.ORVO_INVALID_INDEX_VALUE\n"
            "u = r.u32_v\n"
            "s = r.s32_v\n"
            "try:\n"
            "    r.u32_v = 1 << 32\n"
            "    wide = 'taken'\n"
            "except OverflowError:\n"
            "    wide = 'refused'\n"
            "none = t.GetUserReg(10)\n"));
    EXPECT_EQ(Repr("refused"), "True");
    // The register's fields view the same 32 bits: with all of them set, u32_v reads 4294967295
    // and s32_v reads -1. Writing 1 << 32 needs a 33rd bit and raises OverflowError instead of
    // being cut to 0.
    EXPECT_EQ(Repr("u"), "4294967295");
    EXPECT_EQ(Repr("s"), "-1");
    EXPECT_EQ(Repr("wide"), "'refused'");
    // An index beyond the task's registers gives None, not an exception.
    EXPECT_EQ(Repr("none"), "None");
}

// The int result doubles as an error channel: -9999 means the function ran without giving a usable
// integer, -10000 that there was nothing to run. A function that really returns one of these
// values cannot be told apart by the result alone, so the printed text is checked too.
TEST_F(PyEmbeddedTest, RunFunctionGivesTheResultOrItsMarks) {
    WriteModule("pe_functions",
                "def answer():\n    return 42\n"
                "def nothing():\n    pass\n"
                "def broken():\n    raise ValueError('broken on purpose')\n"
                "def minus(a, b):\n    return a - b\n"
                "def huge():\n    return 1 << 40\n"
                "def text():\n    return 'seven'\n");
    const ORVO_HPyModule module = ORVO_PELoadModule("pe_functions");
    ASSERT_NE(module, 0u);

    struct Case {
        const char* function;
        int expected;
        const char* printed;
    };
    // huge returns 1 << 40, which does not fit in 32 bits, and is refused rather than cut to 0.
    // The null text of "missing" means no check here; its silence is verified further down.
    const Case cases[] = {
        {"answer", 42, nullptr},
        {"nothing", -9999, "No return in embedded PyFunction\n"},
        {"broken", -9999, "CPyEmbeddedException: PyEval_CallObject Exception in CallPyFunction.\n"},
        {"huge", -9999, "did not return an integer of 32 bits"},
        {"text", -9999, "did not return an integer of 32 bits"},
        {"missing", -10000, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since two cases expect the same message and an earlier one would
        // satisfy the later check.
        m_reports.Clear();
        EXPECT_EQ(ORVO_PERunFunction(module, c.function), c.expected) << c.function;
        if (c.printed != nullptr) {
            EXPECT_TRUE(Saw(c.printed)) << c.function << ": " << m_reports.Text();
        }
    }
    m_reports.Clear();
    EXPECT_EQ(ORVO_PERunFunction(module, "broken"), -9999);
    EXPECT_TRUE(Saw("ValueError: broken on purpose")) << m_reports.Text();
    m_reports.Clear();
    EXPECT_EQ(ORVO_PERunFunction(module, "missing"), -10000);
    EXPECT_EQ(m_reports.Text(), "");

    // Arguments are passed on in order: 10 - 3 gives 7, where a swap would give -7.
    EXPECT_EQ(ORVO_PERunFunction(module, "minus", 10, 3), 7);
    EXPECT_EQ(ORVO_PERunFunction(0, "answer"), -10000);
    EXPECT_TRUE(Saw("ORVO: p_module is NULL in ORVO_PERunFunction.\n"));
    // A handle that names no holder is refused, not followed.
    EXPECT_EQ(ORVO_PERunFunction(module + 8, "answer"), -10000);
    EXPECT_FALSE(ORVO_PEReleaseModule(module + 8));
    EXPECT_TRUE(ORVO_PEReleaseModule(module));
    // A released handle is refused like one that never existed, so a double release does no harm
    // to the holder list.
    EXPECT_FALSE(ORVO_PEReleaseModule(module));
    EXPECT_FALSE(ORVO_PEReleaseModule(0));

    m_reports.Clear();
    EXPECT_EQ(ORVO_PELoadModule("pe_not_there"), 0u);
    // The spelling "moudle" is part of the reported text and has to match it exactly.
    EXPECT_TRUE(Saw("PyImport_ImportModule Fail[moudle=pe_not_there].\n"));
    EXPECT_TRUE(Saw("ModuleNotFoundError"));
}

TEST_F(PyEmbeddedTest, ScriptsCallThePeFunctionsThroughTheModule) {
    WriteModule("pe_script", "def twice(a, b):\n    return 2 * a + b\n");
    // twice gives 2 * 20 + 2 = 42, so swapped arguments would show as 24. Ending the interpreter
    // from a script is refused with RuntimeError, because the code asking for it is still running
    // inside that interpreter.
    ASSERT_TRUE(
        Run("from halm.orvo import *\n"
            "h = ORVO_PELoadModule('pe_script')\n"
            "r = ORVO_PERunFunction(h, 'twice', 20, 2)\n"
            "released = ORVO_PEReleaseModule(h)\n"
            "try:\n"
            "    ORVO_TermPython()\n"
            "    ended = 'yes'\n"
            "except RuntimeError:\n"
            "    ended = 'refused'\n"));
    EXPECT_EQ(Repr("r"), "42");
    EXPECT_EQ(Repr("released"), "True");
    EXPECT_EQ(Repr("ended"), "'refused'");
    EXPECT_TRUE(KernelIsPythonRunning());
}

TEST_F(PyEmbeddedTest, MultiCallOfOrvoEEGenChecksItsArguments) {
    ORVO_PERegisterOrvoEEGen();
    ASSERT_TRUE(Run("import OrvoEEGen\nr = OrvoEEGen.multi_call(0, 'fff', 1.5, 2.5, 3.0)\n"));
    // The result tuple starts with the function's own return value, here the sum 1.5 + 2.5 + 3.0 =
    // 7, followed by its outputs.
    EXPECT_EQ(
        Repr("r"),
        "(7, 555, 666, 'Return from embedded extfunc 1.\\n', 777, 'Return from embedded extfunc 2.\\n')");
    EXPECT_TRUE(Saw("args[1]=2.500000\n"));
    EXPECT_TRUE(Saw("embedded test[args_num=3][sum=7.000000]\n"));

    struct Case {
        const char* call;
        const char* printed;
    };
    // The checks run in stages: the function number, the format text, then the values against that
    // format. The format has to ask for as many values as the call passes, and eleven units are
    // more than the argument slots hold.
    const Case cases[] = {
        {"OrvoEEGen.multi_call(0, 'ii', 1)", "MultiCall parameter is invalid."},
        {"OrvoEEGen.multi_call(0, 'ii', 1, 2, 3)", "MultiCall parameter is invalid."},
        {"OrvoEEGen.multi_call(5, 'ii', 1, 2)", "MultiCall func_no is invalid."},
        {"OrvoEEGen.multi_call()", "No enough parameter in MultiCall."},
        {"OrvoEEGen.multi_call('x')", "PyArg_ParseTuple raise Exception 1."},
        {"OrvoEEGen.multi_call(0, 7)", "PyArg_ParseTuple raise Exception 2."},
        {"OrvoEEGen.multi_call(0, 'ii', 'a', 2)", "PyArg_ParseTuple raise Exception 3."},
        // Formats a script makes up may use only units one slot holds.
        {"OrvoEEGen.multi_call(0, 'O&', 1, 2)", "MultiCall format is invalid."},
        {"OrvoEEGen.multi_call(0, 'w*', b'x')", "MultiCall format is invalid."},
        {"OrvoEEGen.multi_call(0, 'D', 1j)", "MultiCall format is invalid."},
        {"OrvoEEGen.multi_call(0, 'iiiiiiiiiii', *range(11))", "MultiCall format is invalid."},
    };
    for (const Case& c : cases) {
        m_reports.Clear();
        // The script itself must not fail: a bad call prints its exception and returns None, so
        // Run still succeeds.
        ASSERT_TRUE(Run(std::string("r = ") + c.call + "\n")) << c.call;
        EXPECT_EQ(Repr("r"), "None") << c.call;
        EXPECT_TRUE(Saw(std::string("CPyEmbeddedException: ") + c.printed + "\n"))
            << c.call << ": " << m_reports.Text();
    }
    ASSERT_TRUE(Run("r = OrvoEEGen.multi_call(0, 'ii', 1, 2)\n"));
    EXPECT_EQ(Repr("r").substr(0, 9), "(0, 555, ");
    // The module is already registered by the first line of this test, and a second registration
    // is fatal.
    EXPECT_THROW(ORVO_PERegisterOrvoEEGen(), FatalCaught);
}

// Results wider than 32 bits, texts and doubles reach the script whole.
int32_t WideResults(int32_t argCount, int32_t resultCount, char* scratch, void** slots) {
    EXPECT_EQ(argCount, 2);
    EXPECT_EQ(resultCount, 4);
    int64_t big;
    std::memcpy(&big, slots[0], sizeof(big));
    const char* text = *static_cast<const char**>(slots[1]);
    // The text is built in scratch, not in a local array, because slot 10 keeps a pointer to it
    // that is read after this function has returned.
    std::snprintf(scratch, 64, "%s!", text);
    *static_cast<const char**>(slots[10]) = scratch;
    *static_cast<int64_t*>(slots[11]) = big * 2;
    *static_cast<double*>(slots[12]) = 0.1;
    *static_cast<uint32_t*>(slots[13]) = 4000000000u;
    // The return value becomes the first element of the script's tuple, before the four outputs.
    return -5;
}

PyObject* WideMultiCall(PyObject* self, PyObject* args);

// A Python callback receives no pointer to its module, so the one instance lives here, where both
// the callback and the test reach it.
CPyEmbeddedExtModule& WideModule() {
    static CPyEmbeddedExtModule module;
    return module;
}

PyObject* WideMultiCall(PyObject*, PyObject* args) {
    return WideModule().MultiCall(args);
}

TEST_F(PyEmbeddedTest, ExtensionModuleResultsAreNeverCut) {
    CPyEmbeddedExtModule& module = WideModule();
    // The instance outlives a test run, so it is emptied first; Setup refuses a module that is
    // already set up.
    module.Release();
    ASSERT_TRUE(module.Setup("WideEE", 1, &WideMultiCall, 0));
    EXPECT_FALSE(module.Setup("WideEE", 1, &WideMultiCall, 0));
    // A definition's format is checked like a script's.
    EXPECT_THROW(module.SetMultiCallFunc(0, &WideResults, "O&", "i"), FatalCaught);
    // Setup made room for one function, so 0 is the highest valid number and 1 is fatal.
    EXPECT_THROW(module.SetMultiCallFunc(1, &WideResults, "Ls", "i"), FatalCaught);
    ASSERT_TRUE(module.SetMultiCallFunc(0, &WideResults, "Ls", "sLdI"));
    ASSERT_TRUE(module.Register());
    EXPECT_FALSE(module.Register());
    ASSERT_TRUE(Run("import WideEE\nr = WideEE.multi_call(0, 1 << 40, 'wide')\n"));
    // 1 << 40 doubled is 2199023255552 and 4000000000 is above the signed 32-bit range, so a cut
    // to 32 bits on the way would change either number.
    EXPECT_EQ(Repr("r"), "(-5, 'wide!', 2199023255552, 0.1, 4000000000)");
    // Released while the interpreter still holds the module: calls find nothing, safely.
    module.Release();
    m_reports.Clear();
    ASSERT_TRUE(Run("r = WideEE.multi_call(0, 1, 'x')\n"));
    EXPECT_EQ(Repr("r"), "None");
    EXPECT_TRUE(Saw("MultiCall func_no is invalid."));
}

TEST_F(PyEmbeddedTest, ScriptsReadXmlThroughTheElementApi) {
    // The script reuses one element object: the second GetElem overwrites e, so the values of
    // 'Shield' are collected before it. They are read after root is deleted, which works because
    // items and e still hold the document. An attribute that does not exist gives None.
    const std::string path = m_dir.Write("items.xml", std::string(orvotest::kXdbItemsXml));
    ASSERT_TRUE(
        Run("from halm.orvo import *\n"
            "root = ORVO_CXmlElemList()\n"
            "parsed = root.ParseFile(" +
            Quoted(path) +
            ")\n"
            "items = ORVO_CXmlElemList()\n"
            "found = root.GetChildElemList(0, 'item', items)\n"
            "count = items.GetElemNum()\n"
            "e = ORVO_CXmlElem()\n"
            "items.GetElem(1, e)\n"
            "# The document stays while something of it is held.\n"
            "del root\n"
            "shield = (e['name'], e.Attr(2), e.AttrNum(), e.Attr('none'))\n"
            "last = items.GetElem(2, e) and e['name']\n"
            "missing = ORVO_CXmlElemList().ParseFile(" +
            Quoted(m_dir / "none.xml") + ")\n"));
    EXPECT_EQ(Repr("parsed"), "True");
    EXPECT_EQ(Repr("found"), "True");
    EXPECT_EQ(Repr("count"), "3");
    EXPECT_EQ(Repr("shield"), "('Shield', '80', 3, None)");
    EXPECT_EQ(Repr("last"), "'Boots'");
    EXPECT_EQ(Repr("missing"), "False");
}

// The prefix takes 22 characters, so 233 more make 255 and, with the closing zero, 256 bytes. One
// character more and the whole message is dropped rather than cut, leaving the bare prefix. No
// interpreter is needed here, hence no fixture.
TEST(PyEmbeddedException, LongMessagesLeaveThePrefixAlone) {
    const std::string fits(233, 'a');
    const std::string longer(234, 'a');
    EXPECT_EQ(std::string(CPyEmbeddedException(fits.c_str()).what()), "CPyEmbeddedException: " + fits);
    EXPECT_STREQ(CPyEmbeddedException(longer.c_str()).what(), "CPyEmbeddedException: ");
    EXPECT_STREQ(CBasicException().what(), "CBasicException");
}

}  // namespace
