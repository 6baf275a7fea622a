// Reading pack and zip entries against their ceilings: fread of the same bytes from a plain
// file, and one raw zlib inflate of the same deflate data.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoLoadManager.h"
#include "Resource/OrvoResource.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::Bytes;

// 4 MiB. The throughput figures of the streaming, whole-load and ceiling benchmarks use this
// number for each pass, so the entry, the plain file and the inflate output must all keep this
// length.
const size_t kEntrySize = 4 << 20;

struct Files {
    Files() {
        data = orvotest::TextBytes(kEntrySize);
        // Overwrites every 61st byte with the low eight bits of i * 13: at i = 61 the product is
        // 793, which is stored as 25.
        for (size_t i = 0; i < data.size(); i += 61) data[i] = uint8_t(i * 13);
        orvotest::PackBuilder pack;
        pack.Add("entry.bin", data, 64 * 1024);
        dir.Write("pack.ovp", pack.Build());
        orvotest::ZipBuilder zip;
        zip.Add("entry.bin", data, 8);
        // Method 8 is deflate, so this payload is the compressed form of data. BM_InflateCeiling
        // feeds it straight to zlib, without the zip headers around it.
        deflated = zip.entries[0].payload;
        dir.Write("zip.zip", zip.Build());
        dir.Write("plain.bin", data);
    }
    orvotest::TempFolder dir;
    Bytes data;
    Bytes deflated;
};

// Built on the first call and never deleted, so the reference stays valid until the process ends.
// Callers fetch it before their timed loop, which keeps the building of the archives out of the
// results.
Files& TheFiles() {
    static Files* files = new Files();
    return *files;
}

// The archive name comes without its extension: "pack" stands for pack.ovp and "zip" for zip.zip.
// Mode 0 drains the stream through the buffer; with another mode the read loop is skipped and
// opening the entry is the work measured. range(0) is the buffer size, so each benchmark that
// calls this must be registered with an Arg, and for mode 0 it must be above zero.
void ReadEntry(benchmark::State& state, const char* archiveName, unsigned int mode) {
    Files& files = TheFiles();
    orvotest::ReportCapture quiet;
    OrvoLoadProcess process;
    OrvoArchive* archive = OrvoArchiveManager::GetSingletonPtr()->Open((files.dir / archiveName).c_str());
    std::vector<char> buffer(state.range(0));
    for (auto _ : state) {
        // Opened anew in each pass, so a stream starts at the first byte and the cost of opening
        // counts in the time.
        OrvoDataStreamPtr stream = archive->Open("entry.bin", mode);
        if (mode == 0) {
            // A result of zero or less ends the pass. Full reads of 4 KiB take 1024 calls for the
            // entry, those of 64 KiB take 64, plus the one that finds the end.
            while (stream->Read(buffer.data(), unsigned(buffer.size())) > 0) {
            }
        }
        benchmark::DoNotOptimize(stream->Size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kEntrySize));
}

void BM_PackStream(benchmark::State& state) {
    ReadEntry(state, "pack", 0);
}
void BM_PackWholeLoad(benchmark::State& state) {
    ReadEntry(state, "pack", 0xFFFFFFFFu);
}
void BM_ZipStream(benchmark::State& state) {
    ReadEntry(state, "zip", 0);
}
void BM_ZipWholeLoad(benchmark::State& state) {
    ReadEntry(state, "zip", 0xFFFFFFFFu);
}

void BM_FreadCeiling(benchmark::State& state) {
    Files& files = TheFiles();
    std::vector<char> buffer(state.range(0));
    for (auto _ : state) {
        // Opening and closing stay inside the timed loop, as the archive benchmarks also open
        // their entry in each pass.
        FILE* file = std::fopen((files.dir / "plain.bin").c_str(), "rb");
        while (std::fread(buffer.data(), 1, buffer.size(), file) > 0) {
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kEntrySize));
}

void BM_InflateCeiling(benchmark::State& state) {
    Files& files = TheFiles();
    Bytes out(kEntrySize);
    for (auto _ : state) {
        z_stream stream;
        // Zeroed allocator fields make zlib use its default allocation functions; they must be set
        // before inflateInit2 reads them.
        std::memset(&stream, 0, sizeof(stream));
        // Negative window bits select raw deflate, with no zlib header or checksum, which is how
        // zip entries are stored.
        inflateInit2(&stream, -MAX_WBITS);
        stream.next_in = files.deflated.data();
        stream.avail_in = uInt(files.deflated.size());
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        // Z_FINISH asks for everything in one call, which works because out has room for the whole
        // entry.
        inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kEntrySize));
}

// Random small reads inside a deflated entry: each costs a restart from a checkpoint.
void BM_ZipStreamSeekAndRead(benchmark::State& state) {
    Files& files = TheFiles();
    orvotest::ReportCapture quiet;
    OrvoLoadProcess process;
    OrvoArchive* archive = OrvoArchiveManager::GetSingletonPtr()->Open((files.dir / "zip").c_str());
    // Opened once, outside the loop, so each seek starts from wherever the previous read left the
    // stream.
    OrvoDataStreamPtr stream = archive->Open("entry.bin", 0);
    char buffer[256];
    uint32_t x = 1;
    for (auto _ : state) {
        x = x * 1103515245u + 12345u;
        // The modulus keeps all 256 bytes inside the entry. The first x is 1103527590, which gives
        // offset 492966. The fixed start value of x repeats the same offsets in every run.
        stream->Seek(int(x % (kEntrySize - 256)), 0);
        benchmark::DoNotOptimize(stream->Read(buffer, sizeof(buffer)));
    }
}

BENCHMARK(BM_FreadCeiling)->Arg(64 << 10);
BENCHMARK(BM_PackStream)->Arg(4 << 10)->Arg(64 << 10);
// Whole loads never touch the buffer, so its size is 0; the Arg is still needed because ReadEntry
// reads range(0).
BENCHMARK(BM_PackWholeLoad)->Arg(0);
BENCHMARK(BM_InflateCeiling);
BENCHMARK(BM_ZipStream)->Arg(4 << 10)->Arg(64 << 10);
BENCHMARK(BM_ZipWholeLoad)->Arg(0);
BENCHMARK(BM_ZipStreamSeekAndRead);

}  // namespace
