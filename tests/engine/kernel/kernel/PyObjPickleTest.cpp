/*
 * Checks the loader that turns pickled text into plain Python objects and the readers that copy
 * values out of them. The flow is ORVO_InitParsePyPickle, Setup with a capacity, CreateObj for a
 * number of pickles, then reading by index or member, with DestroyObj before the next load. Data
 * that name other things than plain types, nest too deeply or are too long are refused as a whole,
 * and nothing stays loaded. The last tests repeat the reading through the class as scripts see it.
 */
#include "engine/kernel/kernel/PythonFixture.h"
// (the interpreter's header comes first, as it asks)

#include <cstring>
#include <string>

#include "kernel/PyObjPickle.h"

using kerneltest::PythonKernelTest;

namespace {

// Text pickles as the game's data holds them: a dict with byte-string keys, a list
// of integers, a list of floats, a set.
const char kItem[] =
    "(dp0\nS'name'\np1\nS'Sword'\np2\nsS'price'\np3\nI100\nsS'tags'\np4\n(lp5\nI7\naI8\naI9\nas.";
// A pickle ends at its '.', so these texts can be joined without a separator and loaded in one
// call.
const char kInts[] = "(lp0\nI1\naI2\naI3\na.";
const char kFloats[] = "(lp0\nF1.5\naF2.5\na.";
// A set has no notation of its own in this text format: the data name the builder and call it with
// a list, so this one passes only if that name is allowed.
const char kSet[] = "c__builtin__\nset\np0\n((lp1\nI4\naI5\natp2\nRp3\n.";

class PyObjPickleTest : public PythonKernelTest {
protected:
    void SetUp() override {
        // The interpreter has to run before the pickle parser can be prepared.
        PythonKernelTest::SetUp();
        ASSERT_TRUE(ORVO_InitParsePyPickle());
    }
    void TearDown() override {
        // The loaded objects are let go while the parser and the interpreter still exist; the
        // member itself is destroyed later.
        m_pickle.Release();
        ORVO_TermParsePyPickle();
    }
    ORVO_CPyObjPickle m_pickle;
};

TEST_F(PyObjPickleTest, TextPicklesLoadInOrderAndGiveTheirValues) {
    ASSERT_TRUE(m_pickle.Setup(4));
    // A second Setup is refused until the object is released, so the capacity cannot change under
    // loaded objects.
    EXPECT_FALSE(m_pickle.Setup(4));
    const std::string data = std::string(kItem) + kInts + kFloats + kSet;
    // Five objects exceed the capacity of four, and the refusal leaves the loader ready for the
    // correct call that follows.
    EXPECT_FALSE(m_pickle.CreateObj(data.c_str(), 5));
    ASSERT_TRUE(m_pickle.CreateObj(data.c_str(), 4));
    // Loading again over loaded objects is refused; DestroyObj has to come first.
    EXPECT_FALSE(m_pickle.CreateObj(data.c_str(), 1));
    EXPECT_EQ(m_pickle.GetCount(), 4u);

    // The caller owns the returned member and hands it back with ReleaseObjMember.
    PyObject* name = m_pickle.CloneObjMember(0u, "name");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(m_pickle.GetString(name), "Sword");
    int length = 0;
    const void* bytes = m_pickle.GetBuffer(name, &length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), static_cast<size_t>(length)), "Sword");
    // A "#" unit's length arrives as an int; formats that write anything but plain values are refused.
    const char* raw = nullptr;
    length = 0;
    EXPECT_TRUE(m_pickle.GetSimpleData(name, "y#", static_cast<void*>(&raw), &length));
    EXPECT_EQ(std::string(raw, static_cast<size_t>(length)), "Sword");
    EXPECT_FALSE(m_pickle.GetSimpleData(name, "(y#)", static_cast<void*>(&raw), &length));
    EXPECT_FALSE(m_pickle.GetSimpleData(name, "O&", static_cast<void*>(&raw), &length));
    EXPECT_FALSE(m_pickle.GetSimpleData(name, "w*", static_cast<void*>(&raw), nullptr));
    EXPECT_TRUE(m_pickle.ReleaseObjMember(name));
    EXPECT_FALSE(m_pickle.ReleaseObjMember(nullptr));

    PyObject* price = m_pickle.CloneObjMember(0u, "price");
    int32_t s32 = 0;
    uint32_t u32 = 0;
    float f32 = 0.0f;
    EXPECT_TRUE(m_pickle.GetS32(price, &s32));
    EXPECT_EQ(s32, 100);
    EXPECT_TRUE(m_pickle.GetU32(price, &u32));
    EXPECT_EQ(u32, 100u);
    // A number is not converted to text: GetString gives null for an object that is not a string.
    EXPECT_EQ(m_pickle.GetString(price), nullptr);
    int32_t parsed = 0;
    EXPECT_TRUE(m_pickle.GetSimpleData(price, "i", &parsed, nullptr));
    EXPECT_EQ(parsed, 100);
    m_pickle.ReleaseObjMember(price);
    EXPECT_EQ(m_pickle.CloneObjMember(0u, "missing"), nullptr);
    EXPECT_EQ(m_pickle.CloneObjMember(4u, "name"), nullptr);
    // The two failed lookups above must not leave a Python exception behind for a later call to
    // trip over.
    EXPECT_FALSE(PyErr_Occurred());

    PyObject* ints = m_pickle.GetObj(1);
    int32_t values[5] = {};
    EXPECT_TRUE(m_pickle.GetSeqS32(ints, values, 3));
    EXPECT_EQ(values[2], 3);
    // The exact readers fail if the list is shorter than asked, while GetSequenceData converts
    // what is there and returns the count, 3 of 5.
    EXPECT_FALSE(m_pickle.GetSeqS32(ints, values, 5));
    EXPECT_EQ(m_pickle.GetSequenceData(ints, "i", values, 5), 3u);
    float floats[2] = {};
    // Integers are not accepted as floats in a sequence, although GetF32 below reads the single
    // integer 3 as 3.0.
    EXPECT_FALSE(m_pickle.GetSeqF32(ints, floats, 3));
    EXPECT_TRUE(m_pickle.GetSeqF32(m_pickle.GetObj(2), floats, 2));
    EXPECT_FLOAT_EQ(floats[1], 2.5f);
    // The cast picks the overload that takes a container object; the one used above takes the
    // number of a loaded object.
    PyObject* second = m_pickle.CloneObjMember(static_cast<void*>(ints), 2u);
    EXPECT_TRUE(m_pickle.GetF32(second, &f32));
    EXPECT_FLOAT_EQ(f32, 3.0f);
    m_pickle.ReleaseObjMember(second);
    EXPECT_EQ(m_pickle.CloneObjMember(static_cast<void*>(ints), 3u), nullptr);

    PyObject* set = m_pickle.GetObj(3);
    EXPECT_TRUE(PySet_Check(set));
    EXPECT_EQ(PySet_Size(set), 2);

    m_pickle.DestroyObj();
    EXPECT_EQ(m_pickle.GetCount(), 0u);
    // DestroyObj keeps the capacity from Setup, so a new load needs no second Setup.
    EXPECT_TRUE(m_pickle.CreateObj(kInts, 1));
}

