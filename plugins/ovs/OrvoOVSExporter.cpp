/*
 * Constructing the exporter does the whole job: it writes the shaders of one script source to a
 * stream as indented text. A first loop looks the shaders up and collects their GPU programs, the
 * shared programs are written, and a second loop writes each shader as nested shader, technique,
 * pass and stage blocks. All text shown here goes through WriteLine, which indents by the depth
 * that BeginBlock and EndBlock keep. Many attribute writers stay silent for one particular
 * setting, so a missing line stands for that setting. Values outside the expected range are
 * reported and their line is left out.
 */
#include "ovs/OrvoOVSExporter.h"

#include <cstring>
#include <vector>

#include "Common/OrvoAssert.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoInterpolatorController.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "ovs/OrvoOVSVocabulary.h"

using OrvoOVSText::PlainReal;
using OrvoOVSText::TrimmedReal;

namespace {

const char* const kSourceName = "OrvoOVSExporter";

// Only reports; leaving the bad line out is up to each caller, which looks at its own flag again
// afterwards. The line number is a parameter because __LINE__ has to be expanded at the call for
// the report to point there.
void Check(bool valid, const char* expression, const char* message, const char* function, unsigned int line) {
    if (!valid) OrvoAssert::Report(expression, message, kSourceName, function, line);
}

// Decides whether a colour's alpha may be left out: only exactly 1 qualifies, so an alpha of
// 0.9999 is still written.
bool IsOne(float value) {
    // The bit pattern of 1.0 exactly, as the alpha tests compare it.
    const float one = 1.0f;
    return std::memcmp(&value, &one, sizeof value) == 0;
}

// Red, green and blue only; the callers add the alpha by their own rules.
OrvoString Words3(const OrvoColor& color) {
    return PlainReal(color.r) + " " + PlainReal(color.g) + " " + PlainReal(color.b);
}

// Gives a number as a string that can stand inside a + expression, relying on += to append an int
// as text.
OrvoString Integer(int value) {
    OrvoString text;
    text += value;
    return text;
}

}  // namespace

// The depth starts at 0, so shader headings stand at the margin. A null source ends the work
// before anything is written; a null stream lets the walk run, with WriteLine dropping the text.
OrvoOVSExporter::OrvoOVSExporter(const OrvoShaderSourcePtr& source,
                                 const OrvoSharedPtr<OrvoDataStream>& stream)
    : m_pStream(stream), m_nDepth(0) {
    if (source.IsNull()) return;
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    // Keeps the shared pointers between the two loops, so both work on the same objects and the
    // manager is asked once for each entry. A missing manager or a failed lookup leaves a null
    // entry, which both loops pass over.
    std::vector<OrvoShaderPtr> kept;
    for (unsigned int i = 0; i < source->GetNumShaders(); ++i) {
        OrvoShaderPtr shader;
        if (shaders) shader = OrvoShaderPtr(shaders->Get(source->GetShader(i)));
        kept.push_back(shader);
        if (!shader.IsNull()) CollectGpuPrograms(shader);
    }
    // Has to wait until the loop above has collected from every shader, and puts the shared
    // programs ahead of the first shader block.
    WriteSharedGpuPrograms();
    for (const OrvoShaderPtr& shader : kept)
        if (!shader.IsNull()) WriteShader(shader);
}

OrvoOVSExporter::~OrvoOVSExporter() {
    m_mapPSRefData.clear();
    m_mapVSRefData.clear();
    m_pStream.SetNull();
}

// ---- lines and blocks ----

void OrvoOVSExporter::WriteLine(const OrvoString& text) {
    // Without a stream the text is dropped, but callers still open and close their blocks, so the
    // depth stays balanced.
    if (m_pStream.IsNull()) return;
    // The line is put together first and sent in one Write call: at depth 2, "cull none" goes out
    // as two tabs, the words and a CR LF pair.
    OrvoString line;
    for (int i = 0; i < m_nDepth; ++i) line += '\t';
    line += text;
    line += "\r\n";
    m_pStream->Write(line.c_str(), static_cast<unsigned int>(line.Length()));
}

// The brace is written before the depth grows, and EndBlock lowers the depth before writing its
// own, so both braces line up with the heading. Every call needs its matching EndBlock, or all
// later lines are indented too far.
void OrvoOVSExporter::BeginBlock() {
    WriteLine(OrvoString("{"));
    ++m_nDepth;
}

void OrvoOVSExporter::EndBlock() {
    --m_nDepth;
    WriteLine(OrvoString("}"));
}

