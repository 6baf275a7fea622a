#pragma once

// The scene stage with the effect managers (the render manager makes them) and a seeded
// generator, plus a few helpers to build emitters: an emitter hangs below a holder node that
// hangs below the camera, so that both the update and the render pass reach it. And an effect
// reader that makes one small effect per line of its file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Effect/OrvoEffectManager.h"
#include "Effect/OrvoEffectSource.h"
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

// Makes the effects and shaders that a file names, one name per line, as an effect reader does.
class LineEffects : public OrvoEffectSerializer {
public:
    explicit LineEffects(const char* tag) : m_strTag(tag) {}
    bool Import(OrvoEffectSourcePtr& source) override {
        imported.push_back(m_strTag + ":" + source->GetName().c_str());
        const OrvoDataStreamPtr& stream = source->GetDataStream();
        if (stream.IsNull() || stream->Buffer() == nullptr) return false;
        const std::string text(static_cast<const char*>(stream->Buffer()), stream->Size());
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            const OrvoString name(text.substr(at, end - at).c_str());
            at = end + 1;
            OrvoEffectPtr effect(
                OrvoEffectManager::GetSingleton().Create(name, source->GetGroup(), nullptr, nullptr));
            source->AddEffect(effect->GetHandle());
            effect->SetOrigin(source->GetName());
            OrvoNode* root = new OrvoNode(name);
            OrvoEmitter* e = new OrvoEmitter(OrvoString("emitter"));
            e->SetEmitterState(OrvoEmitter::EMITTER_ALIVE | OrvoEmitter::EMITTER_ENDLESS);
            e->SetMaxParticles(4);
            e->SetParticleLife(10.0f);
            *root << e;
            effect->SetRoot(root);
            OrvoShaderPtr glow(OrvoShaderManager::GetSingleton().Create(name + "/glow", source->GetGroup(),
                                                                        nullptr, nullptr));
            source->AddShader(glow->GetHandle());
        }
        return true;
    }
    unsigned int Export(OrvoEffectSourcePtr& source, OrvoDataStreamPtr& stream) override {
        exported.push_back(m_strTag + ":" + source->GetName().c_str());
        return stream.IsNull() ? 0 : 1;
    }
    std::vector<std::string> imported, exported;

private:
    std::string m_strTag;
};

}  // namespace scenetest
