#pragma once

// What the kernel's interpreter code shares and nothing outside it includes: the interpreter's
// header, an owning reference, and the passage of C++ exceptions across the interpreter.
//
// A C++ exception must never unwind through the interpreter's frames. Every native function
// that scripts call catches it, keeps it aside and raises a RuntimeError instead; the native
// code that started the script (a code buffer run, a function call) throws the kept exception
// again once the interpreter has returned, so a fatal error met inside a script still reaches
// the host as the same exception.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <exception>

// One owned reference; null allowed.
class PyRef {
public:
    PyRef() = default;
    explicit PyRef(PyObject* owned) : m_p(owned) {}
    ~PyRef() { Py_XDECREF(m_p); }
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    PyRef(PyRef&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    PyRef& operator=(PyRef&& other) noexcept {
        if (this != &other) {
            Py_XDECREF(m_p);
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }

    PyObject* get() const { return m_p; }
    PyObject* release() {
        PyObject* p = m_p;
        m_p = nullptr;
        return p;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    PyObject* m_p = nullptr;
};

// Keeps the exception being handled and raises RuntimeError in its place; returns null for
// the caller to return to the interpreter.
PyObject* KernelPyDeferException();
// Throws a kept exception again (after clearing the error raised for it); nothing when none.
void KernelPyRethrowDeferred();
bool KernelPyHasDeferred();

// The body of a native function called by scripts.
#define ORVO_PY_GUARD_BEGIN try {
#define ORVO_PY_GUARD_END                \
    }                                    \
    catch (...) {                        \
        return KernelPyDeferException(); \
    }

// Text of a str or bytes object (UTF-8 for str); null with a TypeError for anything else.
const char* KernelPyText(PyObject* object);

// The kernel's Python module: made once per interpreter, under either name.
PyObject* KernelPyCreateOrvoModule(const char* name);
// Releases the module's types (before the interpreter ends) or forgets them (after it ended
// under the kernel); they are made again with the next module.
void KernelPyReleaseTypes();
void KernelPyForgetTypes();
// Whether the object is a task of the module (ORVO_CTask or a subclass); its native task.
class ORVO_CTask;
ORVO_CTask* KernelPyTaskOf(PyObject* object);
PyObject* KernelPyObjectOfTask(ORVO_CTask* task);
