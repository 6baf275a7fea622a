#include "epd/OrvoEPDSerializer.h"

#include "Common/OrvoAssert.h"
#include "epd/OrvoEPDReader.h"

bool OrvoEPDSerializer::Import(OrvoEffectSourcePtr& source) {
    if (source.IsNull() || source->GetDataStream().IsNull()) return false;
    OrvoDataStream& stream = *source->GetDataStream();
    const OrvoPluginBytes file(stream.Buffer(), stream.Size());
    OrvoEPDReader reader(file);
    if (file.Has(0, 8) && !reader.HasScheme()) {
        // "ＥＰＤ Version Error", the full-width letters in code page 932.
        OrvoAssert::Report("pEPDFileHead->wScheme == EPD_VERSION", "\x82\x64\x82\x6F\x82\x63 Version Error",
                           ".\\OrvoEPDSerializer", "OrvoEPDSerializer::Import", 37);
        return false;
    }
    if (!reader.Check()) {
        const OrvoString message = OrvoString("Effect source '") + source->GetName() +
                                   "' cannot be read: " + reader.Problem().c_str() + ".";
        ORVO_REPORT("OrvoEPDReader::Check()", message.c_str());
        return false;
    }
    reader.Build(*source);
    return true;
}

unsigned int OrvoEPDSerializer::Export(OrvoEffectSourcePtr&, OrvoDataStreamPtr&) {
    return 0;
}
