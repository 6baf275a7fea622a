// The GUI's Python module "_orvogui": the host API for scripts. Widget handles are objects
// holding a generation-checked handle (GetHandle gives its pointer-sized value); event handlers
// are Python callables given the address of the event arguments as an integer, which the
// module's event readers take. A Python error raised by a handler or the printer is printed by
// Python and counts as "not handled"; nothing thrown inside the GUI reaches the interpreter.
// Scripts get UTF-8 texts only (Python strings already hold any text, so the UTF-16 forms are
// not bound), out-parameters come back as tuples, and calls that hand the GUI raw memory or
// engine objects (named pointers, render targets, 2D views) stay with the C++ host.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "OrvoGUIEvent.h"
#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIPrivate.h"
#include "api/ZuriRURIWidgets.h"

namespace {

using namespace ZURIRURI;

// ---- Printer and handlers ----

class CPyPrinter : public CPrinter {
public:
    // Hands one line of host output to the script's callable. The first argument is read as UTF-8
    // text and the second is ignored. With no callable set, or with null text, the call does
    // nothing, so InitSystem can be given this printer even when the script passed none.
    int Execute(void* first, void*) override {
        if (m_pCallable == nullptr || first == nullptr) return 0;
        PyObject* result = PyObject_CallFunction(m_pCallable, "s", static_cast<const char*>(first));
        // A failed print is dropped and its Python error cleared. Messages can be printed while a
        // bound GUI call is still running, and an error left pending would make Invoke throw away
        // that call's result.
        if (result == nullptr)
            PyErr_Clear();
        else
            Py_DECREF(result);
        return 0;
    }
    // Takes a new reference before letting go of the old one. Setting the callable that is already
    // held would otherwise risk freeing it between the two steps. Null is accepted and leaves the
    // printer silent, which is how the exit function and an InitSystem call without a printer use
    // it.
    void SetCallable(PyObject* callable) {
        Py_XINCREF(callable);
        Py_XDECREF(m_pCallable);
        m_pCallable = callable;
    }

private:
    PyObject* m_pCallable = nullptr;
};

// The GUI is given this object's address in F_InitSystem, so it has static lifetime and is reused
// by later starts. Changing the printer swaps the callable inside it and not the object.
CPyPrinter g_Printer;

// A script's handler. The GUI keeps handlers by address for as long as their windows live,
// which may be longer than the interpreter: when the interpreter ends (its exit functions run
// while it still works), every handler lets go of its callable and from then on answers "not
// handled" without touching Python.
class CPyHandler : public ORVOGUI::CEventFunctor {
public:
    // Owns one reference to the callable, so a lambda or bound method that the script keeps
    // nowhere else stays alive as long as its subscription.
    explicit CPyHandler(PyObject* callable) : m_pCallable(callable) { Py_INCREF(callable); }
    ~CPyHandler() override { Release(); }
    bool operator()(const ORVOGUI::CEventArgs& args) override {
        // The order matters: a released handler has a null callable and answers before the
        // interpreter is asked about. The second test covers a handler that still holds its
        // callable after the interpreter has ended.
        if (m_pCallable == nullptr || !Py_IsInitialized()) return false;
        // The script receives the address of the arguments as a plain integer and gives it back to
        // readers such as GetEventWidget or GetMousePosition. The number is useful only during
        // this call, because the readers look it up among the arguments now being delivered.
        PyObject* result = PyObject_CallFunction(
            m_pCallable, "K", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&args)));
        // A raising handler counts as "not handled". PyErr_Print also clears the error, so it does
        // not travel on into whichever bound call caused the event to fire.
        if (result == nullptr) {
            PyErr_Print();
            return false;
        }
        const bool handled = PyObject_IsTrue(result) == 1;
        Py_DECREF(result);
        return handled;
    }
    // Can be called more than once: the pointer is cleared, so the destructor finds nothing left
    // to release after the exit function has run. Once the interpreter has ended the reference is
    // abandoned and not decremented, since touching the object would then be invalid.
    void Release() {
        if (m_pCallable != nullptr && Py_IsInitialized()) Py_DECREF(m_pCallable);
        m_pCallable = nullptr;
    }

private:
    PyObject* m_pCallable;
};

// Handlers live until the GUI stops: subscriptions last as long as their windows.
std::vector<std::unique_ptr<CPyHandler>> g_Handlers;

// Run by the interpreter's exit functions: nothing of the module holds a Python object past
// the interpreter's end, whether or not the script stopped the GUI.
PyObject* F_ReleaseScriptObjects(PyObject*, PyObject*) {
    // The handlers are emptied but stay in g_Handlers. Windows may outlive the interpreter and
    // still hold the functors' addresses, so freeing them here would leave the GUI calling into
    // deleted objects.
    for (const std::unique_ptr<CPyHandler>& handler : g_Handlers) handler->Release();
    g_Printer.SetCallable(nullptr);
    Py_RETURN_NONE;
}

// Has static lifetime because the function object made by PyCFunction_New keeps a pointer to this
// record and does not copy it.
PyMethodDef g_ReleaseAtExit = {"_release_script_objects", F_ReleaseScriptObjects, METH_NOARGS, nullptr};

// Registers F_ReleaseScriptObjects with the standard exit functions; false when it could not.
bool ReleaseAtExit() {
    PyObject* atexit = PyImport_ImportModule("atexit");
    if (atexit == nullptr) return false;
    PyObject* function = PyCFunction_New(&g_ReleaseAtExit, nullptr);
    // A null function skips the registration and falls through to the same clean-up, with the
    // Python error still set for the caller. On success atexit holds its own reference, so the
    // local one can be dropped below.
    PyObject* result = function != nullptr ? PyObject_CallMethod(atexit, "register", "O", function) : nullptr;
    Py_XDECREF(result);
    Py_XDECREF(function);
    Py_DECREF(atexit);
    // Only tests whether the registration succeeded. The reference was already released above, so
    // the pointer must not be used for anything but this comparison with null.
    return result != nullptr;
}

// ---- Widget objects ----

enum EKind { E_PLAIN, E_CHECKBOX, E_EDITBOX, E_SCROLLBAR, E_LISTBOX, E_COMBOBOX, E_MULTILINE };

// The Python object owns a heap-allocated C++ handle by pointer. That gives the seven Python types
// the same layout, while the object behind the pointer can be of whichever typed handle class
// fits.
struct SPyWidget {
    PyObject_HEAD CWidget* widget;
};

// Indexed by EKind and filled by PyInit__orvogui before a script can reach the module. Each entry
// holds a reference of its own beside the one given to the module, so deleting a type's name from
// the module does not invalidate the checks made here.
PyTypeObject* g_Types[7] = {};

// Builds a new handle of the C++ class that belongs to the kind, starting from an existing one.
// The exact class matters: typed methods reach it with an unchecked static_cast, so a
// CEditboxWidget object in Python must really hold a CEditboxWidget in C++. The caller owns the
// result.
CWidget* MakeHandle(EKind kind, const CWidget& from) {
    switch (kind) {
        case E_CHECKBOX:
            return new CCheckboxWidget(from);
        case E_EDITBOX:
            return new CEditboxWidget(from);
        case E_SCROLLBAR:
            return new CScrollbarWidget(from);
        case E_LISTBOX:
            return new CListboxWidget(from);
        case E_COMBOBOX:
            return new CComboboxWidget(from);
        case E_MULTILINE:
            return new CMultiLineEditboxWidget(from);
        default:
            return new CWidget(from);
    }
}

// Finds the handle class for a Python type, including classes that scripts derive. A script class
// derived from CEditboxWidget is a subtype of g_Types[E_EDITBOX] and gets kind 2. A class derived
// from CWidget alone matches none of the typed entries and falls back to E_PLAIN.
EKind KindOf(PyTypeObject* type) {
    for (int kind = E_MULTILINE; kind > E_PLAIN; --kind)
        if (PyType_IsSubtype(type, g_Types[kind])) return EKind(kind);
    return E_PLAIN;
}

// Makes the Python object for a handle the GUI returned. Callers here use the default kind, so
// lookups such as GetWidget or GetParent give a plain CWidget even for an edit box. A script gets
// the typed methods by converting it, as in CEditboxWidget(w). An empty handle is wrapped as well
// and does not become None, so scripts test IsValid.
PyObject* Wrap(const CWidget& widget, EKind kind = E_PLAIN) {
    SPyWidget* object = PyObject_New(SPyWidget, g_Types[kind]);
    if (object == nullptr) return nullptr;
    // PyObject_New does not run WidgetNew, so this field holds no valid value until it is set
    // here. It must be filled before the object can be returned or released, because WidgetDealloc
    // deletes whatever it points to.
    object->widget = MakeHandle(kind, widget);
    return reinterpret_cast<PyObject*>(object);
}

