// Feeds arbitrary bytes to the Ogg Vorbis reader as a memory image (libvorbisfile behind it)
// and decodes whatever it accepts to its end, twice: a stream damaged in the middle ends at
// the damage, and what is read never passes the decoded size the reader states.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Report.h"
#include "sound/SoundFile.h"

namespace {

uint64_t DecodeAll(COggFile& ogg) {
    std::vector<uint8_t> out(4096);
    uint64_t total = 0;
    for (int got; (got = ogg.Read(out.data(), static_cast<int>(out.size()))) > 0;) {
        total += uint64_t(got);
        if (total > ogg.GetPcmSize()) __builtin_trap();
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportSilencer quiet;
    if (size == 0) return 0;
    COggFile ogg;
    if (!ogg.Open(data, false, static_cast<long>(size))) return 0;
    const SndWaveFormat* format = ogg.GetFormat();
    if (format == nullptr || format->channels == 0) __builtin_trap();
    DecodeAll(ogg);
    if (ogg.Reset()) DecodeAll(ogg);
    return 0;
}
