// The shader-script reader, driven by a table of short scripts: each is loaded from a real file
// of a resource group through the real plug-in, and what it printed and what it built are
// compared with the row.

#include <gtest/gtest.h>

#include <string>

#include "plugins/ovs/OvsEngine.h"

namespace {

using ovstest::Describe;
using ovstest::Engine;

// How much of a script a row leaves out: RAW is a whole file, PASS stands for lines inside a pass,
// STAGE for lines inside a texture stage of a pass.
enum Wrap { RAW, PASS, STAGE };

// Puts the row's text inside the blocks it needs. A line feed is added after the text, so a row's
// last line needs none and cannot run into the closing brace.
std::string Wrapped(Wrap wrap, const std::string& text) {
    if (wrap == PASS) return "shader S\n{\ntechnique\n{\npass\n{\n" + text + "\n}\n}\n}\n";
    if (wrap == STAGE) return "shader S\n{\ntechnique\n{\npass\n{\nstage\n{\n" + text + "\n}\n}\n}\n}\n";
    return text;
}

// The messages alone, without the "File: Line:" line before each.
std::string Messages(const std::string& console) {
    std::string messages;
    size_t start = 0;
    while (start < console.size()) {
        size_t end = console.find('\n', start);
        // A last line without a line feed ends at the last character: for a console of "ab" end is
        // 1, the piece is both letters, and start becomes 2, which ends the loop.
        if (end == std::string::npos) end = console.size() - 1;
        const std::string line = console.substr(start, end + 1 - start);
        // Searching backwards from position 0 can match only at the very start, so a message with
        // "File:" further along is kept.
        if (line.rfind("File:", 0) != 0) messages += line;
        start = end + 1;
    }
    return messages;
}

// Parts of the description that must (or, after '!', must not) be there, separated by '|'.
void ExpectShows(const std::string& description, const std::string& parts, const std::string& script) {
    // The parts are plain substrings, so the blanks in them count: "duration 0 " does not match
    // "duration 0.25", though "duration 0" would. Parts may come in any order, and an empty string
    // asks for nothing.
    size_t start = 0;
    while (start < parts.size()) {
        size_t end = parts.find('|', start);
        if (end == std::string::npos) end = parts.size();
        std::string part = parts.substr(start, end - start);
        // The mark is cut off before the search. An empty part goes to the other branch, where it
        // is found in any description.
        if (!part.empty() && part[0] == '!')
            EXPECT_EQ(description.find(part.substr(1)), std::string::npos) << script << "\n" << description;
        else
            EXPECT_NE(description.find(part), std::string::npos) << part << " in\n"
                                                                 << script << "\n"
                                                                 << description;
        start = end + 1;
    }
}

// One row of a table. RunCases wraps and imports the text, then compares the messages as a whole
// and the description by parts.
struct Case {
    Wrap wrap;
    // Only the lines under test, without the blocks that wrap adds around them.
    std::string text;
    std::string printed;  // every message, each ending in a line feed
    std::string shows;    // see ExpectShows
};

// Kept here in full because Messages must equal the expected text to the letter, closing line feed
// included.
const std::string kCull =
    "Bad cull attribute, valid parameters are 'none', 'clockwise' or 'counterclockwise'.\n";
const std::string kCompare =
    "Bad compare function, valid parameters are 'always_fail', 'always_pass', 'less', 'less_equal', 'equal', "
    "'not_equal', 'greater_equal', 'greater'.\n";
const std::string kFactor =
    "Bad blend factor, valid parameters are 'one', 'zero', 'src_color', 'dest_color', 'src_alpha', "
    "'dest_alpha', 'one_minus_src_color', 'one_minus_dest_color', 'one_minus_src_alpha', "
    "'one_minus_dest_alpha'.\n";
const std::string kBlendOp =
    "Bad blend operation, valid parameters are 'add', 'subtract', 'rev_subtract', 'min' or 'max'.\n";
const std::string kAmbient =
    "Bad ambient attribute, valid parameters are 'vertexcolor(vertexdiffuse)' or 'vertexspecular'.\n";
// One literal in several pieces, which the compiler joins; the breaks leave no mark in the text.
const std::string kStageOp =
    "Bad texture stage operation, valid parameters are 'select_arg1', 'select_arg2', 'modulate', "
    "'modulate_x2', "
    "'modulate_x4', 'add', 'add_signed', 'add_signed_x2', 'add_smooth', 'subtract', 'dot_product', "
    "'blend_diffuse_alpha', 'blend_texture_alpha', 'blend_current_alpha', 'blend_manual_alpha'.\n";
// A shader whose pass refers to the program "vp". Rows about programs put it after their
// definition, so that the program can be seen through the pass that uses it.
const std::string kRef = "shader S\n{\ntechnique\n{\npass\n{\nvertex_program_ref vp\n{\n}\n}\n}\n}\n";

// Runs each row on an engine of its own, so shaders, programs and messages of one row cannot reach
// the next. The shared folder can be used again because every row imports under the same name,
// "c.ovs".
void RunCases(const orvotest::TempFolder& root, const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const Case& c = cases[i];
        const std::string script = Wrapped(c.wrap, c.text);
        Engine engine(root);
        // Every texture the rows name is made beforehand, so the console holds the reader's
        // messages and none about absent textures. The four flame files are what "anim_texture
        // flame.dds 4" expands to.
        engine.MakeTextures({"tex.dds", "a.tga", "b.tga", "c.tga", "flame00.dds", "flame01.dds",
                             "flame02.dds", "flame03.dds"});
        OrvoShaderSourcePtr source = engine.Import("c.ovs", script);
        // An ASSERT, since Describe needs a source; it leaves RunCases, so the rows after this one
        // do not run.
        ASSERT_FALSE(source.IsNull()) << script;
        const std::string console = engine.Console();
        // Compared whole, so an extra message fails a row just as a missing one does. The raw
        // console, with its line numbers, is printed only on failure.
        EXPECT_EQ(Messages(console), c.printed) << script << "\n" << console;
        ExpectShows(Describe(source), c.shows, script);
    }
}