int WidgetInit(PyObject* self, PyObject* args, PyObject*) {
    const char* type = nullptr;
    const char* name = nullptr;
    PyObject* from = nullptr;
    SPyWidget* object = reinterpret_cast<SPyWidget*>(self);
    // One argument means conversion from another widget handle, so CEditboxWidget(w) works, while
    // a single type name raises TypeError. The new handle's class follows the object being built
    // and not the source. Creating a window takes two arguments, the type and the name, and no
    // arguments give an empty handle.
    if (PyTuple_Size(args) == 1) {
        if (!PyArg_ParseTuple(args, "O!", g_Types[E_PLAIN], &from)) return -1;
        delete object->widget;
        object->widget = MakeHandle(KindOf(Py_TYPE(self)), *reinterpret_cast<SPyWidget*>(from)->widget);
        return 0;
    }
    if (!PyArg_ParseTuple(args, "|zz", &type, &name)) return -1;
    delete object->widget;
    object->widget = MakeHandle(KindOf(Py_TYPE(self)), CWidget());
    // The result of Create is not turned into an exception: the constructor succeeds either way. A
    // script that must know whether the window exists asks the new object with IsValid or IsErr.
    if (type != nullptr) object->widget->Create(type, name);
    return 0;
}

// Every object holds a handle from the start, so that a subclass whose __init__ never calls
// the base's still has an (empty) one.
PyObject* WidgetNew(PyTypeObject* type, PyObject*, PyObject*) {
    SPyWidget* object = reinterpret_cast<SPyWidget*>(type->tp_alloc(type, 0));
    if (object != nullptr) object->widget = MakeHandle(KindOf(type), CWidget());
    return reinterpret_cast<PyObject*>(object);
}

// Frees the handle and the Python object, not the window, which lives on until Destroy or the end
// of the GUI. Dropping the last Python variable for a widget therefore changes nothing on screen.
// The delete reaches the typed class through the virtual destructor.
void WidgetDealloc(PyObject* self) {
    delete reinterpret_cast<SPyWidget*>(self)->widget;
    Py_TYPE(self)->tp_free(self);
}

// Reads the handle without a type check. This holds because Python's method descriptors refuse a
// self that is not an instance of the type the method was defined on, before the C function runs.
CWidget& W(PyObject* self) {
    return *reinterpret_cast<SPyWidget*>(self)->widget;
}

template <typename T>
T& As(PyObject* self) {
    return *static_cast<T*>(reinterpret_cast<SPyWidget*>(self)->widget);
}

PyObject* Bool(bool value) {
    return PyBool_FromLong(value ? 1 : 0);
}

// Converts GUI text for Python. Null becomes None, which keeps "no text" apart from an empty
// string. Bytes that are not valid UTF-8 become replacement characters, so a damaged name or text
// does not raise an error from a simple getter.
PyObject* Text(const char* text) {
    if (text == nullptr) Py_RETURN_NONE;
    return PyUnicode_DecodeUTF8(text, Py_ssize_t(std::strlen(text)), "replace");
}

// ---- Table-driven binding ----
// A member or function is bound by its pointer: each Python argument is read by the C++ type
// of its parameter and the result converted back. Arguments from `Required` on may be left out
// and then take their type's zero (false, 0, None); calls whose C++ defaults are not zero are
// bound with every argument required. Output pointers are never taken from Python.

// The script's enumeration callable while an enumeration runs (restored after each call, so
// an enumeration started from inside a callback leaves the outer one intact).
PyObject* g_pEnumCallable = nullptr;

// Declared ahead of its body because the reader for callback parameters below needs its address,
// while the body depends on the type-record flag that is defined after the binding templates.
bool EnumTrampoline(void* item, unsigned index);

template <typename T, typename = void>
struct SArg;

template <>
struct SArg<bool> {
    // Accepts any Python object by its truth value, so 1, "x" and [0] read as true and 0, "" and
    // None as false. A result of -1 means that the object's own truth test raised; the read then
    // fails with that error set.
    static bool Read(PyObject* o, bool& v) {
        const int truth = PyObject_IsTrue(o);
        v = truth == 1;
        return truth >= 0;
    }
};
template <typename T>
struct SArg<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    // Reads through the widest integer type and then checks against the parameter's own range, so
    // a number too large raises OverflowError and is not silently cut. For a 32-bit unsigned
    // parameter 4294967295 passes and 4294967296 is refused.
    static bool Read(PyObject* o, T& v) {
        bool inRange;
        if constexpr (std::is_signed_v<T>) {
            const long long value = PyLong_AsLongLong(o);
            // -1 is both a valid number and the failure value of the conversion, so the error
            // state decides which it is. The unsigned branch does the same with its largest value.
            // There a negative Python integer fails inside the conversion, which sets the error
            // itself.
            if (value == -1 && PyErr_Occurred()) return false;
            inRange = value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
            v = T(value);
        } else {
            const unsigned long long value = PyLong_AsUnsignedLongLong(o);
            if (value == ~0ull && PyErr_Occurred()) return false;
            inRange = value <= std::numeric_limits<T>::max();
            v = T(value);
        }
        if (!inRange) PyErr_SetString(PyExc_OverflowError, "argument out of range");
        return inRange;
    }
};
template <typename T>
struct SArg<T, std::enable_if_t<std::is_enum_v<T>>> {
    // Scripts give an enum parameter as its number: GetSpecialZ(2) reads 2 and passes
    // E_WSZ_ELEM_SET_UP_Z. The matching ToPy sends enum results back as numbers, so a value from a
    // getter can go straight into its setter.
    static bool Read(PyObject* o, T& v) {
        const long long value = PyLong_AsLongLong(o);
        if (value == -1 && PyErr_Occurred()) return false;
        v = T(value);
        return true;
    }
};
template <>
struct SArg<float> {
    // Python integers are accepted as well as floats. As with the integers, -1.0 is an error only
    // when Python says one is pending.
    static bool Read(PyObject* o, float& v) {
        const double value = PyFloat_AsDouble(o);
        if (value == -1.0 && PyErr_Occurred()) return false;
        v = float(value);
        return true;
    }
};
template <>
struct SArg<const char*> {
    // None becomes a null pointer. Otherwise the UTF-8 bytes belong to the Python string itself,
    // so nothing has to be freed. They stay valid through the call because the argument tuple
    // keeps the string alive; a callee that wants the text for longer must copy it.
    static bool Read(PyObject* o, const char*& v) {
        if (o == Py_None) {
            v = nullptr;
            return true;
        }
        v = PyUnicode_AsUTF8(o);
        return v != nullptr;
    }
};
// Section names the API takes as writable text; it never writes them.
template <>
struct SArg<char*> {
    static bool Read(PyObject* o, char*& v) {
        const char* text = nullptr;
        if (!SArg<const char*>::Read(o, text)) return false;
        v = const_cast<char*>(text);
        return true;
    }
};
template <>
struct SArg<ORVOGUI::CVector2> {
    // Any sequence of two numbers; anything else is a TypeError.
    static bool Read(PyObject* o, ORVOGUI::CVector2& v) { return PyArg_Parse(o, "(ff)", &v.x, &v.y) != 0; }
};
template <>
struct SArg<CWidget*> {
    // Passes the handle inside the Python object by address, without a copy, so an error the
    // callee records on it shows in the script's own object. Subclasses are accepted through
    // PyObject_TypeCheck, and None becomes null.
    static bool Read(PyObject* o, CWidget*& v) {
        if (o == Py_None) {
            v = nullptr;
            return true;
        }
        if (!PyObject_TypeCheck(o, g_Types[E_PLAIN])) {
            PyErr_SetString(PyExc_TypeError, "a widget handle is needed");
            return false;
        }
        v = reinterpret_cast<SPyWidget*>(o)->widget;
        return true;
    }
};
template <>
struct SArg<ENUM_CB_FUNCP> {
    static bool Read(PyObject* o, ENUM_CB_FUNCP& v) {
        if (o != Py_None && !PyCallable_Check(o)) {
            PyErr_SetString(PyExc_TypeError, "an enumeration callback must be callable");
            return false;
        }
        // The C callback type has no room for a context pointer, so the callable travels through
        // this global and EnumTrampoline picks it up. The reference is borrowed: the argument
        // tuple holds the callable until Invoke returns, and Invoke then puts the former value
        // back. With None the GUI gets a null callback and just counts.
        g_pEnumCallable = o != Py_None ? o : nullptr;
        v = o != Py_None ? EnumTrampoline : nullptr;
        return true;
    }
};
template <>
struct SArg<unsigned*> {
    static bool Read(PyObject*, unsigned*&) {
        PyErr_SetString(PyExc_TypeError, "output arguments are not taken from scripts");
        return false;
    }
};

