#pragma once

// The managers of GPU programs. The render back end derives the program manager (making its
// own program class in createImpl), declares the syntaxes its device runs and registers one
// creation pipeline per high-level language with the high-level program manager.

#include <cstring>
#include <set>

#include "Common/OrvoExport.h"
#include "Common/OrvoFactory.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Gpu/OrvoGpuProgram.h"
#include "Resource/OrvoResourceManager.h"

class ORVO_EXPORT OrvoGpuProgramManager : public OrvoResourceManager,
                                          public OrvoSingleton<OrvoGpuProgramManager> {
public:
    struct SyntaxLess {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };
    typedef OrvoStdSet<OrvoString, SyntaxLess> SyntaxSet;

    OrvoGpuProgramManager();
    ~OrvoGpuProgramManager() override;

    void AddSupportSyntax(const OrvoString& syntax) { m_setSupportSyntax.insert(syntax); }
    // Letter case counts.
    bool IsSyntaxSupport(const OrvoString& syntax) const { return m_setSupportSyntax.count(syntax) != 0; }
    const SyntaxSet& GetSupportSyntax() const { return m_setSupportSyntax; }

protected:
    SyntaxSet m_setSupportSyntax;
};

class ORVO_EXPORT OrvoHighLevelGpuProgramManager : public OrvoResourceManager,
                                                   public OrvoFactory<OrvoHighLevelGpuProgram>,
                                                   public OrvoSingleton<OrvoHighLevelGpuProgramManager> {
public:
    // Resources by name and group; programs by language through the factory.
    using OrvoFactory<OrvoHighLevelGpuProgram>::Create;
    using OrvoResourceManager::Create;

    OrvoHighLevelGpuProgramManager();
    ~OrvoHighLevelGpuProgramManager() override;

protected:
    // Made by the pipeline of the parameter "language".
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;
};