class Reader : public ::testing::Test {
protected:
    // Outlives the engines, which are made and destroyed inside RunCases and the tests.
    orvotest::TempFolder m_root;
};

// Lines directly in a pass. A row with a bad line also says what the pass holds afterwards, which
// is mostly the default but not always.
TEST_F(Reader, PassLines) {
    // Words are split at runs of blanks and tabs, and case counts. A comment after a command is
    // not removed, so "cull none // none at all" has too many words. A bad word need not undo the
    // rest of its line: "alpha_test bogus 5" keeps function 1 but takes the reference 5, and
    // "blend bogus one wrong" keeps the second factor. Four numbers after "specular" are a colour
    // and the shininess, with alpha 1; a fifth makes the fourth number the alpha.
    const Case cases[] = {
        {PASS, "cull\tnone", "", "cull 0 "},
        {PASS, "cull   \t none", "", "cull 0 "},
        {PASS, "cull none // none at all", kCull, "cull 2 "},
        {PASS, "Cull none", "Unrecognized command: Cull\n", "cull 2 "},
        {PASS, "cull None", kCull, "cull 2 "},
        {PASS, "fill wireframe\nshade phong\nlight off", "", "fill 1 shade 2 cull 2 light 0"},
        {PASS, "light dim", "Bad lighting attribute, valid parameters are 'on' or 'off'.\n", "light 1"},
        {PASS, "specular 1 1 1 40", "", "1,1,1,1 shininess 40 vertex 0x3"},
        {PASS, "specular 1 1 1 0.5 20", "", "1,1,1,0.5 shininess 20"},
        {PASS, "specular vertexcolor", "Bad specular attribute, wrong number of parameters: vertexcolor\n",
         "shininess 0 vertex 0x3"},
        {PASS, "specular vertexspecular 20", "", "shininess 20 vertex 0x43"},
        {PASS, "specular glossy 20",
         "Bad specular attribute, valid parameters are 'vertexcolor(vertexdiffuse)' or 'vertexspecular'.\n",
         "shininess 20 vertex 0x3"},
        {PASS, "ambient 0.5 0.5 0.5", "",
         "colours 0.5,0.5,0.5,1 1,1,1,1 0,0,0,1 0,0,0,1 shininess 0 vertex 0x2"},
        {PASS, "diffuse 1 0", "Bad diffuse attribute, wrong number of parameters: 1 0\n", "vertex 0x3"},
        {PASS, "emissive vertexspecular\nambient vertexspecular", "", "vertex 0x92"},
        {PASS, "ambient glow", kAmbient, "vertex 0x3"},
        {PASS, "alpha_test greater 128", "", "alpha 7 128"},
        {PASS, "alpha_test less", kCompare, "alpha 1 0"},
        {PASS, "alpha_test bogus 5", kCompare, "alpha 1 5"},
        {PASS, "alpha_test", "Bad alpha_test attribute, wrong number of parameters: \n", "alpha 1 0"},
        {PASS, "alpha_test_ref 64", "", "alpha 1 64"},
        {PASS, "blend src_alpha one_minus_src_alpha", "", "blend 4 5 0"},
        {PASS, "blend alpha_blend", "", "blend 4 5 0"},
        {PASS, "blend subtract", "", "blend 4 1 2"},
        {PASS, "blend one one max", "", "blend 1 1 4"},
        {PASS, "blend bogus one wrong", (kBlendOp + kFactor), "blend 0 1 0"},
        {PASS, "blend one",
         "Bad blend operation, valid parameters are 'alpha_blend', 'modulate', 'add' or 'subtract'.\n",
         "blend 1 0 0"},
        {PASS, "blend one zero add max",
         "Bad blend attribute, wrong number of parameters: one zero add max\n", "blend 1 0 0"},
        {PASS, "fog linear 1 1 1 10 100", "", "fog 1 3 1,1,1,1 0 10 100"},
        {PASS, "fog exp 1 1 1", "Bad exp fog attribute, wrong number of parameters: exp 1 1 1\n", "fog 0 0 "},
        {PASS, "fog exp2 0.5 0.5 0.5 0.25", "", "fog 1 2 0.5,0.5,0.5,1 0.25 0 1"},
        {PASS, "fog off", "", "fog 1 0 "},
        {PASS, "fog linear 1", "Bad fog attribute, wrong number of parameters: linear 1\n", "fog 0 0 "},
        {PASS, "fog thick",
         "Bad fog attribute, valid parameters are 'on', 'off', 'linear', 'exp' or 'exp2.\n", "fog 0 0 "},
        {PASS, "depth_test off\ndepth_write off", "", "depth 0 3 0 0 "},
        {PASS, "depth_func greater\ndepth_bias 0.5", "", "depth 1 7 0.5 1 "},
        {PASS, "depth_func sideways", kCompare, "depth 1 3 "},
        {PASS, "color_write alpha", "", "writes 01"},
        {PASS, "color_write blue",
         "Bad color_write attribute, valid parameters are 'on', 'color', 'alpha' or 'off'.\n", "writes 11"},
        {PASS, "technique", "Unrecognized command: technique\n", "  pass "},
        {PASS, "{", "Unrecognized command: {\n", "  pass "},
    };
    // The count comes from the array itself, so a new row needs no other change.
    RunCases(m_root, cases, sizeof cases / sizeof cases[0]);
}

