#include "OrvoGUIScriptModule.h"

#include "OrvoGUIException.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIXmlParser.h"

namespace ORVOGUI {

template class CSingleton<CScriptSetManager>;

namespace {

// Reads a script-set document into its set.
class CXmlScriptSetHandler : public CXmlHandler {
public:
    explicit CXmlScriptSetHandler(CScriptSet& set) : m_Set(set) {}

    void ElementStart(const CString& element, const CXmlAttributes& a) override {
        if (StringEqualsText(element, "ScriptSet")) {
            m_Set.SetName(a.GetValueAsString("Name"));
        } else if (StringEqualsText(element, "Script")) {
            const CString file = a.GetValueAsString("Filename");
            CScriptModule* module = CSystem::GetSingleton().GetScriptModule();
            if (module == nullptr)
                throw CScriptException(MakeMessage(
                    "CScriptSet::CXmlHandler::StartElement - no script module can load the script file '",
                    file, "'."));
            CScriptModuleUnit* unit = nullptr;
            try {
                unit = module->CreateScriptModuleUnit(file, a.GetValueAsString("ResourceGroup"));
            } catch (const CScriptException&) {
                throw;
            } catch (...) {
                throw CScriptException(
                    MakeMessage("CScriptSet::CXmlHandler::StartElement - An unexpected error occurred while "
                                "creating a script module unit object from file '",
                                file, "'"));
            }
            try {
                m_Set.DefineScript(a.GetValueAsString("Name"), file, unit);
            } catch (...) {
                module->DestroyScriptModuleUnit(unit);
                throw;
            }
        }
    }

private:
    CScriptSet& m_Set;
};

}  // namespace

CScriptModuleUnit::~CScriptModuleUnit() = default;
CScriptModule::~CScriptModule() = default;

void CScriptModule::DestroyScriptModuleUnit(CScriptModuleUnit* unit) {
    delete unit;
}

// ---- scripts and sets

CScript::CScript(CScriptSet* set, CScriptModuleUnit* unit, const CString& fileName, const CString& name)
    : m_pSet(set), m_pUnit(unit), m_strFileName(fileName), m_strName(name) {
    if (set == nullptr)
        throw CNullObjectException(StringFromUTF8(
            "CScript::CScript - CScriptSet pointer passed to Script constructor must be valid."));
}

std::int32_t CScript::ExecuteFunc(const CString& functionName, std::intptr_t argument) const {
    if (functionName.empty())
        throw CScriptException(StringFromUTF8("CScript::ExecuteFunc - the function name must be valid."));
    ORVOGUI_ASSERT(m_pSet != nullptr);
    CSystem& system = CSystem::GetSingleton();
    CScriptModule* module = system.GetScriptModule();
    if (module == nullptr)
        throw CScriptException(StringFromUTF8("CScript::ExecuteFunc - the GUI has no script module."));
    return module->ExecuteScriptFunc(m_pUnit, functionName, argument, system.IsReloadSystemScripts());
}

CScriptSet::CScriptSet(const CString& fileName, const CString& resourceGroup) {
    Load(fileName, resourceGroup);
}

CScriptSet::~CScriptSet() {
    UnloadAllScripts();
}

void CScriptSet::UnloadAllScripts() {
    CSystem* system = CSystem::GetSingletonPtr();
    CScriptModule* module = system != nullptr ? system->GetScriptModule() : nullptr;
    while (!m_Scripts.empty()) {
        auto first = m_Scripts.begin();
        if (module != nullptr)
            module->DestroyScriptModuleUnit(first->second.GetUnit());
        else
            delete first->second.GetUnit();
        m_Scripts.erase(first);
    }
}

void CScriptSet::Load(const CString& fileName, const CString& resourceGroup) {
    UnloadAllScripts();
    if (fileName.empty())
        throw CInvalidRequestException(
            StringFromUTF8("CScriptSet::Load - Filename supplied for ScriptSet loading must be valid."));
    CXmlScriptSetHandler handler(*this);
    try {
        CSystem::GetSingleton().GetXmlParser()->ParseXmlFile(handler, fileName,
                                                             StringFromUTF8("ScriptSet.xsd"), resourceGroup);
    } catch (...) {
        UnloadAllScripts();
        throw;
    }
}

void CScriptSet::DefineScript(const CString& name, const CString& fileName, CScriptModuleUnit* unit) {
    if (m_Scripts.count(name) != 0) {
        CString message = MakeMessage("CScriptSet::DefineScript - An script with the name '", name,
                                      "' already exists in ScriptSet '");
        throw CAlreadyExistsException(MakeMessage("", message + m_strName, "'."));
    }
    m_Scripts.emplace(name, CScript(this, unit, fileName, name));
}

const CScript& CScriptSet::GetScript(const CString& name) const {
    auto it = m_Scripts.find(name);
    if (it == m_Scripts.end()) {
        CString message = MakeMessage("CScriptSet::GetScript - The Script named '", name,
                                      "' could not be found in ScriptSet '");
        throw CScriptException(MakeMessage("", message + m_strName, "'."));
    }
    return it->second;
}

CScriptFuncBinder::CScriptFuncBinder(const CString& scriptSet, const CString& script, const CString& function)
    : m_pScript(&CScriptSetManager::GetSingleton().GetScriptSet(scriptSet)->GetScript(script)),
      m_strFunction(function) {}

bool CScriptFuncBinder::operator()(const CEventArgs& args) {
    return m_pScript->ExecuteFunc(m_strFunction, reinterpret_cast<std::intptr_t>(&args)) != 0;
}

// ---- manager

CScriptSetManager::CScriptSetManager() = default;

CScriptSetManager::~CScriptSetManager() {
    while (!m_Sets.empty()) DestroyScriptSet(CString(m_Sets.begin()->first));
}

CScriptSet* CScriptSetManager::CreateScriptSet(const CString& fileName, const CString& resourceGroup) {
    CScriptSet* set = NewObject<CScriptSet>(fileName, resourceGroup);
    if (m_Sets.count(set->GetName()) != 0) {
        const CString name = set->GetName();
        delete set;
        throw CAlreadyExistsException(MakeMessage(
            "CScriptSetManager::CreateScriptSet - An ScriptSet object named '", name, "' already exists."));
    }
    m_Sets.emplace(set->GetName(), set);
    return set;
}

CScriptSet* CScriptSetManager::GetScriptSet(const CString& name) const {
    auto it = m_Sets.find(name);
    if (it == m_Sets.end())
        throw CUnknownObjectException(MakeMessage("CScriptSetManager::GetScriptSet - No ScriptSet named '",
                                                  name, "' is present in the system."));
    return it->second;
}

bool CScriptSetManager::IsScriptSetPresent(const CString& name) const {
    return m_Sets.count(name) != 0;
}

void CScriptSetManager::DestroyScriptSet(const CString& name) {
    auto it = m_Sets.find(name);
    if (it == m_Sets.end()) {
        DebugPrintString(
            MakeMessage("CScriptSetManager::DestroyScriptSet - ScriptSet '", name, "' did not exist."));
        return;
    }
    CScriptSet* set = it->second;
    m_Sets.erase(it);
    delete set;
}

void CScriptSetManager::DestroyScriptSet(CScriptSet* set) {
    if (set != nullptr) DestroyScriptSet(CString(set->GetName()));
}

}  // namespace ORVOGUI
