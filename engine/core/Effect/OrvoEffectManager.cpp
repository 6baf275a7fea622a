#include "Effect/OrvoEffectManager.h"

#include "Object/OrvoEmitterAffector.h"
#include "Object/OrvoParticleAffector.h"
#include "Resource/OrvoResourceGroupManager.h"

OrvoEffectManager::OrvoEffectManager()
    : m_pEmitterAffectorFactory(new OrvoEmitterAffectorFactory()),
      m_pParticleAffectorFactory(new OrvoParticleAffectorFactory()) {
    // The effects of a group go when the group is destroyed.
    OrvoResourceGroupManager::RegisterGroupCleanup(this);
}

OrvoEffectManager::~OrvoEffectManager() {
    OrvoResourceGroupManager::UnregisterGroupCleanup(this);
    // The effects' emitters hand their affectors back to the factories that made them.
    RemoveAll();
    delete m_pParticleAffectorFactory;
    m_pParticleAffectorFactory = nullptr;
    delete m_pEmitterAffectorFactory;
    m_pEmitterAffectorFactory = nullptr;
}

OrvoResource* OrvoEffectManager::createImpl(const OrvoString& name, unsigned int handle,
                                            const OrvoString& group, OrvoManualResourceLoader* loader,
                                            const OrvoNameValuePairList* params) {
    return new OrvoEffect(this, name.c_str(), handle, group.c_str(), loader, params);
}
