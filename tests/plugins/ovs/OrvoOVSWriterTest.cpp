// The shader-script writer. Every construct of the format makes a round trip: a script is read
// through the real plug-in, written, and the text read again by a fresh engine must give the
// same shaders and write the same text. The document's layout and the writer's checks are
// tested on shaders built in code.

#include <gtest/gtest.h>

#include <string>

#include "Common/OrvoAssert.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "plugins/ovs/OvsEngine.h"

namespace {

using ovstest::Describe;
using ovstest::Engine;

// Two kinds of test drive the exporter. Tables of small scripts go through RoundTrip, which nests
// the text with Wrapped, imports and exports it in one Engine, does the same with the exported
// text in a second Engine, then compares the Describe results, the two exports and the expected
// lines. The other tests build sources, shaders, passes and programs through the manager
// singletons and look at the exported text and the engine's reports. Two engines are not alive at
// the same time in a test, so what passes from one to the next is held in strings declared outside
// the engine's block.
enum Wrap { RAW, PASS, STAGE };

// Puts the text on its own lines at the depth its attributes need: PASS opens three blocks around
// it and STAGE four, with as many closing braces after it, while RAW returns it unchanged for
// scripts that bring their own blocks. The line breaks around the text mean a table entry such as
// "fill point" needs none of its own at either end.
std::string Wrapped(Wrap wrap, const std::string& text) {
    if (wrap == PASS) return "shader S\n{\ntechnique\n{\npass\n{\n" + text + "\n}\n}\n}\n";
    if (wrap == STAGE) return "shader S\n{\ntechnique\n{\npass\n{\nstage\n{\n" + text + "\n}\n}\n}\n}\n";
    return text;
}

// RoundTrip creates these in both engines before it imports. A new table row that names another
// texture needs an entry here. The scripts do not name flame00.dds to flame03.dds directly: they
// ask for flame.dds with 4 frames.
const std::vector<std::string> kTextures = {"tex.dds",     "a.tga",       "b.tga",       "c.tga",
                                            "x0.png",      "x1.png",      "flame00.dds", "flame01.dds",
                                            "flame02.dds", "flame03.dds", "vol.dds"};

// One table row. A piece of the written list that starts with '!' is text the export must not
// contain anywhere; the other pieces must each be a whole line of it. The order of the pieces is
// not checked, and '|' cannot be part of an expected line.
struct Trip {
    Wrap wrap;
    std::string text;
    std::string written;  // lines the first export holds, separated by '|'
};

// Whether the text holds the line, after its indentation.
bool HasLine(const std::string& text, const std::string& line) {
    // The line break is part of the search, so a line that goes on after the wanted text does not
    // match, and blanks at its end count. A match is accepted at the start of the text or after a
    // tab or line break: "linear_1d" is not found in "rotate linear_1d", where a space precedes
    // it. A rejected match moves the search on by one character, because the real line may come
    // later.
    for (size_t at = text.find(line + "\r\n"); at != std::string::npos; at = text.find(line + "\r\n", at + 1))
        if (at == 0 || text[at - 1] == '\t' || text[at - 1] == '\n') return true;
    return false;
}

// Reads the script, writes it, reads that in a fresh engine and writes again.
void RoundTrip(const orvotest::TempFolder& root, const Trip& trip, const char* language = nullptr) {
    const std::string script = Wrapped(trip.wrap, trip.text);
    std::string first, again, before, after;
    {
        // The source pointer is declared after the engine in this block and is therefore released
        // before it. The strings filled here are declared outside, as they have to outlive both.
        Engine engine(root);
        engine.MakeTextures(kTextures);
        // The language has to be there before the import, and in both engines, or the two would
        // not read the program under equal conditions.
        if (language) engine.AddLanguage(language);
        OrvoShaderSourcePtr source = engine.Import("c.ovs", script);
        // A failed ASSERT leaves this function but not the test that called it, so the remaining
        // rows of the table still run.
        ASSERT_FALSE(source.IsNull());
        EXPECT_EQ(engine.Console(), "") << script;
        // The description is taken before the export in both engines, so the two are compared at
        // the same point.
        before = Describe(source);
        first = engine.Export(source);
    }
    {
        Engine engine(root);
        engine.MakeTextures(kTextures);
        if (language) engine.AddLanguage(language);
        OrvoShaderSourcePtr source = engine.Import("c.ovs", first);
        ASSERT_FALSE(source.IsNull());
        EXPECT_EQ(engine.Console(), "") << first;
        after = Describe(source);
        again = engine.Export(source);
    }
    // The given script is not compared with the first export, because the writer may spell it
    // differently: "fog off" stays as it is, but "fog exp 1 0.5 0.25 0.125" comes back with six
    // decimals. What must hold is that the shaders are equal and that writing the exported text
    // again changes nothing.
    EXPECT_EQ(before, after) << script << "\nwritten as\n" << first;
    EXPECT_EQ(first, again);
    size_t start = 0;
    // Cuts the list at each '|'. For "fill wireframe|shade flat" the first piece runs from 0 to 14
    // and the next starts at 15. The last piece ends at the size of the list, which puts start one
    // past it and stops the loop.
    while (start < trip.written.size()) {
        size_t end = trip.written.find('|', start);
        if (end == std::string::npos) end = trip.written.size();
        const std::string line = trip.written.substr(start, end - start);
        // Unwanted text is searched as a plain substring, not as a line, so "!blend" rejects every
        // form of the attribute and also a word such as alpha_blend elsewhere in the export.
        if (line[0] == '!')
            EXPECT_EQ(first.find(line.substr(1)), std::string::npos) << line << " in\n" << first;
        else
            EXPECT_TRUE(HasLine(first, line)) << line << " in\n" << first;
        start = end + 1;
    }
}

// Each test gets a new fixture object and with it its own folder. The engines within one test
// share that folder and use the script name c.ovs again and again.
class Writer : public ::testing::Test {
protected:
    orvotest::TempFolder m_root;
};

TEST_F(Writer, PassAttributesMakeTheRoundTrip) {
    // Some rows expect more than a copy. "blend one zero" must leave no blend line at all, and a
    // separate alpha_test_ref is folded into the test, so "less 10" followed by 64 is written as
    // "less 64". Colours and fog are expected with six decimals, depth_bias in short form. A
    // colour whose alpha was not given keeps three numbers, and specular keeps the four or five it
    // was read with.
    const Trip trips[] = {
        {PASS, "fill point", "fill point"},
        {PASS, "fill wireframe\nshade flat\ncull clockwise\nlight off",
         "fill wireframe|shade flat|cull clockwise|light off"},
        {PASS, "shade phong\ncull none", "shade phong|cull none"},
        {PASS, "fog exp 1 0.5 0.25 0.125", "fog exp 1.000000 0.500000 0.250000 0.125000"},
        {PASS, "fog exp2 1 1 1 2", "fog exp2 1.000000 1.000000 1.000000 2.000000"},
        {PASS, "fog linear 0.5 0.5 0.5 10 100", "fog linear 0.500000 0.500000 0.500000 10.000000 100.000000"},
        {PASS, "fog off", "fog off"},
        {PASS, "ambient 0.5 0.5 0.5 0.25\ndiffuse vertexspecular\nemissive 0 0 0.5",
         "ambient 0.500000 0.500000 0.500000 0.250000|diffuse vertexspecular|emissive 0.000000 0.000000 "
         "0.500000"},
        {PASS, "ambient 0.5 0.5 0.5", "ambient 0.500000 0.500000 0.500000"},
        {PASS, "specular 1 1 1 20", "specular 1.000000 1.000000 1.000000 20.000000"},
        {PASS, "specular 1 1 1 0.5 20", "specular 1.000000 1.000000 1.000000 0.500000 20.000000"},
        {PASS, "specular vertexcolor 20", "specular vertexcolor 20.000000"},
        {PASS, "specular vertexspecular 8", "specular vertexspecular 8.000000"},
        {PASS, "blend alpha_blend", "blend alpha_blend"},
        {PASS, "blend add", "blend add"},
        {PASS, "blend modulate", "blend modulate"},
        {PASS, "blend subtract", "blend subtract"},
        {PASS, "blend src_alpha one subtract", "blend src_alpha one subtract"},
        {PASS, "blend one one", "blend one one"},
        {PASS, "blend zero src_color min", "blend zero src_color min"},
        {PASS, "blend one zero", "!blend"},
        {PASS, "alpha_test always_fail", "alpha_test always_fail"},
        {PASS, "alpha_test greater 128", "alpha_test greater 128"},
        {PASS, "alpha_test less 10\nalpha_test_ref 64", "alpha_test less 64"},
        {PASS, "depth_test off", "depth_test off"},
        {PASS, "depth_func greater\ndepth_bias 2\ndepth_write off",
         "depth_func greater|depth_bias 2|depth_write off"},
        {PASS, "depth_bias 0.5", "depth_bias 0.5"},
        {PASS, "color_write off", "color_write off"},
        {PASS, "color_write color", "color_write color"},
        {PASS, "color_write alpha", "color_write alpha"},
    };
    for (const Trip& trip : trips) RoundTrip(m_root, trip);
}

TEST_F(Writer, StageAttributesMakeTheRoundTrip) {
    // Blanks in the expected lines are exact: a list of named frames follows two spaces, "cube "
    // ends in one, and "2d  none" has two between the words. A missing frame time is written as
    // 0.000000, filtering bilinear gives no line, and manual_factor 0.5 replaces the 1 in its
    // alpha_op line. In the add_signed row the seven numbers split into four and three: 1 0 0 1
    // for the first colour, 0 1 0 for the second.
    const Trip trips[] = {
        {STAGE, "texture tex.dds", "texture tex.dds"},
        {STAGE, "texture tex.dds 2d none", "texture tex.dds 2d none"},
        {STAGE, "texture tex.dds cube", "texture tex.dds cube"},
        {STAGE, "texture tex.dds cube none", "texture tex.dds cube none"},
        {STAGE, "texture tex.dds 1d", "texture tex.dds 1d"},
        {STAGE, "texture vol.dds 3d", "texture vol.dds 3d"},
        {STAGE, "anim_texture flame.dds 4 0.25", "anim_texture flame.dds 4 0.250000"},
        {STAGE, "anim_texture a.tga b.tga 0.1", "anim_texture  a.tga b.tga 0.100000"},
        {STAGE, "anim_texture x0.png x1.png 0.1", "anim_texture  x0.png x1.png 0.100000"},
        {STAGE, "anim_texture a.tga b.tga c.tga 0.25 cube", "anim_texture  a.tga b.tga c.tga 0.250000 cube "},
        {STAGE, "anim_texture flame.dds 4 0.5 2d none", "anim_texture flame.dds 4 0.500000 2d  none"},
        {STAGE, "anim_texture flame.dds 4\ntex_frame 2", "anim_texture flame.dds 4 0.000000|tex_frame 2"},
        {STAGE, "texture tex.dds\ntex_coord_set 1\ntex_address mirror", "tex_coord_set 1|tex_address mirror"},
        {STAGE, "tex_address clamp", "tex_address clamp"},
        {STAGE, "filtering trilinear", "filtering trilinear"},
        {STAGE, "filtering none", "filtering none"},
        {STAGE, "filtering anisotropic", "filtering anisotropic"},
        {STAGE, "filtering bilinear", "!filtering"},
        {STAGE, "filtering point linear none", "filtering point linear none"},
        {STAGE, "color_op replace", "color_op replace"},
        {STAGE, "color_op add", "color_op add"},
        {STAGE, "color_op alpha_blend", "color_op alpha_blend"},
        {STAGE, "color_op modulate_x2 texture diffuse", "color_op modulate_x2 texture diffuse"},
        {STAGE, "color_op blend_manual_alpha texture manual 0.5 1 0 0",
         "color_op blend_manual_alpha texture manual 0.5 1 0 0"},
        {STAGE, "color_op select_arg2 texture manual 0.5 0.5 0.5 0.5",
         "color_op select_arg2 texture manual 0.5 0.5 0.5 0.5"},
        // Before a second manual colour the first one carries its alpha, also when it is 1.
        {STAGE, "color_op add_signed manual manual 1 0 0 1 0 1 0",
         "color_op add_signed manual manual 1 0 0 1 0 1 0"},
        {STAGE, "color_op subtract manual manual 1 0 0 0.5 0 1 0 0.25",
         "color_op subtract manual manual 1 0 0 0.5 0 1 0 0.25"},
        {STAGE, "alpha_op replace", "alpha_op replace"},
        {STAGE, "alpha_op modulate manual manual 0.5 0.25", "alpha_op modulate manual manual 0.5 0.25"},
        {STAGE, "alpha_op blend_manual_alpha current texture 0.75",
         "alpha_op blend_manual_alpha current texture 0.75"},
        {STAGE, "alpha_op modulate manual current 1\nmanual_factor 0.5",
         "alpha_op modulate manual current 0.5"},
        {STAGE, "translate 0 0.25", "translate 0 0.25"},
        {STAGE, "rotate 90", "rotate 90"},
        {STAGE, "scale 2 0.5", "scale 2 0.5"},
    };
    for (const Trip& trip : trips) RoundTrip(m_root, trip);
}

// With no texture of the stage's names in the texture manager the stage still knows the names,
// and the line names them as it was read (a single texture has no frame then).
TEST_F(Writer, TexturesThatAreNotLoadedAreWrittenByName) {
    // RoundTrip does not fit here, since it creates the textures and demands an empty console. The
    // frames column is the count expected after the exported text is read again: 4 for flame.dds
    // with a count of 4, 2 for the two listed names.
    const struct {
        const char* text;
        const char* written;
        unsigned int frames;
    } cases[] = {
        {"texture tex.dds", "texture tex.dds", 0},
        {"texture tex.dds 2d none", "texture tex.dds 2d none", 0},
        {"texture vol.dds cube", "texture vol.dds cube", 0},
        {"anim_texture flame.dds 4 0.25", "anim_texture flame.dds 4 0.250000", 4},
        {"anim_texture a.tga b.tga 0.1 cube", "anim_texture  a.tga b.tga 0.100000 cube ", 2},
    };
    for (const auto& c : cases) {
        std::string first;
        {
            // No MakeTextures call follows, here or for the second engine; that is the condition
            // under test.
            Engine engine(m_root);
            OrvoShaderSourcePtr source = engine.Import("c.ovs", Wrapped(STAGE, c.text));
            ASSERT_FALSE(source.IsNull());
            first = engine.Export(source);
            EXPECT_TRUE(HasLine(first, c.written)) << c.written << " in\n" << first;
        }
        // The first engine ended with the block above, so this one starts from the exported text
        // alone.
        Engine engine(m_root);
        OrvoShaderSourcePtr source = engine.Import("c.ovs", first);
        ASSERT_FALSE(source.IsNull());
        // The source hands out a handle, and the shader manager turns it into the shader.
        OrvoShaderPtr shader(OrvoShaderManager::GetSingleton().Get(source->GetShader(0)));
        ASSERT_FALSE(shader.IsNull());
        EXPECT_EQ(shader->GetTechnique(0)->GetPass(0)->GetTextureStage(0)->GetNumFrames(), c.frames) << first;
        EXPECT_EQ(engine.Export(source), first);
    }
}

TEST_F(Writer, InterpolatorsMakeTheRoundTrip) {
    // An attribute driven by keys is written as a block in place of its constant line, which is
    // what "!ambient 1", "!rotate 0" and "!tex_frame 0" check. The numbers after a key's first one
    // depend on the kind: one for linear_1d, two for linear_2d, three for linear_3d, but also
    // three for bezier_1d and hermite_1d. The expected lines do not show which block a key stands
    // in; that is left to the comparison of the two descriptions.
    const Trip trips[] = {
        {PASS, "alpha_test greater 1\nalpha_test_ref linear_1d\n{\nkey 0 0\nkey 1 255\n}",
         "alpha_test_ref linear_1d|key 0 0|key 1 255"},
        {PASS, "ambient color_rgb\n{\nRed linear_1d\n{\nkey 0 0.5\n}\nkey 0 1 1 1\n}",
         "ambient color_rgb|Red linear_1d|key 0 0.5|key 0 1 1 1|!ambient 1"},
        {PASS, "diffuse linear_3d\n{\nkey 0 1 0 0\n}\nemissive step_3d\n{\nkey 0 1 0 0\n}",
         "diffuse linear_3d|emissive step_3d"},
        {PASS, "specular linear_3d\n{\nkey 0 1 1 1\nkey 1 0 0 0\n}", "specular linear_3d|key 1 0 0 0"},
        {PASS, "alpha bezier_1d\n{\nkey 0 1 0 0\n}", "alpha bezier_1d|key 0 1 0 0"},
        {PASS, "Fog Color linear_3d\n{\nkey 0 1 0 0\n}", "Fog Color linear_3d"},
        {STAGE, "rotate linear_1d\n{\nkey 0 0\nkey 2 90\n}", "rotate linear_1d|key 0 0|key 2 90|!rotate 0"},
        {STAGE, "rotate hermite_1d\n{\nkey 0 1 0 0\n}", "rotate hermite_1d|key 0 1 0 0"},
        {STAGE, "scale scaling_xy\n{\nX linear_1d\n{\nkey 0 1\n}\n}", "scale scaling_xy|X linear_1d|key 0 1"},
        {STAGE, "translate linear_2d\n{\nkey 0 0 0\nkey 1 1 0.5\n}", "translate linear_2d|key 1 1 0.5"},
        {STAGE, "anim_texture flame.dds 4\ntex_frame step_1d\n{\nkey 0 0\nkey 1 3\n}",
         "tex_frame step_1d|!tex_frame 0"},
        {STAGE, "alpha_op modulate manual current 1\nmanual_factor linear_1d\n{\nkey 0 0.5\n}",
         "manual_factor linear_1d"},
        {STAGE, "Manual Color 1 linear_3d\n{\nkey 0 1 0 0\n}\nManual Alpha 1 linear_1d\n{\nkey 0 0.5\n}",
         "Manual Color 1 linear_3d|Manual Alpha 1 linear_1d"},
    };
    for (const Trip& trip : trips) RoundTrip(m_root, trip);
}

// Appended to the definition of vp, so that the name is defined before the pass refers to it. The
// reference block is empty: the pass adds no constants of its own.
const std::string kPassUsing = "shader S\n{\ntechnique\n{\npass\n{\nvertex_program_ref vp\n{\n}\n}\n}\n}\n";

TEST_F(Writer, ProgramsMakeTheRoundTrip) {
    // Constants set by index are expected in short form, those set by name with six decimals. In
    // the row with two passes, index 0 holds 1 1 1 1 and index 1 holds 2 2 2 2; the expected pass
    // line joins these neighbours into one float8 that starts at 0. In the last row a program
    // defined inside the pass comes out as a definition of its own plus a pixel_program_ref.
    const Trip trips[] = {
        {RAW,
         "vertex_program vp asm\n{\nsource vp.vsh\nsyntax vs_1_1\nparam_index 0 float8 1 0 0 1 0.5 0.5 0.5 "
         "1\n"
         "param_index 4 matrix4x4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\nparam_index 8 int4 1 2 -3 4\n"
         "param_index_auto 12 world_view_project_matrix\nparam_index_auto 16 light_position 1\n}\n" +
             kPassUsing,
         "vertex_program vp asm|source vp.vsh|syntax vs_1_1|param_index 0 float8 1 0 0 1 0.5 0.5 0.5 1|"
         "param_index 4 matrix4x4 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1|param_index 8 int4 1 2 -3 4|"
         "param_index_auto 12 world_view_project_matrix|param_index_auto 16 light_position "
         "1|vertex_program_ref vp"},
        {RAW,
         "vertex_program vp hlsl\n{\nsource\n{\nfloat4 tint;\nfloat4 main() : POSITION\n{\nreturn "
         "tint;\n}\n}\n"
         "syntax vs_2_0\nentry main\nparam_name tint float4 1 0 0 1\nparam_index 8 float4 2 2 2 2\n"
         "param_name_auto tint light_direction 3\n}\n" +
             kPassUsing,
         "vertex_program vp hlsl|source|entry main|syntax vs_2_0|param_name tint float4 1.000000 0.000000 "
         "0.000000 "
         "1.000000|param_index 8 float4 2 2 2 2|param_name_auto tint light_direction 3"},
        // The pass's own constants go into its reference block, the defaults' stay out of it.
        {RAW,
         "vertex_program vp asm\n{\nparam_index 0 float4 1 1 1 1\n}\nshader S\n{\ntechnique\n{\npass\n{\n"
         "vertex_program_ref vp\n{\nparam_index 1 float4 2 2 2 2\nparam_index_auto 4 "
         "world_matrix\n}\n}\npass\n{\n"
         "vertex_program_ref vp\n{\n}\n}\n}\n}\n",
         "param_index 0 float4 1 1 1 1|param_index 0 float8 1 1 1 1 2 2 2 2|param_index_auto 4 world_matrix"},
        // A program defined inside a pass, with its constants there.
        {RAW,
         "shader S\n{\ntechnique\n{\npass\n{\npixel_program pp asm\n{\nsource\n{\nmov r0, c0\n}\n"
         "param_index 0 float4 1 1 1 1\n}\n}\n}\n}\n",
         "pixel_program pp asm|pixel_program_ref pp|param_index 0 float4 1 1 1 1"},
    };
    for (const Trip& trip : trips) RoundTrip(m_root, trip);
}

TEST_F(Writer, TheProgramsLanguageComesBackWithIt) {
    // The last argument registers the language in both engines before they import. The definition
    // line must carry it as its third word, where other programs have asm or hlsl.
    RoundTrip(m_root,
              {RAW, "vertex_program vp cg\n{\nsource vp.cg\nentry vmain\n}\n" + kPassUsing,
               "vertex_program vp cg|entry vmain"},
              "cg");
}

// ---- the document, from shaders made in code ----

class WriterOfCode : public ::testing::Test {
protected:
    WriterOfCode() : m_engine(m_root) {}

