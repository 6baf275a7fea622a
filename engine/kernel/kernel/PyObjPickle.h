#pragma once

// Pickled Python data turned into live objects, and plain values read out of them.
//
// The data come from outside (files, peers), so they are loaded by a restricted unpickler that
// builds only plain data: None, bool, int, float, str, bytes, tuple, list, dict and set. A
// pickle that names anything else (a class, a function such as os.system), sets an attribute,
// nests deeper than 100 or is longer than 1 MiB is refused, and what a load gives is plain data
// through and through. Text
// pickles in the game's data keep their byte strings as bytes, so GetString and GetBuffer give
// back the very bytes that were pickled; str items come back as UTF-8. A member of a dict is
// its item of that key (str or bytes); of anything else, its attribute.
//
// The data text is taken up to its first zero byte, so only text-protocol pickles load whole.
// Object pointers handed out are the interpreter's objects: CloneObjMember gives new
// references for ReleaseObjMember; texts and buffers belong to their object. A failed lookup or
// conversion answers false or null and leaves no interpreter error pending (the next script
// would fail on it). Main thread only.

#include <cstdint>

#include "Common/OrvoHeap.h"
#include "common/ORVO_Export.h"
#include "kernel/KernelSeams.h"

// Looks up the stream maker and the restricted loader once; false when either is missing.
ORVO_KERNEL_EXPORT bool ORVO_InitParsePyPickle();
ORVO_KERNEL_EXPORT void ORVO_TermParsePyPickle();
// The interpreter ended under the references: forget them without releasing.
void KernelForgetPyPickle();

class ORVO_KERNEL_EXPORT ORVO_CPyObjPickle {
public:
    ORVO_HEAP_OPERATORS

    ORVO_CPyObjPickle();
    virtual ~ORVO_CPyObjPickle();
    // A copy would share, and then release twice, the loaded objects.
    ORVO_CPyObjPickle(const ORVO_CPyObjPickle&) = delete;
    ORVO_CPyObjPickle& operator=(const ORVO_CPyObjPickle&) = delete;

    bool Setup(unsigned capacity);
    // Loads count objects one after the other from the pickled text. False for missing inputs
    // and when the data are refused (not plain data, or fewer objects than count: the error is
    // printed and nothing stays loaded).
    bool CreateObj(const char* data, unsigned count);
    void DestroyObj();
    void Release();

    unsigned GetCount() const { return m_nCount; }
    unsigned GetCapacity() const { return m_nCapacity; }
    PyObject* GetObj(unsigned index) const;

    PyObject* CloneObjMember(unsigned index, const char* name);
    PyObject* CloneObjMember(void* object, const char* name);
    PyObject* CloneObjMember(void* object, unsigned index);
    bool ReleaseObjMember(void* object);

    // One value by an argument format of the interpreter: a single unit; with "#" the length
    // goes to out2 as an int.
    bool GetSimpleData(void* object, const char* format, void* out1, void* out2);
    const char* GetString(void* object);
    const void* GetBuffer(void* object, int* length);
    bool GetS32(void* object, int32_t* out);
    bool GetU32(void* object, uint32_t* out);
    bool GetF32(void* object, float* out);

    // Reads the sequence flat into records of 4-byte fields described by formats ("i", "I",
    // "f"); the number of items converted.
    unsigned GetSequenceData(void* sequence, const char* formats, void* out, unsigned records);
    bool GetSeqS32(void* sequence, int32_t* out, unsigned count);
    bool GetSeqU32(void* sequence, uint32_t* out, unsigned count);
    bool GetSeqF32(void* sequence, float* out, unsigned count);

private:
    PyObject** m_ppObjects;
    unsigned m_nCount;
    unsigned m_nCapacity;
};
