/*
 * Reads shader scripts line by line and builds shaders, techniques, passes, texture stages and GPU
 * programs from them as it goes. Parse hands each line to readLine and dispatch, where the current
 * state picks a keyword table and the handler found there applies the parameters to the object
 * being built. A handler returns true when its line opens a block, and the next line that counts
 * must then be '{'. Opening a shader, technique, pass or stage moves the state inward, and
 * closeBlock moves it back out at the '}'. Bad lines are reported with file name and line number,
 * and reading goes on.
 */
#include "ovs/OrvoOVSParseContext.h"

#include <string_view>

#include "Common/OrvoStringUtil.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "ovs/OrvoOVSVocabulary.h"
#include "platform/Report.h"

using OrvoOVSText::CutOnce;
using OrvoOVSText::Words;

namespace {

// Only a line that begins with "//" is a comment; the same signs behind a command stay part of its
// parameters. The length test comes before the two characters are read, so a line of a single '/'
// is not read past its end.
bool IsCommentOrEmpty(const OrvoString& line) {
    return line.Length() == 0 || (line.Length() >= 2 && line[0] == '/' && line[1] == '/');
}

// Takes three or four words from position first on without checking that they exist, so callers
// test the word count beforehand. Without an alpha word the color gets an alpha of 1.0.
OrvoColor ReadColor(const std::vector<OrvoString>& words, size_t first, bool withAlpha) {
    return OrvoColor(OrvoStringConverter::ToFloat(words[first]),
                     OrvoStringConverter::ToFloat(words[first + 1]),
                     OrvoStringConverter::ToFloat(words[first + 2]),
                     withAlpha ? OrvoStringConverter::ToFloat(words[first + 3]) : 1.0f);
}

}  // namespace

// A null source only leaves the file name in reports empty here, but parseShader asks the source
// for its group and name, so a script that holds shaders needs a real one.
OrvoOVSParseContext::OrvoOVSParseContext(OrvoShaderSourcePtr& source)
    : m_nState(STATE_TOP),
      m_nSavedState(STATE_TOP),
      m_pSource(source),
      m_pTechnique(nullptr),
      m_pPass(nullptr),
      m_pStage(nullptr),
      m_pHighLevelProgram(nullptr),
      m_pParameters(nullptr),
      m_nInterpolator(0),
      m_strFileName(source.IsNull() ? OrvoString() : source->GetName()),
      m_nLine(0),
      m_nBraceDepth(0),
      m_bExpectBrace(false),
      m_nSkipDepth(0) {
    for (OrvoInterpolator*& slot : m_pInterpolators) slot = nullptr;
    buildTables();
}

OrvoOVSParseContext::~OrvoOVSParseContext() {
    // closeBlock lets go of the shader at its '}' only, so a script that ends inside a block can
    // leave a reference held until here.
    m_pShader.SetNull();
    m_pProgram.SetNull();
}

// Each state has a table of its own and dispatch looks only in the current one, so "pass" is known
// inside a technique and nowhere else. The words vertex_program and pixel_program stand in both
// the top-level and the pass table, as a program may be defined in either place.
void OrvoOVSParseContext::buildTables() {
    typedef OrvoOVSParseContext C;
    KeywordTable& top = m_Tables[STATE_TOP];
    top[OrvoString("shader")] = &C::parseShader;
    top[OrvoString("vertex_program")] = &C::parseVertexProgram;
    top[OrvoString("pixel_program")] = &C::parsePixelProgram;
    m_Tables[STATE_SHADER][OrvoString("technique")] = &C::parseTechnique;
    m_Tables[STATE_TECHNIQUE][OrvoString("pass")] = &C::parsePass;
    buildPassTable(m_Tables[STATE_PASS]);
    buildStageTable(m_Tables[STATE_STAGE]);
    KeywordTable& program = m_Tables[STATE_PROGRAM];
    program[OrvoString("syntax")] = &C::parseSyntax;
    program[OrvoString("source")] = &C::parseSource;
    program[OrvoString("entry")] = &C::parseEntry;
    // The four constant lines may stand in a program's block and in a reference to a program, so
    // both tables get the same handlers from one list and cannot drift apart.
    const struct {
        const char* keyword;
        Handler handler;
    } parameters[] = {{"param_index", &C::parseParamIndex},
                      {"param_index_auto", &C::parseParamIndexAuto},
                      {"param_name", &C::parseParamName},
                      {"param_name_auto", &C::parseParamNameAuto}};
    for (const auto& p : parameters) {
        program[OrvoString(p.keyword)] = p.handler;
        m_Tables[STATE_PROGRAM_REF][OrvoString(p.keyword)] = p.handler;
    }
    // This table has an index of its own, not that of a state, because dispatch hands the lines of
    // STATE_INTERPOLATOR to interpolatorLine before it would look in a table.
    m_Tables[TABLE_INTERPOLATOR][OrvoString("key")] = &C::parseKey;
}

