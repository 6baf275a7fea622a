// Decoding a GIF of 16 frames of 256 x 256 into whole pictures against giflib's own DGifSlurp
// of the same file (which leaves palette indexes and no composition).

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "gif/OrvoGIFDecoder.h"

namespace {

// Encodes an animated GIF in memory with giflib, then times decoding it through OrvoGIFDecoder and
// through DGifSlurp. Both giflib directions use a callback that finds its state in UserData: a
// growing vector for writing, a Source cursor for reading. Encoding happens before the timed
// loops.
constexpr int kSize = 256;
constexpr int kFrames = 16;

int WriteBytes(GifFileType* gif, const GifByteType* data, int count) {
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    // giflib takes any other count than the one requested as a failed write.
    return count;
}

std::vector<uint8_t> File() {
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteBytes, &error);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = GifColorType{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, kSize, kSize, 8, 0, map);
    std::vector<GifPixelType> line(kSize);
    for (int f = 0; f < kFrames; ++f) {
        EGifPutImageDesc(gif, 0, 0, kSize, kSize, false, nullptr);
        for (int y = 0; y < kSize; ++y) {
            // The largest index is (255 + 255 + 120) / 4 = 157, inside the 256-colour palette.
            // Each frame shifts the pattern by two indexes.
            for (int x = 0; x < kSize; ++x) line[x] = GifPixelType((x + y + f * 8) / 4);
            EGifPutLine(gif, line.data(), kSize);
        }
    }
    // Closing writes the GIF trailer, so the vector is complete only after this call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

struct Source {
    const std::vector<uint8_t>* file;
    size_t position;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
    Source* s = static_cast<Source*>(gif->UserData);
    // Near the end of the file this yields a short count instead of reading past the vector.
    const size_t n = std::min(size_t(count), s->file->size() - s->position);
    std::memcpy(out, s->file->data() + s->position, n);
    s->position += n;
    return int(n);
}

void BM_Decoder(benchmark::State& state) {
    const std::vector<uint8_t> file = File();
    for (auto _ : state) {
        OrvoGIFDecoder decoder;
        decoder.Decode(file.data(), file.size());
        benchmark::DoNotOptimize(decoder.Frames().size());
    }
}

void BM_BareSlurp(benchmark::State& state) {
    const std::vector<uint8_t> file = File();
    for (auto _ : state) {
        // A new cursor each time, since the previous decode has moved the old one forward.
        Source source{&file, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&source, ReadBytes, &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->ImageCount);
        // Frees the pictures that DGifSlurp allocated, so this cost is part of the measured time.
        DGifCloseFile(gif, &error);
    }
}

BENCHMARK(BM_Decoder);
BENCHMARK(BM_BareSlurp);

}  // namespace
