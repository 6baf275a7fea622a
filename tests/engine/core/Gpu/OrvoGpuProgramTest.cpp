/*
 * Exercises the life of a GPU program: compiling from source, from a file or through an attached
 * high-level program, handing out parameter sets, and use through a pipeline. Fakes stand in for
 * the graphics back end and count loads, builds and compiles, so the tests can tell a repeated
 * call that does nothing from one that does the work again. The high-level manager creates
 * programs by language, and the low-level program holds at most one of them at a time.
 */
#include <gtest/gtest.h>

#include "Gpu/OrvoGpuProgram.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Gpu/OrvoGpuProgramPipeline.h"
#include "Math/OrvoVector.h"
#include "engine/core/Shader/MaterialTestTypes.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::FakeHighLevelProgram;
using orvotest::FakeProgram;

class GpuProgramTest : public ::testing::Test {
protected:
    GpuProgramTest() {
        // Just these two languages are registered. The tests rely on any other, such as glsl,
        // having no pipeline.
        m_highLevel.RegisterPipeline(OrvoString("hlsl"), &FakeHighLevelProgram::Make, nullptr);
        m_highLevel.RegisterPipeline(OrvoString("cg"), &FakeHighLevelProgram::Make, nullptr);
    }
    orvotest::FakeProgramManager m_programs;
    OrvoHighLevelGpuProgramManager m_highLevel;
    orvotest::ReportCapture m_reports;
};

TEST_F(GpuProgramTest, CompileRunsOnceAndNeedsSource) {
    FakeProgram* program = m_programs.Make("p", "vs_1_1");
    program->Compile();
    // A Compile without anything to compile does not use up the program's one run: the call after
    // SetSource still succeeds.
    EXPECT_FALSE(program->IsCompiled());  // no source, no high-level program
    EXPECT_EQ(program->m_nLoads, 0);

    program->SetSource(OrvoString("mov oPos, v0"));
    program->Compile();
    EXPECT_TRUE(program->IsCompiled());
    EXPECT_EQ(program->m_strLoaded, "mov oPos, v0");
    // Once compiled, a program keeps what it loaded. The new text does not mark it for another
    // compile, so the load count stays at 1.
    program->SetSource(OrvoString("changed"));
    program->Compile();
    EXPECT_EQ(program->m_nLoads, 1);

    FakeProgram* failing = m_programs.Make("q", "vs_1_1");
    failing->m_bSucceed = false;
    failing->SetSource(OrvoString("bad"));
    failing->Compile();
    EXPECT_FALSE(failing->IsCompiled());
}

TEST_F(GpuProgramTest, SourceFileWithoutGroupsFailsQuietly) {
    FakeProgram* program = m_programs.Make("p", "vs_1_1");
    program->SetSourceFile(OrvoString("skin.vsh"));
    EXPECT_TRUE(program->IsCompileFromFile());
    program->Compile();
    EXPECT_FALSE(program->IsCompiled());
    // The failure comes before the load step, so the fake is never handed an empty source.
    EXPECT_EQ(program->m_nLoads, 0);
    // Giving the source as text switches the program back from compiling from a file.
    program->SetSource(OrvoString("text"));
    EXPECT_FALSE(program->IsCompileFromFile());
}

TEST_F(GpuProgramTest, HighLevelProgramPerLanguage) {
    FakeProgram* program = m_programs.Make("skin", "vs_2_0");
    // An empty language asks for the program already attached. There is none yet, so the answer is
    // null; further down the same call returns the hlsl one.
    EXPECT_EQ(program->CreateHighLevelProgram(OrvoString()), nullptr);
    OrvoHighLevelGpuProgram* hlsl = program->CreateHighLevelProgram(OrvoString("hlsl"));
    ASSERT_NE(hlsl, nullptr);
    EXPECT_EQ(hlsl->GetLanguage(), OrvoString("hlsl"));
    EXPECT_EQ(hlsl->GetName(), OrvoString("skin"));
    EXPECT_EQ(program->CreateHighLevelProgram(OrvoString("hlsl")), hlsl);
    EXPECT_EQ(program->CreateHighLevelProgram(OrvoString()), hlsl);
    EXPECT_EQ(m_highLevel.GetResources().size(), 1u);

    // Asking for another language replaces the attached program instead of adding a second one
    // under the same name.
    OrvoHighLevelGpuProgram* cg = program->CreateHighLevelProgram(OrvoString("cg"));
    ASSERT_NE(cg, nullptr);
    EXPECT_EQ(m_highLevel.GetResources().size(), 1u);  // the hlsl one left its manager
    EXPECT_EQ(m_highLevel.Get(OrvoString("skin"), OrvoString()).Get(), cg);

    // A language without a pipeline still detaches the current program: the cg one is gone from
    // its manager and nothing takes its place. No creation failure is reported, unlike in the test
    // that calls the manager directly.
    EXPECT_EQ(program->CreateHighLevelProgram(OrvoString("glsl")), nullptr);  // no pipeline
    EXPECT_FALSE(program->HasHighLevelProgram());
    EXPECT_TRUE(m_highLevel.GetResources().empty());
    EXPECT_FALSE(m_reports.Contains("Failed to create"));
}

TEST_F(GpuProgramTest, HighLevelManagerNeedsALanguage) {
    // With no parameter list there is no language to choose a pipeline by, so creation fails and
    // is reported.
    OrvoResourcePtr made = m_highLevel.Create(OrvoString("x"), OrvoString(), nullptr, nullptr);
    EXPECT_TRUE(made.IsNull());
    EXPECT_TRUE(m_reports.Contains("Failed to create GPU program named 'x'!"));
}