// ---- shaders, techniques, passes, stages ----

void OrvoOVSExporter::WriteShader(const OrvoShaderPtr& shader) {
    WriteLine(OrvoString("shader ") + shader->GetName());
    BeginBlock();
    // Null techniques are skipped; a shader without any still gets its heading and an empty pair
    // of braces.
    for (unsigned int i = 0; i < shader->GetNumTechniques(); ++i)
        if (OrvoTechnique* technique = shader->GetTechnique(i)) WriteTechnique(technique);
    EndBlock();
}

void OrvoOVSExporter::WriteTechnique(OrvoTechnique* technique) {
    WriteLine(OrvoString("technique"));
    BeginBlock();
    // A pass heading carries no name or index, so passes are told apart only by the order in which
    // this loop writes them.
    for (unsigned int i = 0; i < technique->GetNumPasses(); ++i)
        if (OrvoPass* pass = technique->GetPass(i)) WritePass(pass);
    EndBlock();
}

void OrvoOVSExporter::WritePass(OrvoPass* pass) {
    WriteLine(OrvoString("pass"));
    BeginBlock();
    // The order of these calls is the order of the lines in the script. The nested stage blocks
    // come last, after all settings of the pass itself.
    WriteFillMode(pass);
    WriteShadeMode(pass);
    WriteCullMode(pass);
    WriteLighting(pass);
    WriteFogData(pass);
    WriteAmbient(pass);
    WriteDiffuse(pass);
    WriteEmissive(pass);
    WriteSpecular(pass);
    WriteBlendMode(pass);
    WriteAlphaTest(pass);
    WriteDepthMode(pass);
    WriteColorWrite(pass);
    WriteInterpolators(pass);
    WriteVertexProgramData(pass);
    WritePixelProgramData(pass);
    for (unsigned int i = 0; i < pass->GetNumTextureStages(); ++i)
        if (OrvoTextureStage* stage = pass->GetTextureStage(i)) WriteTextureStage(stage);
    EndBlock();
}

void OrvoOVSExporter::WriteTextureStage(OrvoTextureStage* stage) {
    WriteLine(OrvoString("stage"));
    BeginBlock();
    // At most one of these two calls writes a line: WriteTexture stops at more than one frame,
    // WriteAnimTexture at fewer than two.
    WriteTexture(stage);
    WriteAnimTexture(stage);
    WriteTexFrame(stage);
    WriteTexCoordSet(stage);
    WriteTexAddress(stage);
    WriteTexFiltering(stage);
    WriteTexColorOp(stage);
    WriteTexAlphaOp(stage);
    WriteTexTranslate(stage);
    WriteTexRotate(stage);
    WriteTexScale(stage);
    WriteInterpolators(stage);
    EndBlock();
}

// ---- pass attributes ----

void OrvoOVSExporter::WriteFillMode(OrvoPass* pass) {
    // Only the two modes named here give a line; any other value writes nothing and is not
    // reported. Shading, culling and texture addressing follow the same pattern.
    const ORVOFILL mode = pass->GetFillingMode();
    if (mode == ORVOFILL_POINT) WriteLine(OrvoString("fill point"));
    if (mode == ORVOFILL_WIREFRAME) WriteLine(OrvoString("fill wireframe"));
}

void OrvoOVSExporter::WriteShadeMode(OrvoPass* pass) {
    const ORVOSHADE mode = pass->GetShadingMode();
    if (mode == ORVOSHADE_FLAT) WriteLine(OrvoString("shade flat"));
    if (mode == ORVOSHADE_PHONG) WriteLine(OrvoString("shade phong"));
}

void OrvoOVSExporter::WriteCullMode(OrvoPass* pass) {
    const ORVOCULL mode = pass->GetCullingMode();
    if (mode == ORVOCULL_NONE) WriteLine(OrvoString("cull none"));
    if (mode == ORVOCULL_CLOCKWISE) WriteLine(OrvoString("cull clockwise"));
}

void OrvoOVSExporter::WriteLighting(OrvoPass* pass) {
    if (!pass->GetLightEnabled()) WriteLine(OrvoString("light off"));
}

