#pragma once

// A full-window quad of one colour in the buffers of the render back end that the render
// manager loaded, and a pass applied to the render system as the scene applies it before it
// draws: for tests that judge a pass by the pixels it leaves. Header-only, for programs that
// link the engine core.

#include <cstdint>
#include <cstring>

#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Render/OrvoRenderPrimitive.h"
#include "Render/OrvoRenderSystem.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoTextureStage.h"

namespace orvotest {

struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

class PassQuad {
public:
    explicit PassQuad(uint32_t color) {
        OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
        m_pDeclaration = manager.CreateVertexDeclaration();
        m_pDeclaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        m_pDeclaration->AddElement(0, 12, ORVODECLTYPE_COLOR, ORVODECLUSAGE(8), 0);
        m_pDeclaration->AddElement(0, 16, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
        const QuadVertex vertices[6] = {{-1, 1, 0.5f, color, 0, 0},  {1, 1, 0.5f, color, 1, 0},
                                        {-1, -1, 0.5f, color, 0, 1}, {1, 1, 0.5f, color, 1, 0},
                                        {1, -1, 0.5f, color, 1, 1},  {-1, -1, 0.5f, color, 0, 1}};
        OrvoVertexBufferPtr buffer =
            manager.CreateVertexBuffer(sizeof(QuadVertex), 6, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        std::memcpy(buffer->Lock(OrvoBuffer::LOCK_DISCARD), vertices, sizeof vertices);
        buffer->Unlock();
        m_pBinding = manager.CreateVertexBufferBinding();
        m_pBinding->Bind(0, buffer);
        primitive.eType = ORVOPT_TRIANGLELIST;
        primitive.pVertexDeclaration = m_pDeclaration;
        primitive.pVertexBufferBinding = m_pBinding;
    }
    ~PassQuad() {
        OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
        manager.DestroyVertexBufferBinding(m_pBinding);
        manager.DestroyVertexDeclaration(m_pDeclaration);
    }
    PassQuad(const PassQuad&) = delete;
    PassQuad& operator=(const PassQuad&) = delete;

    OrvoRenderPrimitive primitive;

private:
    OrvoVertexDeclaration* m_pDeclaration = nullptr;
    OrvoVertexBufferBinding* m_pBinding = nullptr;
};

// What the scene hands the render system for one pass.
inline void ApplyPass(OrvoRenderSystem* rs, const OrvoPass& pass) {
    rs->SetLightingEnabled(pass.GetLightEnabled());
    rs->SetSurfaceParams(pass.GetAmbient(), pass.GetDiffuse(), pass.GetSpecular(), pass.GetEmissive(),
                         pass.GetShininess(), pass.GetVertexColorUsage());
    rs->SetFillingMode(pass.GetFillingMode());
    rs->SetShadingMode(pass.GetShadingMode());
    rs->SetCullingMode(pass.GetCullingMode());
    rs->SetDepthTestEnabled(pass.GetDepthTestEnabled());
    rs->SetDepthFunction(pass.GetDepthFunction());
    rs->SetDepthBias(pass.GetDepthBias());
    rs->SetDepthWriteEnabled(pass.GetDepthWriteEnabled());
    const bool color = pass.GetColorWriteEnabled();
    rs->SetColorWriteEnabled(color, color, color, pass.GetAlphaWriteEnabled());
    rs->SetAlphaFunction(pass.GetAlphaFunction(), pass.GetAlphaReference());
    rs->SetBlending(pass.GetSourceBlend(), pass.GetDestBlend(), pass.GetBlendOperation());
    for (unsigned int i = 0; i < pass.GetNumTextureStages(); ++i)
        rs->SetTextureStage(i, *pass.GetTextureStage(i));
    rs->DisableTextureStagesFrom(pass.GetNumTextureStages());
}

}  // namespace orvotest