PyObject* ToPy(bool value) {
    return Bool(value);
}
PyObject* ToPy(float value) {
    return PyFloat_FromDouble(value);
}
PyObject* ToPy(const char* text) {
    return Text(text);
}
PyObject* ToPy(const ORVOGUI::CVector2& value) {
    return Py_BuildValue("(ff)", value.x, value.y);
}
PyObject* ToPy(const ORVOGUI::CSize& value) {
    return Py_BuildValue("(ff)", value.width, value.height);
}
PyObject* ToPy(const CWidget& widget) {
    return Wrap(widget);
}
template <typename T>
std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, PyObject*> ToPy(T value) {
    // Widens to the largest integer of the same signedness, so an unsigned 4294967295 arrives in
    // Python as that number and not as -1. An int or unsigned result matches this template
    // exactly, which is why overload resolution does not turn it into the bool or float form.
    if constexpr (std::is_signed_v<T>)
        return PyLong_FromLongLong(value);
    else
        return PyLong_FromUnsignedLongLong(value);
}
template <typename T>
std::enable_if_t<std::is_enum_v<T>, PyObject*> ToPy(T value) {
    // Converts to the underlying integer type first, which then selects the integer overload with
    // the right signedness.
    return ToPy(static_cast<std::underlying_type_t<T>>(value));
}

template <typename... A>
struct STypes {};

template <typename R, typename Call, typename... A, std::size_t... I>
PyObject* Invoke(PyObject* args, int required, Call&& call, STypes<A...>, std::index_sequence<I...>) {
    // The parameter count comes from the C++ signature, so changing a bound function's parameters
    // changes what scripts must pass without an edit to the table. Both limits are checked before
    // an argument is read; SetText, bound with 1 required of 2, accepts one or two arguments.
    constexpr Py_ssize_t count = sizeof...(A);
    const Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (given < required || given > count) {
        PyErr_Format(PyExc_TypeError, "takes %d to %d arguments (%d given)", required, int(count),
                     int(given));
        return nullptr;
    }
    // Saved before the arguments are read, because reading a callback parameter overwrites the
    // global.
    PyObject* const outerEnum = g_pEnumCallable;
    // Holds one value per parameter with references and const removed, so a function taking a
    // const CVector2& gets a reference to an element here that lives through the call. The braces
    // zero every element, which gives left-out arguments their value.
    std::tuple<std::decay_t<A>...> values{};
    // The fold reads from left to right and stops at the first failure, leaving that argument's
    // Python error as the one reported. Positions past the given count succeed without being read.
    // For SetText("a") position 0 is read, position 1 is skipped since 1 >= 1, and append stays
    // false.
    const bool read = (... && (Py_ssize_t(I) >= given ||
                               SArg<std::decay_t<A>>::Read(PyTuple_GET_ITEM(args, I), std::get<I>(values))));
    PyObject* result = nullptr;
    if (read) {
        if constexpr (std::is_void_v<R>) {
            call(std::get<I>(values)...);
            result = Py_None;
            Py_INCREF(result);
        } else {
            result = ToPy(call(std::get<I>(values)...));
        }
        // A callback's Python error stopped the enumeration; it is reported here.
        if (PyErr_Occurred()) Py_CLEAR(result);
    }
    // Runs on success and after a failed read alike. A failed read may already have stored a
    // callable whose reference ends with the argument tuple, so leaving it in place would leave a
    // stale pointer.
    g_pEnumCallable = outerEnum;
    return result;
}

template <typename M>
struct SSignature;
template <typename H, typename R, typename... A>
struct SSignature<R (H::*)(A...)> {
    using Handle = H;
    template <auto M>
    static PyObject* Call(PyObject* self, PyObject* args, int required) {
        // H is the class that declares the member, which need not be the class of the handle.
        // &CError::IsErr gives H as CError and the cast goes up to the base; an edit box method
        // makes it go down to the typed class. The downward case relies on MakeHandle having built
        // that class.
        H& handle = *static_cast<H*>(reinterpret_cast<SPyWidget*>(self)->widget);
        return Invoke<R>(
            args, required, [&](auto&&... v) { return (handle.*M)(v...); }, STypes<A...>(),
            std::index_sequence_for<A...>());
    }
    // Used by Bound when a table row names no required count, which makes every parameter
    // required.
    static constexpr int kCount = int(sizeof...(A));
};
template <typename H, typename R, typename... A>
struct SSignature<R (H::*)(A...) const> {
    template <auto M>
    static PyObject* Call(PyObject* self, PyObject* args, int required) {
        const H& handle = *static_cast<H*>(reinterpret_cast<SPyWidget*>(self)->widget);
        return Invoke<R>(
            args, required, [&](auto&&... v) { return (handle.*M)(v...); }, STypes<A...>(),
            std::index_sequence_for<A...>());
    }
    static constexpr int kCount = int(sizeof...(A));
};
template <typename R, typename... A>
struct SSignature<R (*)(A...)> {
    // Free functions ignore self, which for a module function is the module and not a widget.
    // Being a template argument, the function is fixed at compile time, so the lambda needs no
    // capture.
    template <auto F>
    static PyObject* Call(PyObject*, PyObject* args, int required) {
        return Invoke<R>(
            args, required, [](auto&&... v) { return F(v...); }, STypes<A...>(),
            std::index_sequence_for<A...>());
    }
    static constexpr int kCount = int(sizeof...(A));
};

// The bound form of member or function M; every argument from Required on may be left out.
template <auto M, int Required = -1>
PyObject* Bound(PyObject* self, PyObject* args) {
    using S = SSignature<decltype(M)>;
    // The default of -1 stands for "all parameters". A row that gives 0 or more sets the lowest
    // accepted count: SetPosition is bound with 2 of its 3, so SetPosition(10, 20) passes absolute
    // as false. Each pair of M and Required makes its own plain function, which is what a method
    // table can point to.
    return S::template Call<M>(self, args, Required < 0 ? S::kCount : Required);
}

// clang-format off
#define ORVO_BIND(name, ...) {#name, Bound<__VA_ARGS__>, METH_VARARGS, nullptr}
// clang-format on

// Set while GetTypeNum runs: its items are type records, not names.
bool g_bEnumTypeInfo = false;

// Turns one enumerated item into a Python call with the item and its running index. It calls
// Python directly, so it depends on the interpreter lock that the bound call took in and that
// nothing here releases.
bool EnumTrampoline(void* item, unsigned index) {
    // A pending Python error must end the enumeration, since calling further Python code with an
    // error set is not allowed.
    if (g_pEnumCallable == nullptr || PyErr_Occurred()) return false;
    PyObject* value = nullptr;
    if (g_bEnumTypeInfo) {
        const STypeInfo* info = static_cast<const STypeInfo*>(item);
        value = Py_BuildValue("(sss)", info->p_widget_type, info->p_target_type, info->p_facade_type);
    } else {
        value = Text(static_cast<const char*>(item));
    }
    if (value == nullptr) return false;
    // With two items in the format the type record's tuple is passed as one argument and is not
    // spread, so callbacks take two parameters in both kinds of enumeration.
    PyObject* result = PyObject_CallFunction(g_pEnumCallable, "OI", value, index);
    Py_DECREF(value);
    // The error is left set on purpose. Returning false stops the GUI's loop, and Invoke then
    // finds the error and raises it in the script in place of the count.
    if (result == nullptr) return false;
    // The callback must return something true to go on. A Python function without a return
    // statement gives None, which is false, so the enumeration ends after its first item.
    const bool more = PyObject_IsTrue(result) == 1;
    Py_DECREF(result);
    return more;
}

// ---- Widget methods that the table cannot express ----