void OrvoOVSExporter::WriteFogData(OrvoPass* pass) {
    // No override and an override with mode none are different states: the first writes nothing,
    // the second needs its "fog off" line.
    if (!pass->GetFogOverride()) return;
    const OrvoColor& color = pass->GetFogColor();
    // The mode word decides how many numbers follow. The exponential modes have four, the colour
    // and a density; linear has five, the colour, the start and the end.
    switch (pass->GetFogMode()) {
        case ORVOFOG_NONE:
            WriteLine(OrvoString("fog off"));
            break;
        case ORVOFOG_EXP:
            WriteLine(OrvoString("fog exp ") + Words3(color) + " " + PlainReal(pass->GetFogDensity()));
            break;
        case ORVOFOG_EXP2:
            WriteLine(OrvoString("fog exp2 ") + Words3(color) + " " + PlainReal(pass->GetFogDensity()));
            break;
        case ORVOFOG_LINEAR:
            WriteLine(OrvoString("fog linear ") + Words3(color) + " " + PlainReal(pass->GetFogStart()) + " " +
                      PlainReal(pass->GetFogEnd()));
            break;
        default:
            Check(false, "0", "OrvoOVSExporter::WriteFogDta: Unrecognized fog mode!",
                  "OrvoOVSExporter::WriteFogData", __LINE__);
            break;
    }
}

// Shared by ambient, diffuse and emissive. The sources are tried in order, so the diffuse bit wins
// when both bits are set, and a vertex source is written even if an interpolator exists. A fixed
// colour is written only when the pass has no interpolator of that name. The name is both the
// script keyword and the interpolator's key, so it has to fit both uses.
void OrvoOVSExporter::WriteMaterialColor(OrvoPass* pass, const char* name, const OrvoColor& color,
                                         unsigned int diffuseBit, unsigned int specularBit) {
    const unsigned int usage = pass->GetVertexColorUsage();
    if (usage & diffuseBit) {
        WriteLine(OrvoString(name) + " vertexcolor");
    } else if (usage & specularBit) {
        WriteLine(OrvoString(name) + " vertexspecular");
    } else if (!HasInterpolator(pass, name)) {
        OrvoString line = OrvoString(name) + " " + Words3(color);
        if (!IsOne(color.a)) line += OrvoString(" ") + PlainReal(color.a);
        WriteLine(line);
    }
}

void OrvoOVSExporter::WriteAmbient(OrvoPass* pass) {
    WriteMaterialColor(pass, "ambient", pass->GetAmbient(), OrvoPass::VCU_AMBIENT_DIFFUSE,
                       OrvoPass::VCU_AMBIENT_SPECULAR);
}

void OrvoOVSExporter::WriteDiffuse(OrvoPass* pass) {
    WriteMaterialColor(pass, "diffuse", pass->GetDiffuse(), OrvoPass::VCU_DIFFUSE_DIFFUSE,
                       OrvoPass::VCU_DIFFUSE_SPECULAR);
}

void OrvoOVSExporter::WriteEmissive(OrvoPass* pass) {
    WriteMaterialColor(pass, "emissive", pass->GetEmissive(), OrvoPass::VCU_EMISSIVE_DIFFUSE,
                       OrvoPass::VCU_EMISSIVE_SPECULAR);
}

void OrvoOVSExporter::WriteSpecular(OrvoPass* pass) {
    // Specular does not go through WriteMaterialColor because each of its forms ends with the
    // shininess. One line is written in every case.
    const unsigned int usage = pass->GetVertexColorUsage();
    const OrvoString shininess = PlainReal(pass->GetShininess());
    // The vertex forms carry the shininess too: the reader takes them as two words.
    if (usage & OrvoPass::VCU_SPECULAR_DIFFUSE) {
        WriteLine(OrvoString("specular vertexcolor ") + shininess);
        return;
    }
    if (usage & OrvoPass::VCU_SPECULAR_SPECULAR) {
        WriteLine(OrvoString("specular vertexspecular ") + shininess);
        return;
    }
    const OrvoColor& color = pass->GetSpecular();
    OrvoString line = OrvoString("specular ") + Words3(color) + " ";
    // The alpha goes between the colour and the shininess. Four numbers therefore mean that the
    // alpha was 1 and left out; with five, the fourth is the alpha.
    if (!IsOne(color.a)) line += PlainReal(color.a) + " ";
    WriteLine(line + shininess);
}

