/*
 * Builds and tears down a headless engine around each test and offers helpers to fill the scene,
 * draw it and read the result. A test makes shaders and quads, puts the entities into the scene,
 * calls Frame, then asks Pixel, Count, Bounds or TraceCount what came out. SetUp runs Start with
 * default settings; a test that wants other settings or its own device calls Stop first and then
 * Start, since Start overwrites the pointers without releasing what they hold. Pointers taken from
 * the fixture hold only between Start and Stop.
 */
#pragma once

// A small stage for scene tests: the render manager brings the engine up over the headless back
// end with one 32 x 32 window; the scene has a camera at the origin looking along +z (90 degrees,
// so at depth 2 the square from (-1, -1) to (1, 1) covers the middle half of the window). Quads
// are meshes in the back end's buffers with one submesh, as a model reader builds them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "Object/OrvoScene.h"
#include "Object/OrvoView.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace scenetest {

// Written as 0xAARRGGBB with full alpha, the form the framebuffer is compared in. The match is
// exact, so a blended or dimmed red is not kRed.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr unsigned int kSize = 32;

// The vertex as it lies in the buffer: 12 bytes of position, 12 of normal and 4 of colour, 28 in
// all. Quad declares its elements at offsets 0, 12 and 24, so a change here must be made there
// too.
struct QuadVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(OrvoHeadlessSettings()); }
    void TearDown() override { Stop(); }

    // `device`, when given, draws in place of the back end's own render system (the fixture
    // takes it over); the back end still makes the managers.
    void Start(const OrvoHeadlessSettings& settings, OrvoHeadlessRenderSystem* device = nullptr) {
        // The configuration path is set before the render manager is built. It is a static setting
        // that outlives the fixture, so Stop puts the plain name back.
        m_dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((m_dir / "Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(settings);
        m_pBackend->Register();
        rs = m_pBackend->GetRenderSystem();
        if (device != nullptr) {
            // From here the fixture owns the device. It is registered and made current, and rs is
            // turned to it, so that the window, the frames and the trace below belong to the
            // device and not to the back end's render system.
            m_pDevice = device;
            m_pManager->RegisterRenderSystem(device);
            m_pManager->SetRenderSystem(device);
            rs = device;
        }
        // The cast is unchecked: it relies on a headless render system making headless windows,
        // which a device passed to Start must do as well.
        window = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow("test", kSize, kSize, true, nullptr, nullptr));
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        scene = new OrvoScene("scene");
        scene->SetAmbientLight(OrvoColor(0, 0, 0, 1));
        camera = new OrvoCamera("camera");
        // At 90 degrees half the view's width equals the depth, so x lands at 16 + 16 * x / z in
        // the 32-pixel window: at depth 2, -1 falls on 8 and 1 on 24.
        camera->SetFov(90.0f);
        camera->SetNearClip(0.1f);
        camera->SetFarClip(100.0f);
        *scene << camera;
        window->SetScene(scene);
    }
    // Takes things down from the users to the used: scene, shader pointers, render manager, back
    // end, device. Running it twice does no harm, because the pointers it tests or deletes are set
    // to null; TearDown can therefore follow a test's own Stop.
    void Stop() {
        // The window must let go of the scene before the scene is deleted.
        if (window != nullptr) window->SetScene(nullptr);
        delete scene;
        scene = nullptr;
        // The shaders came from the shader manager, so the fixture's references go while the
        // engine is still up.
        m_vecShaders.clear();
        if (m_pDevice != nullptr) {
            // The back end's render system is made current again first, so the manager is not left
            // holding a device that is about to be unregistered and deleted.
            m_pManager->SetRenderSystem(m_pBackend->GetRenderSystem());
            m_pManager->UnregisterRenderSystem(m_pDevice);
        }
        delete m_pManager;
        m_pManager = nullptr;
        delete m_pBackend;
        m_pBackend = nullptr;
        delete m_pDevice;
        m_pDevice = nullptr;
        window = nullptr;
        // The window system is a member of the fixture and was registered by address, so the
        // global pointer must not outlive it.
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }

    // One logic frame and one render frame.
    void Frame() {
        // The logic step runs before the drawing, so changes a test made to the scene are taken up
        // in the frame it then reads.
        scene->Update(1.0f / 60.0f, false, true);
        rs->RenderAllWindows();
    }

    // A shader of one pass drawn with vertex colours, no lighting, no culling.
    OrvoShaderPtr UnlitShader(const char* name) {
        OrvoShaderPtr shader(
            OrvoShaderManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        OrvoPass* pass = shader->CreateTechnique()->CreatePass();
        pass->SetLightEnabled(false);
        pass->SetCullingMode(ORVOCULL_NONE);
        // Keeps a reference until Stop, so a test may drop its own pointer while the shader is in
        // use.
        m_vecShaders.push_back(shader);
        return shader;
    }
    // Lit by the material's white diffuse colour alone.
    OrvoShaderPtr LitShader(const char* name) {
        OrvoShaderPtr shader(
            OrvoShaderManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        OrvoPass* pass = shader->CreateTechnique()->CreatePass();
        pass->SetCullingMode(ORVOCULL_NONE);
        // No vertex colour feeds the material here, so the colour given to Quad does not show
        // through this shader.
        pass->SetVertexColorUsage(0);
        pass->SetAmbient(OrvoColor(1, 1, 1, 1));
        pass->SetDiffuse(OrvoColor(1, 1, 1, 1));
        m_vecShaders.push_back(shader);
        return shader;
    }
    // Fits the shaders made above, which have exactly one technique with one pass.
    static OrvoPass* PassOf(const OrvoShaderPtr& shader) { return shader->GetTechnique(0)->GetPass(0); }

    // A quad facing the camera (normal -z) with one indexed submesh and its box set.
    static OrvoMeshPtr Quad(const char* name, float x0, float y0, float x1, float y1, float z, uint32_t color,
                            const OrvoShaderPtr& shader) {
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        OrvoMeshPtr mesh(new OrvoMesh(OrvoString(name)));
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(0, 12, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
        declaration->AddElement(0, 24, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
        // Corner order is (x0, y1), (x1, y1), (x0, y0), (x1, y0). The indices below depend on it.
        const QuadVertex vertices[4] = {{x0, y1, z, 0, 0, -1, color},
                                        {x1, y1, z, 0, 0, -1, color},
                                        {x0, y0, z, 0, 0, -1, color},
                                        {x1, y0, z, 0, 0, -1, color}};
        OrvoVertexBufferPtr vb =
            buffers.CreateVertexBuffer(sizeof(QuadVertex), 4, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        vb->Write(0, sizeof vertices, vertices, true);
        OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
        binding->Bind(0, vb);
        mesh->SetVertexDeclaration(declaration);
        mesh->SetVertexBufferBinding(binding);
        // Two triangles that share the edge 1-2 and wind the same way. The element type must stay
        // 16 bits wide to match FMT_INDEX16.
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        OrvoIndexBufferPtr ib = buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 6,
                                                          OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        ib->Write(0, sizeof indices, indices, true);
        OrvoSubmesh* submesh = mesh->CreateSubmesh(OrvoString("part"));
        submesh->SetIndexBuffer(ib, 0, 6, true);
        submesh->SetShader(shader);
        // The box is flat in z. Pass x0 <= x1 and y0 <= y1, or its minimum would exceed its
        // maximum.
        const OrvoAABB box(OrvoVec3(x0, y0, z), OrvoVec3(x1, y1, z));
        submesh->SetAABB(box);
        mesh->SetAABB(box);
        return mesh;
    }
    // The name serves both the entity and its mesh. The entity is a bare new object, so the caller
    // has to hand it on, as Start does with the camera.
    static OrvoEntity* QuadEntity(const char* name, float x0, float y0, float x1, float y1, float z,
                                  uint32_t color, const OrvoShaderPtr& shader) {
        OrvoEntity* entity = new OrvoEntity(OrvoString(name));
        entity->SetMesh(Quad(name, x0, y0, x1, y1, z, color, shader));
        return entity;
    }

    uint32_t Pixel(uint32_t x, uint32_t y) const { return window->ReadPixel(x, y); }
    // Looks at the whole framebuffer of 1024 pixels; a quad over the middle half of the window in
    // both directions gives 16 * 16 = 256.
    size_t Count(uint32_t argb) const {
        size_t n = 0;
        for (uint32_t c : window->GetFramebuffer().color) n += c == argb;
        return n;
    }
    // The pixels [left, right) x [top, bottom) of one colour; all -1 when there is none.
    std::vector<int> Bounds(uint32_t argb) const {
        // Right and bottom are one past the last match: pixels 8 to 23 give 8 and 24. This is only
        // the enclosing box, which may have holes; Count tells whether it is filled.
        int l = -1, t = -1, r = -1, b = -1;
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x)
                if (Pixel(x, y) == argb) {
                    if (l < 0 || int(x) < l) l = int(x);
                    if (t < 0 || int(y) < t) t = int(y);
                    r = std::max(r, int(x) + 1);
                    b = std::max(b, int(y) + 1);
                }
        return {l, t, r, b};
    }
    size_t TraceCount(const std::string& prefix) const {
        size_t n = 0;
        // A line shorter than the prefix does not match, and an empty prefix counts every line.
        for (const std::string& line : rs->GetTrace()) n += line.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    orvotest::TempFolder m_dir;
    orvotest::ReportCapture m_reports;
    OrvoMemoryWindowSystem m_Windows;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    // Null unless Start was given a device; owned by the fixture when set.
    OrvoHeadlessRenderSystem* m_pDevice = nullptr;
    // Borrowed: points to m_pDevice when there is one, otherwise to the back end's render system.
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
    OrvoScene* scene = nullptr;
    OrvoCamera* camera = nullptr;
    std::vector<OrvoShaderPtr> m_vecShaders;
};

}  // namespace scenetest
