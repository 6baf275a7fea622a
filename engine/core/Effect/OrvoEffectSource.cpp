/*
 * A resource that keeps the handles of effects and shaders, so that unloading it can remove them
 * from their managers. Loading and saving are passed on to the effect source manager, which
 * imports or exports by this resource's name.
 */
#include "Effect/OrvoEffectSource.h"

#include "Effect/OrvoEffectManager.h"
#include "Effect/OrvoEffectSourceManager.h"
#include "Shader/OrvoShaderManager.h"

namespace {

void RemoveFirst(OrvoArray<unsigned int>& list, unsigned int handle) {
    // Removes one occurrence at most; a handle that is not listed changes nothing.
    const int index = list.FindIndex(handle);
    if (index >= 0) list.RemoveIndex(index);
}

}  // namespace

OrvoEffectSource::OrvoEffectSource(OrvoResourceManager* manager, const char* name, unsigned int handle,
                                   const char* group, OrvoManualResourceLoader* loader,
                                   const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params), m_listEffects(16), m_listShaders(16) {}

OrvoEffectSource::~OrvoEffectSource() {
    // This drops the handle numbers and nothing else; taking the effects and shaders out of their
    // managers is the work of unloadImpl.
    m_listEffects.Clear();
    m_listShaders.Clear();
}

void OrvoEffectSource::RemoveEffect(unsigned int handle) {
    RemoveFirst(m_listEffects, handle);
}

void OrvoEffectSource::RemoveShader(unsigned int handle) {
    RemoveFirst(m_listShaders, handle);
}

void OrvoEffectSource::loadEndImpl() {
    if (OrvoEffectSourceManager* manager = OrvoEffectSourceManager::GetSingletonPtr())
        manager->Import(m_strName);
}

void OrvoEffectSource::unloadImpl() {
    // Handles that no longer resolve give empty handles, which the managers ignore.
    if (OrvoEffectManager* effects = OrvoEffectManager::GetSingletonPtr())
        for (unsigned int handle : m_listEffects) effects->Remove(effects->Get(handle));
    // Each manager is tested on its own, so shaders are still removed when there is no effect
    // manager.
    if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr())
        for (unsigned int handle : m_listShaders) shaders->Remove(shaders->Get(handle));
}

void OrvoEffectSource::saveImpl(const OrvoString& name, const OrvoString& group) {
    OrvoEffectSourceManager* manager = OrvoEffectSourceManager::GetSingletonPtr();
    if (manager == nullptr) return;
    // The export looks the source up by its own m_strName, while name is the one it is saved
    // under.
    saveExported(
        name, group, [&](OrvoDataStreamPtr& stream) { return manager->Export(m_strName, stream, name); },
        "OrvoEffectSource::saveImpl");
}
