// Fuzz target: a ".zip" archive opened as an archive; every entry is read through the zip
// entry stream (whole, in pieces, with seeks back and forth) and loaded into memory.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoLoadManager.h"
#include "Resource/OrvoResource.h"
#include "support/ReportCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static orvotest::ReportCapture* quiet = new orvotest::ReportCapture();
    quiet->Clear();
    static const std::string base = "/tmp/orvo-fuzz-zip-" + std::to_string(getpid());
    FILE* file = std::fopen((base + ".zip").c_str(), "wb");
    if (file == nullptr) return 0;
    if (size != 0) std::fwrite(data, 1, size, file);
    std::fclose(file);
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
    std::remove((base + ".zip").c_str());
    return 0;
}
