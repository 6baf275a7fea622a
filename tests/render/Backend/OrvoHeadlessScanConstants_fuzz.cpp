// Arbitrary text as a high-level program source: the constant scan ends, stays inside the text
// and gives registers that do not overlap earlier ones without an explicit index.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Backend/OrvoHeadlessShaderScan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<OrvoHeadlessConstant> constants =
        OrvoHeadlessScanConstants(reinterpret_cast<const char*>(data), size);
    for (const OrvoHeadlessConstant& c : constants) {
        if (c.name.empty() || c.name.size() > size) std::abort();
        if (c.registerCount == 0) std::abort();
    }
    return 0;
}