TEST_F(GpuProgramTest, HighLevelCompileHandsCodeToTheProgram) {
    FakeProgram* program = m_programs.Make("skin", "vs_2_0");
    FakeHighLevelProgram* hl =
        static_cast<FakeHighLevelProgram*>(program->CreateHighLevelProgram(OrvoString("hlsl")));
    hl->SetSource(OrvoString("float4 main() : POSITION"));
    hl->SetEntry(OrvoString("main"));
    // The low-level Compile drives the high-level one, which gets this program as its target and
    // supplies what is loaded. The program itself was never given a source.
    program->Compile();
    EXPECT_TRUE(program->IsCompiled());
    EXPECT_EQ(hl->m_strCode, "float4 main() : POSITION");
    EXPECT_EQ(hl->m_pTarget, program);
    EXPECT_EQ(program->m_strLoaded, "<high-level>");
    // Neither side repeats the work once it is done, whether asked through the program or
    // directly.
    program->Compile();
    hl->Compile(program);
    EXPECT_EQ(hl->m_nCompiles, 1);
    EXPECT_EQ(hl->m_nBuilds, 1);
}

TEST_F(GpuProgramTest, ParameterSetsStartFromTheDefaults) {
    FakeProgram* program = m_programs.Make("p", "vs_1_1");
    // This is a reference to the program's own pointer, and later calls return the same one.
    // Values written through it are therefore what CreateParameters starts from.
    OrvoGpuProgramParametersSharedPtr& defaults = program->GetDefaultParameters();
    EXPECT_EQ(&program->GetDefaultParameters(), &defaults);
    defaults->SetConstant(2u, OrvoVec4(1, 2, 3, 4));
    OrvoGpuProgramParametersSharedPtr a = program->CreateParameters();
    OrvoGpuProgramParametersSharedPtr b = program->CreateParameters();
    ASSERT_EQ(a->GetFloatConstants().size(), 1u);
    EXPECT_NE(a.Get(), b.Get());
    // The block starts at register 2, so element 3 is that register's fourth component.
    EXPECT_EQ(a->GetFloatConstants().front()->pData[3], 4.0f);

    // With a high-level program, the set carries the constant names it populates.
    FakeProgram* shaded = m_programs.Make("s", "vs_2_0");
    shaded->CreateHighLevelProgram(OrvoString("hlsl"))->SetSource(OrvoString("code"));
    // Nothing here calls Compile: asking for a parameter set is enough to get the high-level
    // program compiled.
    OrvoGpuProgramParametersSharedPtr named = shaded->CreateParameters();
    EXPECT_EQ(named->GetIndexByName(OrvoString("scale")), 3u);
    EXPECT_TRUE(shaded->GetHighLevelProgram()->IsCompiled());
}

TEST_F(GpuProgramTest, PipelineKeepsOrReplacesParameters) {
    m_programs.Make("p", "vs_1_1");
    OrvoGpuProgramPipeline pipeline;
    // The second argument says whether to replace the parameters. With false, naming the same
    // program again keeps the set and the values in it; with true the pipeline gets a new set.
    pipeline.SetProgram(OrvoString("p"), false);
    ASSERT_FALSE(pipeline.GetParameters().IsNull());
    OrvoGpuProgramParameters* first = pipeline.GetParameters().Get();
    pipeline.SetProgram(OrvoString("p"), false);
    EXPECT_EQ(pipeline.GetParameters().Get(), first);
    pipeline.SetProgram(OrvoString("p"), true);
    EXPECT_NE(pipeline.GetParameters().Get(), first);
    EXPECT_EQ(pipeline.GetProgramName(), OrvoString("p"));

    // A copied pipeline shares both the program and the parameter set, so a change made through
    // one shows in the other, as the hardware support flag does below.
    OrvoGpuProgramPipeline copy(pipeline);
    EXPECT_EQ(copy.GetProgram().Get(), pipeline.GetProgram().Get());
    EXPECT_EQ(copy.GetParameters().Get(), pipeline.GetParameters().Get());

    copy.SetHardwareSupport(false);
    EXPECT_FALSE(pipeline.GetProgram()->CheckHardwareSupport());

    OrvoGpuProgramPipeline missing;
    // An unknown name leaves the pipeline empty, and the name it reports is empty too, not the one
    // asked for.
    missing.SetProgram(OrvoString("nothing"), true);
    EXPECT_TRUE(missing.GetProgram().IsNull());
    EXPECT_TRUE(missing.GetParameters().IsNull());
    EXPECT_EQ(missing.GetProgramName(), OrvoString());
}

TEST_F(GpuProgramTest, SyntaxSupportIsCaseSensitive) {
    m_programs.AddSupportSyntax(OrvoString("vs_1_1"));
    // Adding a syntax a second time changes nothing; the list keeps one entry.
    m_programs.AddSupportSyntax(OrvoString("vs_1_1"));
    EXPECT_TRUE(m_programs.IsSyntaxSupport(OrvoString("vs_1_1")));
    EXPECT_FALSE(m_programs.IsSyntaxSupport(OrvoString("VS_1_1")));
    EXPECT_EQ(m_programs.GetSupportSyntax().size(), 1u);
}

}  // namespace