PyObject* W_GetHandle(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLongLong(W(self).GetHandle());
}
PyObject* W_Create(PyObject* self, PyObject* args) {
    const char *type, *name = nullptr;
    // Unlike the table's text reader, this refuses None for the type, while the name may be None
    // or left out and is then passed as null.
    if (!PyArg_ParseTuple(args, "s|z", &type, &name)) return nullptr;
    return Bool(W(self).Create(type, name));
}
// User data is a bare pointer-sized number to the GUI. No reference is taken on a Python object,
// so a script that stores id(obj) here must keep obj alive by itself.
PyObject* W_SetUserData(PyObject* self, PyObject* args) {
    unsigned long long data;
    if (!PyArg_ParseTuple(args, "K", &data)) return nullptr;
    W(self).SetUserData(reinterpret_cast<void*>(std::uintptr_t(data)));
    Py_RETURN_NONE;
}
PyObject* W_GetUserData(PyObject* self, PyObject*) {
    return PyLong_FromUnsignedLongLong(reinterpret_cast<std::uintptr_t>(W(self).GetUserData()));
}
PyObject* W_SubscribeEvent(PyObject* self, PyObject* args) {
    const char* event;
    PyObject* callable;
    if (!PyArg_ParseTuple(args, "zO", &event, &callable)) return nullptr;
    if (!PyCallable_Check(callable)) {
        PyErr_SetString(PyExc_TypeError, "SubscribeEvent needs a callable");
        return nullptr;
    }
    // The handler is stored before subscribing because the GUI keeps its address. Each one is
    // allocated separately, so the vector may grow and move its pointers while the handlers
    // themselves stay where the GUI expects them. The refusal check below relies on the new
    // handler being the last entry.
    g_Handlers.push_back(std::make_unique<CPyHandler>(callable));
    W(self).SubscribeEvent(event, *g_Handlers.back());
    // A refused subscription keeps no handler.
    if (W(self).IsErr()) g_Handlers.pop_back();
    Py_RETURN_NONE;
}
// The texture behind an image property: (engine texture address, (u0, u1, v0, v1)), or None.
PyObject* UVResult(void* texture, const STexUV& uv) {
    // Returning here also means that the coordinates are read only when a texture was found, so a
    // lookup that finds nothing does not have to fill them.
    if (texture == nullptr) Py_RETURN_NONE;
    return Py_BuildValue("(K(ffff))",
                         static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(texture)), uv.u[0],
                         uv.u[1], uv.v[0], uv.v[1]);
}
PyObject* W_GetTextureByProperty(PyObject* self, PyObject* args) {
    const char* property;
    if (!PyArg_ParseTuple(args, "z", &property)) return nullptr;
    STexUV uv;
    void* texture = W(self).GetTextureByProperty(property, &uv);
    return UVResult(texture, uv);
}
// Selections as (length, start).
template <typename T>
PyObject* SelectionOf(PyObject* self, PyObject*) {
    // Starts at 0 so that a refused call, which need not write the output, still gives a defined
    // pair. A selection of 3 that begins at index 5 comes back as (3, 5), with the length first.
    unsigned start = 0;
    const unsigned length = As<T>(self).GetSelectionLen(&start);
    return Py_BuildValue("(II)", length, start);
}
PyObject* M_GetLineIndexByPos(PyObject* self, PyObject* args) {
    ORVOGUI::CVector2 position;
    // The inner parentheses make the position one argument, a pair, so the call is
    // GetLineIndexByPos((x, y)) and not two separate numbers as in GetWidget(x, y).
    if (!PyArg_ParseTuple(args, "(ff)", &position.x, &position.y)) return nullptr;
    unsigned offset = 0;
    const unsigned line = As<CMultiLineEditboxWidget>(self).GetLineIndexByPos(position, &offset);
    return Py_BuildValue("(II)", line, offset);
}

// Methods of the base type, which the typed widgets inherit. A number in a row is the count of
// arguments a script must give; what follows may be left out and becomes zero, so add one only
// where the C++ default is zero too. Rows written out by hand return tuples, raw addresses or take
// a callable. The table must stay alive because Python's descriptors point into it, and the empty
// last row ends it.
PyMethodDef g_WidgetMethods[] = {ORVO_BIND(IsValid, &CWidget::IsValid),
                                 ORVO_BIND(IsErr, &CError::IsErr),
                                 ORVO_BIND(GetErr, &CError::GetErr),
                                 {"GetHandle", W_GetHandle, METH_NOARGS, nullptr},
                                 {"Create", W_Create, METH_VARARGS, nullptr},
                                 ORVO_BIND(Destroy, &CWidget::Destroy),
                                 ORVO_BIND(Rename, &CWidget::Rename),
                                 ORVO_BIND(GetName, &CWidget::GetName),
                                 ORVO_BIND(GetWidgetType, &CWidget::GetWidgetType),
                                 ORVO_BIND(GetTargetType, &CWidget::GetTargetType),
                                 ORVO_BIND(IsActive, &CWidget::IsActive),
                                 ORVO_BIND(GetParent, &CWidget::GetParent),
                                 ORVO_BIND(GetChildCount, &CWidget::GetChildCount),
                                 ORVO_BIND(GetAllChildCount, &CWidget::GetAllChildCount),
                                 ORVO_BIND(GetChildByIndex, &CWidget::GetChildByIndex),
                                 ORVO_BIND(AddChild, &CWidget::AddChild),
                                 ORVO_BIND(RemoveChild, &CWidget::RemoveChild),
                                 ORVO_BIND(SetRoot, &CWidget::SetRoot),
                                 ORVO_BIND(SetModal, &CWidget::SetModal),
                                 {"SetUserData", W_SetUserData, METH_VARARGS, nullptr},
                                 {"GetUserData", W_GetUserData, METH_NOARGS, nullptr},
                                 ORVO_BIND(SetText, &CWidget::SetText, 1),
                                 ORVO_BIND(InsertText, &CWidget::InsertText),
                                 ORVO_BIND(GetText, &CWidget::GetText),
                                 ORVO_BIND(GetTextLen, &CWidget::GetTextLen),
                                 ORVO_BIND(GetTextExtent, &CWidget::GetTextExtent),
                                 ORVO_BIND(SetFont, &CWidget::SetFont),
                                 ORVO_BIND(GetFontName, &CWidget::GetFontName),
                                 ORVO_BIND(SetProperty, &CWidget::SetProperty),
                                 ORVO_BIND(GetProperty, &CWidget::GetProperty),
                                 ORVO_BIND(GetDynamicPropertyNum, &CWidget::GetDynamicPropertyNum, 0),
                                 {"GetTextureByProperty", W_GetTextureByProperty, METH_VARARGS, nullptr},
                                 ORVO_BIND(SetImgCompAreaOfs, &CWidget::SetImgCompAreaOfs),
                                 ORVO_BIND(SetTxtCompAreaOfs, &CWidget::SetTxtCompAreaOfs),
                                 ORVO_BIND(ClearCompAreaOfs, &CWidget::ClearCompAreaOfs),
                                 ORVO_BIND(SetMandatoryStateImagery, &CWidget::SetMandatoryStateImagery),
                                 {"SubscribeEvent", W_SubscribeEvent, METH_VARARGS, nullptr},
                                 ORVO_BIND(SetRelativePosition, &CWidget::SetRelativePosition),
                                 ORVO_BIND(SetRelativeSize, &CWidget::SetRelativeSize),
                                 ORVO_BIND(SetPosition, &CWidget::SetPosition, 2),
                                 ORVO_BIND(SetSize, &CWidget::SetSize, 2),
                                 ORVO_BIND(KeepInsideDisplay, &CWidget::KeepInsideDisplay),
                                 ORVO_BIND(GetPosition, &CWidget::GetPosition, 0),
                                 ORVO_BIND(GetSize, &CWidget::GetSize, 0),
                                 ORVO_BIND(SetBasePointAlignment, &CWidget::SetBasePointAlignment),
                                 ORVO_BIND(GetBasePointAlignment, &CWidget::GetBasePointAlignment),
                                 ORVO_BIND(Rise, &CWidget::Rise),
                                 ORVO_BIND(Fall, &CWidget::Fall),
                                 ORVO_BIND(SetRiseOnClick, &CWidget::SetRiseOnClick, 1),
                                 ORVO_BIND(IsRiseOnClick, &CWidget::IsRiseOnClick, 0),
                                 ORVO_BIND(SetZOrderingEnabled, &CWidget::SetZOrderingEnabled),
                                 ORVO_BIND(IsZOrderingEnabled, &CWidget::IsZOrderingEnabled),
                                 ORVO_BIND(SetAlwaysOnTop, &CWidget::SetAlwaysOnTop),
                                 ORVO_BIND(IsAlwaysOnTop, &CWidget::IsAlwaysOnTop),
                                 ORVO_BIND(SetClippedByParent, &CWidget::SetClippedByParent),
                                 ORVO_BIND(IsClippedByParent, &CWidget::IsClippedByParent),
                                 ORVO_BIND(SetVisible, &CWidget::SetVisible),
                                 ORVO_BIND(IsVisible, &CWidget::IsVisible, 0),
                                 ORVO_BIND(SetEnabled, &CWidget::SetEnabled),
                                 ORVO_BIND(IsDisabled, &CWidget::IsDisabled, 0),
                                 ORVO_BIND(SetUpdated, &CWidget::SetUpdated, 1),
                                 ORVO_BIND(IsUpdated, &CWidget::IsUpdated, 0),
                                 ORVO_BIND(SetAlpha, &CWidget::SetAlpha),
                                 ORVO_BIND(GetAlpha, &CWidget::GetAlpha),
                                 ORVO_BIND(SetRenderGroup, &CWidget::SetRenderGroup),
                                 ORVO_BIND(GetRenderGroup, &CWidget::GetRenderGroup),
                                 ORVO_BIND(RequestRedraw, &CWidget::RequestRedraw),
                                 ORVO_BIND(SetOptimizeTextRender, &CWidget::SetOptimizeTextRender),
                                 ORVO_BIND(GetSpecialZ, &CWidget::GetSpecialZ),
                                 {nullptr, nullptr, 0, nullptr}};