    // Starts with no shaders; MakePass adds them. The source is entered in the manager under this
    // name, so tests that make several in one engine use different names.
    OrvoShaderSourcePtr MakeSource(const char* name) {
        return OrvoShaderSourcePtr(
            OrvoShaderSourceManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, nullptr));
    }
    // Makes a shader with one technique and one pass and adds its handle to the source, which is
    // how Export gets to it. The pass is returned as a plain pointer after the local shader
    // pointer is gone, so callers rely on the shader manager to keep the shader, and must not
    // delete the pass.
    OrvoPass* MakePass(const OrvoShaderSourcePtr& source, const char* shaderName) {
        OrvoShaderPtr shader(
            OrvoShaderManager::GetSingleton().Create(OrvoString(shaderName), OrvoString(), nullptr, nullptr));
        source->AddShader(shader->GetHandle());
        return shader->CreateTechnique()->CreatePass();
    }
    // The type goes in with the creation parameters. No language is given, and such a program is
    // exported with asm on its definition line. The list is a local object, so its address is good
    // for the Create call but not after this method returns.
    OrvoGpuProgramPtr MakeProgram(const char* name) {
        OrvoNameValuePairList params;
        params[OrvoString("type")] = OrvoString("vertex");
        return OrvoGpuProgramPtr(
            OrvoGpuProgramManager::GetSingleton().Create(OrvoString(name), OrvoString(), nullptr, &params));
    }

