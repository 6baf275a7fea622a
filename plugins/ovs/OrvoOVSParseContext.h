#pragma once

// The reader of shader scripts: one context per import walks the script line by line and
// builds what it defines directly in the engine's material model (shaders, techniques, passes
// and texture stages through the shader manager, GPU programs through the program manager,
// interpolators through the interpolator manager). Each line is handled by the keyword table of
// the block it stands in; every problem is printed with the file name and line number and the
// parse goes on with the next line. The objects built stay with the engine's managers.

#include <map>
#include <vector>

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Gpu/OrvoGpuProgram.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoInterpolator.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderSource.h"

class OrvoTechnique;
class OrvoPass;
class OrvoTextureStage;
class OrvoInterpolatorController;

class OrvoOVSParseContext {
public:
    ORVO_HEAP_OPERATORS

    // The kind of block being read.
    enum STATE {
        STATE_TOP = 0,
        STATE_SHADER = 1,
        STATE_TECHNIQUE = 2,
        STATE_PASS = 3,
        STATE_STAGE = 4,
        STATE_PROGRAM = 5,
        STATE_PROGRAM_REF = 6,
        STATE_SOURCE = 7,
        STATE_INTERPOLATOR = 8,
    };
    // The attribute's interpolator and up to three nested ones.
    static const int kInterpolatorSlots = 4;

    explicit OrvoOVSParseContext(OrvoShaderSourcePtr& source);
    ~OrvoOVSParseContext();
    OrvoOVSParseContext(const OrvoOVSParseContext&) = delete;
    OrvoOVSParseContext& operator=(const OrvoOVSParseContext&) = delete;

    // Reads the whole stream from its start; an empty handle reads nothing.
    void Parse(const OrvoDataStreamPtr& stream);

private:
    typedef bool (OrvoOVSParseContext::*Handler)(const OrvoString& params);
    struct KeywordLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef std::map<OrvoString, Handler, KeywordLess> KeywordTable;
    enum { TABLE_INTERPOLATOR = 7, TABLE_COUNT = 8 };

    // ---- lines and blocks (OrvoOVSParseContext.cpp) ----
    void buildTables();
    void buildPassTable(KeywordTable& table);
    void buildStageTable(KeywordTable& table);
    void readLine(const OrvoString& line);
    bool dispatch(const OrvoString& line);
    void closeBlock();
    // Prints "File:<name> Line:<n>" and the message, each on a line of its own.
    void report(const OrvoString& message);
    // Passes over the block the current line opens, nested blocks included; answers true so
    // that the block's "{" is expected as usual.
    bool skipBlock();
    bool skipping(const OrvoString& line);

    // ---- shaders, techniques and passes (OrvoOVSParseContext.cpp) ----
    bool parseShader(const OrvoString& params);
    bool parseTechnique(const OrvoString& params);
    bool parsePass(const OrvoString& params);
    bool parseFill(const OrvoString& params);
    bool parseShade(const OrvoString& params);
    bool parseCull(const OrvoString& params);
    bool parseLight(const OrvoString& params);
    bool parseFog(const OrvoString& params);
    bool parseAmbient(const OrvoString& params);
    bool parseDiffuse(const OrvoString& params);
    bool parseEmissive(const OrvoString& params);
    bool parseSpecular(const OrvoString& params);
    bool parseDepthTest(const OrvoString& params);
    bool parseDepthFunc(const OrvoString& params);
    bool parseDepthBias(const OrvoString& params);
    bool parseDepthWrite(const OrvoString& params);
    bool parseColorWrite(const OrvoString& params);
    bool parseAlphaTest(const OrvoString& params);
    bool parseAlphaTestRef(const OrvoString& params);
    bool parseBlend(const OrvoString& params);
    bool parseStage(const OrvoString& params);
    // The pass parameters that only an interpolator sets: "alpha" and "Fog Color".
    bool parseAlpha(const OrvoString& params);
    bool parseFogColor(const OrvoString& params);
    // ambient, diffuse, emissive: which component, its two vertex-colour bits.
    bool parseMaterialColor(const OrvoString& params, const char* name, unsigned int diffuseBit,
                            unsigned int specularBit);
    bool readOnOff(const OrvoString& params, const char* message, bool& value);

