/*
 * Checks a pass's render state, hash, texture stages, programs, copying and interpolated
 * parameters. Most tests take a pass from MakePass, which also fills the caller's shader handle,
 * then change it through setters and read it back through getters. Hashing works in two steps: a
 * change puts the pass in a static dirty set, and OrvoPass::UpdateHashes() recomputes the hashes
 * and empties the set, so a hash read before that call is the old one. Failing calls are checked
 * through the text gathered in m_reports.
 */
#include "Common/OrvoStringUtil.h"
#include "Shader/OrvoPass.h"
#include "engine/core/Shader/MaterialFixture.h"

namespace {

using Pass = orvotest::MaterialFixture;

TEST_F(Pass, DefaultsAndFollowingTheManagersFilling) {
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    EXPECT_FALSE(pass->IsTransparent());
    EXPECT_TRUE(pass->GetLightEnabled());
    EXPECT_EQ(pass->GetVertexColorUsage(), 3u);
    EXPECT_EQ(pass->GetCullingMode(), ORVOCULL_COUNTERCLOCKWISE);
    EXPECT_EQ(pass->GetDepthFunction(), ORVOCMPFUNC_LESS_EQUAL);
    EXPECT_EQ(pass->GetAlphaFunction(), ORVOCMPFUNC_ALWAYS_PASS);
    EXPECT_EQ(pass->GetSpecular().a, 1.0f);
    EXPECT_EQ(pass->GetSpecular().r, 0.0f);
    EXPECT_EQ(pass->GetFillingMode(), ORVOFILL_SOLID);
    // With no filling mode of its own, the pass reads the manager's default at call time, so this
    // change shows at once. After SetFillingMode() the pass keeps its own value, and the later
    // return to solid no longer reaches it.
    m_pShaders->SetDefaultFillingMode(ORVOFILL_POINT);
    EXPECT_EQ(pass->GetFillingMode(), ORVOFILL_POINT);
    pass->SetFillingMode(ORVOFILL_WIREFRAME);
    m_pShaders->SetDefaultFillingMode(ORVOFILL_SOLID);
    EXPECT_EQ(pass->GetFillingMode(), ORVOFILL_WIREFRAME);
}

TEST_F(Pass, FogOverride) {
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    pass->SetFog(ORVOFOG_LINEAR, OrvoColor(0.5f, 0, 0, 1), 0.1f, 2, 3);
    // True hands fog back to the scene settings while the stored linear mode stays. False turns
    // the override on with mode none, which switches fog off for this pass.
    pass->SetFog(true);
    EXPECT_FALSE(pass->GetFogOverride());
    EXPECT_EQ(pass->GetFogMode(), ORVOFOG_LINEAR);
    pass->SetFog(false);
    EXPECT_TRUE(pass->GetFogOverride());
    EXPECT_EQ(pass->GetFogMode(), ORVOFOG_NONE);
}

TEST_F(Pass, BlendPresets) {
    struct Case {
        ORVOBLENDTYPE preset;
        ORVOBLEND source, destination;
        ORVOBLENDOP operation;
        // The presets with source factor ORVOBLEND_SRC_ALPHA count as transparent. Modulate
        // multiplies by the destination colour and does not.
        bool transparent;
    };
    const Case cases[] = {
        {ORVOBLENDTYPE_ALPHA_BLEND, ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE_MINUS_SRC_ALPHA, ORVOBLENDOP_ADD,
         true},
        {ORVOBLENDTYPE_ADD, ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE, ORVOBLENDOP_ADD, true},
        {ORVOBLENDTYPE_SUBTRACT, ORVOBLEND_SRC_ALPHA, ORVOBLEND_ONE, ORVOBLENDOP_REV_SUBTRACT, true},
        {ORVOBLENDTYPE_MODULATE, ORVOBLEND_DEST_COLOR, ORVOBLEND_ZERO, ORVOBLENDOP_ADD, false},
    };
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    // One pass serves all rows, so a preset has to overwrite both factors and the operation left
    // by the row before. Modulate, for one, must bring the operation back from reverse subtract to
    // add.
    for (const Case& c : cases) {
        pass->SetBlending(c.preset);
        EXPECT_EQ(pass->GetSourceBlend(), c.source) << c.preset;
        EXPECT_EQ(pass->GetDestBlend(), c.destination) << c.preset;
        EXPECT_EQ(pass->GetBlendOperation(), c.operation) << c.preset;
        EXPECT_EQ(pass->IsTransparent(), c.transparent) << c.preset;
    }
    pass->SetBlending(ORVOBLENDTYPE(9));  // unknown preset: unchanged
    // Modulate was the last row of the table, so its source factor must still be in place.
    EXPECT_EQ(pass->GetSourceBlend(), ORVOBLEND_DEST_COLOR);
}

TEST_F(Pass, HashOfAnUntexturedPassFollowsItsShaderNameWithoutCase) {
    OrvoShaderPtr a = MakeShader("Common/Ground"), b = MakeShader("common/ground2");
    OrvoTechnique* ta = a->CreateTechnique();
    ta->CreatePass();
    ta->CreatePass();
    // The third pass has index 2, which goes into the top four bits of the hash: 2 << 28 =
    // 0x20000000. The name hash fills the 28 bits below.
    OrvoPass* pa = ta->CreatePass();
    // The stage has no texture, so the hash falls back on the shader's name. The name is given in
    // mixed case here and compared with the hash of its lower-case form.
    pa->CreateTextureStage();
    OrvoPass::UpdateHashes();
    EXPECT_EQ(pa->GetHash(),
              0x20000000u + (OrvoStringUtil::IHash(OrvoString("common/ground")) & 0x0FFFFFFFu));

    OrvoPass* bare = b->CreateTechnique()->CreatePass();
    OrvoPass::UpdateHashes();
    EXPECT_EQ(bare->GetHash(), 0u);  // no stages: index bits only
}

TEST_F(Pass, HashOfTexturedStagesAndItsStaleness) {
    m_pTextures->Make("grass.dds");
    m_pTextures->Make("rock.dds");
    OrvoShaderPtr shader = MakeShader("s");
    OrvoTechnique* technique = shader->CreateTechnique();
    // Takes index 0, so the pass under test gets index 1 and 0x10000000 in its hash.
    technique->CreatePass();
    OrvoPass* pass = technique->CreatePass();
    OrvoTextureStage* first = pass->CreateTextureStage();
    OrvoTextureStage* second = pass->CreateTextureStage();
    first->SetTexture(OrvoString("grass.dds"));
    second->SetTexture(OrvoString("rock.dds"));
    OrvoPass::UpdateHashes();
    // A texture name adds 14 bits. The first stage fills bits 14 to 27 and the second bits 0 to
    // 13, so the two cannot run into each other or into the index bits.
    const unsigned grass = OrvoStringUtil::Hash(OrvoString("grass.dds")) & 0x3FFF;
    const unsigned rock = OrvoStringUtil::Hash(OrvoString("rock.dds")) & 0x3FFF;
    EXPECT_EQ(pass->GetHash(), 0x10000000u + (grass << 14) + rock);

    // The same two textures in the other order must give another hash, because the stage position
    // decides the shift.
    first->SetTexture(OrvoString("rock.dds"));
    second->SetTexture(OrvoString("grass.dds"));
    EXPECT_EQ(pass->GetHash(), 0x10000000u + (grass << 14) + rock);  // stale until the update
    // Stops the test on null, since the following lines dereference the set.
    ASSERT_NE(OrvoPass::GetDirtyHashPasses(), nullptr);
    EXPECT_EQ(OrvoPass::GetDirtyHashPasses()->count(pass), 1u);
    OrvoPass::UpdateHashes();
    EXPECT_EQ(pass->GetHash(), 0x10000000u + (rock << 14) + grass);
    EXPECT_TRUE(OrvoPass::GetDirtyHashPasses()->empty());
}

TEST_F(Pass, DestroyedPassesLeaveTheDirtySet) {
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    pass->dirtyHash();
    pass->dirtyHash();
    EXPECT_EQ(OrvoPass::GetDirtyHashPasses()->count(pass), 1u);
    // Deletes the pass along with its technique. From here on the pointer serves as a lookup key
    // and must not be dereferenced.
    shader->RemoveAllTechniques();
    EXPECT_EQ(OrvoPass::GetDirtyHashPasses()->count(pass), 0u);
    OrvoPass::UpdateHashes();  // must not touch the deleted pass
}

TEST_F(Pass, StageListAndItsBounds) {
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    // An index past the end gives null and a report that names the method.
    EXPECT_EQ(pass->GetTextureStage(0), nullptr);
    EXPECT_TRUE(m_reports.Contains("Index out of bounds."));
    EXPECT_TRUE(m_reports.Contains("OrvoPass::GetTextureStage"));
    pass->CreateTextureStage();
    OrvoTextureStage* second = pass->CreateTextureStage();
    pass->RemoveTextureStage(5);
    EXPECT_EQ(pass->GetNumTextureStages(), 2u);
    // Later stages move down by one: the second stage goes from index 1 to 0 and stays the same
    // object.
    pass->RemoveTextureStage(0);
    EXPECT_EQ(pass->GetTextureStage(0), second);
}

TEST_F(Pass, ProgramsAndTheirMissingPipelines) {
    m_pPrograms->Make("vp", "vs_1_1");
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    // An empty name means no program. Reading the program then gives a null handle and a report
    // instead of a failure.
    pass->SetVertexProgram(OrvoString());
    EXPECT_FALSE(pass->HasVertexProgram());
    EXPECT_TRUE(pass->GetVertexProgram().IsNull());
    EXPECT_TRUE(m_reports.Contains("This pass does not have a vertex program assigned!"));
    pass->SetPixelProgramParameters(OrvoGpuProgramParametersSharedPtr());
    EXPECT_TRUE(m_reports.Contains("OrvoPass::SetPixelProgramParameters"));

    pass->SetVertexProgram(OrvoString("vp"));
    EXPECT_TRUE(pass->HasVertexProgram());
    EXPECT_TRUE(pass->IsProgrammable());
    EXPECT_EQ(pass->GetVertexProgram()->GetName(), OrvoString("vp"));
    // Assigning a program also gives the pass its parameters, with no separate call.
    EXPECT_FALSE(pass->GetVertexProgramParameters().IsNull());
    pass->SetVertexProgram(OrvoString());
    EXPECT_FALSE(pass->IsProgrammable());
}

TEST_F(Pass, CompileAsksForEveryProgramsSyntax) {
    m_pPrograms->Make("vp", "vs_1_1");
    m_pPrograms->Make("pp", "ps_2_0");
    // With vs_1_1 as the one registered syntax, "pp" (ps_2_0) and "vp2" (vs_3_0) are both
    // unsupported.
    m_pPrograms->AddSupportSyntax(OrvoString("vs_1_1"));
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    EXPECT_TRUE(pass->Compile());
    pass->SetVertexProgram(OrvoString("vp"));
    EXPECT_TRUE(pass->Compile());
    pass->SetPixelProgram(OrvoString("pp"));
    EXPECT_FALSE(pass->Compile());
    // Without a render system the stage count stays; the pixel program goes.
    pass->Fallback();
    EXPECT_FALSE(pass->HasPixelProgram());
    EXPECT_TRUE(pass->CheckHardwareSupport());
    // Fallback() removed the unsupported pixel program above, but it leaves an unsupported vertex
    // program in place. The pass therefore still fails the hardware check afterwards.
    m_pPrograms->Make("vp2", "vs_3_0");
    pass->SetVertexProgram(OrvoString("vp2"));
    pass->Fallback();
    EXPECT_TRUE(pass->HasVertexProgram());
    EXPECT_FALSE(pass->CheckHardwareSupport());
    EXPECT_FALSE(pass->GetVertexProgram()->CheckHardwareSupport());
}

TEST_F(Pass, DeepCopyClearsTheFogOverrideAndCopiesStagesAndPrograms) {
    m_pPrograms->Make("vp", "vs_1_1");
    m_pTextures->Make("t.dds");
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    pass->SetFog(ORVOFOG_EXP, OrvoColor(0.25f, 0.5f, 0.75f, 1), 0.5f, 1, 2);
    pass->SetDiffuse(OrvoColor(0.1f, 0.2f, 0.3f, 0.4f));
    pass->SetBlending(ORVOBLENDTYPE_ADD);
    pass->SetVertexProgram(OrvoString("vp"));
    pass->CreateTextureStage()->SetTexture(OrvoString("t.dds"));
    // The copy joins the same technique and gets the next free index, 1, not the index of its
    // source.
    OrvoPass* copy = pass->GetParent()->CreatePass(*pass);
    EXPECT_EQ(copy->GetIndex(), 1u);
    EXPECT_FALSE(copy->GetFogOverride());
    EXPECT_EQ(copy->GetFogMode(), ORVOFOG_EXP);
    EXPECT_EQ(copy->GetFogColor().g, 0.5f);
    EXPECT_EQ(copy->GetDiffuse().a, 0.4f);
    EXPECT_TRUE(copy->IsTransparent());
    ASSERT_EQ(copy->GetNumTextureStages(), 1u);
    // Stages are duplicated and belong to the new pass, while textures and programs are shared
    // through their handles.
    EXPECT_NE(copy->GetTextureStage(0), pass->GetTextureStage(0));
    EXPECT_EQ(copy->GetTextureStage(0)->GetParent(), copy);
    EXPECT_EQ(copy->GetTextureStage(0)->GetTexture().Get(), pass->GetTextureStage(0)->GetTexture().Get());
    EXPECT_EQ(copy->GetVertexProgram().Get(), pass->GetVertexProgram().Get());
    EXPECT_FALSE(copy->GetVertexProgramParameters().IsNull());
}

TEST_F(Pass, InterpolatedParametersAndTheShadersUpdate) {
    OrvoShaderPtr shader;
    OrvoPass* pass = MakePass("s", shader);
    EXPECT_FALSE(shader->IsUpdate());
    // An unknown name gives null and must not switch on updates for the shader. The first accepted
    // interpolator does.
    EXPECT_EQ(pass->SetInterpolator("no such parameter", Ramp("linear_1d", 0, 1)), nullptr);
    EXPECT_FALSE(shader->IsUpdate());

    ASSERT_NE(pass->SetInterpolator("ALPHA", Ramp("linear_1d", 0.0f, 1.0f)), nullptr);
    EXPECT_TRUE(shader->IsUpdate());
    ASSERT_NE(pass->SetInterpolator("ambient", Ramp("linear_3d", 0.0f, 1.0f)), nullptr);
    ASSERT_NE(pass->SetInterpolator("alpha_test_ref", Ramp("linear_1d", 0.0f, 100.0f)), nullptr);
    ASSERT_NE(pass->SetInterpolator("fog color", Ramp("linear_3d", 1.0f, 0.0f)), nullptr);
    pass->SetAmbient(OrvoColor(0, 0, 0, 0.75f));

    // Time 0.5 lies midway in the ramps: 0 to 1 gives 0.5, 0 to 100 gives 50, and 1 down to 0
    // gives 0.5 again.
    pass->Update(0.5f);
    EXPECT_FLOAT_EQ(pass->GetDiffuse().a, 0.5f);
    // Driving alpha leaves the red of the same colour at its default.
    EXPECT_FLOAT_EQ(pass->GetDiffuse().r, 1.0f);
    EXPECT_FLOAT_EQ(pass->GetAmbient().g, 0.5f);
    EXPECT_FLOAT_EQ(pass->GetAmbient().a, 0.75f);  // the fourth float is not driven
    EXPECT_FLOAT_EQ(pass->GetFogColor().b, 0.5f);
    // The reference is stored as the bit pattern of a float. Copying the bytes gives 50, whereas
    // converting the integer would give 1112014848.
    const unsigned bits = pass->GetAlphaReference();
    float reference;
    std::memcpy(&reference, &bits, sizeof reference);
    EXPECT_FLOAT_EQ(reference, 50.0f);
}

}  // namespace