// "fog" and "Fog" are two entries with different handlers, so the table has to tell upper from
// lower case. The second is only the first word of "Fog Color"; parseFogColor checks the other.
void OrvoOVSParseContext::buildPassTable(KeywordTable& table) {
    typedef OrvoOVSParseContext C;
    const struct {
        const char* keyword;
        Handler handler;
    } entries[] = {
        {"fill", &C::parseFill},
        {"shade", &C::parseShade},
        {"cull", &C::parseCull},
        {"light", &C::parseLight},
        {"fog", &C::parseFog},
        {"ambient", &C::parseAmbient},
        {"diffuse", &C::parseDiffuse},
        {"emissive", &C::parseEmissive},
        {"specular", &C::parseSpecular},
        {"depth_test", &C::parseDepthTest},
        {"depth_func", &C::parseDepthFunc},
        {"depth_bias", &C::parseDepthBias},
        {"depth_write", &C::parseDepthWrite},
        {"color_write", &C::parseColorWrite},
        {"alpha_test", &C::parseAlphaTest},
        {"alpha_test_ref", &C::parseAlphaTestRef},
        {"blend", &C::parseBlend},
        {"stage", &C::parseStage},
        {"alpha", &C::parseAlpha},
        {"Fog", &C::parseFogColor},
        {"vertex_program", &C::parseVertexProgram},
        {"pixel_program", &C::parsePixelProgram},
        {"vertex_program_ref", &C::parseVertexProgramRef},
        {"pixel_program_ref", &C::parsePixelProgramRef},
    };
    for (const auto& e : entries) table[OrvoString(e.keyword)] = e.handler;
}

// A new stage attribute needs a row here and a handler that returns true only when its line opens
// a block; without the row dispatch reports the line as an unrecognized command.
void OrvoOVSParseContext::buildStageTable(KeywordTable& table) {
    typedef OrvoOVSParseContext C;
    const struct {
        const char* keyword;
        Handler handler;
    } entries[] = {
        {"texture", &C::parseTexture},
        {"anim_texture", &C::parseAnimTexture},
        {"tex_frame", &C::parseTexFrame},
        {"tex_coord_set", &C::parseTexCoordSet},
        {"tex_address", &C::parseTexAddress},
        {"filtering", &C::parseFiltering},
        {"color_op", &C::parseColorOp},
        {"alpha_op", &C::parseAlphaOp},
        {"manual_factor", &C::parseManualFactor},
        {"translate", &C::parseTranslate},
        {"rotate", &C::parseRotate},
        {"scale", &C::parseScale},
        {"Manual", &C::parseManual},
    };
    for (const auto& e : entries) table[OrvoString(e.keyword)] = e.handler;
}

// ---- lines and blocks ----

void OrvoOVSParseContext::Parse(const OrvoDataStreamPtr& stream) {
    if (stream.IsNull()) return;
    OrvoDataStreamPtr input(stream);
    // Reading starts at the beginning, wherever the caller left the stream.
    input->Seek(0, 0);
    while (!input->Eof()) {
        const unsigned int before = input->Tell();
        const OrvoString line = input->GetLine(true);
        // Counted before the line is handled and for comments and empty lines too, so the first
        // line is 1 and a report names the line that caused it.
        ++m_nLine;
        readLine(line);
        // A stream that stops moving without reaching its end would hold the parse forever.
        if (input->Tell() == before && !input->Eof()) break;
    }
    // A file cut short ends inside a block: what it held up to there is kept, and it is said.
    if (m_nState != STATE_TOP || m_nSkipDepth > 0 || m_bExpectBrace)
        report(OrvoString("The file ends inside a block: it is cut short, or a '}' is missing."));
}

