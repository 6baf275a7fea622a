/*
 * Creates resources by matching their names against registered patterns and passing the work to
 * the factory stored under the pattern that fits. The manager announces itself to the resource
 * group manager as "Misc" when one exists, and withdraws on destruction. A factory has to be
 * registered before a resource of its kind is asked for.
 */
#include "Resource/OrvoMiscResource.h"

#include "Archive/OrvoReport.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"

OrvoMiscResourceManager::OrvoMiscResourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr()) {
        groups->RegisterResourceManager("Misc", this);
    }
}

OrvoMiscResourceManager::~OrvoMiscResourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr()) {
        groups->UnregisterResourceManager("Misc");
    }
    m_mapFactories.clear();
    // The resources go while the factories' classes are still known to this manager.
    RemoveAll();
}

void OrvoMiscResourceManager::Register(const OrvoString& pattern, OrvoMiscResourceFactory* factory) {
    // The pattern is kept in two places, this map and the inherited list, so Unregister has to
    // take it out of both.
    m_mapFactories[pattern] = factory;
    m_vecPatterns.push_back(pattern);
}

void OrvoMiscResourceManager::Unregister(const OrvoString& pattern) {
    m_mapFactories.erase(pattern);
    for (auto it = m_vecPatterns.begin(); it != m_vecPatterns.end(); ++it) {
        if (*it == pattern) {
            m_vecPatterns.erase(it);
            return;
        }
    }
}

// Compares the pattern text itself, without wildcards: with "*.abc" registered, asking for
// "file.abc" gives null.
OrvoMiscResourceFactory* OrvoMiscResourceManager::GetFactory(const OrvoString& pattern) const {
    auto it = m_mapFactories.find(pattern);
    return it == m_mapFactories.end() ? nullptr : it->second;
}

OrvoResource* OrvoMiscResourceManager::createImpl(const OrvoString& name, unsigned int handle,
                                                  const OrvoString& group, OrvoManualResourceLoader* loader,
                                                  const OrvoNameValuePairList* params) {
    // The first match in the map's own order wins, not the earliest registered or the most
    // specific pattern.
    for (auto& entry : m_mapFactories) {
        if (OrvoStringUtil::Match(name, entry.first, false)) {
            return entry.second->CreateResource(this, name, handle, group, loader, params);
        }
    }
    OrvoString description("Unknown misc resource format named '");
    description += name;
    description += "': ";
    description += OrvoResourceGroupManager::NoReaderNote();
    ORVO_FILE_REPORT("false", description.c_str(), "OrvoMiscResourceManager::createImpl");
    return nullptr;
}