// ---- Typed widget methods ----

PyMethodDef g_CheckboxMethods[] = {ORVO_BIND(IsSelected, &CCheckboxWidget::IsSelected),
                                   ORVO_BIND(SetSelected, &CCheckboxWidget::SetSelected),
                                   {nullptr, nullptr, 0, nullptr}};

// GetSelectionLen is written out by hand because its C++ form returns the start through a pointer,
// which the table does not take from scripts. SetReadOnly needs its first argument only.
PyMethodDef g_EditboxMethods[] = {ORVO_BIND(IsReadOnly, &CEditboxWidget::IsReadOnly),
                                  ORVO_BIND(SetReadOnly, &CEditboxWidget::SetReadOnly, 1),
                                  ORVO_BIND(GetMaxTextLen, &CEditboxWidget::GetMaxTextLen),
                                  ORVO_BIND(SetMaxTextLen, &CEditboxWidget::SetMaxTextLen),
                                  ORVO_BIND(IsTextMasked, &CEditboxWidget::IsTextMasked),
                                  ORVO_BIND(SetTextMasked, &CEditboxWidget::SetTextMasked),
                                  ORVO_BIND(SetMaskChar, &CEditboxWidget::SetMaskChar),
                                  ORVO_BIND(GetMaskChar, &CEditboxWidget::GetMaskChar),
                                  ORVO_BIND(GetCaratIndex, &CEditboxWidget::GetCaratIndex),
                                  ORVO_BIND(SetCaratIndex, &CEditboxWidget::SetCaratIndex),
                                  ORVO_BIND(SetFollowCarat, &CEditboxWidget::SetFollowCarat),
                                  {"GetSelectionLen", SelectionOf<CEditboxWidget>, METH_NOARGS, nullptr},
                                  ORVO_BIND(SetSelection, &CEditboxWidget::SetSelection),
                                  ORVO_BIND(ClearSelection, &CEditboxWidget::ClearSelection),
                                  {nullptr, nullptr, 0, nullptr}};

// Rows without a count require their full argument list, so the setters here cannot be called with
// a value missing. The getters take none and refuse extra arguments with TypeError.
PyMethodDef g_ScrollbarMethods[] = {ORVO_BIND(IsHotTracked, &CScrollbarWidget::IsHotTracked),
                                    ORVO_BIND(SetHotTracked, &CScrollbarWidget::SetHotTracked),
                                    ORVO_BIND(GetDocumentSize, &CScrollbarWidget::GetDocumentSize),
                                    ORVO_BIND(SetDocumentSize, &CScrollbarWidget::SetDocumentSize),
                                    ORVO_BIND(GetPageSize, &CScrollbarWidget::GetPageSize),
                                    ORVO_BIND(SetPageSize, &CScrollbarWidget::SetPageSize),
                                    ORVO_BIND(GetOverlapSize, &CScrollbarWidget::GetOverlapSize),
                                    ORVO_BIND(SetOverlapSize, &CScrollbarWidget::SetOverlapSize),
                                    ORVO_BIND(GetStepSize, &CScrollbarWidget::GetStepSize),
                                    ORVO_BIND(SetStepSize, &CScrollbarWidget::SetStepSize),
                                    ORVO_BIND(GetScrollPosition, &CScrollbarWidget::GetScrollPosition),
                                    ORVO_BIND(SetScrollPosition, &CScrollbarWidget::SetScrollPosition),
                                    {nullptr, nullptr, 0, nullptr}};

// These rows apply to CListboxWidget and to script classes derived from it. On a plain CWidget the
// names do not exist, so a list found with GetWidget has to be converted before AddItem can be
// called.
PyMethodDef g_ListboxMethods[] = {ORVO_BIND(SetCurTextCol, &CListboxWidget::SetCurTextCol),
                                  ORVO_BIND(SetCurSelTextCol, &CListboxWidget::SetCurSelTextCol),
                                  ORVO_BIND(SetCurTextFormat, &CListboxWidget::SetCurTextFormat),
                                  ORVO_BIND(SetCurSelBrushImage, &CListboxWidget::SetCurSelBrushImage),
                                  ORVO_BIND(SetCurFont, &CListboxWidget::SetCurFont),
                                  ORVO_BIND(IsArmEnabled, &CListboxWidget::IsArmEnabled),
                                  ORVO_BIND(SetArmEnabled, &CListboxWidget::SetArmEnabled),
                                  ORVO_BIND(IsSortEnabled, &CListboxWidget::IsSortEnabled),
                                  ORVO_BIND(SetSortEnabled, &CListboxWidget::SetSortEnabled),
                                  ORVO_BIND(AddItem, &CListboxWidget::AddItem),
                                  ORVO_BIND(RemoveAllItems, &CListboxWidget::RemoveAllItems),
                                  ORVO_BIND(GetItemCount, &CListboxWidget::GetItemCount),
                                  ORVO_BIND(IsItemSelected, &CListboxWidget::IsItemSelected),
                                  ORVO_BIND(ClearAllSelections, &CListboxWidget::ClearAllSelections),
                                  ORVO_BIND(GetItemText, &CListboxWidget::GetItemText),
                                  ORVO_BIND(SetItemText, &CListboxWidget::SetItemText),
                                  ORVO_BIND(SetItemTextCol, &CListboxWidget::SetItemTextCol),
                                  {nullptr, nullptr, 0, nullptr}};

// Some names repeat those of the list and edit boxes but are bound to the combo box's own members.
// The Python types are siblings under CWidget and do not share these rows, so a change to one
// table leaves the others as they were.
PyMethodDef g_ComboboxMethods[] = {
    ORVO_BIND(SetCurItemTextCol, &CComboboxWidget::SetCurItemTextCol),
    ORVO_BIND(SetCurItemSelTextCol, &CComboboxWidget::SetCurItemSelTextCol),
    ORVO_BIND(SetCurItemTextFormat, &CComboboxWidget::SetCurItemTextFormat),
    ORVO_BIND(SetCurItemSelBrushImage, &CComboboxWidget::SetCurItemSelBrushImage),
    ORVO_BIND(SetCurItemFont, &CComboboxWidget::SetCurItemFont),
    ORVO_BIND(IsReadOnly, &CComboboxWidget::IsReadOnly),
    ORVO_BIND(SetReadOnly, &CComboboxWidget::SetReadOnly),
    ORVO_BIND(GetMaxTextLen, &CComboboxWidget::GetMaxTextLen),
    ORVO_BIND(SetMaxTextLen, &CComboboxWidget::SetMaxTextLen),
    ORVO_BIND(IsSortEnabled, &CComboboxWidget::IsSortEnabled),
    ORVO_BIND(SetSortEnabled, &CComboboxWidget::SetSortEnabled),
    ORVO_BIND(AddItem, &CComboboxWidget::AddItem),
    ORVO_BIND(RemoveAllItems, &CComboboxWidget::RemoveAllItems),
    {nullptr, nullptr, 0, nullptr}};