// Settles what a line can be before its words are looked at: a comment to drop, the '{' that an
// opened block waits for, or a line for dispatch.
void OrvoOVSParseContext::readLine(const OrvoString& line) {
    if (IsCommentOrEmpty(line)) {
        // Inside inline program source these lines belong to the program text.
        const bool source = m_nState == STATE_SOURCE && !m_bExpectBrace && m_nSkipDepth == 0;
        // The source state alone is not enough to keep such a line: while the '{' is still
        // awaited, or while a block is being skipped, comments and empty lines are dropped. An
        // empty line between "source" and its '{' therefore does no harm, while one inside the
        // braces stays in the program.
        if (!source) return;
    }
    // The brace must stand alone on its line. Anything else is reported and used up, and the block
    // counts as opened all the same, so a forgotten '{' costs the block its first line.
    if (m_bExpectBrace) {
        if (line != "{") report(OrvoString("Expecting '{' but got ") + line + " instead.");
        m_bExpectBrace = false;
        return;
    }
    m_bExpectBrace = dispatch(line);
}

bool OrvoOVSParseContext::dispatch(const OrvoString& line) {
    // The order of these tests matters. Skipping comes first, so nothing inside an ignored block
    // takes effect. Source text comes before the test for '}', because a brace in program text
    // must not close a block here; collectSource gets every line, braces included.
    if (m_nSkipDepth > 0) return skipping(line);
    if (m_nState == STATE_SOURCE) {
        collectSource(line);
        return false;
    }
    if (line == "}") {
        closeBlock();
        return false;
    }
    if (m_nState == STATE_INTERPOLATOR) return interpolatorLine(line);
    OrvoString keyword, params;
    CutOnce(line, keyword, params);
    const KeywordTable& table = m_Tables[m_nState];
    KeywordTable::const_iterator found = table.find(keyword);
    if (found == table.end()) {
        report(OrvoString("Unrecognized command: ") + keyword);
        return false;
    }
    return (this->*found->second)(params);
}

// Steps one level outward at a '}'. Shaders, techniques, passes and stages have a fixed outer
// state. Programs and interpolators can be opened from more than one place, so their closing is
// left to methods of their own.
void OrvoOVSParseContext::closeBlock() {
    switch (m_nState) {
        case STATE_TOP:
            // There is nothing to close at the top level; the extra brace is reported and the
            // state stays as it is, so the next top-level block is read normally.
            report(OrvoString("Unexpected terminating brace."));
            break;
        case STATE_SHADER:
            m_nState = STATE_TOP;
            m_pShader.SetNull();
            break;
        case STATE_TECHNIQUE:
            m_nState = STATE_SHADER;
            m_pTechnique = nullptr;
            break;
        case STATE_PASS:
            m_nState = STATE_TECHNIQUE;
            m_pPass = nullptr;
            break;
        case STATE_STAGE:
            m_nState = STATE_PASS;
            m_pStage = nullptr;
            break;
        case STATE_PROGRAM:
            closeProgram();
            break;
        case STATE_PROGRAM_REF:
            closeProgramRef();
            break;
        case STATE_INTERPOLATOR:
            closeInterpolator();
            break;
    }
}

// Builds one line with "File:", the name, " Line:" and the number, then the message on a line of
// its own. It changes nothing in the parse, so the caller decides how to go on after it.
void OrvoOVSParseContext::report(const OrvoString& message) {
    OrvoString text("File:");
    text += m_strFileName;
    text += " Line:";
    text += m_nLine;
    text += "\n";
    text += message;
    text += "\n";
    platform::WriteConsoleOutput(std::string_view(text.c_str(), static_cast<size_t>(text.Length())));
}