void OrvoOVSExporter::WriteBlendMode(OrvoPass* pass) {
    const ORVOBLENDOP operation = pass->GetBlendOperation();
    const ORVOBLEND source = pass->GetSourceBlend(), destination = pass->GetDestBlend();
    const bool validOperation = operation >= ORVOBLENDOP_ADD && operation <= ORVOBLENDOP_MAX;
    Check(validOperation, "eBlendOp>=ORVOBLENDOP_ADD && eBlendOp<=ORVOBLENDOP_MAX",
          "OrvoOVSExporter::WriteBlendMode: Unrecognized blend operation", "OrvoOVSExporter::WriteBlendMode",
          __LINE__);
    const bool validSource = source >= ORVOBLEND_ZERO && source < ORVOBLEND_BLENDFACTOR;
    Check(validSource, "eSrcBlend<ORVOBLEND_BLENDFACTOR",
          "OrvoOVSExporter::WriteBlendMode: SrcBlend Constant color blending factor is not supported",
          "OrvoOVSExporter::WriteBlendMode", __LINE__);
    const bool validDestination = destination >= ORVOBLEND_ZERO && destination < ORVOBLEND_BLENDFACTOR;
    Check(validDestination, "eDstBlend<ORVOBLEND_BLENDFACTOR",
          "OrvoOVSExporter::WriteBlendMode: DstBlend Constant color blending factor is not supported",
          "OrvoOVSExporter::WriteBlendMode", __LINE__);
    // Returning only here lets a pass with several bad values report each of them in one export.
    // Past this point the word tables are asked only for values inside the tested ranges.
    if (!validOperation || !validSource || !validDestination) return;
    const OrvoString factors = OrvoString(OrvoOVSWords::BlendFactor.WordOf(source)) + " " +
                               OrvoOVSWords::BlendFactor.WordOf(destination);
    if (operation == ORVOBLENDOP_ADD) {
        // Source times one plus target times zero simply replaces the target, and this plain case
        // is left unsaid.
        if (source == ORVOBLEND_ONE && destination == ORVOBLEND_ZERO) return;
        // Under add, three factor pairs have a word of their own; source alpha with one, for
        // example, becomes "blend add". Other pairs are written as two factors without the
        // operation.
        if (source == ORVOBLEND_SRC_ALPHA && destination == ORVOBLEND_ONE_MINUS_SRC_ALPHA)
            WriteLine(OrvoString("blend alpha_blend"));
        else if (source == ORVOBLEND_SRC_ALPHA && destination == ORVOBLEND_ONE)
            WriteLine(OrvoString("blend add"));
        else if (source == ORVOBLEND_DEST_COLOR && destination == ORVOBLEND_ZERO)
            WriteLine(OrvoString("blend modulate"));
        else
            WriteLine(OrvoString("blend ") + factors);
        return;
    }
    // This preset stands for the operation and both factors together: the target minus the source
    // times its alpha. The same operation with other factors takes the long form below.
    if (operation == ORVOBLENDOP_REV_SUBTRACT && source == ORVOBLEND_SRC_ALPHA &&
        destination == ORVOBLEND_ONE) {
        WriteLine(OrvoString("blend subtract"));
        return;
    }
    // The operation has to be spelled out here, because two factors alone are the form used for
    // add.
    WriteLine(OrvoString("blend ") + factors + " " + OrvoOVSWords::BlendOperation.WordOf(operation));
}

void OrvoOVSExporter::WriteAlphaTest(OrvoPass* pass) {
    const ORVOCMPFUNC function = pass->GetAlphaFunction();
    // A test that always passes has no effect, so it gets no line.
    if (function == ORVOCMPFUNC_ALWAYS_PASS) return;
    // Always failing does not depend on the reference value, so this form ends without one.
    if (function == ORVOCMPFUNC_ALWAYS_FAIL) {
        WriteLine(OrvoString("alpha_test always_fail"));
        return;
    }
    const char* word = OrvoOVSWords::Compare.WordOf(function);
    // A function for which the table has no word gives no line.
    if (!word) return;
    OrvoString line = OrvoString("alpha_test ") + word + " ";
    line += pass->GetAlphaReference();
    WriteLine(line);
}

void OrvoOVSExporter::WriteDepthMode(OrvoPass* pass) {
    // With the test off this is the only depth line; function, bias and write flag are written
    // only while the test is on.
    if (!pass->GetDepthTestEnabled()) {
        WriteLine(OrvoString("depth_test off"));
        return;
    }
    const ORVOCMPFUNC function = pass->GetDepthFunction();
    // Up to three lines can follow, one for each setting that departs from less-equal, a bias of
    // zero and depth writes on.
    if (function != ORVOCMPFUNC_LESS_EQUAL)
        if (const char* word = OrvoOVSWords::Compare.WordOf(function))
            WriteLine(OrvoString("depth_func ") + word);
    if (pass->GetDepthBias() != 0.0f)
        WriteLine(OrvoString("depth_bias ") + TrimmedReal(pass->GetDepthBias()));
    if (!pass->GetDepthWriteEnabled()) WriteLine(OrvoString("depth_write off"));
}