    // ---- texture stages (OrvoOVSParseStage.cpp) ----
    bool parseTexture(const OrvoString& params);
    bool parseAnimTexture(const OrvoString& params);
    bool parseTexFrame(const OrvoString& params);
    bool parseTexCoordSet(const OrvoString& params);
    bool parseTexAddress(const OrvoString& params);
    bool parseFiltering(const OrvoString& params);
    bool parseColorOp(const OrvoString& params);
    bool parseAlphaOp(const OrvoString& params);
    bool parseManualFactor(const OrvoString& params);
    bool parseTranslate(const OrvoString& params);
    bool parseRotate(const OrvoString& params);
    bool parseScale(const OrvoString& params);
    // "Manual Color 1" and "Manual Alpha 1", which only an interpolator sets.
    bool parseManual(const OrvoString& params);
    bool parseStageOperation(const OrvoString& params, bool color);
    bool parseTransformPair(const OrvoString& params, const char* name, bool scale);
    // The type word of "texture" and "anim_texture" (2d after a report); mipmaps likewise.
    int readTextureType(const OrvoString& word);
    int readMipmaps(const OrvoString& word);

    // ---- GPU programs (OrvoOVSParseProgram.cpp) ----
    bool parseVertexProgram(const OrvoString& params);
    bool parsePixelProgram(const OrvoString& params);
    bool parseProgram(const OrvoString& params, ORVOGPUPROGRAMTYPE type);
    bool parseVertexProgramRef(const OrvoString& params);
    bool parsePixelProgramRef(const OrvoString& params);
    bool parseProgramRef(const OrvoString& params, ORVOGPUPROGRAMTYPE type);
    bool parseSyntax(const OrvoString& params);
    bool parseSource(const OrvoString& params);
    bool parseEntry(const OrvoString& params);
    bool parseParamIndex(const OrvoString& params);
    bool parseParamIndexAuto(const OrvoString& params);
    bool parseParamName(const OrvoString& params);
    bool parseParamNameAuto(const OrvoString& params);
    void collectSource(const OrvoString& line);
    void closeProgram();
    void closeProgramRef();
    // The high-level program when there is one, else the program itself.
    OrvoGpuProgram* target() const;
    // The parameters object the parameter lines write to; null when there is none.
    OrvoGpuProgramParameters* findParameters();
    void setConstant(const char* name, unsigned int reg, const std::vector<OrvoString>& words);
    void setAutoConstant(const char* name, unsigned int reg, const std::vector<OrvoString>& words);

    // ---- animated parameters (OrvoOVSParseInterpolator.cpp) ----
    // Binds an interpolator of the type named by the first word to the owner's parameter and
    // opens its block; the message when none of that type can be made. Once bound, the pass's
    // vertex-colour bits clearBits are cleared (the component follows the interpolator).
    bool animate(OrvoInterpolatorController* owner, const char* parameter, const OrvoString& params,
                 const OrvoString& message, unsigned int clearBits = 0);
    bool parseKey(const OrvoString& params);
    bool interpolatorLine(const OrvoString& line);
    void closeInterpolator();

    int m_nState;
    int m_nSavedState;
    OrvoShaderSourcePtr& m_pSource;
    OrvoShaderPtr m_pShader;
    OrvoTechnique* m_pTechnique;
    OrvoPass* m_pPass;
    OrvoTextureStage* m_pStage;
    OrvoGpuProgramPtr m_pProgram;
    OrvoHighLevelGpuProgram* m_pHighLevelProgram;
    OrvoGpuProgramParameters* m_pParameters;
    OrvoString m_strInlineSource;
    OrvoInterpolator* m_pInterpolators[kInterpolatorSlots];
    int m_nInterpolator;
    OrvoString m_strFileName;
    unsigned int m_nLine;
    int m_nBraceDepth;
    KeywordTable m_Tables[TABLE_COUNT];
    bool m_bExpectBrace;
    // Braces open inside a block being passed over; 0 when none is.
    int m_nSkipDepth;
};
