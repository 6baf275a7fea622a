#pragma once

// The writer of shader scripts: its constructor writes a whole shader source (the GPU programs
// its passes use, then every shader with its techniques, passes and texture stages) as ".ovs"
// text into a stream, in the words and the block nesting the reader takes. A line is written
// only where a value differs from what a new pass or stage has; every line is indented with one
// TAB per open block and ends in CR LF. The writer only reads the engine's objects.

#include <map>

#include "Archive/OrvoDataStream.h"
#include "Common/OrvoString.h"
#include "Gpu/OrvoGpuProgram.h"
#include "Gpu/OrvoGpuProgramParameters.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderSource.h"

class OrvoTechnique;
class OrvoPass;
class OrvoTextureStage;
class OrvoInterpolatorController;
struct OrvoInterpolatorEntry;

class OrvoOVSExporter {
public:
    // A program and the number of passes that use it.
    struct ProgramRefData {
        OrvoGpuProgramPtr pProgram;
        int nCount;
    };
    struct NameLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef std::map<OrvoString, ProgramRefData, NameLess> ProgramRefMap;

    OrvoOVSExporter(const OrvoShaderSourcePtr& source, const OrvoSharedPtr<OrvoDataStream>& stream);
    ~OrvoOVSExporter();
    OrvoOVSExporter(const OrvoOVSExporter&) = delete;
    OrvoOVSExporter& operator=(const OrvoOVSExporter&) = delete;

private:
    typedef OrvoGpuProgramParameters::ConstantF ConstantF;
    typedef OrvoGpuProgramParameters::ConstantI ConstantI;
    typedef OrvoGpuProgramParameters::AutoConstant AutoConstant;

    // ---- lines and blocks (OrvoOVSExporter.cpp) ----
    void WriteLine(const OrvoString& text);
    void BeginBlock();
    void EndBlock();

    // ---- shaders, passes and stages (OrvoOVSExporter.cpp) ----
    void WriteShader(const OrvoShaderPtr& shader);
    void WriteTechnique(OrvoTechnique* technique);
    void WritePass(OrvoPass* pass);
    void WriteTextureStage(OrvoTextureStage* stage);
    void WriteFillMode(OrvoPass* pass);
    void WriteShadeMode(OrvoPass* pass);
    void WriteCullMode(OrvoPass* pass);
    void WriteLighting(OrvoPass* pass);
    void WriteFogData(OrvoPass* pass);
    void WriteAmbient(OrvoPass* pass);
    void WriteDiffuse(OrvoPass* pass);
    void WriteEmissive(OrvoPass* pass);
    void WriteMaterialColor(OrvoPass* pass, const char* name, const OrvoColor& color, unsigned int diffuseBit,
                            unsigned int specularBit);
    void WriteSpecular(OrvoPass* pass);
    void WriteBlendMode(OrvoPass* pass);
    void WriteAlphaTest(OrvoPass* pass);
    void WriteDepthMode(OrvoPass* pass);
    void WriteColorWrite(OrvoPass* pass);
    void WriteTexture(OrvoTextureStage* stage);
    void WriteAnimTexture(OrvoTextureStage* stage);
    void WriteTexFrame(OrvoTextureStage* stage);
    void WriteTexCoordSet(OrvoTextureStage* stage);
    void WriteTexAddress(OrvoTextureStage* stage);
    void WriteTexFiltering(OrvoTextureStage* stage);
    void WriteTexColorOp(OrvoTextureStage* stage);
    void WriteTexAlphaOp(OrvoTextureStage* stage);
    void WriteTexTranslate(OrvoTextureStage* stage);
    void WriteTexRotate(OrvoTextureStage* stage);
    void WriteTexScale(OrvoTextureStage* stage);
    // The type word and mipmap words of a texture line; false (after a report) for a type
    // without a word.
    bool AppendTextureType(OrvoString& line, OrvoTextureStage* stage, bool trailingBlank);
    bool HasInterpolator(OrvoInterpolatorController* owner, const char* name);
    bool GetAnimTextureBaseName(OrvoTextureStage* stage, OrvoString& base);

    // ---- GPU programs and interpolators (OrvoOVSExporterProgram.cpp) ----
    void CollectGpuPrograms(const OrvoShaderPtr& shader);
    void WriteSharedGpuPrograms();
    void WriteVertexProgramData(OrvoPass* pass);
    void WritePixelProgramData(OrvoPass* pass);
    void WriteProgramData(OrvoPass* pass, bool vertex);
    void WriteGpuProgram(const OrvoGpuProgramPtr& program);
    void WriteGpuProgramBody(const OrvoGpuProgramPtr& program);
    void WriteGpuProgramASMParams(const OrvoGpuProgramParametersSharedPtr& params,
                                  const OrvoGpuProgramParametersSharedPtr& base);
    void WriteGpuProgramHLSLParams(const OrvoGpuProgramParametersSharedPtr& params,
                                   const OrvoGpuProgramParametersSharedPtr& base);
    void WriteGpuProgramParams(const OrvoGpuProgramParametersSharedPtr& params,
                               const OrvoGpuProgramParametersSharedPtr& base, bool named);
    void WriteGpuProgramASMParamIndexConstFloat(const ConstantF* constant);
    void WriteGpuProgramASMParamIndexConstInt(const ConstantI* constant);
    void WriteGpuProgramASMParamIndexConstAuto(const AutoConstant* constant);
    void WriteGpuProgramHLSLParamNameConstFloat(const OrvoGpuProgramParametersSharedPtr& params,
                                                const ConstantF* constant);
    void WriteGpuProgramHLSLParamNameConstInt(const OrvoGpuProgramParametersSharedPtr& params,
                                              const ConstantI* constant);
    void WriteGpuProgramHLSLParamNameConstAuto(const OrvoGpuProgramParametersSharedPtr& params,
                                               const AutoConstant* constant);
    OrvoString GetParamName(const OrvoGpuProgramParametersSharedPtr& params, unsigned int reg);
    void WriteInterpolators(OrvoInterpolatorController* owner);
    void WriteInterpolator(const OrvoInterpolatorEntry& entry);

    OrvoSharedPtr<OrvoDataStream> m_pStream;
    int m_nDepth;
    ProgramRefMap m_mapVSRefData;
    ProgramRefMap m_mapPSRefData;
};
