/*
 * Ties a loaded animation file to the animations it defines, from load to unload. When a source
 * finishes loading it hands its name to the source manager, which picks a serializer by file-name
 * pattern and passes it the source. The source keeps only handle numbers, so unloading has to look
 * up each animation in the animation manager again.
 */
#include "Animation/OrvoAnimationSource.h"

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Resource/OrvoResourceGroupManager.h"

// The base class takes group before handle, the reverse of the order here.
OrvoAnimationSource::OrvoAnimationSource(OrvoResourceManager* manager, const char* name, unsigned int handle,
                                         const char* group, OrvoManualResourceLoader* loader,
                                         const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params), m_listAnimations(1) {}

OrvoAnimationSource::~OrvoAnimationSource() {}

void OrvoAnimationSource::loadEndImpl() {
    if (OrvoAnimationSourceManager* manager = OrvoAnimationSourceManager::GetSingletonPtr())
        manager->Import(m_strName);
}

void OrvoAnimationSource::unloadImpl() {
    OrvoAnimationManager* animations = OrvoAnimationManager::GetSingletonPtr();
    if (animations == nullptr) return;
    for (unsigned int handle : m_listAnimations) {
        // A handle whose animation has already gone yields a null pointer and is skipped.
        OrvoResourcePtr animation = animations->Get(handle);
        if (!animation.IsNull()) animations->Remove(animation);
    }
}

// ---- the manager ----

OrvoAnimationSourceManager::OrvoAnimationSourceManager() {
    // Without an existing group manager the registration is skipped and not retried here, so that
    // manager must be created first.
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->RegisterResourceManager(OrvoString("Animation"), this);
}

OrvoAnimationSourceManager::~OrvoAnimationSourceManager() {
    if (OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr())
        groups->UnregisterResourceManager(OrvoString("Animation"));
    // Drops the pointers without deleting them, since the serializers belong to their plug-ins.
    m_mapSerializers.clear();
    RemoveAll();
}

void OrvoAnimationSourceManager::RegisterSerializer(const OrvoString& pattern,
                                                    OrvoAnimationSerializer* serializer) {
    m_mapSerializers[pattern] = serializer;
    m_vecPatterns.push_back(pattern);
}

void OrvoAnimationSourceManager::UnregisterSerializer(const OrvoString& pattern) {
    SerializerMap::iterator found = m_mapSerializers.find(pattern);
    if (found == m_mapSerializers.end()) return;
    m_mapSerializers.erase(found);
    for (auto it = m_vecPatterns.begin(); it != m_vecPatterns.end(); ++it) {
        if (*it == pattern) {
            m_vecPatterns.erase(it);
            // The erase has invalidated the iterator, so the loop must stop here.
            break;
        }
    }
}

bool OrvoAnimationSourceManager::Import(const OrvoString& name) {
    OrvoAnimationSourcePtr source(Get(name, OrvoString()));
    // Map order decides, not registration order: if two patterns match, the one first in byte
    // order wins even when registered last. Its answer is final; a false result does not lead to
    // another pattern being tried.
    for (const SerializerMap::value_type& entry : m_mapSerializers)
        if (OrvoStringUtil::Match(name, entry.first, false)) return entry.second->Import(source);
    const OrvoString message =
        OrvoString("Unknown shader format named '") + name + "': " + OrvoResourceGroupManager::NoReaderNote();
    OrvoAssert::Report("i != iend", message.c_str(), ".\\Animation\\OrvoAnimationSourceManager",
                       "OrvoAnimationSourceManager::Import", __LINE__);
    return false;
}

OrvoResource* OrvoAnimationSourceManager::createImpl(const OrvoString& name, unsigned int handle,
                                                     const OrvoString& group,
                                                     OrvoManualResourceLoader* loader,
                                                     const OrvoNameValuePairList* params) {
    return new OrvoAnimationSource(this, name.c_str(), handle, group.c_str(), loader, params);
}
