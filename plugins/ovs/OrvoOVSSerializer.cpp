/*
 * Turns away null handles, then gives each call its own parse context or exporter, which lives on
 * the stack and ends with the call.
 */
#include "ovs/OrvoOVSSerializer.h"

#include "ovs/OrvoOVSExporter.h"
#include "ovs/OrvoOVSParseContext.h"

bool OrvoOVSSerializer::Import(OrvoShaderSourcePtr& source) {
    if (source.IsNull()) return false;
    OrvoOVSParseContext context(source);
    context.Parse(source->GetDataStream());
    return false;
}

unsigned int OrvoOVSSerializer::Export(OrvoShaderSourcePtr& source, OrvoDataStreamPtr& stream) {
    if (source.IsNull() || stream.IsNull()) return 0;
    OrvoOVSExporter exporter(source, stream);
    return stream->Size();
}
