/*
 * Checks how a shader picks and compiles its techniques, keeps time, chooses a level of detail,
 * adds and removes the skin vertex program, and copies itself. Hardware support is steered by
 * program syntaxes: a pass whose pixel program has a syntax not registered through
 * AddSupportSyntax() makes its technique unsupported. GetBestTechnique() compiles on demand, and
 * the result holds until a technique is removed. Time enters through shader->Update(dt), which is
 * gated by a global cycle number that the static OrvoShader::Update() advances.
 */
#include "Shader/OrvoShader.h"
#include "engine/core/Shader/MaterialFixture.h"

namespace {

class Shader : public orvotest::MaterialFixture {
protected:
    // A technique whose one pass needs a pixel program of the given syntax.
    OrvoTechnique* AddTechnique(OrvoShaderPtr& shader, const char* syntax) {
        OrvoTechnique* technique = shader->CreateTechnique();
        OrvoPass* pass = technique->CreatePass();
        // Null leaves the pass without programs, so its technique is supported whatever syntaxes
        // are registered.
        if (syntax) {
            const OrvoString name = OrvoString("pp_") + syntax;
            // Techniques asking for the same syntax share one program, so it is made on the first
            // request and found by name afterwards.
            if (m_pPrograms->Get(name, OrvoString()).IsNull()) m_pPrograms->Make(name.c_str(), syntax);
            pass->SetPixelProgram(name);
        }
        return technique;
    }
};

TEST_F(Shader, DefaultShaderHasOneTechniquePassAndStage) {
    OrvoShaderPtr shader = m_pShaders->GetDefaultShader();
    ASSERT_FALSE(shader.IsNull());
    EXPECT_EQ(shader->GetName(), OrvoString("Default"));
    ASSERT_EQ(shader->GetNumTechniques(), 1u);
    ASSERT_EQ(shader->GetTechnique(0)->GetNumPasses(), 1u);
    EXPECT_EQ(shader->GetTechnique(0)->GetPass(0)->GetNumTextureStages(), 1u);
    EXPECT_TRUE(shader->GetReceiveShadows());
    EXPECT_EQ(m_pShaders->GetDefaultTextureFiltering(ORVOFILTEROP_MIP), ORVOFTTYPE_POINT);
    m_pShaders->SetDefaultTextureFiltering(ORVOTEXTUREFILTER(4));
    EXPECT_EQ(m_pShaders->GetDefaultTextureFiltering(ORVOFILTEROP_MAG), ORVOFTTYPE_LINEAR);
    EXPECT_EQ(m_pShaders->GetDefaultTextureFiltering(ORVOFILTEROP(3)), ORVOFTTYPE_NONE);
}

TEST_F(Shader, BestTechniqueIsTheFirstSupportedOrTheFallenBackLast) {
    m_pPrograms->AddSupportSyntax(OrvoString("ps_2_0"));
    OrvoShaderPtr shader = MakeShader("s");
    AddTechnique(shader, "ps_3_0");
    OrvoTechnique* second = AddTechnique(shader, "ps_2_0");
    AddTechnique(shader, nullptr);
    // The first technique fails because ps_3_0 is not registered. The second wins over the third,
    // which is supported too, because the order of creation decides.
    EXPECT_EQ(shader->GetBestTechnique(), second);
    EXPECT_EQ(shader->GetNumSupportedTechniques(), 2u);

    OrvoShaderPtr none = MakeShader("n");
    AddTechnique(none, "ps_3_0");
    OrvoTechnique* last = AddTechnique(none, "ps_3_0");
    // With nothing supported, the last technique is put through the fallback. Losing its pixel
    // program is what makes it supported.
    EXPECT_EQ(none->GetBestTechnique(), last);
    EXPECT_TRUE(last->IsSupport());
    EXPECT_FALSE(last->GetPass(0)->HasPixelProgram());  // trimmed by the fallback

    OrvoShaderPtr empty = MakeShader("e");
    // A shader without techniques has no best one, and the calls below must cope with the empty
    // list. Its own clock and skin flag still change.
    EXPECT_EQ(empty->GetBestTechnique(), nullptr);
    empty->EnableUpdate(true);
    empty->Update(1.0f);
    empty->SetCurrentFrame(3);
    empty->AddSkinVertexShader();
    EXPECT_TRUE(empty->IsSkinVertexShaderAdded());
    EXPECT_FLOAT_EQ(empty->GetTickCount(), 1.0f);
}

TEST_F(Shader, CompiledOnceUntilATechniqueIsRemoved) {
    OrvoShaderPtr shader = MakeShader("s");
    OrvoTechnique* first = AddTechnique(shader, nullptr);
    // This call compiles the shader while it has a single technique.
    EXPECT_EQ(shader->GetBestTechnique(), first);
    OrvoTechnique* later = AddTechnique(shader, nullptr);
    EXPECT_FALSE(shader->NeedsCompile());
    EXPECT_EQ(shader->GetNumSupportedTechniques(), 1u);  // the new one is not examined
    shader->RemoveTechnique(7);
    EXPECT_TRUE(m_reports.Contains("OrvoShader::RemoveTechnique"));
    EXPECT_EQ(shader->GetNumTechniques(), 2u);
    // Removal, unlike adding, asks for a new compile. It also moves the later technique to index
    // 0, and the next GetBestTechnique() call finds it there.
    shader->RemoveTechnique(0);
    EXPECT_TRUE(shader->NeedsCompile());
    EXPECT_EQ(shader->GetBestTechnique(), later);
    EXPECT_EQ(shader->GetTechnique(4), nullptr);
}

TEST_F(Shader, UpdateRunsOncePerCycle) {
    OrvoShaderPtr shader = MakeShader("s");
    OrvoPass* pass = AddTechnique(shader, nullptr)->GetPass(0);
    ASSERT_NE(pass->SetInterpolator("alpha", Ramp("linear_1d", 0.0f, 1.0f)), nullptr);
    // Opens a new cycle. The shader steps once per cycle, so the second Update(0.25f) below is
    // ignored and the time is 0.25, not 0.5.
    OrvoShader::Update();
    shader->Update(0.25f);
    shader->Update(0.25f);
    EXPECT_FLOAT_EQ(shader->GetTickCount(), 0.25f);
    EXPECT_FLOAT_EQ(pass->GetDiffuse().a, 0.25f);
    // Another cycle lets the next step through: 0.25 + 0.25 = 0.5.
    OrvoShader::Update();
    shader->Update(0.25f);
    EXPECT_FLOAT_EQ(pass->GetDiffuse().a, 0.5f);

    // The shader passes the new time on to its passes, but the interpolators do not run until the
    // next update.
    shader->SetCurrentTime(0.0f);
    EXPECT_EQ(pass->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(pass->GetDiffuse().a, 0.5f);  // no values written by setting the time
}

TEST_F(Shader, UpdateCycleWrapsAndEnablingKeepsTheCycle) {
    while (OrvoShader::GetGlobalUpdateID() != 65535) OrvoShader::Update();
    // The number wraps from 65535 to 1 and skips 0, the value of a freshly enabled shader. If a
    // cycle were numbered 0, such a shader would look as if it had already been updated in it.
    OrvoShader::Update();
    EXPECT_EQ(OrvoShader::GetGlobalUpdateID(), 1);

    OrvoShaderPtr shader = MakeShader("s");
    shader->EnableUpdate(true);
    EXPECT_EQ(shader->GetUpdateID(), 0);
    // Six cycles take the global number from 1 to 7, and the shader picks up 7 in its own
    // Update().
    for (int i = 0; i < 6; ++i) OrvoShader::Update();
    shader->Update(0.0f);
    EXPECT_EQ(shader->GetUpdateID(), 7);
    // Enabling a shader that is already enabled must not reset its number, or it could step twice
    // in one cycle. Switching off and on again does reset it to 0.
    shader->EnableUpdate(true);
    EXPECT_EQ(shader->GetUpdateID(), 7);
    shader->EnableUpdate(false);
    EXPECT_FALSE(shader->IsUpdate());
    shader->EnableUpdate(true);
    EXPECT_EQ(shader->GetUpdateID(), 0);
}

TEST_F(Shader, LODByDistance) {
    OrvoShaderPtr shader = MakeShader("s");
    // Without distances the level is 0.
    EXPECT_EQ(shader->GetLOD(5.0f), 0u);
    OrvoArray<float> distances;
    distances.Append(10);
    distances.Append(20);
    distances.Append(30);
    shader->SetLODDistances(distances);
    // 5 is below the first distance, so level 0. 15 lies between 10 and 20, so level 1. 30 and 100
    // both give 2, the last index of the three distances, and the level goes no higher.
    const float at[] = {5, 15, 30, 100};
    const unsigned lod[] = {0, 1, 2, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shader->GetLOD(at[i]), lod[i]) << at[i];
}

TEST_F(Shader, SkinProgramOnlyOnPassesWithoutTheirOwn) {
    m_pPrograms->Make(OrvoShader::kSkinVertexProgram, "vs_1_1");
    m_pPrograms->Make("own", "vs_1_1");
    OrvoShaderPtr shader = MakeShader("s");
    OrvoTechnique* technique = shader->CreateTechnique();
    OrvoPass* plain = technique->CreatePass();
    OrvoPass* own = technique->CreatePass();
    own->SetVertexProgram(OrvoString("own"));
    shader->AddSkinVertexShader();
    // Adding is not counted: after two adds, the single DelSkinVertexShader() below is enough to
    // remove the program.
    shader->AddSkinVertexShader();
    EXPECT_EQ(plain->GetVertexProgram()->GetName(), OrvoString(OrvoShader::kSkinVertexProgram));
    EXPECT_TRUE(plain->IsAddSkinVertexShader());
    EXPECT_FALSE(own->IsAddSkinVertexShader());
    EXPECT_EQ(own->GetVertexProgram()->GetName(), OrvoString("own"));
    // Passes flagged by the add lose their program. The other pass was never flagged, so its own
    // program survives.
    shader->DelSkinVertexShader();
    EXPECT_FALSE(plain->HasVertexProgram());
    EXPECT_EQ(own->GetVertexProgram()->GetName(), OrvoString("own"));
}

TEST_F(Shader, CloneReusesAnExistingShaderOfThatName) {
    OrvoShaderPtr source = MakeShader("src");
    // The shininess marks this technique, so the test can recognise its copy at index 0.
    AddTechnique(source, nullptr)->GetPass(0)->SetShininess(7.0f);
    AddTechnique(source, nullptr);
    OrvoShaderPtr existing = MakeShader("copy");
    AddTechnique(existing, nullptr);
    // A shader of that name already exists, so it is refilled: its one technique is replaced by
    // the two of the source, giving 2 and not 3. The pointer held in "existing" stays valid.
    OrvoShaderPtr copy = source->Clone(OrvoString("copy"), false, OrvoString());
    EXPECT_EQ(copy.Get(), existing.Get());
    ASSERT_EQ(copy->GetNumTechniques(), 2u);
    EXPECT_EQ(copy->GetTechnique(0)->GetPass(0)->GetShininess(), 7.0f);
    EXPECT_EQ(copy->GetTechnique(0)->GetParent(), copy.Get());
    EXPECT_NE(copy->GetTechnique(0)->GetPass(0), source->GetTechnique(0)->GetPass(0));

    // No shader has this name yet, so a new one is made. With true, the last argument becomes its
    // group.
    OrvoShaderPtr fresh = source->Clone(OrvoString("fresh"), true, OrvoString("G"));
    EXPECT_EQ(fresh->GetGroup(), OrvoString("G"));
    EXPECT_EQ(fresh->GetNumTechniques(), 2u);
    // Cloning onto itself keeps its techniques.
    EXPECT_EQ(source->Clone(OrvoString("src"), false, OrvoString()).Get(), source.Get());
    // Clearing the target before copying would empty the source when both are the same shader, so
    // that case must leave the techniques alone.
    EXPECT_EQ(source->GetNumTechniques(), 2u);
}

TEST_F(Shader, TechniqueCopiesAndPassIndices) {
    OrvoShaderPtr shader = MakeShader("s");
    OrvoTechnique* technique = shader->CreateTechnique();
    technique->SetLOD(3);
    for (int i = 0; i < 3; ++i) technique->CreatePass();
    technique->GetPass(0)->SetBlending(ORVOBLENDTYPE_ADD);
    EXPECT_TRUE(technique->IsTransparent());
    OrvoTechnique* copy = shader->CreateTechnique(*technique);
    EXPECT_EQ(copy->GetLOD(), 3u);
    // The level and the passes are copied, but support is not claimed before a compile has
    // examined the copy.
    EXPECT_FALSE(copy->IsSupport());
    EXPECT_EQ(copy->GetNumPasses(), 3u);
    // The remaining passes move down in the list but keep the indices they were created with, so
    // position 0 now holds index 1.
    technique->RemovePass(0);
    EXPECT_EQ(technique->GetPass(0)->GetIndex(), 1u);
    EXPECT_EQ(technique->GetPass(1)->GetIndex(), 2u);
    technique->RemovePass(9);
    EXPECT_TRUE(m_reports.Contains("OrvoTechnique::RemovePass"));
    technique->RemoveAllPasses();
    // With no passes left to ask, both questions are answered with false.
    EXPECT_FALSE(technique->IsTransparent());
    EXPECT_FALSE(technique->IsDepthTest());
}

}  // namespace
