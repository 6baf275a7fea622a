// The engine's MD5 against OpenSSL's.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

#include "pack/OrvoMD5.h"

namespace {

// Fills the buffer with a fixed pattern, so both digests hash the same bytes for a given size.
// Values wrap at 256: index 8 gives 255 and index 9 gives 286, stored as 30.
std::vector<unsigned char> Data(size_t size) {
    std::vector<unsigned char> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<unsigned char>(i * 31 + 7);
    return data;
}

void BM_OrvoMD5(benchmark::State& state) {
    const std::vector<unsigned char> data = Data(size_t(state.range(0)));
    uint8_t digest[16];
    for (auto _ : state) {
        MD5Digest(data.data(), unsigned(data.size()), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_OpenSslMD5(benchmark::State& state) {
    const std::vector<unsigned char> data = Data(size_t(state.range(0)));
    // EVP_MAX_MD_SIZE fits any OpenSSL digest; MD5 fills the first 16 bytes and sets length to 16.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        // The one-shot call sets up, feeds and finishes a digest context each time, a fixed cost
        // that weighs most at 64 bytes.
        EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_OrvoMD5)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_OpenSslMD5)->Arg(64)->Arg(4096)->Arg(1 << 20);

}  // namespace