void OrvoOVSExporter::WriteColorWrite(OrvoPass* pass) {
    // Both flags, in the reader's four words.
    const bool color = pass->GetColorWriteEnabled(), alpha = pass->GetAlphaWriteEnabled();
    // The three conditions exclude each other, so at most one line is written; with both flags on
    // there is none.
    if (color && !alpha) WriteLine(OrvoString("color_write color"));
    if (!color && alpha) WriteLine(OrvoString("color_write alpha"));
    if (!color && !alpha) WriteLine(OrvoString("color_write off"));
}

// ---- stage attributes ----

bool OrvoOVSExporter::AppendTextureType(OrvoString& line, OrvoTextureStage* stage, bool trailingBlank) {
    // Extends the line in place, and the result tells the caller whether the line may be written
    // at all. A 2D texture with a nonzero mipmap setting adds nothing. Any other type adds its
    // word, and a setting of 0 adds "none" after the word, even for 2D.
    const OrvoTexture::TYPE type = stage->GetTextureType();
    const int mipmaps = stage->GetTextureMipmaps();
    const bool valid = type >= OrvoTexture::TYPE_1D && type <= OrvoTexture::TYPE_CUBE;
    Check(valid, "eTexType>=OrvoTexture::TYPE_1D&&eTexType<=OrvoTexture::TYPE_CUBE",
          "OrvoOVSExporter::WriteTexture: Unrecognize texture type", "OrvoOVSExporter::WriteTexture",
          __LINE__);
    // Leaves before the table lookup, so WordOf is asked only for types in the tested range; the
    // caller then drops its whole line.
    if (!valid) return false;
    if (type == OrvoTexture::TYPE_2D && mipmaps != 0) return true;
    line += " ";
    line += OrvoOVSWords::TextureType.WordOf(type);
    if (trailingBlank) line += " ";
    if (mipmaps == 0) line += " none";
    return true;
}

void OrvoOVSExporter::WriteTexture(OrvoTextureStage* stage) {
    // A stage whose texture the texture manager does not hold has no frame but keeps the name
    // it was given: the line is written from that name, so that the saved script still names it.
    const unsigned int frames = stage->GetNumFrames();
    const OrvoString name = frames == 1 ? stage->GetTextureName() : stage->GetFrameName(0);
    // An empty name leaves nothing to refer to, so the stage gets no texture line.
    if (frames > 1 || name.IsEmpty()) return;
    OrvoString line = OrvoString("texture ") + name;
    if (AppendTextureType(line, stage, false)) WriteLine(line);
}

// Finds out whether the frames are numbered files that one base name and a count can describe.
// With three frames ending in "fire02.tga", the dot is at 6 and the two characters before it match
// "02", so the prefix is "fire" and the extension ".tga". If all three names fit, the base is
// "fire.tga". It is set only on success.
bool OrvoOVSExporter::GetAnimTextureBaseName(OrvoTextureStage* stage, OrvoString& base) {
    const unsigned int frames = stage->GetNumFrames();
    // Needed before the subtraction below, which would wrap around for an unsigned 0.
    if (frames == 0) return false;
    const OrvoString last = stage->GetFrameName(frames - 1);
    const int dot = last.RFind('.');
    if (dot < 0) return false;
    const OrvoString number = OrvoStringConverter::ToString(static_cast<int>(frames - 1), 2, '0');
    // The length test comes first so that the slice never starts below 0: in "2.tga" the dot is at
    // 1, too early for two digits. Numbering starts at 0, so the last of three frames must carry
    // 02; a set running from 01 to 03 is refused here.
    if (dot < number.Length() || last.Mid(dot - number.Length(), number.Length()) != number) return false;
    const OrvoString prefix = last.Mid(0, dot - number.Length());
    const OrvoString extension = last.Mid(dot, last.Length() - dot);
    // The last name only suggests the pattern. Comparing every frame catches a gap, another order
    // or a different prefix, any of which sends the caller to the full list.
    for (unsigned int i = 0; i < frames; ++i) {
        const OrvoString expected =
            prefix + OrvoStringConverter::ToString(static_cast<int>(i), 2, '0') + extension;
        if (OrvoString::Cmp(stage->GetFrameName(i).c_str(), expected.c_str()) != 0) return false;
    }
    base = prefix + extension;
    return true;
}