TEST_F(PyObjPickleTest, RecordsOfSeveralFieldsAreReadFlat) {
    ASSERT_TRUE(Run("record_data = [1, 2, 0.5, 3, 4, 1.5, 9]"));
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    // Both pointers are borrowed from the interpreter's main module: they are not released here
    // and stay valid while the variable exists.
    PyObject* sequence = PyDict_GetItemString(globals, "record_data");
    struct Record {
        int32_t a;
        int32_t b;
        float c;
    } records[2] = {};
    // Values are written one behind another, so the struct must have no padding between its
    // fields.
    static_assert(sizeof(Record) == 12, "three 4-byte fields");
    // The result counts values, not records: two records of three fields give 6, and the seventh
    // element, 9, stays unread.
    EXPECT_EQ(m_pickle.GetSequenceData(sequence, "iif", records, 2), 6u);
    EXPECT_EQ(records[1].a, 3);
    EXPECT_EQ(records[1].b, 4);
    EXPECT_FLOAT_EQ(records[1].c, 1.5f);
    // An integer beyond 32 bits stops the conversion.
    ASSERT_TRUE(Run("wide = [1, 1 << 40, 2]"));
    uint32_t out[3] = {};
    // The first value was converted before 1 << 40 failed, so the count is 1 and the rest of the
    // output is not filled.
    EXPECT_EQ(m_pickle.GetSequenceData(PyDict_GetItemString(globals, "wide"), "I", out, 3), 1u);
    EXPECT_EQ(m_pickle.GetSequenceData(sequence, "x", out, 1), 0u);
}