// Lines inside a texture stage, where the number and kind of the words decide how the rest of a
// line is read.
TEST_F(Reader, StageLines) {
    // In "filter" each digit is one word: "point linear none" gives 120. A manual argument of
    // color_op brings its own numbers: 1 0 0 1 0 1 0 splits into 1,0,0,1 and 0,1,0, the second
    // taking alpha 1. For alpha_op it is a single number. With blend_manual_alpha the factor comes
    // first, so 0.5 1 0 0 is factor 0.5 and then a red colour. After "anim_texture flame.dds" a 4
    // counts numbered frames, while in "a.tga 0" the number is the duration of one named frame.
    const Case cases[] = {
        {STAGE, "texture tex.dds cube none", "", "frames tex.dds duration 0 current 0 type 3 mipmaps 0"},
        {STAGE, "texture tex.dds 3d", "", "type 2 mipmaps -1"},
        {STAGE, "texture tex.dds 2d many",
         "Bad texture mipmap attribute, valid parameters are 'none' or 'auto'.\n", "type 1 mipmaps -1"},
        {STAGE, "texture tex.dds flat",
         "Bad texture type attribute, valid parameters are '1d', '2d' or 'cube'.\n",
         "frames tex.dds duration 0 current 0 type 1 "},
        {STAGE, "texture", "Bad texture attribute, wrong number of parameters.\n", "stage frames duration"},
        {STAGE, "anim_texture flame.dds 4 0.25", "",
         "frames flame00.dds flame01.dds flame02.dds flame03.dds duration 0.25"},
        {STAGE, "anim_texture a.tga b.tga c.tga 0.25 cube", "",
         "frames a.tga b.tga c.tga duration 0.25 current 0 type 3"},
        {STAGE, "anim_texture a.tga 0", "", "frames a.tga duration 0 "},
        {STAGE, "anim_texture", "Bad anim_texture attribute, wrong number of parameters.\n",
         "stage frames duration"},
        {STAGE, "anim_texture flame.dds 4\ntex_frame 3", "", "current 3 "},
        {STAGE, "color_op modulate texture", "", "op 2 3 0 1,1,1,1 1,1,1,1 1 1 0"},
        {STAGE, "color_op blend_manual_alpha texture current",
         "Bad color_op attribute, wrong number of parameters (expected 4 for manual blend)\n", "op 2 3 0 "},
        {STAGE, "color_op modulate manual current",
         "Bad color_op attribute, wrong number of parameters (expected 6)\n", "op 2 3 0 "},
        {STAGE, "color_op add_signed manual manual 1 0 0 1 0 1 0", "", "op 6 4 4 1,0,0,1 0,1,0,1 1 1 0"},
        {STAGE, "color_op blend_manual_alpha texture manual 0.5 1 0 0", "",
         "op 13 3 4 1,1,1,1 1,0,0,1 1 1 0.5"},
        {STAGE, "alpha_op modulate manual current 0.5", "", "op 2 4 0 1,1,1,1 1,1,1,1 0.5 1 0"},
        {STAGE, "alpha_op replace", "", "op 0 3 0 1,1,1,1 1,1,1,1 1 1 0"},
        {STAGE, "color_op fancy texture current", kStageOp, "op 2 3 0 "},
        {STAGE, "color_op replace extra", "", "op 2 3 0 "},
        {STAGE, "filtering trilinear", "", "filter 222"},
        {STAGE, "filtering point linear none", "", "filter 120"},
        {STAGE, "filtering bilinear extra",
         "Bad filtering attribute, wrong number of parameters: bilinear extra\n", "filter 221"},
        {STAGE, "filtering blurry",
         "Bad filtering attribute, valid parameters are 'none', 'bilinear', 'trilinear' or 'anisotropic'.\n",
         "filter 221"},
        {STAGE, "tex_address clamp\ntex_coord_set 2", "", "set 2 address 2"},
        {STAGE, "tex_address repeat",
         "Bad tex_address attribute, valid parameters are 'wrap', 'clamp' or 'mirror'.\n", "address 0"},
        {STAGE, "translate 0.5 0\nrotate 1.5\nscale 2 4", "", "transform 0.5,0 1.5 2,4"},
        {STAGE, "translate 0.5", "Bad translate attribute, wrong number of parameters: 0.5\n",
         "transform 0,0 "},
        {STAGE, "rotate", "Bad rotate attribute, wrong number of parameters: \n", "transform 0,0 0 "},
        {STAGE, "scale wobble", "Bad scale interpolator attribute: wobble\n", "transform 0,0 0 1,1"},
        {STAGE, "manual_factor 0.5", "", "op 2 3 0 1,1,1,1 1,1,1,1 0.5 1 0"},
    };
    RunCases(m_root, cases, sizeof cases / sizeof cases[0]);
}

