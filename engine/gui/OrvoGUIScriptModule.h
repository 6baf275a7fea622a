#pragma once

// Scripting of GUI event handlers. A script set is a named group of scripts read from a
// script-set document; each script names one module (by its file name) and holds a loaded unit
// of it. The script module loads units and calls their functions; the Python script module
// works on the interpreter the host started (the GUI never starts or stops it). The script set
// manager keeps every set by name.

#include <cstdint>

#include "OrvoGUIBase.h"
#include "OrvoGUIEvent.h"
#include "OrvoGUIString.h"

namespace ORVOGUI {

class CScriptSet;

class ORVOGUI_EXPORT CScriptModuleUnit {
public:
    ORVO_HEAP_OPERATORS
    virtual ~CScriptModuleUnit();
};

class ORVOGUI_EXPORT CScriptModule {
public:
    ORVO_HEAP_OPERATORS
    CScriptModule() = default;
    virtual ~CScriptModule();
    // A new unit, the caller's until it is given back through DestroyScriptModuleUnit.
    virtual CScriptModuleUnit* CreateScriptModuleUnit(const CString& fileName,
                                                      const CString& resourceGroup) = 0;
    virtual void DestroyScriptModuleUnit(CScriptModuleUnit* unit);
    virtual std::int32_t ExecuteScriptFunc(CScriptModuleUnit* unit, const CString& functionName,
                                           std::intptr_t argument, bool reload) = 0;
};

class ORVOGUI_EXPORT CScript {
public:
    CScript(CScriptSet* set, CScriptModuleUnit* unit, const CString& fileName, const CString& name);

    // The function's result; the system's reload-system-scripts switch re-runs the module first.
    std::int32_t ExecuteFunc(const CString& functionName, std::intptr_t argument) const;

    CScriptSet* GetScriptSet() const { return m_pSet; }
    CScriptModuleUnit* GetUnit() const { return m_pUnit; }
    const CString& GetFileName() const { return m_strFileName; }
    const CString& GetName() const { return m_strName; }

private:
    CScriptSet* m_pSet;
    CScriptModuleUnit* m_pUnit;
    CString m_strFileName;
    CString m_strName;
};

class ORVOGUI_EXPORT CScriptSet {
public:
    ORVO_HEAP_OPERATORS
    CScriptSet(const CString& fileName, const CString& resourceGroup);
    ~CScriptSet();

    // A failed load leaves the set without scripts.
    void Load(const CString& fileName, const CString& resourceGroup);
    void DefineScript(const CString& name, const CString& fileName, CScriptModuleUnit* unit);
    // An unknown name throws CScriptException.
    const CScript& GetScript(const CString& name) const;
    bool IsScriptDefined(const CString& name) const { return m_Scripts.count(name) != 0; }
    std::size_t GetScriptCount() const { return m_Scripts.size(); }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }

private:
    void UnloadAllScripts();

    CString m_strName;
    CMap<CString, CScript> m_Scripts;
};

class ORVOGUI_EXPORT CScriptSetManager : public CSingleton<CScriptSetManager> {
public:
    ORVO_HEAP_OPERATORS
    CScriptSetManager();
    ~CScriptSetManager() override;

    // A set whose document names a registered set is destroyed and CAlreadyExistsException
    // thrown.
    CScriptSet* CreateScriptSet(const CString& fileName, const CString& resourceGroup);
    // An unknown name throws CUnknownObjectException.
    CScriptSet* GetScriptSet(const CString& name) const;
    bool IsScriptSetPresent(const CString& name) const;
    // An unknown name is only reported.
    void DestroyScriptSet(const CString& name);
    void DestroyScriptSet(CScriptSet* set);

private:
    CMap<CString, CScriptSet*> m_Sets;
};

// A subscriber that runs a script function: the set and the script are looked up when it is
// made (their exceptions pass on); the function gets the address of the event arguments, and a
// non-zero result reports the event handled.
class ORVOGUI_EXPORT CScriptFuncBinder : public CSubscriberInterface {
public:
    CScriptFuncBinder(const CString& scriptSet, const CString& script, const CString& function);
    bool operator()(const CEventArgs& args) override;

private:
    const CScript* m_pScript;
    CString m_strFunction;
};

// The script module over the host's Python interpreter: a unit is a module found on Python's
// search path by the file name less its extension, and a script function is called with one
// integer (for events, the address of the event arguments).
class ORVOGUI_EXPORT CPythonScriptModule : public CScriptModule {
public:
    // Throws CScriptException when the interpreter is not running.
    CPythonScriptModule();
    CScriptModuleUnit* CreateScriptModuleUnit(const CString& fileName, const CString& resourceGroup) override;
    std::int32_t ExecuteScriptFunc(CScriptModuleUnit* unit, const CString& functionName,
                                   std::intptr_t argument, bool reload) override;

    static bool IsInterpreterRunning();
};

}  // namespace ORVOGUI
