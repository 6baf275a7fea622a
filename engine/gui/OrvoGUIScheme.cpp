#include "OrvoGUIScheme.h"

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIScriptModule.h"
#include "OrvoGUISingleton.inl"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindowFactory.h"
#include "OrvoGUIXmlParser.h"

namespace ORVOGUI {

template class CSingleton<CSchemeManager>;

namespace {

CSchemeWidgetHooks* g_pWidgetHooks = nullptr;

// Reads a scheme document into its scheme.
class CXmlSchemeHandler : public CXmlHandler {
public:
    explicit CXmlSchemeHandler(CScheme& scheme) : m_Scheme(scheme) {}

    void ElementStart(const CString& element, const CXmlAttributes& a) override {
        auto text = [&](const char* name) { return a.GetValueAsString(name); };
        auto resource = [&]() {
            return CScheme::SResource{text("Name"), text("Filename"), text("ResourceGroup")};
        };
        if (StringEqualsText(element, "GUIScheme")) {
            const CString name = text("Name");
            if (CSchemeManager::GetSingleton().IsSchemePresent(name))
                throw CAlreadyExistsException(
                    MakeMessage("A GUI Scheme named '", name, "' is already present in the system."));
            m_Scheme.SetName(name);
        } else if (StringEqualsText(element, "ScriptSet")) {
            m_Scheme.m_ScriptSets.push_back(resource());
        } else if (StringEqualsText(element, "ImageSet")) {
            m_Scheme.m_ImageSets.push_back(resource());
        } else if (StringEqualsText(element, "ImageSetFromImage")) {
            m_Scheme.m_ImageSetsFromImage.push_back(resource());
        } else if (StringEqualsText(element, "Font")) {
            m_Scheme.m_Fonts.push_back(resource());
        } else if (StringEqualsText(element, "WindowSet")) {
            m_Scheme.m_WindowSets.push_back(CScheme::SWindowSet{text("Filename"), {}});
        } else if (StringEqualsText(element, "WindowFactory")) {
            // A factory before any window set has no set to belong to: it is ignored.
            if (!m_Scheme.m_WindowSets.empty())
                m_Scheme.m_WindowSets.back().m_Factories.push_back(text("Name"));
        } else if (StringEqualsText(element, "WindowAlias")) {
            m_Scheme.m_Aliases.push_back(CScheme::SAlias{text("Alias"), text("Target")});
        } else if (StringEqualsText(element, "FacadeMapping")) {
            m_Scheme.m_Mappings.push_back(
                CScheme::SMapping{text("WindowType"), text("TargetType"), text("LookNFeel")});
        } else if (StringEqualsText(element, "LookNFeel")) {
            m_Scheme.m_LookFiles.push_back(
                CScheme::SResource{CString(), text("Filename"), text("ResourceGroup")});
        }
    }

private:
    CScheme& m_Scheme;
};

CString Mismatch(const char* kind, const CScheme::SResource& entry, const CString& actual,
                 const CString& scheme) {
    CString message = StringFromUTF8("CScheme::LoadResources - The ");
    message += StringFromUTF8(kind) + StringFromUTF8(" created by file '") + entry.m_strFile;
    message += StringFromUTF8("' is named '") + actual + StringFromUTF8("', not '") + entry.m_strName;
    message += StringFromUTF8("' as required by Scheme '") + scheme + StringFromUTF8("'.");
    return message;
}

// Whether a loaded scheme other than self lists the name in one of the given lists: shared
// image sets and fonts stay until the last scheme that lists them goes.
bool ListedElsewhere(const CScheme& self, const CString& name,
                     std::initializer_list<CVector<CScheme::SResource> CScheme::*> lists) {
    const CSchemeManager* manager = CSchemeManager::GetSingletonPtr();
    if (manager == nullptr) return false;
    for (const auto& entry : manager->GetSchemes()) {
        if (entry.second == &self) continue;
        for (auto list : lists)
            for (const CScheme::SResource& resource : entry.second->*list)
                if (resource.m_strName == name) return true;
    }
    return false;
}

}  // namespace

CSchemeWidgetHooks::~CSchemeWidgetHooks() = default;

CScheme::CScheme(const CString& fileName, const CString& resourceGroup) {
    if (fileName.empty())
        throw CInvalidRequestException(
            StringFromUTF8("CScheme::CScheme - Filename supplied for Scheme loading must be valid"));
    CXmlSchemeHandler handler(*this);
    CSystem::GetSingleton().GetXmlParser()->ParseXmlFile(handler, fileName, StringFromUTF8("GUIScheme.xsd"),
                                                         resourceGroup);
    LoadResources();
}

CScheme::~CScheme() {
    UnloadResources();
}

void CScheme::LoadResources() {
    CScriptSetManager& scripts = CScriptSetManager::GetSingleton();
    for (const SResource& entry : m_ScriptSets) {
        if (scripts.IsScriptSetPresent(entry.m_strName)) continue;
        CScriptSet* set = scripts.CreateScriptSet(entry.m_strFile, entry.m_strGroup);
        if (set->GetName() != entry.m_strName) {
            const CString actual = set->GetName();
            scripts.DestroyScriptSet(set);
            throw CInvalidRequestException(Mismatch("ScriptSet", entry, actual, m_strName));
        }
    }
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    for (const SResource& entry : m_ImageSets) {
        if (sets.IsImageSetPresent(entry.m_strName)) continue;
        CImageSet* set = sets.CreateImageSet(entry.m_strFile, entry.m_strGroup);
        if (set->GetName() != entry.m_strName) {
            const CString actual = set->GetName();
            sets.DestroyImageSet(set);
            throw CInvalidRequestException(Mismatch("ImageSet", entry, actual, m_strName));
        }
    }
    for (const SResource& entry : m_ImageSetsFromImage)
        if (!sets.IsImageSetPresent(entry.m_strName))
            sets.CreateImageSetFromImage(entry.m_strName, entry.m_strFile, entry.m_strGroup);
    CFontManager& fonts = CFontManager::GetSingleton();
    for (const SResource& entry : m_Fonts) {
        if (fonts.IsFontPresent(entry.m_strName)) continue;
        CFont* font = fonts.CreateFont(entry.m_strFile, entry.m_strGroup);
        if (font->GetName() != entry.m_strName) {
            const CString actual = font->GetName();
            fonts.DestroyFont(font);
            throw CInvalidRequestException(Mismatch("Font", entry, actual, m_strName));
        }
    }
    for (const SResource& entry : m_LookFiles) {
        if (g_pWidgetHooks != nullptr)
            g_pWidgetHooks->ParseLookFile(entry.m_strFile, entry.m_strGroup, m_LooksAdded);
        else
            DebugPrintString(MakeMessage("GUI: CScheme::LoadResources - no widget set reads the look file '",
                                         entry.m_strFile, "'."));
    }
    for (const SWindowSet& set : m_WindowSets) {
        if (g_pWidgetHooks != nullptr)
            g_pWidgetHooks->RegisterFactories(set.m_strModule, set.m_Factories);
        else
            DebugPrintString(
                MakeMessage("GUI: CScheme::LoadResources - no widget set registers the window set '",
                            set.m_strModule, "'."));
    }
    CWindowFactoryManager& factories = CWindowFactoryManager::GetSingleton();
    for (const SAlias& alias : m_Aliases) {
        const auto& aliases = factories.GetAliases();
        auto it = aliases.find(alias.m_strAlias);
        if (it != aliases.end() && !it->second.empty() && it->second.back() == alias.m_strTarget) continue;
        factories.AddWindowTypeAlias(alias.m_strAlias, alias.m_strTarget);
    }
    for (const SMapping& mapping : m_Mappings) {
        const auto& mappings = factories.GetFacadeMappings();
        auto it = mappings.find(mapping.m_strWindowType);
        if (it != mappings.end() && it->second.m_strTargetType == mapping.m_strTargetType &&
            it->second.m_strLookName == mapping.m_strLook)
            continue;
        factories.AddFacadeWindowMapping(mapping.m_strWindowType, mapping.m_strTargetType, mapping.m_strLook);
    }
}

void CScheme::UnloadResources() {
    if (CFontManager* fonts = CFontManager::GetSingletonPtr())
        for (const SResource& entry : m_Fonts)
            if (!ListedElsewhere(*this, entry.m_strName, {&CScheme::m_Fonts}))
                fonts->DestroyFont(entry.m_strName);
    if (CImageSetManager* sets = CImageSetManager::GetSingletonPtr()) {
        for (const CVector<SResource>* list : {&m_ImageSets, &m_ImageSetsFromImage})
            for (const SResource& entry : *list)
                if (!ListedElsewhere(*this, entry.m_strName,
                                     {&CScheme::m_ImageSets, &CScheme::m_ImageSetsFromImage}))
                    sets->DestroyImageSet(entry.m_strName);
    }
    if (CWindowFactoryManager* factories = CWindowFactoryManager::GetSingletonPtr()) {
        for (const SWindowSet& set : m_WindowSets) {
            if (g_pWidgetHooks != nullptr)
                g_pWidgetHooks->UnregisterFactories(set.m_strModule, set.m_Factories);
            else
                for (const CString& name : set.m_Factories) factories->RemoveFactory(name);
        }
        for (const SAlias& alias : m_Aliases)
            if (factories->GetAliases().count(alias.m_strAlias) != 0)
                factories->RemoveWindowTypeAlias(alias.m_strAlias, alias.m_strTarget);
        for (const SMapping& mapping : m_Mappings) {
            const auto& mappings = factories->GetFacadeMappings();
            auto it = mappings.find(mapping.m_strWindowType);
            if (it != mappings.end() && it->second.m_strTargetType == mapping.m_strTargetType &&
                it->second.m_strLookName == mapping.m_strLook)
                factories->RemoveFacadeWindowMapping(mapping.m_strWindowType);
        }
    }
    if (CWidgetLookManager* looks = CWidgetLookManager::GetSingletonPtr())
        for (const CString& name : m_LooksAdded) looks->EraseWidgetLook(name);
    if (CScriptSetManager* scripts = CScriptSetManager::GetSingletonPtr())
        for (const SResource& entry : m_ScriptSets)
            if (scripts->IsScriptSetPresent(entry.m_strName)) scripts->DestroyScriptSet(entry.m_strName);
}

// ---- manager

CSchemeManager::CSchemeManager() = default;

CSchemeManager::~CSchemeManager() {
    while (!m_Schemes.empty()) UnloadScheme(CString(m_Schemes.begin()->first));
}

void CSchemeManager::SetWidgetHooks(CSchemeWidgetHooks* hooks) {
    g_pWidgetHooks = hooks;
}

CSchemeWidgetHooks* CSchemeManager::GetWidgetHooks() {
    return g_pWidgetHooks;
}

CScheme* CSchemeManager::LoadScheme(const CString& fileName, const CString& resourceGroup) {
    CScheme* scheme = NewObject<CScheme>(fileName, resourceGroup);
    // The document's own check refuses a loaded name; a scheme that still arrives under one
    // replaces nothing and is refused here too.
    if (m_Schemes.count(scheme->GetName()) != 0) {
        const CString name = scheme->GetName();
        delete scheme;
        throw CAlreadyExistsException(
            MakeMessage("A GUI Scheme named '", name, "' is already present in the system."));
    }
    m_Schemes.emplace(scheme->GetName(), scheme);
    DebugPrintString(MakeMessage("GUI: loading scheme from file '", fileName, "'."));
    return scheme;
}

bool CSchemeManager::UnloadScheme(const CString& name) {
    auto it = m_Schemes.find(name);
    if (it == m_Schemes.end()) {
        DebugPrintString(MakeMessage("GUI: can't unload non-existent scheme '", name, "'."));
        return false;
    }
    const CString copy = name;
    CScheme* scheme = it->second;
    m_Schemes.erase(it);
    delete scheme;
    DebugPrintString(MakeMessage("GUI: scheme '", copy, "' has been unloaded."));
    return true;
}

CScheme* CSchemeManager::GetScheme(const CString& name) const {
    auto it = m_Schemes.find(name);
    if (it == m_Schemes.end())
        throw CUnknownObjectException(
            MakeMessage("CSchemeManager::GetScheme - A Scheme object with the specified name '", name,
                        "' does not exist within the system."));
    return it->second;
}

bool CSchemeManager::IsSchemePresent(const CString& name) const {
    return m_Schemes.count(name) != 0;
}

}  // namespace ORVOGUI