    // The folder has to stay declared before the engine: members are built in this order, and the
    // engine's constructor is given the folder. They are destroyed in reverse, so the folder also
    // outlasts the engine.
    orvotest::TempFolder m_root;
    Engine m_engine;
};

TEST_F(WriterOfCode, ASourceWithoutShadersWritesNothing) {
    OrvoShaderSourcePtr source = MakeSource("empty.ovs");
    // Starts at 1 so that the 0 expected below proves that Export set it.
    unsigned int size = 1;
    EXPECT_EQ(m_engine.Export(source, &size), "");
    EXPECT_EQ(size, 0u);
}

TEST_F(WriterOfCode, ANewPassWithOneStageIsWrittenLineByLine) {
    m_engine.MakeTextures({"water.dds"});
    OrvoShaderSourcePtr source = MakeSource("water.ovs");
    OrvoTextureStage* stage = MakePass(source, "Water")->CreateTextureStage();
    stage->SetTexture(OrvoString("water.dds"));
    // Set explicitly, yet the expected text has no filtering line: bilinear is the setting the
    // writer leaves out.
    stage->SetTextureFiltering(ORVOTEXTUREFILTER_BILINEAR);
    unsigned int size = 0;
    const std::string text = m_engine.Export(source, &size);
    // The whole text is compared, so an extra line fails as well as a missing one. The four
    // lighting colours are written even though nobody set them, while other untouched attributes
    // such as fog or depth_test give no line. Each nested block adds one tab, and each line ends
    // in "\r\n".
    EXPECT_EQ(text,
              "shader Water\r\n{\r\n\ttechnique\r\n\t{\r\n\t\tpass\r\n\t\t{\r\n\t\t\tambient vertexcolor\r\n"
              "\t\t\tdiffuse vertexcolor\r\n\t\t\temissive 0.000000 0.000000 0.000000\r\n"
              "\t\t\tspecular 0.000000 0.000000 0.000000 0.000000\r\n\t\t\tstage\r\n\t\t\t{\r\n"
              "\t\t\t\ttexture water.dds\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\n");
    EXPECT_EQ(size, text.size());
}