// The multi-line box does not derive from the edit box in Python, so the methods they have in
// common are bound again here against its own class. Selection and line lookup are written out by
// hand to return their two results as a tuple.
PyMethodDef g_MultiLineMethods[] = {
    ORVO_BIND(IsReadOnly, &CMultiLineEditboxWidget::IsReadOnly),
    ORVO_BIND(SetReadOnly, &CMultiLineEditboxWidget::SetReadOnly, 1),
    ORVO_BIND(GetMaxTextLen, &CMultiLineEditboxWidget::GetMaxTextLen),
    ORVO_BIND(SetMaxTextLen, &CMultiLineEditboxWidget::SetMaxTextLen),
    ORVO_BIND(IsWordWrapped, &CMultiLineEditboxWidget::IsWordWrapped),
    ORVO_BIND(SetWordWrapped, &CMultiLineEditboxWidget::SetWordWrapped),
    ORVO_BIND(IsWordMode, &CMultiLineEditboxWidget::IsWordMode),
    ORVO_BIND(SetWordMode, &CMultiLineEditboxWidget::SetWordMode),
    ORVO_BIND(IsDynamicLineSpacing, &CMultiLineEditboxWidget::IsDynamicLineSpacing),
    ORVO_BIND(SetDynamicLineSpacing, &CMultiLineEditboxWidget::SetDynamicLineSpacing),
    ORVO_BIND(GetCaratIndex, &CMultiLineEditboxWidget::GetCaratIndex),
    ORVO_BIND(SetCaratIndex, &CMultiLineEditboxWidget::SetCaratIndex),
    ORVO_BIND(IsEnsureCaratVisible, &CMultiLineEditboxWidget::IsEnsureCaratVisible),
    ORVO_BIND(SetEnsureCaratVisible, &CMultiLineEditboxWidget::SetEnsureCaratVisible),
    ORVO_BIND(GetScrollbarStatus, &CMultiLineEditboxWidget::GetScrollbarStatus),
    ORVO_BIND(SetScrollbarStatus, &CMultiLineEditboxWidget::SetScrollbarStatus),
    ORVO_BIND(SetVScrollbarStepLine, &CMultiLineEditboxWidget::SetVScrollbarStepLine),
    ORVO_BIND(GetLineCount, &CMultiLineEditboxWidget::GetLineCount),
    ORVO_BIND(EraseLine, &CMultiLineEditboxWidget::EraseLine),
    ORVO_BIND(EraseLines, &CMultiLineEditboxWidget::EraseLines),
    ORVO_BIND(GetLineText, &CMultiLineEditboxWidget::GetLineText),
    ORVO_BIND(GetLineSpacing, &CMultiLineEditboxWidget::GetLineSpacing),
    ORVO_BIND(SetLineColorMode, &CMultiLineEditboxWidget::SetLineColorMode),
    ORVO_BIND(SetCurTextColor, &CMultiLineEditboxWidget::SetCurTextColor),
    ORVO_BIND(SetTabForAutoNewLine, &CMultiLineEditboxWidget::SetTabForAutoNewLine),
    ORVO_BIND(SetAutoNewLineTabCodepoint, &CMultiLineEditboxWidget::SetAutoNewLineTabCodepoint),
    {"GetSelectionLen", SelectionOf<CMultiLineEditboxWidget>, METH_NOARGS, nullptr},
    ORVO_BIND(SetSelection, &CMultiLineEditboxWidget::SetSelection),
    ORVO_BIND(ClearSelection, &CMultiLineEditboxWidget::ClearSelection),
    {"GetLineIndexByPos", M_GetLineIndexByPos, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

// ---- Module functions ----

PyObject* F_InitSystem(PyObject*, PyObject* args, PyObject* kwargs) {
    // The names follow the order of the format string below: printer, protected, groups, xdb. That
    // differs from the C++ parameter order of InitSystem, so adding an option means changing the
    // names, the format and the variable list together.
    static const char* keywords[] = {"printer", "protected", "groups", "xdb", nullptr};
    PyObject* printer = Py_None;
    int protectedMode = 1, xdb = 0;
    unsigned groups = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|OpIp", const_cast<char**>(keywords), &printer,
                                     &protectedMode, &groups, &xdb))
        return nullptr;
    // Set before the GUI starts so that messages printed during start-up already reach the script.
    // Starting again without a printer drops the earlier callable.
    g_Printer.SetCallable(printer != Py_None ? printer : nullptr);
    // A script has no window or device to offer, so both are passed as null. InitSystem returns
    // nothing and its failures are only printed, which is why the script is answered with the
    // state read back afterwards.
    InitSystem(nullptr, nullptr, &g_Printer, xdb != 0, groups, protectedMode != 0);
    return Bool(IsInitialized());
}
PyObject* F_TermSystem(PyObject*, PyObject*) {
    // Must come before the handlers are freed, since windows use their addresses until they are
    // destroyed. The printer's callable is kept, so what the GUI prints while stopping still
    // reaches the script.
    TermSystem();
    // The windows are gone, and with them every subscription.
    g_Handlers.clear();
    Py_RETURN_NONE;
}
PyObject* F_Update(PyObject*, PyObject*) {
    ZURIRURI::Update();
    Py_RETURN_NONE;
}
PyObject* F_Render(PyObject*, PyObject*) {
    ZURIRURI::Render();
    Py_RETURN_NONE;
}
PyObject* F_IsInitialized(PyObject*, PyObject*) {
    return Bool(IsInitialized());
}
PyObject* F_Version(PyObject*, PyObject*) {
    return Text(Version());
}
PyObject* F_SetProtectedMode(PyObject*, PyObject* args) {
    int on;
    if (!PyArg_ParseTuple(args, "p", &on)) return nullptr;
    SetProtectedMode(on != 0);
    Py_RETURN_NONE;
}
// The shared end of the injectors. The event lives on the caller's stack and is passed by address;
// the script gets InjectEvent's answer as a bool.
PyObject* Inject(const ORVOGUI::UEvent& event) {
    return Bool(InjectEvent(&event));
}
// Positions are in the host window's client pixels and not in GUI pixels; the GUI scales them
// against the client size it took at start.
PyObject* F_InjectMouseMove(PyObject*, PyObject* args) {
    int x, y;
    if (!PyArg_ParseTuple(args, "ii", &x, &y)) return nullptr;
    ORVOGUI::UEvent event{};
    event.mmove.type = ORVOGUI::E_BE_M_MOVE;
    event.mmove.x = x;
    event.mmove.y = y;
    return Inject(event);
}
PyObject* F_InjectMouseButton(PyObject*, PyObject* args) {
    int down, button, x, y;
    if (!PyArg_ParseTuple(args, "piii", &down, &button, &x, &y)) return nullptr;
    ORVOGUI::UEvent event{};
    // The first argument decides between press and release, so a script sends two calls for a full
    // press. The button number is narrowed to eight bits to fit the event's field.
    event.mbtn.type = down ? ORVOGUI::E_BE_MB_DOWN : ORVOGUI::E_BE_MB_UP;
    event.mbtn.btn = std::uint8_t(button);
    event.mbtn.x = x;
    event.mbtn.y = y;
    return Inject(event);
}
PyObject* F_InjectMouseClick(PyObject*, PyObject* args) {
    int button, x, y;
    if (!PyArg_ParseTuple(args, "iii", &button, &x, &y)) return nullptr;
    ORVOGUI::UEvent event{};
    event.mclick.type = ORVOGUI::E_BE_M_CLICK;
    event.mclick.key = std::uint8_t(button);
    // A click is one event that carries both a press and a release point. They are given the same
    // pixel here, so an injected click has no movement between them.
    event.mclick.down_x = event.mclick.up_x = x;
    event.mclick.down_y = event.mclick.up_y = y;
    return Inject(event);
}
// Carries a key by its scan code and not by the character it would type. Characters are sent with
// InjectChar as a separate kind of event.
PyObject* F_InjectKey(PyObject*, PyObject* args) {
    int down, scanCode;
    if (!PyArg_ParseTuple(args, "pi", &down, &scanCode)) return nullptr;
    ORVOGUI::UEvent event{};
    event.key.type = down ? ORVOGUI::E_BE_KB_DOWN : ORVOGUI::E_BE_KB_UP;
    event.key.scan_code = std::uint8_t(scanCode);
    return Inject(event);
}
PyObject* F_InjectChar(PyObject*, PyObject* args) {
    unsigned codepoint;
    if (!PyArg_ParseTuple(args, "I", &codepoint)) return nullptr;
    ORVOGUI::UEvent event{};
    event.key.type = ORVOGUI::E_BE_K_CHAR;
    // The character is given as one code point and not as UTF-16 units: ord("A"), which is 65, or
    // a single number above 65535 for a character that would need a surrogate pair.
    event.key.unicode = codepoint;
    return Inject(event);
}
// By name, or by a point in GUI pixels: GetWidget('name') or GetWidget(x, y).
PyObject* F_GetWidget(PyObject*, PyObject* args) {
    // The number of arguments selects the form before anything is parsed, so a wrong type within a
    // form raises the TypeError of that form. Both return an empty handle, not None, when no
    // window is found.
    if (PyTuple_GET_SIZE(args) == 2) {
        float x, y;
        if (!PyArg_ParseTuple(args, "ff", &x, &y)) return nullptr;
        return Wrap(GetWidget(x, y));
    }
    const char* name;
    if (!PyArg_ParseTuple(args, "z", &name)) return nullptr;
    return Wrap(GetWidget(name));
}
// The scheme's name, or None when it did not load.
PyObject* F_LoadScheme(PyObject*, PyObject* args) {
    const char *file, *group = nullptr;
    if (!PyArg_ParseTuple(args, "z|z", &file, &group)) return nullptr;
    // A scheme's name is a GUI name; the buffer holds any UTF-8 form of it.
    std::vector<char> name(65536, 0);
    // The buffer starts out filled with zeros and lives until Text has copied the name into a
    // Python string. A failed load is reported as None and raises nothing.
    if (!LoadScheme(file, name.data(), group)) Py_RETURN_NONE;
    return Text(name.data());
}
PyObject* F_PreLoadText(PyObject*, PyObject* args) {
    const char* font;
    PyObject* text;
    if (!PyArg_ParseTuple(args, "zU", &font, &text)) return nullptr;
    // The byte order is named because plain "utf-16" would put a byte order mark in front, which
    // would be loaded as a character. "surrogatepass" lets a lone surrogate in the string through
    // where encoding would otherwise raise.
    PyObject* encoded = PyUnicode_AsEncodedString(text, "utf-16-le", "surrogatepass");
    if (encoded == nullptr) return nullptr;
    const Py_ssize_t bytes = PyBytes_GET_SIZE(encoded);
    // Two bytes make one unit, and one extra zero unit ends the text for the GUI. "A" followed by
    // U+1F600 encodes to 6 bytes, which gives 3 units and a buffer of 4. An empty string gives
    // just the terminator.
    std::vector<unsigned short> units(std::size_t(bytes / 2) + 1, 0);
    std::memcpy(units.data(), PyBytes_AS_STRING(encoded), std::size_t(bytes / 2) * 2);
    // Released only after the copy, because the bytes belong to this object. PreLoadText then
    // reads from the vector.
    Py_DECREF(encoded);
    return Bool(PreLoadText(font, units.data()));
}
PyObject* F_GetFontUserCodepoint(PyObject*, PyObject* args) {
    const char* font;
    if (!PyArg_ParseTuple(args, "z", &font)) return nullptr;
    unsigned first = 0, last = 0;
    // None tells a script that there is no range to read, where (0, 0) could be taken for a real
    // one.
    if (!GetFontUserCodepoint(font, &first, &last)) Py_RETURN_NONE;
    return Py_BuildValue("(II)", first, last);
}
PyObject* F_GetTexture(PyObject*, PyObject* args) {
    const char *set, *image = nullptr;
    // The image name may be left out and is then passed as null. The result has the same form as
    // that of GetTextureByProperty.
    if (!PyArg_ParseTuple(args, "z|z", &set, &image)) return nullptr;
    STexUV uv;
    void* texture = GetTexture(set, image, &uv);
    return UVResult(texture, uv);
}
PyObject* F_GetCurrentPixelFactor(PyObject*, PyObject*) {
    ORVOGUI::CVector2 factor;
    if (!GetCurrentPixelFactor(factor)) Py_RETURN_NONE;
    return ToPy(factor);
}
// Stands in for GetTypeNum in the module table, with the same parameters so that the ordinary
// binding can be used. It raises the flag that makes EnumTrampoline read items as STypeInfo
// records; without it the record's address would be read as text. The former value is put back, so
// a type enumeration started from another one's callback leaves the flag set for the outer one.
unsigned TypeNum(const char* scheme, ENUM_CB_FUNCP callback) {
    const bool outer = g_bEnumTypeInfo;
    g_bEnumTypeInfo = true;
    const unsigned count = GetTypeNum(scheme, callback);
    g_bEnumTypeInfo = outer;
    return count;
}
PyObject* F_GetRootWidget(PyObject*, PyObject*) {
    return Wrap(GetRootWidget());
}
PyObject* F_IsExistentWidget(PyObject*, PyObject* args) {
    const char* name;
    if (!PyArg_ParseTuple(args, "z", &name)) return nullptr;
    return Bool(IsExistentWidget(name));
}
PyObject* F_IsEventHandled(PyObject*, PyObject* args) {
    unsigned long long address;
    if (!PyArg_ParseTuple(args, "K", &address)) return nullptr;
    return Bool(IsEventHandled(std::uintptr_t(address)));
}
PyObject* F_SetEventHandled(PyObject*, PyObject* args) {
    unsigned long long address;
    int handled;
    if (!PyArg_ParseTuple(args, "Kp", &address, &handled)) return nullptr;
    SetEventHandled(std::uintptr_t(address), handled != 0);
    Py_RETURN_NONE;
}
// The arguments of the handler now running, from the number it was given: only while their
// firing runs, and only what the GUI gave out. Any other number is refused (a word to the host's
// printer) and the readers answer what they answer for no arguments. False when the number is
// not one (a Python error is then set).
bool ArgsAt(PyObject* args, const ORVOGUI::CEventArgs** found) {
    unsigned long long address;
    if (!PyArg_ParseTuple(args, "K", &address)) return false;
    *found = ORVOGUI::CEventArgsInDelivery::Find(std::uintptr_t(address));
    // A number that is not found is no Python error: the function still returns true and leaves a
    // null result, which callers have to handle. Only an argument that is not a number makes it
    // return false.
    if (*found == nullptr) internal::RefuseEventArgs(std::uintptr_t(address));
    return true;
}
PyObject* F_GetEventWidget(PyObject*, PyObject* args) {
    const ORVOGUI::CEventArgs* eventArgs = nullptr;
    if (!ArgsAt(args, &eventArgs)) return nullptr;
    // The address is not followed until the lookup has found it, so a number kept from an earlier
    // event gives an empty handle.
    return Wrap(eventArgs != nullptr ? GetWidget(*eventArgs) : CWidget());
}
PyObject* F_GetMouseButton(PyObject*, PyObject* args) {
    const ORVOGUI::CEventArgs* eventArgs = nullptr;
    if (!ArgsAt(args, &eventArgs)) return nullptr;
    return PyLong_FromUnsignedLong(CWidgetEventArgs(eventArgs).GetMouseButton());
}
PyObject* F_GetKeyScanCode(PyObject*, PyObject* args) {
    const ORVOGUI::CEventArgs* eventArgs = nullptr;
    if (!ArgsAt(args, &eventArgs)) return nullptr;
    return PyLong_FromUnsignedLong(CWidgetEventArgs(eventArgs).GetKeyScanCode());
}
PyObject* F_CheckSysKeys(PyObject*, PyObject* args) {
    unsigned long long address;
    unsigned mask;
    if (!PyArg_ParseTuple(args, "KI", &address, &mask)) return nullptr;
    // Does the lookup itself because ArgsAt accepts exactly one argument and this call also takes
    // a mask. The steps match those of ArgsAt and should be changed together with it. The mask
    // uses the module's SK_ constants.
    const ORVOGUI::CEventArgs* eventArgs = ORVOGUI::CEventArgsInDelivery::Find(std::uintptr_t(address));
    if (eventArgs == nullptr) internal::RefuseEventArgs(std::uintptr_t(address));
    return Bool(CWidgetEventArgs(eventArgs).CheckSysKeys(mask));
}
PyObject* F_GetMousePosition(PyObject*, PyObject* args) {
    const ORVOGUI::CEventArgs* eventArgs = nullptr;
    if (!ArgsAt(args, &eventArgs)) return nullptr;
    const ORVOGUI::CVector2 position = CWidgetEventArgs(eventArgs).GetMousePosition();
    return Py_BuildValue("(ff)", position.x, position.y);
}

