#pragma once

// The manager of effects. It registers no resource type, so resource groups never make effects:
// effect readers create them here while an effect source loads. It also owns the two affector
// factories through which emitters make their affectors by type name.

#include "Common/OrvoExport.h"
#include "Common/OrvoSingleton.h"
#include "Effect/OrvoEffect.h"
#include "Resource/OrvoResourceManager.h"

class OrvoEmitterAffectorFactory;
class OrvoParticleAffectorFactory;

class ORVO_EXPORT OrvoEffectManager : public OrvoResourceManager, public OrvoSingleton<OrvoEffectManager> {
public:
    // Makes the emitter-affector and particle-affector factories (a factory that cannot be
    // allocated stays null).
    OrvoEffectManager();
    // Removes the effects, then deletes the factories.
    ~OrvoEffectManager() override;

    OrvoEmitterAffectorFactory* GetEmitterAffectorFactory() const { return m_pEmitterAffectorFactory; }
    OrvoParticleAffectorFactory* GetParticleAffectorFactory() const { return m_pParticleAffectorFactory; }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

    OrvoEmitterAffectorFactory* m_pEmitterAffectorFactory;
    OrvoParticleAffectorFactory* m_pParticleAffectorFactory;
};