// Parameters whose value is an interpolator with a block of keys. The description lists each key
// in brackets, the time first and then the values.
TEST_F(Reader, AnimatedParameters) {
    // In the "ambient glow" row the block's "}" closes the pass, so "cull none" lands in the
    // technique and the last of the three wrapping braces is one too many. A name may hold blanks,
    // as "Fog Color" does, but it must match: "Manual Colour 1" is reported by its first word
    // alone. A key with the wrong number of values is dropped, yet the interpolator stays bound,
    // as the hermite_1d row shows with its empty key list.
    const Case cases[] = {
        {PASS, "alpha_test_ref linear_1d\n{\nkey 0 0\nkey 1 255\n}", "",
         "animated alpha_test_ref by linear_1d: [0 0] [1 255]"},
        {PASS, "ambient color_rgb\n{\nRed linear_1d\n{\nkey 0 0.5\n}\nkey 0 1 1 1\n}", "",
         "vertex 0x2|animated ambient by color_rgb: [0 1 1 1]\n    animated Red by linear_1d: [0 0.5]\n"},
        // An unknown type opens no block: its lines land in the pass, whose "}" it takes.
        {PASS, "ambient glow\n{\nkey 0 1 1 1\n}\ncull none",
         (kAmbient + "Unrecognized command: {\nUnrecognized command: key\nUnrecognized command: cull\n"
                     "Unexpected terminating brace.\n"),
         "cull 2 |!animated"},
        // A type whose values do not fit the parameter binds nothing; its block is passed over.
        {PASS, "ambient linear_1d\n{\nkey 0 1\n}\ncull none", kAmbient, "cull 0 |vertex 0x3|!animated"},
        {PASS, "alpha linear_1d\n{\nkey 0 0.5\n}", "", "animated alpha by linear_1d: [0 0.5]"},
        {PASS, "Fog Color linear_3d\n{\nkey 0 1 0 0\n}", "", "animated Fog Color by linear_3d: [0 1 0 0]"},
        {PASS, "specular linear_3d\n{\nkey 0 1 1 1\n}", "", "animated specular by linear_3d: [0 1 1 1]"},
        {STAGE, "rotate hermite_1d\n{\nkey 0 1 2\n}",
         "Bad key attribute, wrong number of parameters: 0 1 2\n", "animated rotate by hermite_1d:\n"},
        {STAGE, "scale scaling_xy\n{\nX linear_1d\n{\nkey 0 1\nkey 1 2\n}\n}", "",
         "animated scale by scaling_xy:\n     animated X by linear_1d: [0 1] [1 2]\n"},
        {STAGE, "rotate linear_1d\n{\nwobble\n}", "Unrecognized interpolator command: wobble\n",
         "animated rotate by linear_1d:\n"},
        // Nesting below an interpolator without components is refused and its block passed over.
        {STAGE,
         "scale scaling_xy\n{\nX linear_1d\n{\nY linear_1d\n{\nkey 0 5\n}\nkey 0 1\n}\n}\ntex_coord_set 1",
         "Unrecognized interpolator command: Y linear_1d\n", "set 1 |animated X by linear_1d: [0 1]\n"},
        {STAGE, "tex_frame step_1d\n{\nkey 0 0\nkey 1 1\n}", "",
         "animated tex_frame by step_1d: [0 0] [1 1]"},
        {STAGE, "Manual Color 1 linear_3d\n{\nkey 0 1 0 0\n}", "",
         "animated Manual Color 1 by linear_3d: [0 1 0 0]"},
        {STAGE, "Manual Colour 1 linear_3d", "Unrecognized command: Manual\n", "!animated"},
    };
    RunCases(m_root, cases, sizeof cases / sizeof cases[0]);
}