TEST_F(WriterOfCode, ProgramsComeFirstOnceEachAndPassesReferToThem) {
    OrvoGpuProgramPtr program = MakeProgram("skin_vs");
    // The text carries its own line breaks and is expected back without any added indentation.
    program->SetSource(OrvoString("vs_1_1\r\nm4x4 oPos, v0, c0\r\n"));
    OrvoShaderSourcePtr source = MakeSource("skin.ovs");
    // Both shaders use the same program, which is what could make the writer define it twice.
    for (const char* name : {"Body", "Head"})
        MakePass(source, name)->SetVertexProgram(OrvoString("skin_vs"), true);
    const std::string text = m_engine.Export(source);
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // means "starts with". The expected start runs on into "shader Body", so nothing may stand
    // between the definition and the first shader.
    EXPECT_EQ(text.rfind("vertex_program skin_vs asm\r\n{\r\n\tsource\r\n\t{\r\nvs_1_1\r\nm4x4 oPos, v0, "
                         "c0\r\n\t}\r\n}\r\n"
                         "shader Body\r\n",
                         0),
              0u)
        << text;
    // After Body's reference and closing braces, "shader Head" must follow at once, which leaves
    // no room for a second definition of skin_vs.
    EXPECT_NE(
        text.find(
            "\t\t\tvertex_program_ref skin_vs\r\n\t\t\t{\r\n\t\t\t}\r\n\t\t}\r\n\t}\r\n}\r\nshader Head"),
        std::string::npos)
        << text;
}

