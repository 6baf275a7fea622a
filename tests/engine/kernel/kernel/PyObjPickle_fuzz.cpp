// Fuzz target: pickled data from outside loaded through the kernel's restricted loader, then
// every loaded object read through the value accessors.

#define PY_SSIZE_T_CLEAN
#include <Python.h>
// (the interpreter's header comes first, as it asks)

#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/PyEmbedded.h"
#include "kernel/PyObjPickle.h"
#include "platform/Report.h"

namespace {

bool Start() {
    ORVO_InitPython();
    // Refusals print their errors; the fuzzer's log does not need them.
    PyRun_SimpleString(
        "import sys\n"
        "class _Quiet:\n"
        "    def write(self, text): return len(text)\n"
        "    def flush(self): pass\n"
        "sys.stderr = sys.stdout = _Quiet()\n");
    return ORVO_InitParsePyPickle();
}

void Read(ORVO_CPyObjPickle& pickle, PyObject* object) {
    int32_t s32;
    uint32_t u32;
    float f32;
    int length = 0;
    uint32_t fields[8];
    pickle.GetS32(object, &s32);
    pickle.GetU32(object, &u32);
    pickle.GetF32(object, &f32);
    (void)pickle.GetString(object);
    (void)pickle.GetBuffer(object, &length);
    pickle.GetSequenceData(object, "iIf", fields, 2);
    for (const char* name : {"name", "id", "items"}) {
        PyObject* member = pickle.CloneObjMember(static_cast<void*>(object), name);
        if (member != nullptr) pickle.ReleaseObjMember(member);
    }
    PyObject* item = pickle.CloneObjMember(static_cast<void*>(object), 0u);
    if (item != nullptr) pickle.ReleaseObjMember(item);
}

}  // namespace

// The interpreter keeps its objects in arenas of its own that the leak checker does not read,
// so everything they point to would look leaked.
extern "C" int __lsan_is_turned_off() {
    return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportSilencer silencer;
    static const bool started = Start();
    if (!started) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ORVO_CPyObjPickle pickle;
    pickle.Setup(3);
    for (unsigned count = 1; count <= 3; ++count) {
        if (!pickle.CreateObj(text.c_str(), count)) continue;
        for (unsigned i = 0; i < pickle.GetCount(); ++i) Read(pickle, pickle.GetObj(i));
        pickle.DestroyObj();
    }
    PyErr_Clear();
    return 0;
}