// For a handler that cannot take its block. The depth starts at 1 although the '{' is still to
// come: the returned true makes readLine wait for that brace and use it up, so skipping does not
// count it a second time.
bool OrvoOVSParseContext::skipBlock() {
    m_nSkipDepth = 1;
    return true;
}

// Counts braces that stand alone on their line. From depth 1, an inner '{' gives 2, its '}' gives
// 1 and the block's own '}' gives 0, after which lines are dispatched again in the state that was
// never left. False is returned even for '{', since inner blocks are counted here and not awaited
// by readLine.
bool OrvoOVSParseContext::skipping(const OrvoString& line) {
    if (line == "{")
        ++m_nSkipDepth;
    else if (line == "}")
        --m_nSkipDepth;
    return false;
}

// ---- shaders, techniques and passes ----

bool OrvoOVSParseContext::parseShader(const OrvoString& name) {
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    // Without a shader manager the whole block is passed over, and the state stays at the top
    // level for the block that follows.
    if (!shaders) return skipBlock();
    const OrvoString& group = m_pSource->GetGroup();
    OrvoShaderPtr existing(shaders->Get(name, group));
    if (!existing.IsNull()) {
        // An existing shader of this name and group is emptied of its techniques and filled anew,
        // not exchanged for another object, so whoever already holds it sees the new content.
        m_pShader = existing;
        // The message names the old origin, so it has to be built before SetOrigin below
        // overwrites it.
        report(OrvoString("Shader resource with name '") + name + "' created by '" + existing->GetOrigin() +
               "' will be replaced in shader source '" + m_pSource->GetName() + "'.");
        m_pShader->RemoveAllTechniques();
    } else {
        m_pShader = OrvoShaderPtr(shaders->Create(name, group, nullptr, nullptr));
        if (m_pShader.IsNull()) return skipBlock();
        // Only a newly created shader is entered in the source; a reused one goes straight on to
        // the common steps below.
        m_pSource->AddShader(m_pShader->GetHandle());
    }
    m_pShader->SetOrigin(m_pSource->GetName());
    m_nState = STATE_SHADER;
    return true;
}

bool OrvoOVSParseContext::parseTechnique(const OrvoString&) {
    // The state moves inward even when there is no technique, so that the braces still match.
    // Passes inside then become null, and in turn their stages, and the null tests in the handlers
    // keep such lines from changing anything.
    m_pTechnique = m_pShader.IsNull() ? nullptr : m_pShader->CreateTechnique();
    m_nState = STATE_TECHNIQUE;
    return true;
}

bool OrvoOVSParseContext::parsePass(const OrvoString&) {
    m_pPass = m_pTechnique ? m_pTechnique->CreatePass() : nullptr;
    m_nState = STATE_PASS;
    return true;
}

bool OrvoOVSParseContext::parseStage(const OrvoString&) {
    m_pStage = m_pPass ? m_pPass->CreateTextureStage() : nullptr;
    m_nState = STATE_STAGE;
    return true;
}

// The value is written only for "on" and "off". Callers join the result with && before they apply
// it, so a bad word is reported and leaves the pass with the setting it had.
bool OrvoOVSParseContext::readOnOff(const OrvoString& params, const char* message, bool& value) {
    if (params == "on") {
        value = true;
    } else if (params == "off") {
        value = false;
    } else {
        report(OrvoString(message));
        return false;
    }
    return true;
}

// The pattern of the attributes that take one word from a list: look the word up, report it if it
// is unknown, and only then ask whether there is a pass to change. A bad word is thus reported
// even without a pass. The result is false because no block follows.
bool OrvoOVSParseContext::parseFill(const OrvoString& params) {
    int mode = 0;
    if (!OrvoOVSWords::Fill.Find(params, mode))
        report(OrvoString("Bad fill attribute, valid parameters are 'solid', 'wireframe' or 'point'."));
    else if (m_pPass)
        m_pPass->SetFillingMode(ORVOFILL(mode));
    return false;
}

bool OrvoOVSParseContext::parseShade(const OrvoString& params) {
    int mode = 0;
    if (!OrvoOVSWords::Shade.Find(params, mode))
        report(OrvoString("Bad shade attribute, valid parameters are 'flat', 'gouraud' or 'phong'."));
    else if (m_pPass)
        m_pPass->SetShadingMode(ORVOSHADE(mode));
    return false;
}

