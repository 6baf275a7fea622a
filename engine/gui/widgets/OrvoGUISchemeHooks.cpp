#include "widgets/OrvoGUISchemeHooks.h"

#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindowFactory.h"
#include "widgets/OrvoGUIWidgetSet.h"
#include "widgets/OrvoGUIXmlFacadeHandler.h"

namespace ORVOGUI {

namespace {

// Records the looks the manager adds, skipping those that replaced a look of the same name.
class CLookAddedCollector : public CGeneralFunction {
public:
    explicit CLookAddedCollector(CVector<CString>& added) : m_Added(added) {}
    int Call(void* args) override {
        const auto* look = static_cast<const SWidgetLookAddedArgs*>(args);
        if (!look->m_bReplaced) m_Added.push_back(look->m_strName);
        return 1;
    }

private:
    CVector<CString>& m_Added;
};

// Keeps the collector installed for one document, whatever way the reading ends.
class CListenerScope {
public:
    CListenerScope(CWidgetLookManager& manager, CGeneralFunction* listener)
        : m_Manager(manager), m_pPrevious(manager.m_pLookAddedListener) {
        manager.m_pLookAddedListener = listener;
    }
    ~CListenerScope() { m_Manager.m_pLookAddedListener = m_pPrevious; }
    CListenerScope(const CListenerScope&) = delete;
    CListenerScope& operator=(const CListenerScope&) = delete;

private:
    CWidgetLookManager& m_Manager;
    CGeneralFunction* m_pPrevious;
};

}  // namespace

void CWidgetSetSchemeHooks::ParseLookFile(const CString& fileName, const CString& resourceGroup,
                                          CVector<CString>& added) {
    CWidgetLookManager& looks = CWidgetLookManager::GetSingleton();
    CLookAddedCollector collector(added);
    CListenerScope scope(looks, &collector);
    ParseLookNFeelSpecification(looks, fileName, resourceGroup);
}

void CWidgetSetSchemeHooks::RegisterFactories(const CString& module, const CVector<CString>& names) {
    // Every module name selects the built-in set: there is no loading of other modules.
    const CFactoryModule factories(module);
    if (names.empty()) {
        factories.RegisterAllFactories();
        return;
    }
    const CWindowFactoryManager& manager = CWindowFactoryManager::GetSingleton();
    for (const CString& name : names)
        if (!manager.IsFactoryPresent(name)) factories.RegisterFactory(name);
}

void CWidgetSetSchemeHooks::UnregisterFactories(const CString&, const CVector<CString>& names) {
    CWindowFactoryManager* manager = CWindowFactoryManager::GetSingletonPtr();
    if (manager == nullptr) return;
    if (!names.empty()) {
        for (const CString& name : names) manager->RemoveFactory(name);
        return;
    }
    // A set that asked for everything takes everything back, also what others registered.
    CVector<CString> types;
    for (const auto& entry : manager->GetFactories()) types.push_back(entry.first);
    for (const CString& type : types) manager->RemoveFactory(type);
}

}  // namespace ORVOGUI