void OrvoOVSExporter::WriteAnimTexture(OrvoTextureStage* stage) {
    // Any duration: a stage whose frames a "tex_frame" interpolator picks runs with duration 0.
    const unsigned int frames = stage->GetNumFrames();
    if (frames < 2) return;
    OrvoString line("anim_texture ");
    OrvoString base;
    // Numbered frames shrink to base name and count, such as "fire.tga 3"; other sets list each
    // name in frame order, with no count, and the duration ends the list.
    if (GetAnimTextureBaseName(stage, base)) {
        line += base;
        line += " ";
        line += static_cast<int>(frames);
    } else {
        for (unsigned int i = 0; i < frames; ++i) line += OrvoString(" ") + stage->GetFrameName(i);
    }
    line += OrvoString(" ") + PlainReal(stage->GetFrameDuration());
    if (AppendTextureType(line, stage, true)) WriteLine(line);
}

void OrvoOVSExporter::WriteTexFrame(OrvoTextureStage* stage) {
    // Frame 0 is left unsaid, and a single frame leaves nothing to choose. With a "tex_frame"
    // interpolator the current frame is only a passing value, so it is not saved as a fixed one.
    if (stage->GetNumFrames() < 2 || stage->GetCurrentFrame() == 0 || HasInterpolator(stage, "tex_frame"))
        return;
    OrvoString line("tex_frame ");
    line += stage->GetCurrentFrame();
    WriteLine(line);
}

void OrvoOVSExporter::WriteTexCoordSet(OrvoTextureStage* stage) {
    // Set 0 is left unsaid.
    if (stage->GetTextureCoordIndex() != 0)
        WriteLine(OrvoString("tex_coord_set ") + Integer(static_cast<int>(stage->GetTextureCoordIndex())));
}

void OrvoOVSExporter::WriteTexAddress(OrvoTextureStage* stage) {
    const ORVOTEXTUREADDRESS mode = stage->GetAddressingMode();
    if (mode == ORVOTEXTUREADDRESS_MIRROR) WriteLine(OrvoString("tex_address mirror"));
    if (mode == ORVOTEXTUREADDRESS_CLAMP) WriteLine(OrvoString("tex_address clamp"));
}

void OrvoOVSExporter::WriteTexFiltering(OrvoTextureStage* stage) {
    const ORVOFILTERTYPE mag = stage->GetTextureFiltering(ORVOFILTEROP_MAG);
    const ORVOFILTERTYPE min = stage->GetTextureFiltering(ORVOFILTEROP_MIN);
    const ORVOFILTERTYPE mip = stage->GetTextureFiltering(ORVOFILTEROP_MIP);
    const char* const function = "OrvoOVSExporter::WriteTexFiltering";
    const bool validMag = mag >= ORVOFTTYPE_NONE && mag <= ORVOFTTYPE_ANISOTROPIC;
    Check(validMag, "eMagType>=ORVOFTTYPE_NONE&&eMagType<=ORVOFTTYPE_ANISOTROPIC",
          "OrvoOVSExporter::WriteTexFiltering: Unrecognized mag filter type", function, __LINE__);
    const bool validMin = min >= ORVOFTTYPE_NONE && min <= ORVOFTTYPE_ANISOTROPIC;
    Check(validMin, "eMinType>=ORVOFTTYPE_NONE&&eMinType<=ORVOFTTYPE_ANISOTROPIC",
          "OrvoOVSExporter::WriteTexFiltering: Unrecognized min filter type", function, __LINE__);
    const bool validMip = mip >= ORVOFTTYPE_NONE && mip <= ORVOFTTYPE_ANISOTROPIC;
    Check(validMip, "eMipType>=ORVOFTTYPE_NONE&&eMipType<=ORVOFTTYPE_ANISOTROPIC",
          "OrvoOVSExporter::WriteTexFiltering: Unrecognized mip filter type", function, __LINE__);
    // All three filters have been checked by now, so each bad one has its own report before the
    // line is given up.
    if (!validMag || !validMin || !validMip) return;
    // Linear magnification and minification alone do not settle the line. With a point mip filter
    // nothing is written, with a linear one "trilinear", and with any other the three-word form.
    const bool linearPair = mag == ORVOFTTYPE_LINEAR && min == ORVOFTTYPE_LINEAR;
    if (linearPair && mip == ORVOFTTYPE_POINT) return;
    if (linearPair && mip == ORVOFTTYPE_LINEAR) {
        WriteLine(OrvoString("filtering trilinear"));
    } else if (mag == ORVOFTTYPE_POINT && min == ORVOFTTYPE_POINT && mip == ORVOFTTYPE_NONE) {
        WriteLine(OrvoString("filtering none"));
    } else if (mag == ORVOFTTYPE_ANISOTROPIC && min == ORVOFTTYPE_ANISOTROPIC && mip == ORVOFTTYPE_LINEAR) {
        WriteLine(OrvoString("filtering anisotropic"));
    } else {
        // The words stand in the order magnification, minification, mip; they can only be told
        // apart by position.
        WriteLine(OrvoString("filtering ") + OrvoOVSWords::FilterType.WordOf(mag) + " " +
                  OrvoOVSWords::FilterType.WordOf(min) + " " + OrvoOVSWords::FilterType.WordOf(mip));
    }
}

