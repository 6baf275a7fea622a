/*
 * Runs functions of Python modules by name through the CPython C API. A unit is made from a file
 * name, whose module is imported and then reloaded once; later calls look a function up in that
 * module, pass it one integer and turn its result into an int32. When a Python call fails, the
 * pending error is printed and a CScriptException is thrown. The interpreter must already be
 * running, and the calling thread must hold its lock, since nothing here takes it.
 */
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIScriptModule.h"

namespace ORVOGUI {

namespace {

// One loaded module. It holds no reference of its own: the interpreter's table of loaded
// modules keeps the module alive, also after the unit is gone.
class CPythonScriptModuleUnit : public CScriptModuleUnit {
public:
    CPythonScriptModuleUnit(PyObject* module, const CString& name) : m_pModule(module), m_strName(name) {}

    // Runs the module's source again inside the same module object, so m_pModule stays usable;
    // names that the new source no longer defines keep their old values.
    void ReloadModule() {
        ORVOGUI_ASSERT(m_pModule != nullptr);
        PyObject* result = PyImport_ReloadModule(m_pModule);
        const bool ok = result != nullptr && PyModule_Check(result);
        Py_XDECREF(result);
        if (ok) return;
        PrintPending();
        throw CScriptException(
            MakeMessage("CPythonScriptModuleUnit::ReloadModule - reload module '", m_strName, "' fail."));
    }

    std::int32_t ExecuteScriptFunc(const CString& functionName, std::intptr_t argument, bool reload) {
        ORVOGUI_ASSERT(m_pModule != nullptr);
        if (reload) ReloadModule();
        PyObject* function = PyObject_GetAttrString(m_pModule, StringToUTF8(functionName));
        if (function == nullptr || !PyCallable_Check(function)) {
            Py_XDECREF(function);
            PrintPending();
            throw CScriptException(
                MakeMessage("CPythonScriptModuleUnit::ExecuteScriptFunc - invalid script function '",
                            functionName, "'."));
        }
        // The "n" format takes a Py_ssize_t, hence the cast, and the parentheses make the
        // one-element tuple that PyObject_Call needs.
        PyObject* arguments = Py_BuildValue("(n)", Py_ssize_t(argument));
        PyObject* result = arguments != nullptr ? PyObject_Call(function, arguments, nullptr) : nullptr;
        if (result == nullptr) {
            Py_DECREF(function);
            Py_XDECREF(arguments);
            PrintPending();
            throw CScriptException(
                StringFromUTF8("CPythonScriptModuleUnit::ExecuteScriptFunc - calling script function fail."));
        }
        std::int32_t value = 0;
        if (result == Py_True)
            value = 1;
        else if (result == Py_False || result == Py_None)
            value = 0;
        else if (PyLong_Check(result))
            value = std::int32_t(PyLong_AsLong(result));
        else
            value = PyObject_IsTrue(result) > 0 ? 1 : 0;  // any other object counts by its truth
        // PyLong_AsLong gives -1 with an error set when the int does not fit a C long, and a
        // failing truth test sets one too; left pending, it would surface in an unrelated later
        // call.
        if (PyErr_Occurred()) PyErr_Clear();
        Py_DECREF(function);
        Py_DECREF(result);
        Py_DECREF(arguments);
        return value;
    }

    // PyErr_Print may only be called with an error set; an attribute that exists but is not
    // callable, for one, leads here without any.
    static void PrintPending() {
        if (PyErr_Occurred()) PyErr_Print();
    }

private:
    PyObject* m_pModule;
    CString m_strName;
};

}  // namespace

bool CPythonScriptModule::IsInterpreterRunning() {
    return Py_IsInitialized() != 0;
}

CPythonScriptModule::CPythonScriptModule() {
    if (!IsInterpreterRunning())
        throw CScriptException(
            StringFromUTF8("CPythonScriptModule::CPythonScriptModule - pyhton must be initialized."));
}

CScriptModuleUnit* CPythonScriptModule::CreateScriptModuleUnit(const CString& fileName, const CString&) {
    if (fileName.empty())
        throw CScriptException(
            StringFromUTF8("CPythonScriptModule::CreateScriptModuleUnit - filename must be valid."));
    std::string name = StringToUTF8(fileName);
    // Drops only what follows the last dot: "ui.menu.py" becomes "ui.menu", which Python reads as
    // a submodule of ui.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    const CString moduleName = StringFromUTF8(name.c_str());
    if (name.size() > 255)
        throw CScriptException(MakeMessage("CPythonScriptModule::CreateScriptModuleUnit - module name '",
                                           moduleName, "' is longer than 255 bytes."));
    // Puts an empty module under this name into the interpreter's table if none is there, so the
    // import below finds that entry and does not run the file; the reload at the end does.
    if (PyImport_AddModule(name.c_str()) == nullptr) {
        CPythonScriptModuleUnit::PrintPending();
        throw CScriptException(
            MakeMessage("CPythonScriptModule::CreateScriptModuleUnit - add module '", moduleName, "' fail."));
    }
    PyObject* imported = PyImport_ImportModule(name.c_str());
    const bool ok = imported != nullptr && PyModule_Check(imported);
    Py_XDECREF(imported);
    // This returns a borrowed pointer, which suits a unit that holds no reference.
    PyObject* module = ok ? PyImport_AddModule(name.c_str()) : nullptr;
    if (module == nullptr) {
        CPythonScriptModuleUnit::PrintPending();
        throw CScriptException(MakeMessage("CPythonScriptModule::CreateScriptModuleUnit - import module '",
                                           moduleName, "' fail."));
    }
    CPythonScriptModuleUnit* unit = NewObject<CPythonScriptModuleUnit>(module, moduleName);
    try {
        unit->ReloadModule();
    } catch (...) {
        delete unit;
        throw;
    }
    return unit;
}

std::int32_t CPythonScriptModule::ExecuteScriptFunc(CScriptModuleUnit* unit, const CString& functionName,
                                                    std::intptr_t argument, bool reload) {
    if (unit == nullptr)
        throw CScriptException(StringFromUTF8(
            "CPythonScriptModule::ExecuteScriptFunc - the CScriptModuleUnit pointer must be valid."));
    // The cast is unchecked: the unit must come from CreateScriptModuleUnit.
    return static_cast<CPythonScriptModuleUnit*>(unit)->ExecuteScriptFunc(functionName, argument, reload);
}

}  // namespace ORVOGUI