TEST_F(PyObjPickleTest, PicklesNamingAnythingButPlainDataAreRefused) {
    ASSERT_TRUE(m_pickle.Setup(2));
    // The first four name a global outside the plain types, whether to call it or to get at an
    // attribute or an instance. The last names none: its 'P' asks for a persistent object by id.
    const char* refused[] = {
        "cos\nsystem\n(S'echo should not run'\ntR.",
        "c__builtin__\neval\n(S'1+1'\ntR.",
        "cbuiltins\ngetattr\n(c__builtin__\nset\nS'add'\ntR.",
        "ccopy_reg\n_reconstructor\n(c__main__\nThing\nc__builtin__\nobject\nNtR.",
        "(I1\nP7\ntR.",
    };
    for (const char* data : refused) {
        m_reports.Clear();
        EXPECT_FALSE(m_pickle.CreateObj(data, 1)) << data;
        EXPECT_EQ(m_pickle.GetCount(), 0u);
        // The refusal is an UnpicklingError raised while reading, so the named object is not
        // called first and rejected afterwards.
        EXPECT_TRUE(Saw("UnpicklingError")) << m_reports.Text();
        EXPECT_TRUE(Saw("ORVO: pickled data refused at object 1 of 1.\n"));
    }
    // Counted items whose lengths claim more than the data hold are refused as they are read.
    const char* lying[] = {
        "B\xff\xff\xff\x7f"
        "abc",
        "X\xff\xff\xff\x7f"
        "abc",
        "\x95\xff\xff\xff\xff\xff\xff\xff\x7f"
        "abc",
        "B-\xff\xff\xff\xff\xff\xff\xff\x0e", "\x96\xac'tags'\np4\n"};
    for (const char* data : lying) {
        m_reports.Clear();
        EXPECT_FALSE(m_pickle.CreateObj(data, 1));
        EXPECT_TRUE(Saw("ORVO: pickled data refused at object 1 of 1.\n")) << m_reports.Text();
    }
    // Fewer objects than asked for: nothing stays loaded.
    EXPECT_FALSE(m_pickle.CreateObj(kInts, 2));
    // The first pickle was good, but it is dropped with the failed load, so callers need not
    // handle half a result.
    EXPECT_EQ(m_pickle.GetObj(0), nullptr);
    EXPECT_TRUE(m_pickle.CreateObj(kInts, 1));
}

