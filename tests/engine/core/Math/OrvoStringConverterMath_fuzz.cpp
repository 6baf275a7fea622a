// Arbitrary text read as every math type: the readers never read past the text, and what a
// vector writes reads back to the same numbers.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Common/OrvoStringUtil.h"
#include "Math/OrvoColor.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const OrvoString text(bytes.c_str());
    OrvoStringConverter::ToColor(text);
    OrvoStringConverter::ToVec3(text);
    OrvoStringConverter::ToMat3(text);
    OrvoStringConverter::ToMat4(text);
    const OrvoVec4 v = OrvoStringConverter::ToVec4(text);
    const OrvoVec4 back = OrvoStringConverter::ToVec4(OrvoStringConverter::ToString(v, 9));
    for (int i = 0; i < 4; ++i) {
        if (!std::isnan(v[i]) && back[i] != v[i]) std::abort();
    }
    return 0;
}
