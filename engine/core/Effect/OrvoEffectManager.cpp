#include "Effect/OrvoEffectManager.h"

#include "Object/OrvoEmitterAffector.h"
#include "Object/OrvoParticleAffector.h"

OrvoEffectManager::OrvoEffectManager()
    : m_pEmitterAffectorFactory(new OrvoEmitterAffectorFactory()),
      m_pParticleAffectorFactory(new OrvoParticleAffectorFactory()) {}

OrvoEffectManager::~OrvoEffectManager() {
    // The effects' emitters hand their affectors back to the factories that made them.
    RemoveAll();
    delete m_pParticleAffectorFactory;
    m_pParticleAffectorFactory = nullptr;
    delete m_pEmitterAffectorFactory;
    m_pEmitterAffectorFactory = nullptr;
}

OrvoResource* OrvoEffectManager::createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                                            OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) {
    return new OrvoEffect(this, name.c_str(), handle, group.c_str(), loader, params);
}
