// One small quad drawn through the headless back end from a vertex buffer of 4 vertices and from
// one of 65,532 (the largest the shared quad index buffer addresses), indexed and not. A draw
// should cost what its own vertices and pixels cost, so the two sizes should take the same time.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"

namespace {

struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// The back end with a 64 x 64 window and a buffer whose last four vertices are the quad.
class DrawStage {
public:
    explicit DrawStage(unsigned int vertexCount) {
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pBackend = new OrvoHeadlessBackend();
        m_pSystem = m_pBackend->GetRenderSystem();
        m_pWindow = static_cast<OrvoHeadlessRenderWindow*>(
            m_pSystem->CreateRenderWindow("bench", 64, 64, true, nullptr, nullptr));
        m_pWindow->Render();
        m_pSystem->SetLightingEnabled(false);

        OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
        m_pDeclaration = manager.CreateVertexDeclaration();
        m_pDeclaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        m_pDeclaration->AddElement(0, 12, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
        m_pDeclaration->AddElement(0, 16, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
        std::vector<QuadVertex> vertices(vertexCount, QuadVertex{0, 0, 0.5f, 0xFFFFFFFFu, 0, 0});
        const unsigned int first = vertexCount - 4;
        // 8 x 8 pixels in the middle of the window, clockwise on the screen.
        vertices[first + 0] = QuadVertex{-0.125f, 0.125f, 0.5f, 0xFFFF0000u, 0, 0};
        vertices[first + 1] = QuadVertex{0.125f, 0.125f, 0.5f, 0xFFFF0000u, 1, 0};
        vertices[first + 2] = QuadVertex{-0.125f, -0.125f, 0.5f, 0xFFFF0000u, 0, 1};
        vertices[first + 3] = QuadVertex{0.125f, -0.125f, 0.5f, 0xFFFF0000u, 1, 1};
        OrvoVertexBufferPtr vb = manager.CreateVertexBuffer(sizeof(QuadVertex), vertexCount,
                                                            OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        vb->Write(0, unsigned(vertices.size() * sizeof(QuadVertex)), vertices.data(), true);
        m_pBinding = manager.CreateVertexBufferBinding();
        m_pBinding->Bind(0, vb);

        // Indexed: six indices into the last four vertices, with the draw's vertex range.
        const uint16_t indices[6] = {uint16_t(first),     uint16_t(first + 1), uint16_t(first + 2),
                                     uint16_t(first + 1), uint16_t(first + 3), uint16_t(first + 2)};
        m_pIndices = manager.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 6,
                                               OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        m_pIndices->Write(0, sizeof(indices), indices, true);
        m_Indexed.eType = ORVOPT_TRIANGLELIST;
        m_Indexed.pVertexDeclaration = m_pDeclaration;
        m_Indexed.pVertexBufferBinding = m_pBinding;
        m_Indexed.pIndexBuffer = m_pIndices.Get();
        m_Indexed.bIndexed = true;
        m_Indexed.nIndexStart = 0;
        m_Indexed.nIndexCount = 6;
        m_Indexed.nVertexStart = first;
        m_Indexed.nVertexCount = 4;

        // Not indexed: the last four vertices as a strip.
        m_Strip = m_Indexed;
        m_Strip.eType = ORVOPT_TRIANGLESTRIP;
        m_Strip.pIndexBuffer = nullptr;
        m_Strip.bIndexed = false;
    }
    ~DrawStage() {
        m_pIndices.SetNull();
        OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
        manager.DestroyVertexBufferBinding(m_pBinding);
        manager.DestroyVertexDeclaration(m_pDeclaration);
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    void Draw(bool indexed) { m_pSystem->RenderPrimitive(indexed ? &m_Indexed : &m_Strip); }
    uint32_t Centre() const { return m_pWindow->ReadPixel(32, 32); }

private:
    OrvoMemoryWindowSystem m_Windows;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* m_pSystem = nullptr;
    OrvoHeadlessRenderWindow* m_pWindow = nullptr;
    OrvoVertexDeclaration* m_pDeclaration = nullptr;
    OrvoVertexBufferBinding* m_pBinding = nullptr;
    OrvoIndexBufferPtr m_pIndices;
    OrvoRenderPrimitive m_Indexed;
    OrvoRenderPrimitive m_Strip;
};

// range(0): vertices in the buffer; range(1): 1 indexed, 0 not.
void BM_OneQuadDraw(benchmark::State& state) {
    DrawStage stage(static_cast<unsigned int>(state.range(0)));
    const bool indexed = state.range(1) != 0;
    stage.Draw(indexed);
    if (stage.Centre() != 0xFFFF0000u) {
        state.SkipWithError("the quad did not land in the window");
        return;
    }
    for (auto _ : state) {
        stage.Draw(indexed);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OneQuadDraw)->ArgNames({"vertices", "indexed"})->ArgsProduct({{4, 65532}, {1, 0}});

}  // namespace
