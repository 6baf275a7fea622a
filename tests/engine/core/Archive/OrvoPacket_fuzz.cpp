// Fuzz target: an ".ovp" pack opened as an archive; every entry is listed, read whole,
// read in pieces with seeks, and loaded into memory.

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
    if (!orvotest::WriteFuzzFile(base + ".ovp", data, size)) return 0;
    {
        OrvoLoadProcess process;
        OrvoArchive* archive = OrvoArchiveManager::GetSingletonPtr()->Open(base.c_str());
        if (archive != nullptr) {
            OrvoFileInfoListPtr infos = archive->ListFileInfo(true);
            for (const OrvoFileInfoPtr& info : *infos) {
                OrvoDataStreamPtr stream = archive->Open(info, 0);
                char buffer[700];
                while (stream->Read(buffer, sizeof(buffer)) > 0) {
                }
                stream->Seek(int(stream->Size() / 3), 0);
                stream->Read(buffer, 100);
                stream->Seek(-5, 2);
                stream->Skip(3);
                stream->Read(buffer, 10);
                OrvoDataStreamPtr whole = archive->Open(info, 0xFFFFFFFFu);
                (void)whole;
            }
        }
    }
    return 0;
}
