/*
 * Runs an OrvoOVAReader over the source's stream buffer in the one order it allows: Recognise
 * fixes the version, Check validates the tables with it, and Build relies on both having returned
 * true.
 */
#include "ova/OrvoOVASerializer.h"

#include "frame/OrvoPluginReport.h"
#include "ova/OrvoOVAReader.h"

bool OrvoOVASerializer::Import(const OrvoAnimationSourcePtr& source) {
    if (source.IsNull() || source->GetDataStream().IsNull()) return false;
    OrvoDataStream& stream = *source->GetDataStream();
    const OrvoPluginBytes file(stream.Buffer(), stream.Size());
    OrvoOVAReader reader(file);
    if (!reader.Recognise()) return false;
    if (!reader.Check()) {
        ORVO_PLUGIN_REPORT_DAMAGED(*source, "Animation source", reader.Problem().c_str(),
                                   "OrvoOVAReader::Check()");
        return false;
    }
    reader.Build(*source);
    return true;
}
