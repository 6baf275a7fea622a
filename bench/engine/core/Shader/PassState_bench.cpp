// The engine's side of setting a pass's states for one draw: reading every state of the pass
// and its texture stages and handing them to the render system, against a render system that
// only counts the calls. One plain pass, one with two textured, transformed stages, and the
// same with a program pipeline's parameter set refreshed from the unit's matrices.

#include <benchmark/benchmark.h>

#include <memory>

#include "Gpu/OrvoGpuProgramParameters.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoMath.h"
#include "Render/OrvoRenderSystem.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"

namespace {

// Stands in for a real render system, so the time measured is the engine's own. Setters that a
// pass can reach add one to the counter, and the others are empty. SetTextureStage and
// DisableTextureStagesFrom are not overridden, so the base class versions run and their work is
// part of the result.
class CountingRenderSystem : public OrvoRenderSystem {
public:
    // Gives the overrides a visible effect, and the benchmarks hand it to DoNotOptimize after
    // their loops.
    unsigned long long calls = 0;

    OrvoRenderWindow* CreateRenderWindow(const OrvoString&, unsigned int, unsigned int, bool,
                                         OrvoWindowHandle, const OrvoNameValuePairList*) override {
        return nullptr;
    }
    void DestroyRenderWindow(const OrvoString&) override {}
    void BeginRenderLayer() override {}
    void SetLightingEnabled(bool) override { ++calls; }
    void SetAmbientLight(const OrvoColor&) override {}
    void SetLights(const OrvoLightList&, unsigned int, unsigned int) override {}
    void SetFog(ORVOFOG, const OrvoColor&, float, float, float) override { ++calls; }
    void SetSurfaceParams(const OrvoColor&, const OrvoColor&, const OrvoColor&, const OrvoColor&, float,
                          unsigned int) override {
        ++calls;
    }
    void SetFillingMode(ORVOFILL) override { ++calls; }
    void SetShadingMode(ORVOSHADE) override { ++calls; }
    void SetCullingMode(ORVOCULL) override { ++calls; }
    void SetDepthTestEnabled(bool) override { ++calls; }
    void SetDepthFunction(ORVOCMPFUNC) override { ++calls; }
    void SetDepthBias(float) override { ++calls; }
    void SetDepthWriteEnabled(bool) override { ++calls; }
    void SetColorWriteEnabled(bool, bool, bool, bool) override { ++calls; }
    void SetAlphaFunction(ORVOCMPFUNC, unsigned int) override { ++calls; }
    void SetBlending(ORVOBLEND, ORVOBLEND, ORVOBLENDOP) override { ++calls; }
    void SetStencilCheckEnabled(bool) override {}
    void SetStencilBufferParams(ORVOCMPFUNC, unsigned int, unsigned int, unsigned int, unsigned int,
                                unsigned int, bool) override {}
    void SetScissorTest(bool, const OrvoRect<unsigned int>*) override {}
    // ApplyPass does not call the texture setters from here to DisableTextureTransform itself.
    // They are there for the base class to call when it sets or disables a stage.
    void SetTexture(unsigned int, OrvoTexture*) override { ++calls; }
    void SetTextureCoordIndex(unsigned int, unsigned int) override { ++calls; }
    void SetTextureOperation(unsigned int, const OrvoTextureStageOperation&) override { ++calls; }
    void SetTextureAddressingMode(unsigned int, ORVOTEXTUREADDRESS) override { ++calls; }
    void SetTextureFiltering(unsigned int, ORVOFILTEROP, ORVOFILTERTYPE) override { ++calls; }
    void SetTextureTransform(unsigned int, const OrvoMat4&, unsigned int, unsigned int) override { ++calls; }
    void DisableTextureTransform(unsigned int) override { ++calls; }
    void MakeProjectionMatrix0(OrvoMat4A16&, float, float, float, float) override {}
    void MakeProjectionMatrix1(OrvoMat4A16&, float, float, float, float) override {}
    void MakeProjectionMatrix2(OrvoMat4A16&, float, float, float, float) override {}
    void MakeProjectionMatrix3(OrvoMat4A16&, float, float, float, float) override {}
    void SetProjectionMatrix(const OrvoMat4A16*) override {}
    void SetViewMatrix(const OrvoMat4A16*) override {}
    void SetWorldMatrix(const OrvoMat4A16*) override {}
    void ReservedOperation1() override {}
    void BindGpuProgram(OrvoGpuProgram*) override { ++calls; }
    void BindGpuProgramParameters(unsigned int, OrvoGpuProgramParameters*) override { ++calls; }
    void UnbindGpuProgram(unsigned int) override {}
    void ReservedOperation2() override {}
    void ReservedOperation3() override {}
    void RenderPrimitive(const OrvoRenderPrimitive*) override {}
    bool BeginScene() override { return true; }
    void EndScene() override {}
};

// A texture without storage: creating and updating it do nothing, and GetBuffer returns a null
// pointer, so nothing here may write pixels to it.
class NullTexture : public OrvoTexture {
public:
    using OrvoTexture::OrvoTexture;
    void CreateInternalResources() override {}
    void UpdateContents() override {}
    OrvoSharedPtr<OrvoPixelBuffer> GetBuffer(unsigned int, unsigned int) override {
        return OrvoSharedPtr<OrvoPixelBuffer>();
    }
};

class NullTextureManager : public OrvoTextureManager {
public:
    // Textures are removed while this class is still whole, before the base destructor runs.
    ~NullTextureManager() override { RemoveAll(); }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override {
        // The texture constructor takes the handle before the group, the reverse of the order in
        // which createImpl receives them.
        return new NullTexture(this, name.c_str(), handle, group.c_str(), loader, params);
    }
};

// Plays the part of the engine's pass setup for one draw. It reads each state through the pass's
// getters and sends it on without comparing it with the last value, so repeated calls with the
// same pass cost the same work.
void ApplyPass(OrvoRenderSystem& rs, const OrvoPass& pass) {
    rs.SetLightingEnabled(pass.GetLightEnabled());
    rs.SetSurfaceParams(pass.GetAmbient(), pass.GetDiffuse(), pass.GetSpecular(), pass.GetEmissive(),
                        pass.GetShininess(), pass.GetVertexColorUsage());
    // Fog is sent only when the pass overrides it, so the number of calls per pass depends on this
    // flag.
    if (pass.GetFogOverride())
        rs.SetFog(pass.GetFogMode(), pass.GetFogColor(), pass.GetFogDensity(), pass.GetFogStart(),
                  pass.GetFogEnd());
    rs.SetFillingMode(pass.GetFillingMode());
    rs.SetShadingMode(pass.GetShadingMode());
    rs.SetCullingMode(pass.GetCullingMode());
    rs.SetDepthTestEnabled(pass.GetDepthTestEnabled());
    rs.SetDepthFunction(pass.GetDepthFunction());
    rs.SetDepthBias(pass.GetDepthBias());
    rs.SetDepthWriteEnabled(pass.GetDepthWriteEnabled());
    // One flag drives red, green and blue together, while alpha has its own.
    const bool color = pass.GetColorWriteEnabled();
    rs.SetColorWriteEnabled(color, color, color, pass.GetAlphaWriteEnabled());
    rs.SetAlphaFunction(pass.GetAlphaFunction(), pass.GetAlphaReference());
    rs.SetBlending(pass.GetSourceBlend(), pass.GetDestBlend(), pass.GetBlendOperation());
    const unsigned int stages = pass.GetNumTextureStages();
    for (unsigned int i = 0; i < stages; ++i) rs.SetTextureStage(i, *pass.GetTextureStage(i));
    // Turns off the stages after the last one used, so none stays on from an earlier pass. With
    // two stages, 0 and 1 are set and disabling starts at 2; with no stages it starts at 0.
    rs.DisableTextureStagesFrom(stages);
}

// Owns the managers, the shader with its two passes, the parameter set and the counting render
// system. Each benchmark builds its own, so counts and states do not carry over between them.
struct Stage {
    Stage() {
        OrvoMath::Init();
        textures.reset(new NullTextureManager());
        shaders.reset(new OrvoShaderManager());
        // Both textures are created under the names that the stages use below, so the names are
        // already known when SetTexture gets them.
        textures->Create(OrvoString("a.dds"), OrvoString(), nullptr, nullptr);
        textures->Create(OrvoString("b.dds"), OrvoString(), nullptr, nullptr);
        shader = shaders->Create(OrvoString("bench"), OrvoString(), nullptr, nullptr);
        OrvoTechnique* technique = shader->CreateTechnique();
        plain = technique->CreatePass();
        textured = technique->CreatePass();
        // From here the second pass gets what the plain one lacks: blending, linear fog and two
        // stages. The first stage has a texture transform and the second has trilinear filtering,
        // so the two do not ask for the same work.
        textured->SetBlending(ORVOBLENDTYPE_ALPHA_BLEND);
        textured->SetFog(ORVOFOG_LINEAR, OrvoColor(0.5f, 0.5f, 0.5f, 1), 1, 10, 100);
        OrvoTextureStage* first = textured->CreateTextureStage();
        first->SetTexture(OrvoString("a.dds"));
        first->SetTextureTransform(OrvoVec2(0.25f, 0), 0.5f, OrvoVec2(2, 2));
        OrvoTextureStage* second = textured->CreateTextureStage();
        second->SetTexture(OrvoString("b.dds"));
        second->SetTextureFiltering(ORVOTEXTUREFILTER_TRILINEAR);
        // The second matrix starts at index 4, which leaves 0 to 3 for the four rows of the first.
        parameters.SetAutoConstant(0, OrvoGpuProgramParameters::AUTO_WORLD_VIEW_PROJECT_MATRIX, 0u);
        parameters.SetAutoConstant(4, OrvoGpuProgramParameters::AUTO_WORLD_MATRIX, 0u);
    }
    // The order matters: the shader pointer lets go first, then the shader manager goes, and the
    // textures go last because the passes refer to them.
    ~Stage() {
        shader.SetNull();
        shaders.reset();
        textures.reset();
    }
    std::unique_ptr<NullTextureManager> textures;
    std::unique_ptr<OrvoShaderManager> shaders;
    OrvoShaderPtr shader;
    // Both passes belong to the technique of the shader above. These plain pointers are good only
    // while that shader lives.
    OrvoPass* plain = nullptr;
    OrvoPass* textured = nullptr;
    OrvoGpuProgramParameters parameters;
    CountingRenderSystem rs;
};

// The baseline: a pass with no texture stages and the states it was created with. What the other
// two benchmarks take beyond this is the cost of their additions.
void BM_PlainPass(benchmark::State& state) {
    Stage s;
    for (auto _ : state) ApplyPass(s.rs, *s.plain);
    // Reading the counter after the loop keeps the counted calls from being optimised away.
    benchmark::DoNotOptimize(s.rs.calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPass);

// Same loop on the second pass, so the gap to the plain pass is the price of its fog and its two
// stages.
void BM_TwoTexturedStages(benchmark::State& state) {
    Stage s;
    for (auto _ : state) ApplyPass(s.rs, *s.textured);
    benchmark::DoNotOptimize(s.rs.calls);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwoTexturedStages);

void BM_TwoTexturedStagesWithAutoConstants(benchmark::State& state) {
    Stage s;
    OrvoMat4 world(mat4_identity), view(mat4_identity), projection(mat4_identity);
    // Moves the world matrix to (1, 2, 3), so it differs from the identity view and projection.
    world[3] = OrvoVec4(1, 2, 3, 1);
    for (auto _ : state) {
        ApplyPass(s.rs, *s.textured);
        // The parameters are refreshed before they are bound, the order a draw needs so that the
        // program sees this unit's matrices. The binding adds one more counted call per iteration.
        s.parameters.UpdateAutoConstants(world, view, projection, nullptr, 0);
        s.rs.BindGpuProgramParameters(0, &s.parameters);
    }
    benchmark::DoNotOptimize(s.rs.calls);
    // One item is one pass applied, as in the two benchmarks above, so the three rates compare
    // directly.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwoTexturedStagesWithAutoConstants);

}  // namespace
