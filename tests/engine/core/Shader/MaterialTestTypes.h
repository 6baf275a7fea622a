/*
 * Replaces device work with counters and recorded strings, so the material model can be tested
 * without a graphics device. The two managers build their fake resources through createImpl, which
 * the inherited Create reaches, and their Make helpers wrap that call. Programs and serializers
 * store what they were given and return a result the test can choose, so a test acts first and
 * then reads the public fields.
 */
#pragma once

// Small stand-ins for what a render back end supplies to the material model: device textures
// and their manager, programs that "compile" by recording their bytes, a high-level language,
// and texture serializers that record what they were asked.

#include <string>
#include <vector>

#include "Gpu/OrvoGpuProgram.h"
#include "Gpu/OrvoGpuProgramManager.h"
#include "Shader/OrvoTexture.h"
#include "Shader/OrvoTextureManager.h"

namespace orvotest {

class FakeTexture : public OrvoTexture {
public:
    using OrvoTexture::OrvoTexture;
    void CreateInternalResources() override { ++m_nCreates; }
    void UpdateContents() override { ++m_nUpdates; }
    // There is no pixel storage, so callers get a null buffer for every face and level.
    OrvoSharedPtr<OrvoPixelBuffer> GetBuffer(unsigned int, unsigned int) override {
        return OrvoSharedPtr<OrvoPixelBuffer>();
    }
    int m_nCreates = 0;
    int m_nUpdates = 0;
};

class FakeTextureManager : public OrvoTextureManager {
public:
    // Clears the resources before the base destructor runs, while this manager is still complete.
    ~FakeTextureManager() override { RemoveAll(); }
    OrvoTexturePtr Make(const char* name) {
        return OrvoTexturePtr(Create(OrvoString(name), OrvoString(), nullptr, nullptr));
    }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override {
        return new FakeTexture(this, name.c_str(), handle, group.c_str(), loader, params);
    }
};

class RecordingTextureSerializer : public OrvoTextureSerializer {
public:
    explicit RecordingTextureSerializer(bool result = true) : m_bResult(result) {}
    // The name is recorded before the result is returned, so a refused import also shows up in the
    // list.
    bool Import(OrvoTexturePtr& texture) override {
        m_vecImported.push_back(texture->GetName().c_str());
        return m_bResult;
    }
    unsigned int Export(OrvoTexturePtr& texture, OrvoDataStreamPtr&) override {
        m_vecExported.push_back(texture->GetName().c_str());
        // The chosen result becomes a size here: 1 stands for success and 0 for failure.
        return m_bResult ? 1u : 0u;
    }
    bool m_bResult;
    std::vector<std::string> m_vecImported, m_vecExported;
};

class FakeProgram : public OrvoGpuProgram {
public:
    using OrvoGpuProgram::OrvoGpuProgram;
    bool loadFromSource(const char* source, unsigned int length) override {
        ++m_nLoads;
        // A null source is recorded as a marker text, which keeps it distinct from an empty
        // source. Failed loads are counted and recorded as well.
        m_strLoaded = source ? std::string(source, length) : std::string("<high-level>");
        return m_bSucceed;
    }
    int m_nLoads = 0;
    std::string m_strLoaded;
    bool m_bSucceed = true;
};

class FakeProgramManager : public OrvoGpuProgramManager {
public:
    ~FakeProgramManager() override { RemoveAll(); }
    FakeProgram* Make(const char* name, const char* syntax) {
        OrvoGpuProgramPtr program(Create(OrvoString(name), OrvoString(), nullptr, nullptr));
        program->SetSyntax(OrvoString(syntax));
        // The local shared pointer ends here, so the returned raw pointer is good only as long as
        // the manager, or another pointer, keeps the program.
        return static_cast<FakeProgram*>(program.Get());
    }

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override {
        return new FakeProgram(this, name.c_str(), handle, group.c_str(), loader, params);
    }
};

// A language whose compiled code is its source text and whose one constant is "scale" at
// register 3.
class FakeHighLevelProgram : public OrvoHighLevelGpuProgram {
public:
    explicit FakeHighLevelProgram(const CreateArgs& args) : OrvoHighLevelGpuProgram(args) {}
    bool loadFromSource(const char* source, unsigned int length) override {
        ++m_nCompiles;
        m_strCode = source ? std::string(source, length) : std::string();
        return true;
    }
    void buildLowLevelProgram(OrvoGpuProgram* target) override {
        ++m_nBuilds;
        // Only the target's address is kept and the target itself is left untouched, so a test can
        // check which program was to be built.
        m_pTarget = target;
    }
    void populateParameters(OrvoGpuProgramParametersSharedPtr& parameters) override {
        parameters->GetNameIndexMap().Set(OrvoString("scale"), 3);
    }
    static OrvoHighLevelGpuProgram* Make(void* args) {
        // The argument must point to a CreateArgs, since the cast cannot check it. The caller
        // receives a newly allocated object.
        return new FakeHighLevelProgram(*static_cast<CreateArgs*>(args));
    }
    int m_nCompiles = 0;
    int m_nBuilds = 0;
    std::string m_strCode;
    OrvoGpuProgram* m_pTarget = nullptr;
};

}  // namespace orvotest
