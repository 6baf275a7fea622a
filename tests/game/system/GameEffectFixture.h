#pragma once

// The scene stage of the particle tests with one effect file, "effects/sparks.epd", read through
// the engine's effect-source manager from a resource location: it holds the effect "sparks",
// a red square emitter that the stage shortens to half a second of emission at 4 particles a
// second, each living 0.3 seconds. The application's processor speed is the test's to choose.

#include "Effect/OrvoEffectSourceManager.h"
#include "Object/OrvoEffectNode.h"
#include "data/GameShellServices.h"
#include "engine/core/Object/ParticleFixture.h"

namespace scenetest {

class ProcessorSpeed : public CGameShellServices {
public:
    bool IsFastCpu() const override { return fast; }
    bool fast = false;
};

class GameEffectFixture : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        holder->WTranslate(0.0f, 0.0f, 2.0f);
        SetGameShell(&speed);
        OrvoEffectSourceManager& sources = OrvoEffectSourceManager::GetSingleton();
        sources.RegisterSerializer(OrvoString("*.epd"), &reader);
        m_dir.Write("effects/sparks.epd", "sparks");
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString((m_dir / "effects").c_str()),
                                                                     OrvoString(), false);
        OrvoEffectSourcePtr source(sources.Get(OrvoString("sparks"), OrvoString()));
        ASSERT_FALSE(source.IsNull());
        source->Load(0xFFFFFFFFu);
        ASSERT_TRUE(source->IsLoaded());
        OrvoEffectPtr effect(OrvoEffectManager::GetSingleton().Get(OrvoString("sparks"), OrvoString()));
        ASSERT_FALSE(effect.IsNull());
        ASSERT_NE(effect->GetRoot(), nullptr);
        emitter = OrvoEmitter::DynamicCast(effect->GetRoot()->GetChild(0u));
        ASSERT_NE(emitter, nullptr);
        shader = UnlitShader("sparks/red");
        emitter->SetEmitterState(OrvoEmitter::EMITTER_ALIVE);
        emitter->SetEmitterLife(0.5f);
        emitter->SetEmitterRate(4.0f);
        emitter->SetMaxParticles(8);
        emitter->SetParticleLife(0.3f);
        emitter->SetParticleSizeStart(OrvoVec3(1, 1, 0));
        emitter->SetParticleColorStart(OrvoColor(1, 0, 0, 1));
        emitter->SetParticleShader(shader);
    }
    void TearDown() override {
        delete scene;  // the nodes let go of their effects first
        scene = nullptr;
        if (OrvoEffectSourceManager* sources = OrvoEffectSourceManager::GetSingletonPtr()) {
            sources->RemoveAll();
            sources->UnregisterSerializer(OrvoString("*.epd"));
        }
        shader.SetNull();  // before the engine goes
        SetGameShell(nullptr);
        ParticleFixture::TearDown();
    }

    // The particles alive in the emitters a node plays.
    static unsigned int LiveParticles(const OrvoEffectNode* node) {
        unsigned int n = 0;
        const OrvoHierarchy* root = node->GetChild(0u);
        for (const OrvoHierarchy* c = root != nullptr ? root->GetChild(0u) : nullptr; c != nullptr;
             c = c->GetSibling())
            if (const OrvoEmitter* e = OrvoEmitter::DynamicCast(c)) n += e->GetNumParticles();
        return n;
    }

    ProcessorSpeed speed;
    LineEffects reader{"epd"};
    OrvoEmitter* emitter = nullptr;  // the one of the loaded effect, which every node copies
    OrvoShaderPtr shader;
};

}  // namespace scenetest
