#pragma once

// The embedded interpreter as native code sees it: its start and end, module import, calls of
// functions of imported modules (the PE API, handles being holder addresses) and embedded
// extension modules whose one "multi_call" method calls many native functions by number.
//
// A MultiCall function gets its arguments in ten 8-byte slots and writes its results into ten
// more, each slot holding what its format unit says (an integer, a float, a double or a text
// address); texts it returns may live in the 2560-byte scratch area of the call. Formats are
// checked before anything is parsed: only single units that fit one slot are taken, so a format
// a script makes up cannot write past a slot or name a converter function.
//
// Every failure that a caller can cause is a return value; broken definitions are fatal. Main
// thread only; the interpreter's lock is not taken here.

#include <cstdint>

#include "Common/OrvoHeap.h"
#include "common/ORVO_Export.h"
#include "kernel/KernelSeams.h"

struct PyMethodDef;

class ORVO_KERNEL_EXPORT CBasicException {
public:
    virtual ~CBasicException();
    virtual const char* what() const;
};

class ORVO_KERNEL_EXPORT CPyEmbeddedException : public CBasicException {
public:
    // "CPyEmbeddedException: " and the message when the whole fits in 255 characters, otherwise
    // the prefix alone.
    explicit CPyEmbeddedException(const char* message);
    const char* what() const override;

private:
    char m_szMessage[256];
};

// ---------------------------------------------------------------------------------------------
// Interpreter

// Starts the interpreter with the kernel's module built in ("_orvo", also "halm.orvo" from the
// kernel's folder); nothing when it runs already.
ORVO_KERNEL_EXPORT void ORVO_InitPython();
// Drops every interpreter object the kernel holds, then ends the interpreter.
ORVO_KERNEL_EXPORT void ORVO_TermPython();
ORVO_KERNEL_EXPORT bool ORVO_ImportPyModule(const char* name);
ORVO_KERNEL_EXPORT bool KernelIsPythonRunning();

// ---------------------------------------------------------------------------------------------
// PE API: a module handle is the address of its holder (0 for none).

typedef uintptr_t ORVO_HPyModule;

class ORVO_KERNEL_EXPORT CPyEmbeddedModule {
public:
    ORVO_HEAP_OPERATORS

    // The interpreter's module table keeps the module alive; the holder counts no reference.
    bool Load(const char* name);
    PyObject* GetModule() const { return m_pModule; }
    void Clear() { m_pModule = nullptr; }

private:
    PyObject* m_pModule = nullptr;
};

// Calls a function of the holder's module, with arguments built from the format when one is
// given. True when the call was made (also when it raised); *result then holds its integer
// result when it gave one that fits.
ORVO_KERNEL_EXPORT bool CallPyFunction(CPyEmbeddedModule* holder, const char* function, int* result,
                                       const char* format, ...);

ORVO_KERNEL_EXPORT ORVO_HPyModule ORVO_PELoadModule(const char* name);
ORVO_KERNEL_EXPORT bool ORVO_PEReleaseModule(ORVO_HPyModule handle);
// The function's integer result; -9999 when it gave none (None, raised, no integer that fits),
// -10000 when it could not be called.
ORVO_KERNEL_EXPORT int ORVO_PERunFunction(ORVO_HPyModule handle, const char* function);
ORVO_KERNEL_EXPORT int ORVO_PERunFunction(ORVO_HPyModule handle, const char* function, int a, int b);
// Creates the module "OrvoEEGen" in the running interpreter; fatal when that fails.
ORVO_KERNEL_EXPORT void ORVO_PERegisterOrvoEEGen();

// ---------------------------------------------------------------------------------------------
// Embedded extension modules

constexpr unsigned PYEE_SLOT_NUM = 10;
constexpr unsigned PYEE_SLOT_SIZE = 8;
constexpr unsigned PYEE_SCRATCH_SIZE = 2560;
constexpr unsigned PYEE_FORMAT_MAX = 10;
constexpr unsigned PYEE_NAME_MAX = 79;

// (argument count, result count, scratch area, 20 slot addresses: 10 arguments, 10 results).
typedef int32_t (*PyEmbeddedExtFunc)(int32_t argCount, int32_t resultCount, char* scratch, void** slots);
// An interpreter-visible method of an embedded module (variable-argument convention).
typedef PyObject* (*PyEmbeddedMethod)(PyObject* self, PyObject* args);

struct CPyEmbeddedMultiCallEntry {
    PyEmbeddedExtFunc func = nullptr;
    char argFormat[PYEE_FORMAT_MAX + 1] = {};
    int32_t argCount = 0;
    char resultFormat[PYEE_FORMAT_MAX + 1] = {};
    int32_t resultCount = 0;
};

class ORVO_KERNEL_EXPORT CPyEmbeddedExtModule {
public:
    ORVO_HEAP_OPERATORS

    CPyEmbeddedExtModule();
    ~CPyEmbeddedExtModule();
    CPyEmbeddedExtModule(const CPyEmbeddedExtModule&) = delete;
    CPyEmbeddedExtModule& operator=(const CPyEmbeddedExtModule&) = delete;

    bool Setup(const char* name, int multiCallCount, PyEmbeddedMethod multiCall, int furtherMethods);
    bool AddMethod(const char* name, PyEmbeddedMethod function, const char* doc);
    bool SetMultiCallFunc(int index, PyEmbeddedExtFunc function, const char* argFormat,
                          const char* resultFormat);
    bool Register();
    int32_t CallMultiCallFunc(int index, char* scratch, void** slots);
    // The body of "multi_call": a new reference (None on every failure).
    PyObject* MultiCall(PyObject* args);

    // Back to the empty definition (the kernel's end), so a later start can define it again.
    void Release();
    bool IsRegistered() const { return m_bRegistered; }
    const char* GetName() const { return m_szName; }
    int GetMultiCallCount() const { return m_nMultiCallCount; }
    const CPyEmbeddedMultiCallEntry* GetMultiCallEntry(int index) const;

private:
    bool m_bRegistered;
    char m_szName[PYEE_NAME_MAX + 1];
    PyMethodDef* m_pMethods;
    int m_nMethodCapacity;
    int m_nMethodsAdded;
    CPyEmbeddedMultiCallEntry* m_pMultiCalls;
    int m_nMultiCallCount;
    void* m_pModuleDef;
};

// Whether a format names only units the slots can hold (at most 10 of them); results also
// take "s", "z" and "y" texts.
ORVO_KERNEL_EXPORT bool PyEmbeddedIsSlotFormat(const char* format, bool result);

// The kernel's own embedded module and its self-test function.
ORVO_KERNEL_EXPORT CPyEmbeddedExtModule& KernelOrvoEEGen();
// Defines "OrvoEEGen" (one MultiCall function, "dynamic" arguments, results "iisis"); fatal
// on failure.
void KernelDefineOrvoEEGen();
ORVO_KERNEL_EXPORT int32_t PEME_MultiCall_Test(int32_t argCount, int32_t resultCount, char* scratch,
                                               void** slots);

// Forgets every PE module holder (the interpreter ended).
void KernelForgetPyModuleHolders();