bool OrvoOVSParseContext::parseCull(const OrvoString& params) {
    int mode = 0;
    if (!OrvoOVSWords::Cull.Find(params, mode))
        report(OrvoString(
            "Bad cull attribute, valid parameters are 'none', 'clockwise' or 'counterclockwise'."));
    else if (m_pPass)
        m_pPass->SetCullingMode(ORVOCULL(mode));
    return false;
}

bool OrvoOVSParseContext::parseLight(const OrvoString& params) {
    bool on = true;
    if (readOnOff(params, "Bad lighting attribute, valid parameters are 'on' or 'off'.", on) && m_pPass)
        m_pPass->SetLightEnabled(on);
    return false;
}

bool OrvoOVSParseContext::parseFog(const OrvoString& params) {
    OrvoString mode, rest;
    CutOnce(params, mode, rest);
    int fog = 0;
    // The plain switch is handled before the mode lookup, because "on" and "off" take no numbers
    // and end here.
    if (mode == "on" || mode == "off") {
        if (m_pPass) m_pPass->SetFog(mode == "on");
        return false;
    }
    if (!OrvoOVSWords::FogMode.Find(mode, fog)) {
        report(OrvoString("Bad fog attribute, valid parameters are 'on', 'off', 'linear', 'exp' or 'exp2."));
        return false;
    }
    const std::vector<OrvoString> numbers = Words(rest);
    // Three numbers must be there before ReadColor takes words 0 to 2. The exact count depends on
    // the mode and is tested afterwards: five for linear, four for the others.
    if (numbers.size() < 3) {
        report(OrvoString("Bad fog attribute, wrong number of parameters: ") + params);
        return false;
    }
    const OrvoColor color = ReadColor(numbers, 0, false);
    // "fog linear 0.5 0.5 0.5 10 200" leaves five numbers: the first three make the color, and 10
    // and 200 go into the last two arguments, with 0.0 before them.
    if (fog == ORVOFOG_LINEAR) {
        if (numbers.size() != 5)
            report(OrvoString("Bad linear fog attribute, wrong number of parameters: ") + params);
        else if (m_pPass)
            m_pPass->SetFog(ORVOFOG_LINEAR, color, 0.0f, OrvoStringConverter::ToFloat(numbers[3]),
                            OrvoStringConverter::ToFloat(numbers[4]));
        return false;
    }
    // "fog exp 1 1 1 0.02" passes 0.02 in the place where linear fog passes 0.0, and the fixed
    // pair 0.0 and 1.0 where linear fog has its own two numbers.
    if (numbers.size() != 4)
        report(OrvoString("Bad exp fog attribute, wrong number of parameters: ") + params);
    else if (m_pPass)
        m_pPass->SetFog(ORVOFOG(fog), color, OrvoStringConverter::ToFloat(numbers[3]), 0.0f, 1.0f);
    return false;
}

