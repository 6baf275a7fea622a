#pragma once

// The scene stage with the effect managers (the render manager makes them) and a seeded
// generator, plus a few helpers to build emitters: an emitter hangs below a holder node that
// hangs below the camera, so that both the update and the render pass reach it.

#include <gtest/gtest.h>

#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoRandom.h"
#include "Object/OrvoEmitter.h"
#include "Object/OrvoEmitterAffector.h"
#include "Object/OrvoParticleAffector.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {

// What the emitter writes: position, packed colour, texture coordinates.
struct ParticleVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

class ParticleFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        OrvoSRand(1);
        holder = new OrvoNode(OrvoString("holder"));
        *camera << holder;
    }

    // Alive and endless, with room for `max` particles that live 10 seconds, emitted straight
    // up at speed 0 and drawn red.
    OrvoEmitter* AddEmitter(uint32_t max = 16, OrvoNode* parent = nullptr) {
        OrvoEmitter* emitter = new OrvoEmitter(OrvoString("emitter"));
        emitter->SetEmitterState(OrvoEmitter::EMITTER_ALIVE | OrvoEmitter::EMITTER_ENDLESS);
        emitter->SetMaxParticles(max);
        emitter->SetParticleLife(10.0f);
        emitter->SetParticleColorStart(OrvoColor(1, 0, 0, 1));
        *(parent != nullptr ? parent : holder) << emitter;
        return emitter;
    }

    void Step(float dt) { scene->Update(dt, false, true); }
    void Draw() { rs->RenderAllWindows(); }

    static std::vector<ParticleVertex> Vertices(const OrvoVertexBufferBinding* binding, unsigned int count) {
        std::vector<ParticleVertex> out(count);
        if (binding == nullptr || count == 0) return {};
        const OrvoVertexBufferPtr& buffer = const_cast<OrvoVertexBufferBinding*>(binding)->GetBuffer(0);
        buffer->Read(0, count * unsigned(sizeof(ParticleVertex)), out.data());
        return out;
    }

    OrvoNode* holder = nullptr;
};

// Records the cycle fractions its emitter hands it.
class ProbeEmitterAffector : public OrvoEmitterAffector {
public:
    ProbeEmitterAffector() { m_strTypeName = "probe"; }
    static OrvoEmitterAffector* Create(void*) { return new ProbeEmitterAffector(); }
    void Update(OrvoEmitter*, float, float t) override { times.push_back(t); }
    std::vector<float> times;
};

}  // namespace scenetest