// What the reader does when braces are missing, left over or in the wrong place; each row also
// pins down which block the following lines end up in.
TEST_F(Reader, BlocksAndBraces) {
    // An opening brace needs a line of its own. After "pass {" the next line is used up as the
    // wrong brace, and the block opens all the same: "cull none" is lost and cull stays 2. After
    // "shader S" the line "technique" goes the same way, so the "{" below it is an unknown command
    // and the "}" closes the shader. An unknown "Pass" opens nothing, so its "}" closes the
    // technique and the last brace is left over.
    const Case cases[] = {
        {RAW, "// only comments\n\n   // and blanks\n", "", "!shader"},
        {RAW, "shader S\n{\ntechnique\n{\npass {\ncull none\n}\n}\n}",
         "Expecting '{' but got cull none instead.\n", "cull 2 "},
        {RAW, "}", "Unexpected terminating brace.\n", "!shader"},
        {RAW, "shader S\n{\n}\n}", "Unexpected terminating brace.\n", "shader S from c.ovs\n"},
        {RAW, "shader S\ntechnique\n{\n}",
         "Expecting '{' but got technique instead.\nUnrecognized command: {\n",
         "shader S from c.ovs\n|!technique"},
        // A file cut short keeps what it held, and says where it ends.
        {RAW, "shader S\n{\ntechnique\n{\npass\n{\ncull none",
         "The file ends inside a block: it is cut short, or a '}' is missing.\n", "cull 0 "},
        {RAW, "shader S\n{\n}\nshader S\n{\ntechnique\n{\n}\n}",
         "Shader resource with name 'S' created by 'c.ovs' will be replaced in shader source 'c.ovs'.\n",
         "shader S from c.ovs\n technique\n"},
        {RAW, "shader S\n{\ntechnique\n{\nPass\n{\n}\n}\n}",
         "Unrecognized command: Pass\nUnrecognized command: {\nUnexpected terminating brace.\n", "!pass"},
        {RAW, "shader\tMy  Shader\n{\n}", "", "shader My  Shader from"},
        {RAW, "technique\n{\n}",
         "Unrecognized command: technique\nUnrecognized command: {\nUnexpected terminating brace.\n",
         "!shader"},
    };
    RunCases(m_root, cases, sizeof cases / sizeof cases[0]);
}