// Reads ambient, diffuse and emissive alike. One word names a vertex color or an interpolator
// type, while three or four words give a fixed color without or with alpha. The two bits are the
// attribute's own flags in the vertex color usage.
bool OrvoOVSParseContext::parseMaterialColor(const OrvoString& params, const char* name,
                                             unsigned int diffuseBit, unsigned int specularBit) {
    if (!m_pPass) return false;
    const std::vector<OrvoString> words = Words(params);
    // The usage word is shared by the material colors of the pass. It is read whole and written
    // back with only this attribute's two bits changed, so the others keep their choice.
    unsigned int usage = m_pPass->GetVertexColorUsage();
    if (words.size() == 1) {
        const OrvoString& word = words[0];
        if (word == "vertexcolor" || word == "vertexdiffuse") {
            // One bit is set and its partner cleared, so an attribute does not take both vertex
            // colors at once, even when two such lines follow each other.
            usage = (usage | diffuseBit) & ~specularBit;
        } else if (word == "vertexspecular") {
            usage = (usage | specularBit) & ~diffuseBit;
        } else {
            const OrvoString message = OrvoString("Bad ") + name +
                                       " attribute, valid parameters are 'vertexcolor(vertexdiffuse)' or "
                                       "'vertexspecular'.";
            // Any other single word is tried as an interpolator type. The result is animate's own,
            // because such a line can open a block and readLine must know whether to wait for its
            // '{'.
            return animate(m_pPass, name, params, message, diffuseBit | specularBit);
        }
        m_pPass->SetVertexColorUsage(usage);
        return false;
    }
    if (words.size() != 3 && words.size() != 4) {
        report(OrvoString("Bad ") + name + " attribute, wrong number of parameters: " + params);
        return false;
    }
    const OrvoColor color = ReadColor(words, 0, words.size() == 4);
    // The diffuse bit also tells which attribute this is, and the last branch takes whatever is
    // neither ambient nor diffuse as emissive. A further attribute read through this method would
    // need a test of its own.
    if (diffuseBit == OrvoPass::VCU_AMBIENT_DIFFUSE)
        m_pPass->SetAmbient(color);
    else if (diffuseBit == OrvoPass::VCU_DIFFUSE_DIFFUSE)
        m_pPass->SetDiffuse(color);
    else
        m_pPass->SetEmissive(color);
    // A fixed color ends the use of a vertex color, so the later line wins: "ambient vertexcolor"
    // followed by "ambient 1 0 0" leaves both ambient bits clear.
    m_pPass->SetVertexColorUsage(usage & ~(diffuseBit | specularBit));
    return false;
}

bool OrvoOVSParseContext::parseAmbient(const OrvoString& params) {
    return parseMaterialColor(params, "ambient", OrvoPass::VCU_AMBIENT_DIFFUSE,
                              OrvoPass::VCU_AMBIENT_SPECULAR);
}

bool OrvoOVSParseContext::parseDiffuse(const OrvoString& params) {
    return parseMaterialColor(params, "diffuse", OrvoPass::VCU_DIFFUSE_DIFFUSE,
                              OrvoPass::VCU_DIFFUSE_SPECULAR);
}

bool OrvoOVSParseContext::parseEmissive(const OrvoString& params) {
    return parseMaterialColor(params, "emissive", OrvoPass::VCU_EMISSIVE_DIFFUSE,
                              OrvoPass::VCU_EMISSIVE_SPECULAR);
}

// Differs from the other material colors because the shininess stands last: two words are a vertex
// color and the shininess, four are red, green, blue and the shininess, and five have an alpha
// before it. A single word can only be an interpolator type.
bool OrvoOVSParseContext::parseSpecular(const OrvoString& params) {
    if (!m_pPass) return false;
    const std::vector<OrvoString> words = Words(params);
    const unsigned int bits = OrvoPass::VCU_SPECULAR_DIFFUSE | OrvoPass::VCU_SPECULAR_SPECULAR;
    unsigned int usage = m_pPass->GetVertexColorUsage();
    const bool vertexWord = !words.empty() && (words[0] == "vertexcolor" || words[0] == "vertexdiffuse" ||
                                               words[0] == "vertexspecular");
    if (words.size() == 2) {
        m_pPass->SetShininess(OrvoStringConverter::ToFloat(words[1]));
        if (words[0] == "vertexcolor" || words[0] == "vertexdiffuse")
            m_pPass->SetVertexColorUsage((usage | OrvoPass::VCU_SPECULAR_DIFFUSE) &
                                         ~OrvoPass::VCU_SPECULAR_SPECULAR);
        else if (words[0] == "vertexspecular")
            m_pPass->SetVertexColorUsage((usage | OrvoPass::VCU_SPECULAR_SPECULAR) &
                                         ~OrvoPass::VCU_SPECULAR_DIFFUSE);
        else
            report(
                OrvoString("Bad specular attribute, valid parameters are 'vertexcolor(vertexdiffuse)' or "
                           "'vertexspecular'."));
        return false;
    }
    // A lone vertex color word lacks its shininess, so it is kept away from animate and ends in
    // the report about the number of parameters below.
    if (words.size() == 1 && !vertexWord)
        return animate(m_pPass, "specular", params,
                       OrvoString("Bad specular interpolator attribute: ") + params, bits);
    if (words.size() != 4 && words.size() != 5) {
        report(OrvoString("Bad specular attribute, wrong number of parameters: ") + params);
        return false;
    }
    // "specular 1 1 1 0.5 32" gives alpha 0.5 and shininess 32, while "specular 1 1 1 32" gives
    // alpha 1.0 and the same shininess. Taking the last word for the shininess covers both forms.
    m_pPass->SetSpecular(ReadColor(words, 0, words.size() == 5));
    m_pPass->SetShininess(OrvoStringConverter::ToFloat(words[words.size() - 1]));
    m_pPass->SetVertexColorUsage(usage & ~bits);
    return false;
}