// InitSystem takes keywords and so has a third parameter; it is cast through a generic function
// pointer, and its flags tell Python how to call it. LoadBasicFontEx and SetFontGlyphScale require
// their full argument lists because their C++ defaults are not zero: a left-out scale would become
// 0 and not 1. UpdateDisplayArea defaults to zeros, so its arguments can be left out.
PyMethodDef g_ModuleMethods[] = {
    {"InitSystem", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(F_InitSystem)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"TermSystem", F_TermSystem, METH_NOARGS, nullptr},
    {"Update", F_Update, METH_NOARGS, nullptr},
    {"Render", F_Render, METH_NOARGS, nullptr},
    {"IsInitialized", F_IsInitialized, METH_NOARGS, nullptr},
    {"Version", F_Version, METH_NOARGS, nullptr},
    {"SetProtectedMode", F_SetProtectedMode, METH_VARARGS, nullptr},
    {"InjectMouseMove", F_InjectMouseMove, METH_VARARGS, nullptr},
    {"InjectMouseButton", F_InjectMouseButton, METH_VARARGS, nullptr},
    {"InjectMouseClick", F_InjectMouseClick, METH_VARARGS, nullptr},
    {"InjectKey", F_InjectKey, METH_VARARGS, nullptr},
    {"InjectChar", F_InjectChar, METH_VARARGS, nullptr},
    {"GetWidget", F_GetWidget, METH_VARARGS, nullptr},
    {"GetRootWidget", F_GetRootWidget, METH_NOARGS, nullptr},
    {"IsExistentWidget", F_IsExistentWidget, METH_VARARGS, nullptr},
    {"IsEventHandled", F_IsEventHandled, METH_VARARGS, nullptr},
    {"SetEventHandled", F_SetEventHandled, METH_VARARGS, nullptr},
    {"GetEventWidget", F_GetEventWidget, METH_VARARGS, nullptr},
    {"GetMouseButton", F_GetMouseButton, METH_VARARGS, nullptr},
    {"GetMousePosition", F_GetMousePosition, METH_VARARGS, nullptr},
    {"GetKeyScanCode", F_GetKeyScanCode, METH_VARARGS, nullptr},
    {"CheckSysKeys", F_CheckSysKeys, METH_VARARGS, nullptr},
    ORVO_BIND(SetExecReloadSysScp, &ZURIRURI::SetExecReloadSysScp),
    ORVO_BIND(SetExecReloadUserScp, &ZURIRURI::SetExecReloadUserScp),
    ORVO_BIND(IsExecReloadSysScp, &ZURIRURI::IsExecReloadSysScp),
    ORVO_BIND(IsExecReloadUserScp, &ZURIRURI::IsExecReloadUserScp),
    ORVO_BIND(SetDynamicRenderZ, &ZURIRURI::SetDynamicRenderZ),
    ORVO_BIND(UpdateDisplayArea, &ZURIRURI::UpdateDisplayArea, 0),
    ORVO_BIND(SetOrvoGLLayerForRenderGrpEx, &ZURIRURI::SetOrvoGLLayerForRenderGrpEx),
    ORVO_BIND(CloseOrvo2DView, &ZURIRURI::CloseOrvo2DView),
    {"LoadScheme", F_LoadScheme, METH_VARARGS, nullptr},
    ORVO_BIND(UnloadScheme, &ZURIRURI::UnloadScheme),
    ORVO_BIND(IsExistentScheme, &ZURIRURI::IsExistentScheme),
    ORVO_BIND(LoadBasicFontEx, &ZURIRURI::LoadBasicFontEx),
    {"PreLoadText", F_PreLoadText, METH_VARARGS, nullptr},
    ORVO_BIND(SetFontFileComPath, &ZURIRURI::SetFontFileComPath),
    {"GetFontUserCodepoint", F_GetFontUserCodepoint, METH_VARARGS, nullptr},
    ORVO_BIND(SetFontUserCodepoint, &ZURIRURI::SetFontUserCodepoint),
    ORVO_BIND(GetFontLineSpacing, &ZURIRURI::GetFontLineSpacing),
    ORVO_BIND(SetFontLinePad, &ZURIRURI::SetFontLinePad),
    ORVO_BIND(SetFontGlyphScale, &ZURIRURI::SetFontGlyphScale),
    {"GetTexture", F_GetTexture, METH_VARARGS, nullptr},
    {"GetCurrentPixelFactor", F_GetCurrentPixelFactor, METH_NOARGS, nullptr},
    ORVO_BIND(GetFocusWidget, &ZURIRURI::GetFocusWidget),
    ORVO_BIND(GetModalWidget, &ZURIRURI::GetModalWidget),
    ORVO_BIND(LoadXdbPack, &ZURIRURI::LoadXdbPack),
    ORVO_BIND(IsLoadingXdbPack, &ZURIRURI::IsLoadingXdbPack),
    ORVO_BIND(UnloadAllXdbPack, &ZURIRURI::UnloadAllXdbPack),
    ORVO_BIND(GetSchemeNum, &ZURIRURI::GetSchemeNum, 0),
    ORVO_BIND(GetImageSetNum, &ZURIRURI::GetImageSetNum, 0),
    ORVO_BIND(GetImageNum, &ZURIRURI::GetImageNum, 0),
    ORVO_BIND(GetTypeNum, &TypeNum, 0),
    ORVO_BIND(GetFontNum, &ZURIRURI::GetFontNum, 0),
    {nullptr, nullptr, 0, nullptr}};