// Definitions of GPU programs, the parameters in them, and references to them from a pass.
TEST_F(Reader, Programs) {
    // Lines of an inline source are kept as they are, comments and blank lines too, and joined
    // with "\r\n". A param_index line needs the type's size plus 2 words, so float4 needs 6 and
    // float4000000000 needs 4000000002, a number past the range of a signed 32-bit integer. A
    // float3 is filled up with 0. Five values for a float4 are reported, and the first four still
    // count. A reference to an unknown program has its block read to the end, so a bad line in it
    // is reported as well and "cull none" still reaches the pass.
    const Case cases[] = {
        {RAW, ("vertex_program vp\n{\nsource vp.vsh\nsyntax vs_1_1\nentry main\n}\n" + kRef), "",
         "vertex program vp type 0 from c.ovs file 1 syntax vs_1_1 source [vp.vsh]"},
        {RAW,
         ("vertex_program vp hlsl\n{\nsource\n{\nfloat4 main() : POSITION\n{\nreturn 0;\n};\n}\nentry "
          "main\n}\n" +
          kRef),
         "",
         "language hlsl entry main file 0 syntax  source [float4 main() : POSITION\r\n{\r\nreturn "
         "0;\r\n};\r\n]"},
        {RAW, ("vertex_program vp asm\n{\nsource\n{\n// keep\n\nmov oPos, v0\n}\n}\n" + kRef), "",
         "source [// keep\r\n\r\nmov oPos, v0\r\n]"},
        {RAW,
         ("vertex_program vp asm\n{\nparam_index 0 float4 1 2 3 4\nparam_index 4 float3 1 2 3\n"
          "param_index 8 float4 1 2 3 4 5\n}\n" +
          kRef),
         "Invalid param_indexed attribute - you need 6 parameters for a parameter of type float4\n",
         "defaults f0: 1 2 3 4 f4: 1 2 3 0 f8: 1 2 3 4\n"},
        {RAW,
         ("vertex_program vp asm\n{\nparam_index 0 vec4 1\nparam_index 0\nparam_index 0 float4000000000 "
          "1\n}\n" +
          kRef),
         "Invalid param_indexed attribute - unrecognised parameter type vec4\n"
         "Invalid param_index attribute - expected 2 or 3 parameters.\n"
         "Invalid param_indexed attribute - you need 4000000002 parameters for a parameter of type "
         "float4000000000\n",
         "defaults\n"},
        {RAW,
         ("vertex_program vp asm\n{\nparam_index_auto 8 light_position\nparam_index_auto 9 light_position 2\n"
          "param_index_auto 4 world_matrix_array_3x4\nparam_index_auto 0 sunlight\n}\n" +
          kRef),
         "Invalid auto_param_indexed attribute - expected 3 parameters.\nUnknown auto param type: sunlight\n",
         "defaults a9:9/2 a4:6/0\n"},
        {RAW,
         "shader S\n{\ntechnique\n{\npass\n{\npixel_program pp asm\n{\nparam_index 0 float4 1 1 1 "
         "1\n}\n}\n}\n}",
         "", "pixel program pp type 1 |own f0: 1 1 1 1\n"},
        // Without a constant the definition inside the pass does not give the pass its program.
        {RAW,
         "shader S\n{\ntechnique\n{\npass\n{\nvertex_program vp asm\n{\nsource vp.vsh\n}\ncull none\n}\n}\n}",
         "", "cull 0 |!program"},
        {RAW,
         "shader S\n{\ntechnique\n{\npass\n{\nvertex_program_ref nowhere\n{\nparam_index 0 float4 1 2 3 4\n"
         "param_index 0\n}\ncull none\n}\n}\n}",
         "Vertex program with name 'nowhere' cannot be found.\nInvalid param_index attribute - expected 2 or "
         "3 parameters.\n",
         "cull 0 |!program"},
        {RAW, "vertex_program\n{\nsource x\n{\n}\n}\nshader S\n{\n}",
         "Bad vertex_program attribute, wrong number of parameters.\n", "shader S from"},
        {RAW, ("vertex_program vp asm\n{\n}\nvertex_program vp asm\n{\nsyntax vs_2_0\n}\n" + kRef),
         "GPU program resource with name 'vp' created by 'c.ovs' will be replaced in shader source "
         "'c.ovs'.\n",
         "syntax vs_2_0 "},
        {RAW,
         ("vertex_program vp hlsl\n{\nsource\n{\nfloat4 tint;\n}\nparam_name tint float4 1 0 0 1\n"
          "param_name_auto tint world_matrix\n}\n" +
          kRef),
         "", "defaults f0: 1 0 0 1 a0:0/0\n"},
        {RAW, ("vertex_program vp asm\n{\nentry main\nsyntax\n}\n" + kRef),
         "Bad syntax attribute, wrong number of parameters: \n", "syntax  source []"},
        // "};" at depth 0 leaves the depth below 0: the "}" lines meant to end the source and the
        // definition are program text, and so is the shader, up to where the braces balance.
        {RAW, ("vertex_program vp asm\n{\nsource\n{\n};\n}\n}\n" + kRef), "Unexpected terminating brace.\n",
         "!shader"},
    };
    RunCases(m_root, cases, sizeof cases / sizeof cases[0]);
}