bool OrvoOVSParseContext::parseDepthTest(const OrvoString& params) {
    bool on = true;
    if (readOnOff(params, "Bad depth_test attribute, valid parameters are 'on' or 'off'.", on) && m_pPass)
        m_pPass->SetDepthTestEnabled(on);
    return false;
}

namespace {
// Shared by depth_func and alpha_test, which look their words up in the same table.
const char* const kBadCompare =
    "Bad compare function, valid parameters are 'always_fail', 'always_pass', 'less', 'less_equal', 'equal', "
    "'not_equal', 'greater_equal', 'greater'.";
}  // namespace

bool OrvoOVSParseContext::parseDepthFunc(const OrvoString& params) {
    int function = 0;
    if (!OrvoOVSWords::Compare.Find(params, function))
        report(OrvoString(kBadCompare));
    else if (m_pPass)
        m_pPass->SetDepthFunction(ORVOCMPFUNC(function));
    return false;
}

bool OrvoOVSParseContext::parseDepthBias(const OrvoString& params) {
    if (m_pPass) m_pPass->SetDepthBias(OrvoStringConverter::ToFloat(params));
    return false;
}

bool OrvoOVSParseContext::parseDepthWrite(const OrvoString& params) {
    bool on = true;
    if (readOnOff(params, "Bad depth_write attribute, valid parameters are 'on' or 'off'.", on) && m_pPass)
        m_pPass->SetDepthWriteEnabled(on);
    return false;
}

bool OrvoOVSParseContext::parseColorWrite(const OrvoString& params) {
    // One word sets two switches. Both start as true, so "on" needs no branch of its own and only
    // has to escape the last test; "color" clears alpha writing, "alpha" clears color writing and
    // "off" clears both. An unknown word returns before the pass is touched.
    bool color = true, alpha = true;
    if (params == "color") {
        alpha = false;
    } else if (params == "alpha") {
        color = false;
    } else if (params == "off") {
        color = alpha = false;
    } else if (params != "on") {
        report(
            OrvoString("Bad color_write attribute, valid parameters are 'on', 'color', 'alpha' or 'off'."));
        return false;
    }
    if (m_pPass) {
        m_pPass->SetColorWriteEnabled(color);
        m_pPass->SetAlphaWriteEnabled(alpha);
    }
    return false;
}

// Reads a comparison word alone or with a reference value behind it, as in "greater 128".
bool OrvoOVSParseContext::parseAlphaTest(const OrvoString& params) {
    OrvoString word, rest;
    CutOnce(params, word, rest);
    if (word.Length() == 0) {
        report(OrvoString("Bad alpha_test attribute, wrong number of parameters: ") + params);
        return false;
    }
    int function = 0;
    // One lookup serves both forms below. The function found has a meaning only when known is
    // true, so it is tested wherever function is used.
    const bool known = OrvoOVSWords::Compare.Find(word, function);
    if (rest.Length() == 0) {
        // Without a reference only the two tests that ignore it make sense.
        if (known && (function == ORVOCMPFUNC_ALWAYS_FAIL || function == ORVOCMPFUNC_ALWAYS_PASS)) {
            // The pass keeps the alpha reference it had, as neither of these two tests looks at
            // it.
            if (m_pPass) m_pPass->SetAlphaFunction(ORVOCMPFUNC(function));
        } else {
            report(OrvoString(kBadCompare));
        }
        return false;
    }
    if (!known)
        report(OrvoString(kBadCompare));
    else if (m_pPass)
        m_pPass->SetAlphaFunction(ORVOCMPFUNC(function));
    if (m_pPass) m_pPass->SetAlphaReference(OrvoStringConverter::ToUInt(rest));
    return false;
}

