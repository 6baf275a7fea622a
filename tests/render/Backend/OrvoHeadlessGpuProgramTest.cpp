// GPU programs on the headless device: accepted, their code and constants kept, never run.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessGpuProgram.h"

namespace {

// The scan takes register numbers from the text alone. An explicit register(cN) places a constant,
// and one without it goes right after the constant before. Statics, samplers, macros, struct
// members and function locals yield nothing and use up no register.
TEST(HeadlessGpuPrograms, ConstantsAreReadFromTheDeclarations) {
    const char* source = R"(
        // the transforms
        float4x4 worldViewProj : register(c0);
        uniform float4 lightDir;          /* follows c3 */
        float4x3 bones[26] : register(c10);
        static const float kScale = 2.0;
        sampler2D diffuseMap;
        #define SOMETHING 1
        struct VS_OUT { float4 pos : POSITION; float4 col : COLOR0; };
        float4 tint;
        VS_OUT main(float4 pos : POSITION) { float4 local = pos; VS_OUT o; return o; }
        float3 after;
    )";
    const std::vector<OrvoHeadlessConstant> got = OrvoHeadlessScanConstants(source, std::strlen(source));
    struct Expected {
        const char* name;
        unsigned int index, count;
    };
    // Worked through: worldViewProj fills c0 to c3, so lightDir lands on 4. A float4x3 takes 3
    // registers, so bones needs 26 * 3 = 78, c10 to c87, which puts tint on 88 and after on 89.
    const Expected expected[] = {
        {"worldViewProj", 0, 4}, {"lightDir", 4, 1}, {"bones", 10, 78}, {"tint", 88, 1}, {"after", 89, 1}};
    // Must hold before the loop, which uses the index of a found constant to read the expected
    // table.
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, expected[i].name);
        EXPECT_EQ(got[i].registerIndex, expected[i].index) << got[i].name;
        EXPECT_EQ(got[i].registerCount, expected[i].count) << got[i].name;
    }
    // Broken text gives what it can and never reads past its end.
    const char* broken = "float4 a : register(c";
    // The declaration counts even though its register clause is cut off.
    EXPECT_EQ(OrvoHeadlessScanConstants(broken, std::strlen(broken)).size(), 1u);
    EXPECT_TRUE(OrvoHeadlessScanConstants(nullptr, 10).empty());
    // A comment that is not closed runs to the end of the text, so nothing is found.
    EXPECT_TRUE(OrvoHeadlessScanConstants("/* open", 7).empty());
}

TEST(HeadlessGpuPrograms, SyntaxesFollowTheProgramVersions) {
    struct Case {
        unsigned int vertex, pixel;
        std::vector<std::string> expected;
    };
    // The high byte of a version is the major number and the low byte the minor: 0x0104 is 1.4.
    // The list holds the syntaxes up to that version, vertex before pixel, and zero for both gives
    // an empty list.
    const Case cases[] = {
        {0, 0, {}},
        {0x0101, 0x0104, {"vs_1_1", "ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4"}},
        {0x0300,
         0x0200,
         {"vs_1_1", "vs_2_0", "vs_2_x", "vs_3_0", "ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "ps_2_0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(OrvoHeadlessSupportedSyntaxes(c.vertex, c.pixel), c.expected);
}

TEST(HeadlessGpuPrograms, ProgramsCompileKeepTheirCodeAndBind) {
    OrvoHeadlessSettings settings;
    settings.nVertexVersion = 0x0200;
    settings.nPixelVersion = 0x0104;
    // The programs below are declared after the back end, so their pointers are released before it
    // is destroyed.
    OrvoHeadlessBackend backend(settings);
    OrvoGpuProgramManager& manager = OrvoGpuProgramManager::GetSingleton();
    EXPECT_TRUE(manager.IsSyntaxSupport("vs_2_0"));
    EXPECT_FALSE(manager.IsSyntaxSupport("vs_3_0"));
    // Syntax names are matched by case.
    EXPECT_FALSE(manager.IsSyntaxSupport("VS_2_0"));

    OrvoNameValuePairList pixel;
    pixel[OrvoString("type")] = OrvoString("pixel");
    OrvoGpuProgramPtr asmProgram(manager.Create("tint_ps", "", nullptr, &pixel));
    ASSERT_FALSE(asmProgram.IsNull());
    EXPECT_EQ(asmProgram->GetType(), ORVOGPUPROGRAMTYPE_PIXEL);
    asmProgram->SetSyntax("ps_1_4");
    asmProgram->SetSource("ps_1_4\nmov r0, v0\n");
    asmProgram->Compile();
    EXPECT_TRUE(asmProgram->IsCompiled());
    EXPECT_EQ(static_cast<OrvoHeadlessGpuProgram*>(asmProgram.Get())->GetCode(), "ps_1_4\nmov r0, v0\n");

    // Without a parameter list this program comes out as a vertex program; the one above needed
    // its "type" entry to become a pixel program.
    OrvoGpuProgramPtr skin(manager.Create("_vs_1_1_skin_calc_", "", nullptr, nullptr));
    EXPECT_EQ(skin->GetType(), ORVOGPUPROGRAMTYPE_VERTEX);
    skin->SetSyntax("vs_2_0");
    OrvoHighLevelGpuProgram* hl = skin->CreateHighLevelProgram("hlsl");
    ASSERT_NE(hl, nullptr);
    EXPECT_EQ(skin->CreateHighLevelProgram("hlsl"), hl);
    EXPECT_EQ(skin->CreateHighLevelProgram("glsl"), nullptr);  // no such pipeline
    // Asked for again after the refused language, so that the steps below do not rest on the
    // earlier pointer.
    hl = skin->CreateHighLevelProgram("hlsl");
    ASSERT_NE(hl, nullptr);
    hl->SetEntry("main");
    // viewProj has no register clause and takes c0 to c3, and bones is pinned to c4, the index
    // looked up below.
    hl->SetSource(
        "float4x4 viewProj; float4x3 bones[20] : register(c4); float4 main() : POSITION { return 0; }");
    skin->Compile();
    EXPECT_TRUE(skin->IsCompiled());
    // The source was given to the high level program, yet compiling leaves its text in the program
    // that owns it.
    EXPECT_NE(static_cast<OrvoHeadlessGpuProgram*>(skin.Get())->GetCode().find("bones"), std::string::npos);
    OrvoGpuProgramParametersSharedPtr params = skin->CreateParameters();
    ASSERT_FALSE(params.IsNull());
    const unsigned int* bones = params->GetNameIndexMap().Find(OrvoString("bones"));
    ASSERT_NE(bones, nullptr);
    EXPECT_EQ(*bones, 4u);

    // The render system keeps what is bound and runs nothing.
    OrvoHeadlessRenderSystem* rs = backend.GetRenderSystem();
    rs->BindGpuProgram(skin.Get());
    rs->BindGpuProgramParameters(0, params.Get());
    EXPECT_EQ(rs->GetLastBoundProgram(), skin.Get());
    EXPECT_EQ(rs->GetBoundParameters(0), params.Get());
    EXPECT_TRUE(rs->IsProgramBound(0));
    // Unbinding drops the parameters along with the program.
    rs->UnbindGpuProgram(0);
    EXPECT_FALSE(rs->IsProgramBound(0));
    EXPECT_EQ(rs->GetBoundParameters(0), nullptr);
}

}  // namespace
