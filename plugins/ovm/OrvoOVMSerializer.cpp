/*
 * Import takes the model's in-memory stream through the reader in a fixed order: recognise, check,
 * load the companion script, build, then hand the root to the model. An image that is not
 * recognised ends it silently, while later refusals are reported with the reader's reason. Export
 * gives the root and the stream to an exporter made for that one call.
 */
#include "ovm/OrvoOVMSerializer.h"

#include "Object/OrvoNode.h"
#include "Shader/OrvoShaderSource.h"
#include "frame/OrvoPluginReport.h"
#include "ovm/OrvoOVMExporter.h"
#include "ovm/OrvoOVMReader.h"

namespace {

void ReportBadFile(const OrvoModelPtr& model, const std::string& problem) {
    ORVO_PLUGIN_REPORT_DAMAGED(*model, "Model", problem.c_str(), "OrvoOVMReader::Check()");
}

// The model's own shader script: its name up to the last '.', with ".ovs"; loaded when the
// shader source manager knows it.
void LoadCompanionScript(const OrvoString& modelName) {
    OrvoShaderSourceManager* sources = OrvoShaderSourceManager::GetSingletonPtr();
    if (!sources) return;
    const int dot = modelName.RFind('.');
    OrvoString name = dot < 0 ? OrvoString() : modelName.Mid(0, dot);
    name += ".ovs";
    OrvoResourcePtr script = sources->Get(name, OrvoString());
    if (!script.IsNull()) script->Load(0xFFFFFFFFu);
}

}  // namespace

bool OrvoOVMSerializer::Import(OrvoModelPtr& model) {
    if (model.IsNull() || model->GetDataStream().IsNull()) return false;
    OrvoDataStream& stream = *model->GetDataStream();
    if (!stream.Buffer() && stream.Size() > 0) {
        ReportBadFile(model, "its data is not held in memory");
        return false;
    }
    // The reader keeps only a reference to these bytes, so they are declared before it and must
    // outlive it.
    const OrvoPluginBytes file(stream.Buffer(), stream.Size());
    OrvoOVMReader reader(file);
    if (!reader.Recognise()) return false;
    if (!reader.Check()) {
        ReportBadFile(model, reader.Problem());
        return false;
    }
    // Runs after Check, so a refused image loads no script; nothing here undoes the load if Build
    // then fails.
    LoadCompanionScript(model->GetName());
    OrvoNode* root = nullptr;
    if (!reader.Build(root)) {
        ReportBadFile(model, reader.Problem());
        return false;
    }
    model->SetRoot(root);
    return true;
}

unsigned int OrvoOVMSerializer::Export(OrvoModelPtr& model, OrvoDataStreamPtr& stream) {
    if (model.IsNull() || stream.IsNull() || !model->GetRoot()) return 0;
    OrvoOVMExporter exporter(*model->GetRoot());
    return exporter.Write(*stream);
}