bool OrvoOVSParseContext::parseAlphaTestRef(const OrvoString& params) {
    // A number is a fixed reference and ends the line; anything else is taken as an interpolator
    // type, and animate's result then tells whether a block follows.
    if (params.IsNumeric()) {
        if (m_pPass) m_pPass->SetAlphaReference(OrvoStringConverter::ToUInt(params));
        return false;
    }
    return animate(m_pPass, "alpha_test_ref", params,
                   OrvoString("Bad alpha_test_ref interpolator attribute: ") + params);
}

// One word is a ready-made blend type. Two words are the source and the destination factor, in
// that order, and a third is the operation: "src_alpha one_minus_src_alpha" keeps the default add,
// and "one one subtract" replaces it.
bool OrvoOVSParseContext::parseBlend(const OrvoString& params) {
    const std::vector<OrvoString> words = Words(params);
    if (words.size() == 1) {
        int preset = 0;
        if (!OrvoOVSWords::BlendPreset.Find(words[0], preset))
            report(OrvoString(
                "Bad blend operation, valid parameters are 'alpha_blend', 'modulate', 'add' or 'subtract'."));
        else if (m_pPass)
            m_pPass->SetBlending(ORVOBLENDTYPE(preset));
        return false;
    }
    if (words.size() != 2 && words.size() != 3) {
        report(OrvoString("Bad blend attribute, wrong number of parameters: ") + params);
        return false;
    }
    static const char* const kBadFactor =
        "Bad blend factor, valid parameters are 'one', 'zero', 'src_color', 'dest_color', 'src_alpha', "
        "'dest_alpha', 'one_minus_src_color', 'one_minus_dest_color', 'one_minus_src_alpha', "
        "'one_minus_dest_alpha'.";
    int operation = ORVOBLENDOP_ADD, source = ORVOBLEND_ZERO, destination = ORVOBLEND_ZERO;
    if (words.size() == 3 && !OrvoOVSWords::BlendOperation.Find(words[2], operation)) {
        report(OrvoString(
            "Bad blend operation, valid parameters are 'add', 'subtract', 'rev_subtract', 'min' or 'max'."));
        // Set again after the failed lookup, so the result does not depend on what Find may have
        // left in the variable. The two factors below are treated the same way.
        operation = ORVOBLENDOP_ADD;
    }
    // Each word is checked on its own, so one line can bring several reports. A bad factor counts
    // as zero, and the pass still gets its blending from the words that were understood.
    if (!OrvoOVSWords::BlendFactor.Find(words[1], destination)) {
        report(OrvoString(kBadFactor));
        destination = ORVOBLEND_ZERO;
    }
    if (!OrvoOVSWords::BlendFactor.Find(words[0], source)) {
        report(OrvoString(kBadFactor));
        source = ORVOBLEND_ZERO;
    }
    if (m_pPass) m_pPass->SetBlending(ORVOBLEND(source), ORVOBLEND(destination), ORVOBLENDOP(operation));
    return false;
}

bool OrvoOVSParseContext::parseAlpha(const OrvoString& params) {
    // This keyword has no fixed form: the parameters go whole to animate, whose result says
    // whether the interpolator's block follows.
    return animate(m_pPass, "alpha", params, OrvoString("Bad alpha interpolator attribute: ") + params);
}

bool OrvoOVSParseContext::parseFogColor(const OrvoString& params) {
    // dispatch found only "Fog", so the second word has to be checked here; in "Fog Color" with a
    // type behind it, rest is that type. Any other second word gets the same report as an unknown
    // keyword.
    OrvoString word, rest;
    CutOnce(params, word, rest);
    if (word != "Color") {
        report(OrvoString("Unrecognized command: Fog"));
        return false;
    }
    // The attribute's name is given with both its words, although the table knows only the first;
    // the type and the message use rest, without the word "Color".
    return animate(m_pPass, "Fog Color", rest, OrvoString("Bad Fog Color interpolator attribute: ") + rest);
}
