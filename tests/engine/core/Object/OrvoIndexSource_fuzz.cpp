// Fuzz target: index-source files (".ovi") as an index source reads them, and the writer on
// whatever was read.

#include <cstdint>
#include <vector>

#include "Object/OrvoIndexSource.h"
#include "support/ReportCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static orvotest::ReportCapture* quiet = new orvotest::ReportCapture();
    quiet->Clear();
    if (size > 1 << 20) return 0;
    OrvoIndexSource source;
    if (!source.LoadFromMemory(data, size)) return 0;
    std::vector<uint8_t> saved;
    if (source.SaveToMemory(saved)) {
        OrvoIndexSource again;
        if (!again.LoadFromMemory(saved.data(), saved.size()) ||
            again.GetNumObjects() != source.GetNumObjects())
            __builtin_trap();
    }
    return 0;
}
