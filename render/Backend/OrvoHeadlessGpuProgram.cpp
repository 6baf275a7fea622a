/*
 * Keeps the text of GPU programs without compiling or running it. A high-level program stores its
 * source, hands a copy to its low-level program and scans the same text for the constants that
 * fill the parameters' name-to-register map. The low-level program keeps either its own bytes or,
 * when it is loaded with no source at all, the copy handed to it, so the hand-over has to come
 * before that load. The manager announces the supported syntaxes and makes the low-level programs.
 */
#include "Backend/OrvoHeadlessGpuProgram.h"

OrvoHeadlessGpuProgram::OrvoHeadlessGpuProgram(OrvoResourceManager* manager, const char* name,
                                               unsigned int handle, const char* group,
                                               OrvoManualResourceLoader* loader,
                                               const OrvoNameValuePairList* params)
    : OrvoGpuProgram(manager, name, handle, group, loader, params) {}

bool OrvoHeadlessGpuProgram::loadFromSource(const char* source, unsigned int length) {
    if (!source && length == 0) {
        // The high-level program handed its code over.
        m_strCode = m_strHanded;
        // An empty hand-over counts as a failed load.
        return !m_strCode.empty();
    }
    // A null pointer with a length, or a pointer without one, fails and leaves m_strCode as it
    // was.
    if (!source || length == 0) return false;
    m_strCode.assign(source, length);
    return true;
}

OrvoHeadlessHighLevelGpuProgram::OrvoHeadlessHighLevelGpuProgram(const CreateArgs& args)
    : OrvoHighLevelGpuProgram(args) {}

OrvoHighLevelGpuProgram* OrvoHeadlessHighLevelGpuProgram::Create(void* arguments) {
    if (!arguments) return nullptr;
    return new OrvoHeadlessHighLevelGpuProgram(*static_cast<const CreateArgs*>(arguments));
}

bool OrvoHeadlessHighLevelGpuProgram::loadFromSource(const char* source, unsigned int length) {
    if (!source || length == 0) return false;
    m_strCode.assign(source, length);
    return true;
}

void OrvoHeadlessHighLevelGpuProgram::buildLowLevelProgram(OrvoGpuProgram* target) {
    // A target of another class has no place for the code and is passed over.
    if (OrvoHeadlessGpuProgram* own = dynamic_cast<OrvoHeadlessGpuProgram*>(target))
        own->SetHandedCode(m_strCode);
}

void OrvoHeadlessHighLevelGpuProgram::populateParameters(OrvoGpuProgramParametersSharedPtr& parameters) {
    if (parameters.IsNull()) return;
    // Scans the stored source, so the names are found only after loadFromSource has succeeded.
    for (const OrvoHeadlessConstant& c : OrvoHeadlessScanConstants(m_strCode.data(), m_strCode.size()))
        parameters->GetNameIndexMap().Set(OrvoString(c.name.c_str()), c.registerIndex);
}

OrvoHeadlessGpuProgramManager::OrvoHeadlessGpuProgramManager(unsigned int vertexVersion,
                                                             unsigned int pixelVersion) {
    for (const std::string& syntax : OrvoHeadlessSupportedSyntaxes(vertexVersion, pixelVersion))
        AddSupportSyntax(OrvoString(syntax.c_str()));
}

OrvoHeadlessGpuProgramManager::~OrvoHeadlessGpuProgramManager() {
    // The programs are this back end's: let them go while the subclass still exists.
    RemoveAll();
}

OrvoResource* OrvoHeadlessGpuProgramManager::createImpl(const OrvoString& name, unsigned int handle,
                                                        const OrvoString& group,
                                                        OrvoManualResourceLoader* loader,
                                                        const OrvoNameValuePairList* params) {
    OrvoHeadlessGpuProgram* program =
        new OrvoHeadlessGpuProgram(this, name.c_str(), handle, group.c_str(), loader, params);
    if (program && params) {
        auto type = params->find(OrvoString("type"));
        // Without a match the type stays as the constructor left it.
        if (type != params->end() && type->second == "pixel") program->SetType(ORVOGPUPROGRAMTYPE_PIXEL);
    }
    return program;
}