// Compares the raw console, as Messages would strip the very line under test.
TEST_F(Reader, MessagesNameTheFileAndTheLineCountingEveryLine) {
    Engine engine(m_root);
    engine.Import("lines.ovs",
                  "// one\n\nshader S\n{\r\n\ttechnique\n\t{\n\t\tpass {\n\t\t\tcull sideways\n}\n}\n}\n");
    EXPECT_EQ(engine.Console(), "File:lines.ovs Line:8\nExpecting '{' but got cull sideways instead.\n");
}

// The script is well formed here, so the reader prints nothing. The missing name shows in the
// engine's reports instead, and the program ends up without a default.
TEST_F(Reader, NamesTheProgramLacksAreTheEnginesToReport) {
    Engine engine(m_root);
    OrvoShaderSourcePtr source = engine.Import(
        "c.ovs",
        "vertex_program vp hlsl\n{\nsource\n{\nfloat4 tint;\n}\nparam_name nope float4 1 0 0 1\n}\n" + kRef);
    EXPECT_NE(engine.Reports().find("Cannot find a parameter named nope"), std::string::npos);
    EXPECT_EQ(engine.Console(), "");
    // The line feed straight after the word means that no value follows it.
    EXPECT_NE(Describe(source).find("defaults\n"), std::string::npos) << Describe(source);
}

// The serializer is registered for "*.ovs", and this name has to match it in spite of its case.
// The shader keeps the spelling of the script.
TEST_F(Reader, AnUpperCaseExtensionIsServedAndTheSourceTakesItsShadersAway) {
    Engine engine(m_root);
    OrvoShaderSourcePtr source = engine.Import("LOUD.OVS", "shader Loud\n{\n}\n");
    ASSERT_FALSE(source.IsNull());
    EXPECT_EQ(source->GetNumShaders(), 1u);
    OrvoShaderManager& shaders = OrvoShaderManager::GetSingleton();
    EXPECT_FALSE(shaders.Get(OrvoString("Loud"), OrvoString()).IsNull());
    // The test still holds the source, so the shader leaves the manager because of the unloading
    // and not because the source was destroyed.
    source->Unload();
    EXPECT_TRUE(shaders.Get(OrvoString("Loud"), OrvoString()).IsNull());
}

}  // namespace
