// Fuzz target: a ".zip" archive opened as an archive; every entry is read through the zip
// entry stream (whole, in pieces, with seeks back and forth) and loaded into memory.

#include <cstdint>
#include <string>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoLoadManager.h"
#include "Resource/OrvoResource.h"
#include "support/FuzzFolder.h"
#include "support/ReportCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static orvotest::ReportCapture* quiet = new orvotest::ReportCapture();
    quiet->Clear();
    const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr) return 0;
    // The archive is opened by its path without the extension.
    const std::string base = *folder / "input";
    if (!orvotest::WriteFuzzFile(base + ".zip", data, size)) return 0;
    {
        OrvoLoadProcess process;
        OrvoArchive* archive = OrvoArchiveManager::GetSingletonPtr()->Open(base.c_str());
        if (archive != nullptr) {
            OrvoFileInfoListPtr infos = archive->ListFileInfo(true);
            for (const OrvoFileInfoPtr& info : *infos) {
                OrvoDataStreamPtr stream = archive->Open(info, 0);
                char buffer[4096];
                unsigned int total = 0, got;
                while ((got = stream->Read(buffer, sizeof(buffer))) > 0 && total < (64u << 20)) total += got;
                stream->Seek(int(stream->Size() / 2), 0);
                stream->Read(buffer, 100);
                stream->Seek(1, 0);
                stream->Read(buffer, 10);
                OrvoDataStreamPtr whole = archive->Open(info, 0xFFFFFFFFu);
                (void)whole;
            }
        }
    }
    return 0;
}
