/*
 * Ties collision maps to the engine's resource system. When a resource finishes loading it passes
 * its name to the manager, which looks the resource up again, picks a serializer by pattern and
 * lets it supply the map. The manager announces itself to the resource group manager under
 * "Physics" on construction and withdraws on destruction. Both steps are skipped when no group
 * manager exists.
 */
#include "Physics/OrvoPhyResourceManager.h"

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"

OrvoPhyResource::OrvoPhyResource(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                                 const OrvoString& group, OrvoManualResourceLoader* loader,
                                 const OrvoNameValuePairList* params)
    : OrvoResource(manager, name.c_str(), group.c_str(), handle, loader, params) {}

OrvoPhyResource::~OrvoPhyResource() {}

void OrvoPhyResource::SetPhyMap(OrvoSharedPtr<OrvoPhyMap>& map) {
    if (m_pPhyMap.Get() == map.Get() && !m_pPhyMap.IsNull()) return;
    m_pPhyMap = map;
}

void OrvoPhyResource::loadEndImpl() {
    // Without a manager the load still ends normally, but the resource is left without a new map.
    if (OrvoPhyResourceManager* manager = OrvoPhyResourceManager::GetSingletonPtr())
        manager->Import(GetName());
}

void OrvoPhyResource::unloadImpl() {
    // Gives up this resource's share of the map; other holders of the shared pointer keep it
    // alive.
    if (!m_pPhyMap.IsNull()) m_pPhyMap.SetNull();
    OrvoResource::unloadImpl();
}

void OrvoPhyResource::saveImpl(const OrvoString&, const OrvoString&) {}

OrvoPhyResourcePtr& OrvoPhyResourcePtr::operator=(const OrvoResourcePtr& resource) {
    // The cast yields null both for an empty handle and for a resource of another type, so either
    // one empties this handle.
    OrvoPhyResource* typed = dynamic_cast<OrvoPhyResource*>(resource.Get());
    if (typed == nullptr) {
        SetNull();
        return *this;
    }
    // Takes over the existing use count: a separate count for the same object would lead to its
    // being deleted twice.
    ShareFrom(typed, resource.UseCountPtr());
    return *this;
}

OrvoPhyResourceManager::OrvoPhyResourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager("Physics", this);
}

OrvoPhyResourceManager::~OrvoPhyResourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager("Physics");
    // Drops the pointers only, as the serializers belong to whoever registered them.
    m_mapSerializers.clear();
    // The resources go while this manager is still whole.
    RemoveAll();
}

void OrvoPhyResourceManager::RegisterSerializer(const OrvoString& pattern,
                                                OrvoPhyResourceSerializer* serializer) {
    m_mapSerializers[pattern] = serializer;
    m_vecPatterns.push_back(pattern);
}

void OrvoPhyResourceManager::UnregisterSerializer(const OrvoString& pattern) {
    m_mapSerializers.erase(pattern);
    for (auto it = m_vecPatterns.begin(); it != m_vecPatterns.end(); ++it) {
        if (*it == pattern) {
            m_vecPatterns.erase(it);
            return;
        }
    }
}

void OrvoPhyResourceManager::Import(const OrvoString& name) {
    OrvoPhyResourcePtr resource(Get(name, OrvoString()));
    for (auto& entry : m_mapSerializers) {
        // The map is sorted by pattern text, so when several patterns match, the one sorting first
        // wins, whatever the order of registration. The search ends there even if its serializer
        // is null or the resource was not found; the report below is for names that match no
        // pattern.
        if (OrvoStringUtil::Match(name, entry.first, false)) {
            if (entry.second != nullptr && !resource.IsNull()) entry.second->Import(resource);
            return;
        }
    }
    OrvoString description("Unknown physics resource format named '");
    description += name;
    description += "'";
    OrvoAssert::Report("i != iend", description.c_str(), __FILE__, "OrvoPhyResourceManager::Import",
                       __LINE__);
}

OrvoResource* OrvoPhyResourceManager::createImpl(const OrvoString& name, unsigned int handle,
                                                 const OrvoString& group, OrvoManualResourceLoader* loader,
                                                 const OrvoNameValuePairList* params) {
    // A new resource has no map yet; it gets one when loading reaches loadEndImpl.
    return new OrvoPhyResource(this, name, handle, group, loader, params);
}
