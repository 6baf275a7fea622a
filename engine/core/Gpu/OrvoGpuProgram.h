#pragma once

// Vertex and pixel programs held as named resources. The engine keeps what the program is
// (syntax, source text or source file, an optional high-level program) and runs the flow;
// building the hardware program from the bytes is the render back end's loadFromSource.

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoString.h"
#include "Gpu/OrvoGpuProgramParameters.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"

enum ORVOGPUPROGRAMTYPE { ORVOGPUPROGRAMTYPE_VERTEX = 0, ORVOGPUPROGRAMTYPE_PIXEL = 1 };

class OrvoHighLevelGpuProgram;

class ORVO_EXPORT OrvoGpuProgram : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    OrvoGpuProgram(OrvoResourceManager* manager, const char* name, unsigned int handle, const char* group,
                   OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params);
    ~OrvoGpuProgram() override;

    void SetOrigin(const OrvoString& origin) { m_strOrigin = origin; }
    const OrvoString& GetOrigin() const { return m_strOrigin; }
    void SetSyntax(const OrvoString& syntax) { m_strSyntax = syntax; }
    const OrvoString& GetSyntax() const { return m_strSyntax; }
    // The text to compile; clears compile-from-file.
    void SetSource(const OrvoString& source);
    // The file to compile, opened in this program's group; sets compile-from-file.
    void SetSourceFile(const OrvoString& file);
    const OrvoString& GetSource() const { return m_strSource; }
    const OrvoString& GetSourceFile() const { return m_strSource; }
    bool IsCompileFromFile() const { return m_bCompileFromFile; }
    void SetType(ORVOGPUPROGRAMTYPE type) { m_eType = type; }
    ORVOGPUPROGRAMTYPE GetType() const { return m_eType; }
    bool IsCompiled() const { return m_bCompiled; }
    void SetHardwareSupport(bool support) { m_bHardwareSupport = support; }
    bool CheckHardwareSupport() const { return m_bHardwareSupport; }

    // Builds the hardware program once; a compiled program stays compiled.
    void Compile();

    // The high-level program of that language, made (replacing one of another language)
    // through the high-level program manager; an empty language answers the current one.
    // Null when no pipeline of that language is registered.
    OrvoHighLevelGpuProgram* CreateHighLevelProgram(const OrvoString& language);
    void DestroyHighLevelProgram();
    bool HasHighLevelProgram() const { return m_pHighLevelProgram != nullptr; }
    OrvoHighLevelGpuProgram* GetHighLevelProgram() const { return m_pHighLevelProgram; }

    // A new parameter set for a pass, starting with a copy of the default constants.
    virtual OrvoGpuProgramParametersSharedPtr CreateParameters();
    // Program-wide constants, made on first request.
    OrvoGpuProgramParametersSharedPtr& GetDefaultParameters();
    bool HasDefaultParameters() const { return !m_pDefaultParameters.IsNull(); }

protected:
    // Builds the hardware program from the bytes, or with a null source and length 0 from
    // what the high-level program handed over.
    virtual bool loadFromSource(const char* source, unsigned int length) = 0;

    STATE loadBeginImpl(unsigned int flags) override;
    void loadEndImpl() override {}
    void unloadImpl() override {}
    unsigned int calculateSize() override { return 0; }

    // Compiles text or file contents through loadFromSource.
    bool compileSource();

    OrvoString m_strOrigin;
    OrvoString m_strSyntax;
    OrvoString m_strSource;
    ORVOGPUPROGRAMTYPE m_eType;
    bool m_bCompileFromFile;
    bool m_bCompiled;
    OrvoHighLevelGpuProgram* m_pHighLevelProgram;
    OrvoGpuProgramParametersSharedPtr m_pDefaultParameters;
    bool m_bHardwareSupport;
};

class ORVO_EXPORT OrvoGpuProgramPtr : public OrvoResourceHandleT<OrvoGpuProgram> {
public:
    using OrvoResourceHandleT<OrvoGpuProgram>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoGpuProgram>::operator=;
};

// A program in a high-level shading language with an entry point: compiled first, it hands
// its result to the program that owns it.
class ORVO_EXPORT OrvoHighLevelGpuProgram : public OrvoGpuProgram {
public:
    // What the high-level manager hands a language pipeline's creator: the arguments of the
    // resource constructor.
    struct CreateArgs {
        OrvoResourceManager* pManager;
        const char* pName;
        unsigned int nHandle;
        const char* pGroup;
        OrvoManualResourceLoader* pLoader;
        const OrvoNameValuePairList* pParams;
    };

    OrvoHighLevelGpuProgram(OrvoResourceManager* manager, const char* name, unsigned int handle,
                            const char* group, OrvoManualResourceLoader* loader,
                            const OrvoNameValuePairList* params);
    explicit OrvoHighLevelGpuProgram(const CreateArgs& args);

    void SetLanguage(const OrvoString& language) { m_strLanguage = language; }
    const OrvoString& GetLanguage() const { return m_strLanguage; }
    void SetEntry(const OrvoString& entry) { m_strEntry = entry; }
    const OrvoString& GetEntry() const { return m_strEntry; }

    using OrvoGpuProgram::Compile;
    // Compiles the high-level source once and hands the code to target.
    void Compile(OrvoGpuProgram* target);

    // A fresh set filled by populateParameters.
    OrvoGpuProgramParametersSharedPtr CreateParameters() override;

protected:
    friend class OrvoGpuProgram;
    virtual void buildLowLevelProgram(OrvoGpuProgram* target) = 0;
    virtual void populateParameters(OrvoGpuProgramParametersSharedPtr& parameters) = 0;

    OrvoString m_strLanguage;
    OrvoString m_strEntry;
};

class ORVO_EXPORT OrvoHighLevelGpuProgramPtr : public OrvoResourceHandleT<OrvoHighLevelGpuProgram> {
public:
    using OrvoResourceHandleT<OrvoHighLevelGpuProgram>::OrvoResourceHandleT;
    using OrvoResourceHandleT<OrvoHighLevelGpuProgram>::operator=;
};
