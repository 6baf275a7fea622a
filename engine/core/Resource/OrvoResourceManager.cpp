/*
 * Keeps the resources of one manager in two maps, by handle and by lower-cased name, both holding
 * counted handles to the same objects. Creating goes through the concrete manager's hook and then
 * registers the result; lookups by name ignore case and fall back on the file patterns; removing
 * takes a resource out of both maps but does not destroy it while a handle elsewhere still holds
 * it. A resource whose name was already taken lives in the handle map alone, so code that walks
 * the resources has to look at both maps or at the handle map.
 */
#include "Resource/OrvoResourceManager.h"

#include "Archive/OrvoReport.h"
#include "Common/OrvoStringUtil.h"
#include "platform/Report.h"

namespace {

OrvoString Lowered(const OrvoString& text) {
    OrvoString copy(text);
    OrvoStringUtil::LowerCase(copy);
    return copy;
}

}  // namespace

// Handles start at 1, which leaves 0 free for Find to mean "not found".
OrvoResourceManager::OrvoResourceManager() : m_nNextHandle(1) {}

OrvoResourceManager::~OrvoResourceManager() {
    // A virtual call in a destructor runs this class's version, so overrides of Remove and
    // RemoveAll in a derived manager are not reached from here.
    RemoveAll();
}

OrvoResourcePtr OrvoResourceManager::Create(const OrvoString& name, const OrvoString& group,
                                            OrvoManualResourceLoader* loader,
                                            const OrvoNameValuePairList* params) {
    const unsigned int handle = getNextHandle();
    OrvoResource* resource = createImpl(name, handle, group, loader, params);
    // A hook that makes nothing leaves nothing to register; the handle stays used.
    if (resource == nullptr) return OrvoResourcePtr();
    // The raw pointer is wrapped once, here; the maps and the caller share this handle and its
    // count.
    OrvoResourcePtr result(resource);
    addImpl(result);
    return result;
}

void OrvoResourceManager::addImpl(const OrvoResourcePtr& resource) {
    const OrvoString key = Lowered(resource->GetName());
    if (m_mapNames.find(key) != m_mapNames.end()) {
        OrvoString description("Resource with the name ");
        description += resource->GetName();
        description += " already exists.";
        // A taken name is reported but does not fail the creation: the first resource keeps the
        // name, and the new one is reachable only by its handle.
        ORVO_FILE_REPORT("result.second", description.c_str(), "OrvoResourceManager::addImpl");
    } else {
        m_mapNames[key] = resource;
    }
    m_mapResources[resource->GetHandle()] = resource;
}

void OrvoResourceManager::removeImpl(const OrvoResourcePtr& resource) {
    // Keep the resource alive until both maps have let go of it.
    OrvoResourcePtr keep(resource);
    auto byName = m_mapNames.find(Lowered(keep->GetName()));
    // The name may belong to another resource that registered it first, so the entry goes only if
    // it holds this very object.
    if (byName != m_mapNames.end() && byName->second.Get() == keep.Get()) m_mapNames.erase(byName);
    auto byHandle = m_mapResources.find(keep->GetHandle());
    if (byHandle != m_mapResources.end() && byHandle->second.Get() == keep.Get())
        m_mapResources.erase(byHandle);
    // Handles held elsewhere can outlive the registration, so the resource must not keep pointing
    // at a manager that no longer lists it.
    if (keep->m_pManager == this) keep->m_pManager = nullptr;
}

void OrvoResourceManager::Remove(const OrvoResourcePtr& resource) {
    if (resource.IsNull()) return;
    removeImpl(resource);
}

void OrvoResourceManager::RemoveGroup(const OrvoString& group) {
    // Matches are collected first because Remove erases from the maps being walked, which would
    // invalidate the iterators.
    OrvoStdVector<OrvoResourcePtr> matching;
    for (auto& entry : m_mapNames) {
        if (entry.second->GetGroup() == group) matching.push_back(entry.second);
    }
    // Resources reachable only by handle (a name that was taken) belong to the group too.
    for (auto& entry : m_mapResources) {
        if (entry.second->GetGroup() != group) continue;
        auto byName = m_mapNames.find(Lowered(entry.second->GetName()));
        if (byName == m_mapNames.end() || byName->second.Get() != entry.second.Get())
            matching.push_back(entry.second);
    }
    for (OrvoResourcePtr& resource : matching) Remove(resource);
}

// Each pass relies on Remove erasing the entry it was given, so a resource's name and handle must
// stay as they were when it was registered. The second loop takes those that never got a name
// entry.
void OrvoResourceManager::RemoveAll() {
    while (!m_mapNames.empty()) Remove(OrvoResourcePtr(m_mapNames.begin()->second));
    while (!m_mapResources.empty()) Remove(OrvoResourcePtr(m_mapResources.begin()->second));
}

OrvoResourcePtr OrvoResourceManager::lookup(const OrvoString& name) {
    const OrvoString key = Lowered(name);
    auto it = m_mapNames.find(key);
    if (it != m_mapNames.end()) return it->second;
    if (name.Find('.') >= 0) return OrvoResourcePtr();
    // A name without extension finds the resource stored under it plus one of the patterns'
    // extensions.
    for (const OrvoString& pattern : m_vecPatterns) {
        // With the pattern "*.dds" the dot is at 1 and the length is 5, so the last 4 characters,
        // ".dds", are appended and "Stone" is sought as "stone.dds". The first pattern that
        // matches wins.
        const int dot = pattern.RFind('.');
        OrvoString candidate(key);
        if (dot < 0)
            candidate += pattern;
        else
            candidate += pattern.Right(pattern.Length() - dot);
        OrvoStringUtil::LowerCase(candidate);
        it = m_mapNames.find(candidate);
        if (it != m_mapNames.end()) return it->second;
    }
    return OrvoResourcePtr();
}

unsigned int OrvoResourceManager::Find(const OrvoString& name, const OrvoString& /*group*/) {
    OrvoResourcePtr found = lookup(name);
    return found.IsNull() ? 0 : found->GetHandle();
}

OrvoResourcePtr OrvoResourceManager::Get(unsigned int handle) {
    auto it = m_mapResources.find(handle);
    return it == m_mapResources.end() ? OrvoResourcePtr() : it->second;
}

OrvoResourcePtr OrvoResourceManager::Get(const OrvoString& name, const OrvoString& /*group*/) {
    return lookup(name);
}

OrvoResourcePtr OrvoResourceManager::Load(const OrvoString& name, const OrvoString& group,
                                          unsigned int flags) {
    // The group plays no part in the search: a resource already registered under the name is
    // loaded and returned even if it belongs to another group. `group` matters only when a new one
    // is created.
    OrvoResourcePtr resource = Get(name, "");
    if (resource.IsNull()) resource = Create(name, group, nullptr, nullptr);
    if (!resource.IsNull()) resource->Load(flags);
    return resource;
}

void OrvoResourceManager::ReportMissing(const OrvoString& name, const char* kind) {
    // The empty test comes first, so an empty name never enters the set; the insert succeeds only
    // the first time, which is what limits the report to once per name.
    if (name.IsEmpty() || !m_setToldMissing.insert(Lowered(name)).second) return;
    platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                      "Data: the data lacks the %s \"%s\" that the game asks for\n", kind, name.c_str());
}

void OrvoResourceManager::Unload(const OrvoString& name) {
    OrvoResourcePtr resource = Get(name, "");
    if (!resource.IsNull()) resource->Unload();
}