// Pickles shaped to hurt the loader rather than name something: nesting that would overflow the
// processor's stack when hashed, attribute setting on an allowed builder, a builder returned
// as it is, and sheer size. Each is refused, and later loads are what they would have been.
TEST_F(PyObjPickleTest, HostileShapesAreRefusedAndLaterLoadsStayAsTheyWere) {
    ASSERT_TRUE(m_pickle.Setup(1));
    // Opening marks and closing marks together give about 600,000 characters, below the limit of
    // 1048576, so these cases are refused for their depth and not for their length.
    const std::string deep(300000, '(');
    const std::string closed(300000, 't');
    struct Case {
        const char* what;
        std::string data;
        const char* message;
    } cases[] = {
        {"a dict keyed by a tuple 300,000 deep", "(d" + deep + closed + "I1\ns.", "nest at most 100 deep"},
        {"a set of such a tuple", "c__builtin__\nset\n((" + deep + closed + "ltR.", "nest at most 100 deep"},
        {"a tuple one level too deep", std::string(101, '(') + std::string(101, 't') + ".",
         "nest at most 100 deep"},
        {"lists 300,000 deep", deep + std::string(300000, 'l') + ".", "nest at most 100 deep"},
        {"new defaults for the set builder", "cbuiltins\nset\n(N(dV__defaults__\n((I1\nI2\nttstb.",
         "may not set attributes"},
        {"the builder itself", "cbuiltins\nset\n.", "not function"},
        {"a builder inside a list", "(lcbuiltins\nbytes\na.", "not function"},
    };
    for (const Case& c : cases) {
        m_reports.Clear();
        EXPECT_FALSE(m_pickle.CreateObj(c.data.c_str(), 1)) << c.what;
        // The message is checked as well as the result, so a case refused for some other reason
        // does not pass unnoticed.
        EXPECT_TRUE(Saw(c.message)) << c.what << ": " << m_reports.Text();
        EXPECT_TRUE(Saw("ORVO: pickled data refused at object 1 of 1.\n")) << c.what;
        EXPECT_FALSE(PyErr_Occurred());
    }
    // The set builder kept its defaults: an empty set, as before.
    ASSERT_TRUE(m_pickle.CreateObj("cbuiltins\nset\n)R.", 1)) << m_reports.Text();
    EXPECT_TRUE(PySet_Check(m_pickle.GetObj(0)));
    EXPECT_EQ(PySet_Size(m_pickle.GetObj(0)), 0);
    m_pickle.DestroyObj();

    // Nesting up to the bound, shared objects and cycles are plain data.
    const std::string hundred = std::string(100, '(') + std::string(100, 't') + ".";
    ASSERT_TRUE(m_pickle.CreateObj(hundred.c_str(), 1)) << m_reports.Text();
    m_pickle.DestroyObj();
    ASSERT_TRUE(m_pickle.CreateObj("(lp0\ng0\na.", 1)) << m_reports.Text();  // a list holding itself
    m_pickle.DestroyObj();

    // A text longer than 1 MiB is refused before it is read.
    std::string large = "(lp0\n";
    while (large.size() <= (1u << 20)) large += "I1\na";
    large += ".";
    m_reports.Clear();
    EXPECT_FALSE(m_pickle.CreateObj(large.c_str(), 1));
    EXPECT_TRUE(Saw("ORVO: pickled data refused: longer than 1048576 bytes.\n")) << m_reports.Text();
    EXPECT_TRUE(m_pickle.CreateObj(kInts, 1));
}

TEST_F(PyObjPickleTest, ByteStringsComeBackAsTheBytesThatWerePickled) {
    ASSERT_TRUE(m_pickle.Setup(2));
    // A byte string with a byte above 127, and a unicode text of the same letters.
    ASSERT_TRUE(m_pickle.CreateObj("S'caf\\xe9'\np0\n.Vcaf\\u00e9\np0\n.", 2));
    // The byte string keeps its single byte, while the unicode text comes back as UTF-8, where the
    // same letter takes two bytes.
    EXPECT_STREQ(m_pickle.GetString(m_pickle.GetObj(0)), "caf\xe9");
    EXPECT_STREQ(m_pickle.GetString(m_pickle.GetObj(1)), "caf\xc3\xa9");
    // The text ends at its first zero byte.
    m_pickle.DestroyObj();
    // sizeof would see both pickles, but CreateObj takes only a pointer and so stops at the zero.
    const char cut[] = "(lp0\nI1\naI2\na.\0(lp0\nI1\na.";
    EXPECT_TRUE(m_pickle.CreateObj(cut, 1));
    // Refused because an object is still loaded; the call for two objects after DestroyObj is what
    // shows that the second pickle is out of reach.
    EXPECT_FALSE(m_pickle.CreateObj(cut, 1));
    m_pickle.DestroyObj();
    EXPECT_FALSE(m_pickle.CreateObj(cut, 2));
}