// Uses no fixture with an engine in it, because the first engine has to be gone before the second
// reads the text.
TEST(WriterOfSource, ProgramTextWithoutAFinalLineBreakOrWithCommentLinesComesBack) {
    orvotest::TempFolder root;
    std::string text;
    {
        Engine engine(root);
        OrvoNameValuePairList params;
        params[OrvoString("type")] = OrvoString("vertex");
        OrvoGpuProgramPtr program(
            OrvoGpuProgramManager::GetSingleton().Create(OrvoString("vp"), OrvoString(), nullptr, &params));
        // Covers both cases in one text: it opens with a comment line and stops without a line
        // break after v0.
        program->SetSource(OrvoString("// one\r\nmov oPos, v0"));
        OrvoShaderSourcePtr source(OrvoShaderSourceManager::GetSingleton().Create(
            OrvoString("c.ovs"), OrvoString(), nullptr, nullptr));
        OrvoShaderPtr shader(
            OrvoShaderManager::GetSingleton().Create(OrvoString("S"), OrvoString(), nullptr, nullptr));
        source->AddShader(shader->GetHandle());
        shader->CreateTechnique()->CreatePass()->SetVertexProgram(OrvoString("vp"), true);
        text = engine.Export(source);
    }
    // The closing brace stands on a line of its own.
    EXPECT_NE(text.find("\t{\r\n// one\r\nmov oPos, v0\r\n\t}\r\n"), std::string::npos) << text;
    Engine engine(root);
    // The returned source is not needed, as the program is looked up by name below.
    engine.Import("c.ovs", text);
    EXPECT_EQ(engine.Console(), "");
    OrvoGpuProgramPtr back(OrvoGpuProgramManager::GetSingleton().Get(OrvoString("vp"), OrvoString()));
    ASSERT_FALSE(back.IsNull());
    // The program comes back with the "\r\n" the writer put before the closing brace, so it is one
    // line break longer than the text that was set. The comment line must survive the reading.
    EXPECT_EQ(std::string(back->GetSource().c_str()), "// one\r\nmov oPos, v0\r\n");
}

