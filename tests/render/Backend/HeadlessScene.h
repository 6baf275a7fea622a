#pragma once

// A small stage for back-end tests: the back end with its managers, one full-screen window and
// helpers that put quads into real vertex and index buffers made by the buffer manager.

#include <gtest/gtest.h>

#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessBuffer.h"
#include "Backend/OrvoHeadlessRenderWindow.h"

namespace headless_test {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kBlack = 0xFF000000u;

// Position, packed colour and one texture coordinate set: 24 bytes.
struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Geometry in buffers of the buffer manager, ready to hand to RenderPrimitive.
struct Mesh {
    OrvoVertexDeclaration* declaration = nullptr;
    OrvoVertexBufferBinding* binding = nullptr;
    OrvoIndexBufferPtr indices;
    OrvoRenderPrimitive primitive;

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    ~Mesh() {
        if (OrvoBufferManager* m = OrvoBufferManager::GetSingletonPtr()) {
            m->DestroyVertexBufferBinding(binding);
            m->DestroyVertexDeclaration(declaration);
        }
    }
};

inline void FillMesh(Mesh& mesh, const std::vector<QuadVertex>& vertices,
                     const std::vector<uint16_t>& indices, ORVOPRIMITIVETYPE type) {
    OrvoBufferManager& manager = OrvoBufferManager::GetSingleton();
    mesh.declaration = manager.CreateVertexDeclaration();
    mesh.declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
    mesh.declaration->AddElement(0, 12, ORVODECLTYPE_COLOR, ORVODECLUSAGE(8), 0);
    mesh.declaration->AddElement(0, 16, ORVODECLTYPE_FLOAT2, ORVODECLUSAGE_TEXCOORD, 0);
    OrvoVertexBufferPtr vb = manager.CreateVertexBuffer(sizeof(QuadVertex), unsigned(vertices.size()),
                                                        OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    void* p = vb->Lock(OrvoBuffer::LOCK_DISCARD);
    std::memcpy(p, vertices.data(), vertices.size() * sizeof(QuadVertex));
    vb->Unlock();
    mesh.binding = manager.CreateVertexBufferBinding();
    mesh.binding->Bind(0, vb);
    mesh.primitive.eType = type;
    mesh.primitive.pVertexDeclaration = mesh.declaration;
    mesh.primitive.pVertexBufferBinding = mesh.binding;
    if (!indices.empty()) {
        mesh.indices = manager.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, unsigned(indices.size()),
                                                 OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        mesh.indices->Write(0, unsigned(indices.size() * 2), indices.data(), true);
        mesh.primitive.pIndexBuffer = mesh.indices.Get();
        mesh.primitive.bIndexed = true;
    }
}

// A quad from (x0, y0) to (x1, y1) at depth z, wound clockwise on the screen, indexed.
inline void MakeQuad(Mesh& mesh, float x0, float y0, float x1, float y1, float z, uint32_t color) {
    FillMesh(mesh,
             {{x0, y1, z, color, 0, 0},
              {x1, y1, z, color, 1, 0},
              {x0, y0, z, color, 0, 1},
              {x1, y0, z, color, 1, 1}},
             {0, 1, 2, 1, 3, 2}, ORVOPT_TRIANGLELIST);
}

class HeadlessScene : public ::testing::Test {
protected:
    void SetUp() override {
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pBackend = new OrvoHeadlessBackend();
        rs = m_pBackend->GetRenderSystem();
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("test", 16, 16, true, nullptr, nullptr));
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        window->Render();  // clears
        // Plain drawing: no lighting, no culling surprises.
        rs->SetLightingEnabled(false);
    }
    void TearDown() override {
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    void Draw(Mesh& mesh) {
        ASSERT_TRUE(rs->BeginScene());
        rs->RenderPrimitive(&mesh.primitive);
        rs->EndScene();
    }
    uint32_t Pixel(uint32_t x, uint32_t y) const { return window->ReadPixel(x, y); }
    size_t Count(uint32_t argb) const {
        size_t n = 0;
        for (uint32_t c : window->GetFramebuffer().color) n += c == argb;
        return n;
    }
    // The rectangle [left, right) x [top, bottom) covered by one colour; all -1 when none.
    std::vector<int> Bounds(uint32_t argb) const {
        int l = -1, t = -1, r = -1, b = -1;
        const OrvoRaster::Framebuffer& fb = window->GetFramebuffer();
        for (uint32_t y = 0; y < fb.height; ++y)
            for (uint32_t x = 0; x < fb.width; ++x)
                if (Pixel(x, y) == argb) {
                    if (l < 0 || int(x) < l) l = x;
                    if (t < 0 || int(y) < t) t = y;
                    r = std::max(r, int(x) + 1);
                    b = std::max(b, int(y) + 1);
                }
        return {l, t, r, b};
    }

    OrvoMemoryWindowSystem m_Windows;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
};

}  // namespace headless_test