TEST_F(PyObjPickleTest, ScriptsUseThePickleClass) {
    // CreateObj takes the bytes from pickle.dumps as they are. Protocol 0 is the text form, which
    // holds no zero byte that would end the data early.
    ASSERT_TRUE(
        Run("from halm.orvo import *\n"
            "import pickle\n"
            "p = ORVO_CPyObjPickle()\n"
            "ok = p.Setup(1) and p.CreateObj(pickle.dumps({'n': [1, 2, 3]}, protocol=0), 1)\n"
            "n = p.CloneObjMember(0, 'n')\n"
            "values = p.GetSequenceData(n, 'i', 3)\n"
            "q = ORVO_CPyObjPickle()\n"
            "evil = q.Setup(1) and q.CreateObj(b'cos\\nsystem\\n(S\\'true\\'\\ntR.', 1)\n"));
    EXPECT_EQ(Repr("ok"), "True");
    EXPECT_EQ(Repr("values"), "[1, 2, 3]");
    EXPECT_EQ(Repr("evil"), "False");
}

// The plain-value readers of the class, as a script calls them: outputs come back as values.
TEST_F(PyObjPickleTest, ScriptsReadSimpleDataAndWholeSequences) {
    ASSERT_TRUE(
        Run("from halm.orvo import *\n"
            "import pickle\n"
            "p = ORVO_CPyObjPickle()\n"
            "p.Setup(1)\n"
            "p.CreateObj(pickle.dumps({'n': [1, 2, 3], 'f': [0.5, 1.5], 'name': b'Sword', 'big': 1 << 40},"
            " protocol=0), 1)\n"
            "n = p.CloneObjMember(0, 'n')\n"
            "first = p.CloneObjMember(n, 0)\n"
            "name = p.CloneObjMember(0, 'name')\n"
            "simple = [p.GetSimpleData(first, 'i'), p.GetSimpleData(first, 'd'), p.GetSimpleData(first, 'p'),"
            " p.GetSimpleData(name, 'y'), p.GetSimpleData(name, 'y#'), p.GetSimpleData(n, 'O') is n]\n"
            "refused = [p.GetSimpleData(first, 'O&'), p.GetSimpleData(first, ''), p.GetSimpleData(name, 'i'),"
            " p.GetSimpleData(p.CloneObjMember(0, 'big'), 'i')]\n"
            "seqs = [p.GetSeqS32(n, 3), p.GetSeqU32(n, 2), p.GetSeqF32(p.CloneObjMember(0, 'f'), 2)]\n"
            "short = [p.GetSeqS32(n, 4), p.GetSeqF32(n, 3), p.GetSeqS32(n, 0)]\n"));
    // The format decides the type that comes back: the same 1 is read as an integer, a float or a
    // truth value, 'y#' adds the length, and 'O' returns the very same object and not a copy.
    EXPECT_EQ(Repr("simple"), "[1, 1.0, True, b'Sword', (b'Sword', 5), True]");
    // A refused format, an empty one, a value of the wrong type and 1 << 40 read as 'i' all give
    // None, without an exception in the script.
    EXPECT_EQ(Repr("refused"), "[None, None, None, None]");
    EXPECT_EQ(Repr("seqs"), "[[1, 2, 3], [1, 2], [0.5, 1.5]]");
    // Asking for more than the list holds, for floats from integers, or for zero elements gives
    // None and not a shorter or empty list.
    EXPECT_EQ(Repr("short"), "[None, None, None]");
}

}  // namespace
