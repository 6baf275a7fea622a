// Load speed of the PIG reader: a 1024 x 1024 texture with its seven levels, 32-bit pixels in
// plain order and 8-bit palette indices in the swizzled order, read from memory into the headless
// back end's surfaces, in bytes of the file per second against a memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessTexture.h"
#include "Engine/OrvoRenderManager.h"
#include "pig/OrvoPIGSerializer.h"
#include "platform/Report.h"
#include "plugins/frame/BenchAsset.h"

namespace {

// A texture that reads from the benchmark's bytes.
class BenchTexture : public OrvoHeadlessTexture {
public:
    BenchTexture()
        : OrvoHeadlessTexture(OrvoTextureManager::GetSingletonPtr(), "bench.pig", 0, "", nullptr, nullptr) {}
    // Reaches the inherited stream member, so the importer reads memory where a file would
    // otherwise be needed.
    void SetStream(const OrvoDataStreamPtr& stream) { m_pDataStream = stream; }
};

// Builds the file front to back: a 128-byte header, the palette if indexed, then the levels. Each
// block's offset is written into the header just before the block is appended. The result is
// 5,592,192 bytes for 32-bit pixels and 1,399,168 for indexed ones.
std::vector<uint8_t> PigFile(bool indexed) {
    std::vector<uint8_t> out(128, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        // Lowest byte first: 0x12345678 is stored as 78 56 34 12. Indexing through the vector
        // stays valid when later appends reallocate it.
        for (int b = 0; b < 4; ++b) out[at + b] = uint8_t(v >> (8 * b));
    };
    put32(0, 0x47493250u);
    const uint16_t flags = indexed ? 0x3FA : 0;  // a palette, every level swizzled
    // The 16-bit value is split low byte first, 0xFA and then 0x03 when indexed.
    out[12] = uint8_t(flags);
    out[13] = uint8_t(flags >> 8);
    out[14] = 7;
    out[32] = out[34] = 10;
    out[36] = indexed ? 19 : 0;
    put32(68, 1);
    if (indexed) {
        // The palette starts right behind the header at 128 and takes 1024 bytes, so the first
        // indexed level starts at 1152.
        put32(64, uint32_t(out.size()));
        for (int n = 0; n < 1024; ++n) out.push_back(uint8_t(n * 7));
    }
    for (unsigned int level = 0; level < 7; ++level) {
        // The last entry, for level 6, occupies bytes 120 to 123 and still fits the header.
        put32(72 + 8 * level, uint32_t(out.size()));
        // Both sides halve per level, from 1024 down to 16, so level 6 has 256 pixels.
        const size_t bytes = size_t(1024 >> level) * (1024 >> level) * (indexed ? 1 : 4);
        for (size_t i = 0; i < bytes; ++i) out.push_back(uint8_t(i * 31 + level));
    }
    return out;
}

// Manager first, back end second, and the reverse on destruction; the silencer outlives both.
struct Stage {
    platform::ReportSilencer silence;
    OrvoRenderManager* manager = new OrvoRenderManager(nullptr);
    OrvoHeadlessBackend* backend = nullptr;
    Stage() {
        backend = new OrvoHeadlessBackend();
        backend->Register();
    }
    ~Stage() {
        delete backend;
        delete manager;
    }
};

void Import(benchmark::State& state, bool indexed) {
    Stage stage;
    const std::vector<uint8_t> bytes = PigFile(indexed);
    OrvoPIGSerializer serializer;
    BenchTexture* texture = new BenchTexture();
    OrvoTexturePtr handle(texture);
    // BytesStream keeps its own copy of the bytes and no read position, so repeated imports see
    // the same file.
    texture->SetStream(OrvoDataStreamPtr(new assetbench::BytesStream(bytes)));
    for (auto _ : state) {
        // The same texture object is loaded again each time, so whatever replacing its earlier
        // contents costs is included.
        if (!serializer.Import(handle)) state.SkipWithError("the file did not load");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_PigImport32(benchmark::State& state) {
    Import(state, false);
}
void BM_PigImportSwizzled8(benchmark::State& state) {
    Import(state, true);
}

// The baseline needs no Stage, since it touches only the generated bytes and a target allocated
// before timing.
void Copy(benchmark::State& state, bool indexed) {
    const std::vector<uint8_t> bytes = PigFile(indexed);
    std::vector<uint8_t> target(bytes.size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_MemcpyPig32(benchmark::State& state) {
    Copy(state, false);
}
void BM_MemcpyPigSwizzled8(benchmark::State& state) {
    Copy(state, true);
}

}  // namespace

BENCHMARK(BM_PigImport32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyPig32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PigImportSwizzled8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyPigSwizzled8)->Unit(benchmark::kMicrosecond);
