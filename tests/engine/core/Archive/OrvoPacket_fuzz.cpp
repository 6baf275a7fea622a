// Fuzz target: an ".ovp" pack opened as an archive; every entry is listed, read whole,
// read in pieces with seeks, and loaded into memory.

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
    static const std::string base = "/tmp/orvo-fuzz-pack-" + std::to_string(getpid());
    FILE* file = std::fopen((base + ".ovp").c_str(), "wb");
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
    std::remove((base + ".ovp").c_str());
    return 0;
}
