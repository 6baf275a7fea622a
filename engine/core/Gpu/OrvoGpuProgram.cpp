/*
 * Takes a GPU program from source to hardware program to constants. Source is set as text or as a
 * file name, and Compile passes the bytes to the back end's loadFromSource. An attached high-level
 * program compiles first and leaves its result in this program, after which loadFromSource runs
 * without bytes. That high-level program is owned by its manager and only pointed to here. It also
 * supplies the parameter sets when present, and the default constants are then copied over them.
 */
#include "Gpu/OrvoGpuProgram.h"

#include "Gpu/OrvoGpuProgramManager.h"
#include "Resource/OrvoResourceGroupManager.h"

namespace {

// The whole file, read at once from the program's group.
OrvoDataStreamPtr OpenSourceFile(const OrvoString& file, const OrvoString& group) {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    // Without a manager the stream is null, so the caller tests IsNull before it touches the
    // buffer.
    if (!groups) return OrvoDataStreamPtr();
    return groups->OpenNonResource(file, group, 0xFFFFFFFFu);
}

}  // namespace

OrvoGpuProgram::OrvoGpuProgram(OrvoResourceManager* manager, const char* name, unsigned int handle,
                               const char* group, OrvoManualResourceLoader* loader,
                               const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params),
      m_eType(ORVOGPUPROGRAMTYPE_VERTEX),
      m_bCompileFromFile(false),
      m_bCompiled(false),
      m_pHighLevelProgram(nullptr),
      m_bHardwareSupport(true) {}

OrvoGpuProgram::~OrvoGpuProgram() {
    DestroyHighLevelProgram();
}

void OrvoGpuProgram::SetSource(const OrvoString& source) {
    // Text and file name share m_strSource, so the flag has to change with it.
    m_strSource = source;
    m_bCompileFromFile = false;
}

void OrvoGpuProgram::SetSourceFile(const OrvoString& file) {
    m_strSource = file;
    m_bCompileFromFile = true;
}

OrvoResource::STATE OrvoGpuProgram::loadBeginImpl(unsigned int) {
    // Loading reports success at once and builds nothing; that is left to Compile.
    return STATE_LOADED;
}

bool OrvoGpuProgram::compileSource() {
    if (m_bCompileFromFile) {
        OrvoDataStreamPtr stream = OpenSourceFile(m_strSource, m_strGroup);
        if (stream.IsNull() || !stream->Buffer()) return false;
        return loadFromSource(static_cast<const char*>(stream->Buffer()), stream->Size());
    }
    return loadFromSource(m_strSource.c_str(), static_cast<unsigned int>(m_strSource.Length()));
}

void OrvoGpuProgram::Compile() {
    if (m_bCompiled) return;
    if (m_pHighLevelProgram) {
        // The order matters: this call fills the program through buildLowLevelProgram, and the
        // null call below builds from that. If CreateParameters already compiled the high-level
        // program, it returns at once with its result handed over.
        m_pHighLevelProgram->Compile(this);
        m_bCompiled = loadFromSource(nullptr, 0);
        return;
    }
    if (m_strSource.Length() == 0) return;
    // A failure leaves the flag false, so the next Compile tries again.
    m_bCompiled = compileSource();
}

OrvoHighLevelGpuProgram* OrvoGpuProgram::CreateHighLevelProgram(const OrvoString& language) {
    if (language.Length() == 0) return m_pHighLevelProgram;
    if (m_pHighLevelProgram && m_pHighLevelProgram->GetLanguage().Cmp(language.c_str()) == 0)
        return m_pHighLevelProgram;
    // The new program takes the same name and group, so the old one goes first; a failure after
    // this point leaves no high-level program.
    DestroyHighLevelProgram();
    OrvoHighLevelGpuProgramManager* manager = OrvoHighLevelGpuProgramManager::GetSingletonPtr();
    if (!manager) return nullptr;
    OrvoNameValuePairList params;
    params[OrvoString("language")] = language;
    OrvoResourcePtr created = manager->OrvoResourceManager::Create(m_strName, m_strGroup, nullptr, &params);
    // Only a raw pointer is kept: created gives up its reference on return, and the manager's
    // keeps the program alive.
    m_pHighLevelProgram = dynamic_cast<OrvoHighLevelGpuProgram*>(created.Get());
    return m_pHighLevelProgram;
}

void OrvoGpuProgram::DestroyHighLevelProgram() {
    if (!m_pHighLevelProgram) return;
    OrvoHighLevelGpuProgram* program = m_pHighLevelProgram;
    m_pHighLevelProgram = nullptr;
    // The manager holds the program's handle; removing it there releases the program.
    if (OrvoHighLevelGpuProgramManager* manager = OrvoHighLevelGpuProgramManager::GetSingletonPtr())
        manager->Remove(manager->Get(program->GetHandle()));
}

OrvoGpuProgramParametersSharedPtr OrvoGpuProgram::CreateParameters() {
    OrvoGpuProgramParametersSharedPtr parameters;
    if (m_pHighLevelProgram) {
        // Compile returns nothing, so a failed build still yields a parameter set.
        if (!m_pHighLevelProgram->IsCompiled()) m_pHighLevelProgram->Compile(this);
        parameters = m_pHighLevelProgram->CreateParameters();
    } else {
        parameters = OrvoGpuProgramParametersSharedPtr(new OrvoGpuProgramParameters());
    }
    // While GetDefaultParameters is making the default set this pointer is still null, so nothing
    // is copied then.
    if (!m_pDefaultParameters.IsNull() && !parameters.IsNull())
        parameters->CopyConstantsFrom(*m_pDefaultParameters);
    return parameters;
}

OrvoGpuProgramParametersSharedPtr& OrvoGpuProgram::GetDefaultParameters() {
    // The set is kept from here on; a high-level program attached later does not add its names to
    // it.
    if (m_pDefaultParameters.IsNull()) m_pDefaultParameters = CreateParameters();
    return m_pDefaultParameters;
}

// ---- high-level programs ----

OrvoHighLevelGpuProgram::OrvoHighLevelGpuProgram(OrvoResourceManager* manager, const char* name,
                                                 unsigned int handle, const char* group,
                                                 OrvoManualResourceLoader* loader,
                                                 const OrvoNameValuePairList* params)
    : OrvoGpuProgram(manager, name, handle, group, loader, params) {}

OrvoHighLevelGpuProgram::OrvoHighLevelGpuProgram(const CreateArgs& args)
    : OrvoGpuProgram(args.pManager, args.pName, args.nHandle, args.pGroup, args.pLoader, args.pParams) {}

void OrvoHighLevelGpuProgram::Compile(OrvoGpuProgram* target) {
    if (m_bCompiled || m_strSource.Length() == 0) return;
    m_bCompiled = compileSource();
    // Only the call that compiles hands the code over, so a later call with another target gives
    // it nothing.
    if (m_bCompiled) buildLowLevelProgram(target);
}

OrvoGpuProgramParametersSharedPtr OrvoHighLevelGpuProgram::CreateParameters() {
    OrvoGpuProgramParametersSharedPtr parameters(new OrvoGpuProgramParameters());
    populateParameters(parameters);
    return parameters;
}
