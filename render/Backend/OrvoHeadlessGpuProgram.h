#pragma once

// GPU programs on the headless device: accepted and kept, with their code and constant names,
// but never run (the rasteriser draws with the fixed-function states). The device claims the
// syntaxes up to its capability versions and compiles "hlsl" high-level programs by keeping
// their source.

#include "Backend/OrvoHeadlessShaderScan.h"
#include "Gpu/OrvoGpuProgramManager.h"

class OrvoHeadlessGpuProgram : public OrvoGpuProgram {
public:
    OrvoHeadlessGpuProgram(OrvoResourceManager* manager, const char* name, unsigned int handle,
                           const char* group, OrvoManualResourceLoader* loader,
                           const OrvoNameValuePairList* params);

    // What loadFromSource kept: the program's own bytes or what its high-level program handed.
    const std::string& GetCode() const { return m_strCode; }
    void SetHandedCode(const std::string& code) { m_strHanded = code; }

protected:
    bool loadFromSource(const char* source, unsigned int length) override;

private:
    std::string m_strCode;
    std::string m_strHanded;
};

class OrvoHeadlessHighLevelGpuProgram : public OrvoHighLevelGpuProgram {
public:
    explicit OrvoHeadlessHighLevelGpuProgram(const CreateArgs& args);

    const std::string& GetCode() const { return m_strCode; }

    static OrvoHighLevelGpuProgram* Create(void* arguments);

protected:
    bool loadFromSource(const char* source, unsigned int length) override;
    void buildLowLevelProgram(OrvoGpuProgram* target) override;
    void populateParameters(OrvoGpuProgramParametersSharedPtr& parameters) override;

private:
    std::string m_strCode;
};

class OrvoHeadlessGpuProgramManager : public OrvoGpuProgramManager {
public:
    OrvoHeadlessGpuProgramManager(unsigned int vertexVersion, unsigned int pixelVersion);
    ~OrvoHeadlessGpuProgramManager() override;

protected:
    // The parameter "type" = "pixel" makes a pixel program; anything else a vertex program.
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;
};
