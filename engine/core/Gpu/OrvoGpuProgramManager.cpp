/*
 * Empties both program managers on destruction and turns a request for a high-level program into a
 * factory call, keyed by the language found in the request's parameter list.
 */
#include "Gpu/OrvoGpuProgramManager.h"

#include "Common/OrvoAssert.h"

OrvoGpuProgramManager::OrvoGpuProgramManager() {}

OrvoGpuProgramManager::~OrvoGpuProgramManager() {
    // Done here, while the derived manager is still whole.
    RemoveAll();
}

OrvoHighLevelGpuProgramManager::OrvoHighLevelGpuProgramManager()
    : OrvoFactory<OrvoHighLevelGpuProgram>(false) {}

OrvoHighLevelGpuProgramManager::~OrvoHighLevelGpuProgramManager() {
    RemoveAll();
}

OrvoResource* OrvoHighLevelGpuProgramManager::createImpl(const OrvoString& name, unsigned int handle,
                                                         const OrvoString& group,
                                                         OrvoManualResourceLoader* loader,
                                                         const OrvoNameValuePairList* params) {
    OrvoNameValuePairList::const_iterator language;
    // The null test comes first because find needs a list.
    if (!params || (language = params->find(OrvoString("language"))) == params->end()) {
        const OrvoString message = OrvoString("Failed to create GPU program named '") + name + "'!";
        OrvoAssert::Report("0", message.c_str(), ".\\Gpu\\OrvoHighLevelGpuProgramManager",
                           "OrvoHighLevelGpuProgramManager::createImpl", __LINE__);
        return nullptr;
    }
    // args and the strings it points to are only good during this call.
    OrvoHighLevelGpuProgram::CreateArgs args{this, name.c_str(), handle, group.c_str(), loader, params};
    OrvoHighLevelGpuProgram* program =
        OrvoFactory<OrvoHighLevelGpuProgram>::Create(language->second.c_str(), &args);
    // CreateHighLevelProgram compares this value to decide whether the program can be reused.
    if (program) program->SetLanguage(language->second);
    return program;
}