namespace {

// The preset word of an operation on texture and current, or null.
const char* StageShorthand(const OrvoTextureStage::Operation& op) {
    // A preset word does not name its arguments, so it fits only texture first and current second.
    // The same operation with the arguments swapped has to be written in full.
    if (op.eArg1 != ORVOTEXARG_TEXTURE || op.eArg2 != ORVOTEXARG_CURRENT) return nullptr;
    switch (op.eOperation) {
        case ORVOTEXOPX_SELECTARG1:
            return "replace";
        case ORVOTEXOPX_ADD:
            return "add";
        case ORVOTEXOPX_BLENDTEXTUREALPHA:
            return "alpha_blend";
        default:
            return nullptr;
    }
}

// Modulating texture with current is the case for which neither the colour nor the alpha writer
// gives a line.
bool IsDefaultStageOperation(const OrvoTextureStage::Operation& op) {
    return op.eOperation == ORVOTEXOPX_MODULATE && op.eArg1 == ORVOTEXARG_TEXTURE &&
           op.eArg2 == ORVOTEXARG_CURRENT;
}

// The operation, argument 1 and argument 2 checks; false when one fails (after its report).
bool CheckStageOperation(const OrvoTextureStage::Operation& op, bool color) {
    // The flag only selects the names used in the reports; the ranges are the same for colour and
    // alpha. All three checks run even after one has failed.
    const char* const function =
        color ? "OrvoOVSExporter::WriteTexColorOp" : "OrvoOVSExporter::WriteTexAlphaOp";
    const bool validOperation =
        op.eOperation >= ORVOTEXOPX_SELECTARG1 && op.eOperation <= ORVOTEXOPX_DOTPRODUCT3;
    Check(validOperation, "Op.eOperation>=ORVOTEXOPX_SELECTARG1 && Op.eOperation<=ORVOTEXOPX_DOTPRODUCT3",
          color ? "OrvoOVSExporter::WriteTexColorOp: Unrecognized operation type!"
                : "OrvoOVSExporter::WriteTexAlphaOp: Unrecognized operation type!",
          function, __LINE__);
    const bool validFirst = op.eArg1 >= ORVOTEXARG_CURRENT && op.eArg1 <= ORVOTEXARG_MANUAL;
    Check(validFirst, "Op.eArg1>=ORVOTEXARG_CURRENT && Op.eArg1<=ORVOTEXARG_MANUAL",
          color ? "OrvoOVSExporter::WriteTexColorOp: Unrecognized argument1 type!"
                : "OrvoOVSExporter::WriteTexAlphaOp: Unrecognized argument1 type!",
          function, __LINE__);
    const bool validSecond = op.eArg2 >= ORVOTEXARG_CURRENT && op.eArg2 <= ORVOTEXARG_MANUAL;
    Check(validSecond, "Op.eArg2>=ORVOTEXARG_CURRENT && Op.eArg2<=ORVOTEXARG_MANUAL",
          color ? "OrvoOVSExporter::WriteTexColorOp: Unrecognized argument2 type!"
                : "OrvoOVSExporter::WriteTexAlphaOp: Unrecognized argument2 type!",
          function, __LINE__);
    return validOperation && validFirst && validSecond;
}

// Expects an operation that has passed CheckStageOperation, because the table words are used here
// without a test for null.
OrvoString StageOperationWords(const OrvoTextureStage::Operation& op) {
    OrvoString words(OrvoOVSWords::StageOperation.WordOf(op.eOperation));
    words += OrvoString(" ") + OrvoOVSWords::StageArgument.WordOf(op.eArg1);
    words += OrvoString(" ") + OrvoOVSWords::StageArgument.WordOf(op.eArg2);
    // Of the operations, only this one carries a factor. It follows the two arguments directly,
    // ahead of any manual values the caller appends.
    if (op.eOperation == ORVOTEXOPX_BLENDMANUALALPHA) words += OrvoString(" ") + TrimmedReal(op.fFactor);
    return words;
}

// Starts with a blank so that it can be appended straight to a line. The flag forces the fourth
// number even when the alpha is 1.
OrvoString ManualColor(const OrvoColor& color, bool withAlpha) {
    OrvoString words =
        OrvoString(" ") + TrimmedReal(color.r) + " " + TrimmedReal(color.g) + " " + TrimmedReal(color.b);
    if (withAlpha || !IsOne(color.a)) words += OrvoString(" ") + TrimmedReal(color.a);
    return words;
}

}  // namespace

