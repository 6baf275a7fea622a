/*
 * Turns the data stream of an effect source into effects: the scheme is tested first, then the
 * whole file is checked, and only a file that passes both is built. A null source or stream
 * returns false without a report.
 */
#include "epd/OrvoEPDSerializer.h"

#include "epd/OrvoEPDReader.h"
#include "frame/OrvoPluginReport.h"

bool OrvoEPDSerializer::Import(OrvoEffectSourcePtr& source) {
    if (source.IsNull() || source->GetDataStream().IsNull()) return false;
    OrvoDataStream& stream = *source->GetDataStream();
    const OrvoPluginBytes file(stream.Buffer(), stream.Size());
    OrvoEPDReader reader(file);
    // The scheme is tested only once eight bytes are present; a shorter file goes straight on to
    // Check.
    if (file.Has(0, 8) && !reader.HasScheme()) {
        // "ＥＰＤ Version Error", the full-width letters in code page 932.
        ORVO_PLUGIN_REPORT_DAMAGED(*source, "Effect source", "\x82\x64\x82\x6F\x82\x63 Version Error",
                                   "pEPDFileHead->wScheme == EPD_VERSION");
        return false;
    }
    if (!reader.Check()) {
        ORVO_PLUGIN_REPORT_DAMAGED(*source, "Effect source", reader.Problem().c_str(),
                                   "OrvoEPDReader::Check()");
        return false;
    }
    reader.Build(*source);
    return true;
}

unsigned int OrvoEPDSerializer::Export(OrvoEffectSourcePtr&, OrvoDataStreamPtr&) {
    return 0;
}