// The state size of -1 tells Python that the module keeps its state in globals, here the printer,
// handlers and types, and so does not support use from several sub-interpreters.
PyModuleDef g_Module = {PyModuleDef_HEAD_INIT,
                        "_orvogui",
                        "The Orvo GUI's host API.",
                        -1,
                        g_ModuleMethods,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr};

// Creates one heap type and returns a new reference, or null with a Python error set. The seven
// types share the same constructor and destructor functions; KindOf works out from the actual type
// which handle class to build. The slot and spec arrays may be local since Python reads them
// during creation, but the method table must outlive the type.
PyTypeObject* MakeType(const char* name, PyMethodDef* methods, PyTypeObject* base) {
    PyType_Slot slots[] = {{Py_tp_methods, methods},
                           {Py_tp_init, reinterpret_cast<void*>(WidgetInit)},
                           {Py_tp_new, reinterpret_cast<void*>(WidgetNew)},
                           {Py_tp_dealloc, reinterpret_cast<void*>(WidgetDealloc)},
                           {0, nullptr}};
    // The base-type flag lets scripts derive their own widget classes. The instance size is the
    // same for each type because the typed part sits behind the pointer.
    PyType_Spec spec = {name, sizeof(SPyWidget), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE, slots};
    PyObject* bases = base != nullptr ? PyTuple_Pack(1, reinterpret_cast<PyObject*>(base)) : nullptr;
    PyObject* type = PyType_FromSpecWithBases(&spec, bases);
    Py_XDECREF(bases);
    return reinterpret_cast<PyTypeObject*>(type);
}

}  // namespace

// The entry point Python looks for when importing "_orvogui": its name is "PyInit_" followed by
// the module's name, so the two must be changed together. It creates the types, registers the exit
// function and adds the constants; a failed type or registration returns null with the error set,
// which makes the import fail. It does not start the GUI.
extern "C" ORVOGUI_EXPORT PyObject* PyInit__orvogui() {
    PyObject* module = PyModule_Create(&g_Module);
    if (module == nullptr) return nullptr;
    struct SType {
        EKind kind;
        const char* name;
        const char* shortName;
        PyMethodDef* methods;
    };
    const SType types[] = {
        {E_PLAIN, "_orvogui.CWidget", "CWidget", g_WidgetMethods},
        {E_CHECKBOX, "_orvogui.CCheckboxWidget", "CCheckboxWidget", g_CheckboxMethods},
        {E_EDITBOX, "_orvogui.CEditboxWidget", "CEditboxWidget", g_EditboxMethods},
        {E_SCROLLBAR, "_orvogui.CScrollbarWidget", "CScrollbarWidget", g_ScrollbarMethods},
        {E_LISTBOX, "_orvogui.CListboxWidget", "CListboxWidget", g_ListboxMethods},
        {E_COMBOBOX, "_orvogui.CComboboxWidget", "CComboboxWidget", g_ComboboxMethods},
        {E_MULTILINE, "_orvogui.CMultiLineEditboxWidget", "CMultiLineEditboxWidget", g_MultiLineMethods}};
    // CWidget must stay first in the list, because the other types take g_Types[E_PLAIN] as their
    // base while the loop runs. Moved behind them, it would leave them without the common methods
    // and would make conversions from CWidget fail.
    for (const SType& type : types) {
        g_Types[type.kind] =
            MakeType(type.name, type.methods, type.kind == E_PLAIN ? nullptr : g_Types[E_PLAIN]);
        if (g_Types[type.kind] == nullptr ||
            PyModule_AddObject(module, type.shortName, reinterpret_cast<PyObject*>(g_Types[type.kind])) < 0) {
            Py_DECREF(module);
            return nullptr;
        }
        // PyModule_AddObject took over the reference from MakeType when it succeeded. This one is
        // for g_Types, which goes on using the type for checks and for wrapping results.
        Py_INCREF(g_Types[type.kind]);
    }
    // Registered at import, before a script can set a printer or subscribe a handler. Exit
    // functions run in reverse order of registration, so those a script adds after the import run
    // first and can still use its handlers.
    if (!ReleaseAtExit()) {
        Py_DECREF(module);
        return nullptr;
    }
    // Gives scripts the modifier bits by name for the mask of CheckSysKeys, taken from the C++
    // class so that the two cannot drift apart.
    PyModule_AddIntConstant(module, "SK_SHIFT", CWidgetEventArgs::SK_SHIFT);
    PyModule_AddIntConstant(module, "SK_CONTROL", CWidgetEventArgs::SK_CONTROL);
    PyModule_AddIntConstant(module, "SK_ALT", CWidgetEventArgs::SK_ALT);
    return module;
}
