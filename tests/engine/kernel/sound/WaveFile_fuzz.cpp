// Feeds arbitrary bytes to the WAV reader as a memory image and reads whatever it accepts.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Report.h"
#include "sound/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::ReportSilencer quiet;
    if (size == 0) return 0;
    CWaveFile wave;
    if (wave.Open(data, false, static_cast<long>(size))) {
        std::vector<uint8_t> out(4096);
        uint64_t total = 0;
        for (int got; (got = wave.Read(out.data(), static_cast<int>(out.size()))) > 0;) total += got;
        if (total != wave.GetPcmSize()) __builtin_trap();
        wave.Reset();
    }
    return 0;
}
