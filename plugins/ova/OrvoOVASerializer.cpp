#include "ova/OrvoOVASerializer.h"

#include "Common/OrvoAssert.h"
#include "ova/OrvoOVAReader.h"

bool OrvoOVASerializer::Import(const OrvoAnimationSourcePtr& source) {
    if (source.IsNull() || source->GetDataStream().IsNull()) return false;
    OrvoDataStream& stream = *source->GetDataStream();
    const OrvoPluginBytes file(stream.Buffer(), stream.Size());
    OrvoOVAReader reader(file);
    if (!reader.Recognise()) return false;
    if (!reader.Check()) {
        const OrvoString message = OrvoString("Animation source '") + source->GetName() +
                                   "' cannot be read: " + reader.Problem().c_str() + ".";
        ORVO_REPORT("OrvoOVAReader::Check()", message.c_str());
        return false;
    }
    reader.Build(*source);
    return true;
}
