/*
 * Turns a window type name into the factory that makes it and, for a facade type, the look it is
 * drawn with. A name is first run through the aliases and then looked up among the factories; if
 * none is found there, a facade mapping supplies a target type that goes the same way again. Names
 * are resolved at each lookup and no result is stored, so a changed registration counts from the
 * next call. An alias needs its target's factory registered beforehand, while a facade mapping may
 * be added before its target exists.
 */
#include "OrvoGUIWindowFactory.h"

#include "OrvoGUIException.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWindow.h"

namespace ORVOGUI {

// The member definitions come from the .inl file, so this explicit instantiation places them in
// this translation unit.
template class CSingleton<CWindowFactoryManager>;

CWindowFactory::~CWindowFactory() = default;

CSheetFactory::CSheetFactory() : CWindowFactory(StringFromUTF8("DefaultWindow")) {}

CWindow* CSheetFactory::CreateWindow(const CString& name) {
    CSheet* sheet = new CSheet(m_strType, name);
    if (sheet == nullptr) return nullptr;
    sheet->SetMousePassThroughEnabled(true);
    return sheet;
}

void CSheetFactory::DestroyWindow(CWindow* window) {
    // Compared with the type the window was made with, so that sheets of a facade-mapped type
    // are deleted too.
    if (window != nullptr && window->GetType() == m_strType) delete window;
}

CWindowFactoryManager::CWindowFactoryManager() = default;

CWindowFactoryManager::~CWindowFactoryManager() {
    m_Mappings.clear();
    m_Aliases.clear();
    m_Factories.clear();
}

void CWindowFactoryManager::AddFactory(CWindowFactory* factory) {
    if (factory == nullptr)
        throw CNullObjectException(StringFromUTF8(
            "CWindowFactoryManager::AddFactory - The provided WindowFactory pointer was invalid."));
    // Tested first because emplace would silently keep the earlier factory.
    if (m_Factories.count(factory->GetTypeName()) != 0)
        throw CAlreadyExistsException(
            MakeMessage("CWindowFactoryManager::AddFactory - A WindowFactory for type '",
                        factory->GetTypeName(), "' is already registered."));
    m_Factories.emplace(factory->GetTypeName(), factory);
}

// Aliases and mappings that lead to the type stay, so GetFactory throws for them until a factory
// of that name is registered again. An unknown type is ignored.
void CWindowFactoryManager::RemoveFactory(const CString& type) {
    m_Factories.erase(type);
}

CString CWindowFactoryManager::GetDereferencedAliasType(const CString& type) const {
    CString current = type;
    CVector<CString> visited;
    for (;;) {
        auto it = m_Aliases.find(current);
        if (it == m_Aliases.end() || it->second.empty()) return current;
        for (const CString& seen : visited)
            if (seen == current) return current;
        visited.push_back(current);
        // With A holding [X, Y] the walk goes on with Y. If Y is itself an alias for A, the second
        // arrival at A finds it in the visited list and A is returned.
        current = it->second.back();
    }
}

CWindowFactory* CWindowFactoryManager::GetFactory(const CString& type) const {
    CString current = type;
    // Mappings may target other mapped types; a loop among them ends as an unknown type.
    for (std::size_t hops = 0; hops <= m_Mappings.size(); ++hops) {
        // A factory registered under the resolved name wins over a mapping of the same name. One
        // mapping from P to Q takes two rounds, one to move to Q and one to find its factory,
        // hence one round more than there are mappings.
        const CString resolved = GetDereferencedAliasType(current);
        auto factory = m_Factories.find(resolved);
        if (factory != m_Factories.end()) return factory->second;
        auto mapping = m_Mappings.find(resolved);
        if (mapping == m_Mappings.end()) break;
        current = mapping->second.m_strTargetType;
    }
    throw CUnknownObjectException(
        MakeMessage("CWindowFactoryManager::GetFactory - A WindowFactory object, an alias, or mapping for '",
                    type, "' Window objects is not registered with the system."));
}

bool CWindowFactoryManager::IsFactoryPresent(const CString& type) const {
    // Follows aliases but not facade mappings, so a type that GetFactory reaches only through a
    // mapping counts as absent here.
    return m_Factories.count(GetDereferencedAliasType(type)) != 0;
}

void CWindowFactoryManager::AddWindowTypeAlias(const CString& alias, const CString& target) {
    if (!IsFactoryPresent(target)) {
        CString message = MakeMessage("CWindowFactoryManager::AddWindowTypeAlias - alias '", alias,
                                      "' could not be created because the target type '");
        throw CUnknownObjectException(message + target + StringFromUTF8("' is unknown within the system."));
    }
    m_Aliases[alias].push_back(target);
}

void CWindowFactoryManager::RemoveWindowTypeAlias(const CString& alias, const CString& target) {
    auto it = m_Aliases.find(alias);
    if (it == m_Aliases.end()) return;
    CVector<CString>& stack = it->second;
    // Takes out the oldest match only: removing X from [X, Y, X] leaves [Y, X], and X is still
    // current.
    for (auto entry = stack.begin(); entry != stack.end(); ++entry)
        if (*entry == target) {
            stack.erase(entry);
            break;
        }
    if (stack.empty()) m_Aliases.erase(it);
}

void CWindowFactoryManager::AddFacadeWindowMapping(const CString& windowType, const CString& targetType,
                                                   const CString& lookName) {
    if (m_Mappings.count(windowType) != 0)
        DebugPrintString(MakeMessage("Facade mapping for type '", windowType,
                                     "' already exists - current mapping will be replaced."));
    SFacadeMapping mapping;
    mapping.m_strWindowType = windowType;
    mapping.m_strLookName = lookName;
    mapping.m_strTargetType = targetType;
    m_Mappings[windowType] = mapping;
}

void CWindowFactoryManager::RemoveFacadeWindowMapping(const CString& windowType) {
    auto it = m_Mappings.find(windowType);
    if (it == m_Mappings.end()) {
        DebugPrintString(MakeMessage("Can't remove facade mapping for type '", windowType, "'."));
        return;
    }
    m_Mappings.erase(it);
}

bool CWindowFactoryManager::IsFacadeMappedType(const CString& type) const {
    return m_Mappings.count(GetDereferencedAliasType(type)) != 0;
}

// The reference points into the stored mapping, so it must not be used after that mapping is
// removed. Only the type's own mapping is read, not those of its target.
const CString& CWindowFactoryManager::GetMappedLookForType(const CString& type) const {
    auto it = m_Mappings.find(GetDereferencedAliasType(type));
    if (it == m_Mappings.end())
        throw CInvalidRequestException(
            MakeMessage("CWindowFactoryManager::GetMappedLookForType - Window factory type '", type,
                        "' is not a facade mapped type (or an alias for one)."));
    return it->second.m_strLookName;
}

}  // namespace ORVOGUI