// Values beyond the words of their enumeration (those the enumeration's type can hold; fog
// modes, filter and texture types have no such values).
TEST_F(WriterOfCode, ValuesWithoutAWordAreReportedAndLeftOut) {
    // The set member is a plain function pointer, so the lambdas in the table cannot capture
    // anything and work on the pass they are given. The report is matched as part of the engine's
    // reports, and absent is the attribute word that must not start a line.
    struct Case {
        void (*set)(OrvoPass* pass);
        const char* report;
        const char* absent;
    };
    // One bad part drops the whole line. In the alpha_op row the operation is a valid add and just
    // the argument is unknown, yet no alpha_op line may appear; in the same way a bad blend factor
    // on either side removes the blend line.
    const Case cases[] = {
        {[](OrvoPass* p) { p->SetBlending(ORVOBLEND_BLENDFACTOR, ORVOBLEND_ONE, ORVOBLENDOP_ADD); },
         "OrvoOVSExporter::WriteBlendMode: SrcBlend Constant color blending factor is not supported",
         "blend"},
        {[](OrvoPass* p) { p->SetBlending(ORVOBLEND_ONE, ORVOBLEND_BLENDFACTOR, ORVOBLENDOP_ADD); },
         "OrvoOVSExporter::WriteBlendMode: DstBlend Constant color blending factor is not supported",
         "blend"},
        {[](OrvoPass* p) { p->SetBlending(ORVOBLEND_ONE, ORVOBLEND_ONE, ORVOBLENDOP(7)); },
         "OrvoOVSExporter::WriteBlendMode: Unrecognized blend operation", "blend"},
        {[](OrvoPass* p) { p->CreateTextureStage()->SetColorOperation(ORVOTEXTUREOPEX(15)); },
         "OrvoOVSExporter::WriteTexColorOp: Unrecognized operation type!", "color_op"},
        {[](OrvoPass* p) { p->CreateTextureStage()->SetAlphaOperation(ORVOTEXOPX_ADD, ORVOTEXTUREARG(7)); },
         "OrvoOVSExporter::WriteTexAlphaOp: Unrecognized argument1 type!", "alpha_op"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter goes up here and is used again for the shader, so the first case makes
        // bad1.ovs with Bad1. All cases share one engine, and the numbers keep their sources and
        // shaders apart.
        const std::string name = "bad" + std::to_string(++n) + ".ovs";
        OrvoShaderSourcePtr source = MakeSource(name.c_str());
        c.set(MakePass(source, ("Bad" + std::to_string(n)).c_str()));
        // Cleared after the shader is built and before the export, so a report from an earlier
        // case or from the setup cannot satisfy the check below.
        m_engine.ClearReports();
        const std::string text = m_engine.Export(source);
        EXPECT_NE(m_engine.Reports().find(c.report), std::string::npos) << c.report << "\n"
                                                                        << m_engine.Reports();
        // The tab in front and the space behind limit the search to a line that begins with the
        // attribute; a word such as alpha_blend would not count.
        EXPECT_EQ(text.find(std::string("\t") + c.absent + " "), std::string::npos) << text;
    }
}

TEST_F(WriterOfCode, AnAutomaticConstantOfNoKnownKindIsReportedAndLeftOut) {
    OrvoGpuProgramPtr program = MakeProgram("vp");
    program->GetDefaultParameters()->SetAutoConstant(3, OrvoGpuProgramParameters::AUTOTYPE(11), 0u);
    // A valid constant after the unknown one shows that the writer goes on with the rest once it
    // has reported.
    program->GetDefaultParameters()->SetAutoConstant(4, OrvoGpuProgramParameters::AUTO_VIEW_MATRIX, 0u);
    OrvoShaderSourcePtr source = MakeSource("c.ovs");
    MakePass(source, "S")->SetVertexProgram(OrvoString("vp"), true);
    const std::string text = m_engine.Export(source);
    EXPECT_NE(m_engine.Reports().find(
                  "OrvoOVSExporter::WriteGpuProgramASMParamIndexConstAuto: Unrecognized auto type!"),
              std::string::npos);
    // Matches the start of the line whatever would follow the index. It is unambiguous because 3
    // and 4 are the indexes in use.
    EXPECT_EQ(text.find("param_index_auto 3"), std::string::npos) << text;
    // The line ends right after the word: the extra value 0 passed for the view matrix is not
    // written, unlike the 1 that follows light_position in the program table.
    EXPECT_NE(text.find("\tparam_index_auto 4 view_matrix\r\n"), std::string::npos) << text;
}

}  // namespace