void OrvoOVSExporter::WriteTexColorOp(OrvoTextureStage* stage) {
    const OrvoTextureStage::Operation& op = stage->GetColorOperation();
    // A failed check has already been reported when this returns; the default operation is dropped
    // without a word.
    if (!CheckStageOperation(op, true) || IsDefaultStageOperation(op)) return;
    if (const char* preset = StageShorthand(op)) {
        WriteLine(OrvoString("color_op ") + preset);
        return;
    }
    OrvoString line = OrvoString("color_op ") + StageOperationWords(op);
    const bool secondManual = op.eArg2 == ORVOTEXARG_MANUAL;
    // The reader takes a fourth value for the first colour whenever words follow, so before a
    // second colour the first one always carries its alpha.
    if (op.eArg1 == ORVOTEXARG_MANUAL) line += ManualColor(op.colorManual1, secondManual);
    // The second colour ends the line, so it may leave out an alpha of 1. Two manual colours with
    // alpha 1 thus give four numbers and then three.
    if (secondManual) line += ManualColor(op.colorManual2, false);
    WriteLine(line);
}

void OrvoOVSExporter::WriteTexAlphaOp(OrvoTextureStage* stage) {
    const OrvoTextureStage::Operation& op = stage->GetAlphaOperation();
    if (!CheckStageOperation(op, false) || IsDefaultStageOperation(op)) return;
    if (const char* preset = StageShorthand(op)) {
        WriteLine(OrvoString("alpha_op ") + preset);
        return;
    }
    OrvoString line = OrvoString("alpha_op ") + StageOperationWords(op);
    // Each manual alpha is a single number, so nothing here is optional: with both arguments
    // manual, two numbers follow the words, the first argument's first.
    if (op.eArg1 == ORVOTEXARG_MANUAL) line += OrvoString(" ") + TrimmedReal(op.fAlphaManual1);
    if (op.eArg2 == ORVOTEXARG_MANUAL) line += OrvoString(" ") + TrimmedReal(op.fAlphaManual2);
    WriteLine(line);
}

void OrvoOVSExporter::WriteTexTranslate(OrvoTextureStage* stage) {
    const OrvoVec2& t = stage->GetTextureTranslation();
    // An interpolated translation is not saved as a fixed one. Otherwise both parts must be 0 for
    // the line to be left out; 0.5 and 0 writes both numbers.
    if (HasInterpolator(stage, "translate") || (t.x == 0.0f && t.y == 0.0f)) return;
    WriteLine(OrvoString("translate ") + TrimmedReal(t.x) + " " + TrimmedReal(t.y));
}

void OrvoOVSExporter::WriteTexRotate(OrvoTextureStage* stage) {
    const float rotation = stage->GetTextureRotation();
    // As with the translation, an interpolator of that name or a value of zero means no line.
    if (HasInterpolator(stage, "rotate") || rotation == 0.0f) return;
    WriteLine(OrvoString("rotate ") + TrimmedReal(rotation));
}

void OrvoOVSExporter::WriteTexScale(OrvoTextureStage* stage) {
    const OrvoVec2& s = stage->GetTextureScaling();
    // The neutral scale is 1, not 0, and both parts must have it: 1 by 2 still writes both
    // numbers.
    if (HasInterpolator(stage, "scale") || (s.x == 1.0f && s.y == 1.0f)) return;
    WriteLine(OrvoString("scale ") + TrimmedReal(s.x) + " " + TrimmedReal(s.y));
}

// Passes and stages both come in through this base type. The name is the same word that starts the
// attribute's line, and a null owner counts as having no interpolator.
bool OrvoOVSExporter::HasInterpolator(OrvoInterpolatorController* owner, const char* name) {
    return owner && !owner->GetInterpolator(name).IsNull();
}
