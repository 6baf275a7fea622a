// Fuzz target: texts as a 2D string lays them out (UTF-8 decoding, the 1023-unit cut, colour
// directives, tabs and line feeds), over an image font held in memory and without a back end,
// so that only the text handling runs.

#include <cstdint>
#include <string>

#include "Font/OrvoImageFont.h"
#include "Object/Orvo2DString.h"
#include "support/ReportCapture.h"

namespace {

class FuzzString : public Orvo2DString {
public:
    using Orvo2DString::build;
    using Orvo2DString::operator=;
};

OrvoImageFont* MakeFont() {
    std::string half;
    for (char c = '!'; c <= '~'; ++c)
        if (c != '<' && c != '>' && c != '&') half += c;
    const std::string text =
        "<TexFont><FontSize><FontFullWidth>32</FontFullWidth><FontHalfWidth>16</FontHalfWidth>"
        "<FontHeight>32</FontHeight></FontSize><HankakuFont><FontTable>" +
        half +
        "</FontTable><FontImage><TexWidth>256</TexWidth><TexHeight>256</TexHeight><TexName>a</TexName>"
        "</FontImage></HankakuFont><ZenkakuFont><FontTable>\xE4\xB8\xAD\xE6\x96\x87</FontTable><FontImage>"
        "<TexWidth>256</TexWidth><TexHeight>256</TexHeight><TexName>b</TexName></FontImage></ZenkakuFont>"
        "</TexFont>";
    OrvoImageFont* font = new OrvoImageFont(nullptr, "fuzz.txf", 1, "");
    font->LoadFromMemory(text.data(), unsigned(text.size()));
    return font;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static orvotest::ReportCapture* quiet = new orvotest::ReportCapture();
    static OrvoImageFont* font = MakeFont();
    quiet->Clear();
    if (size > 1 << 16) return 0;
    FuzzString string;
    string = OrvoString(std::string(reinterpret_cast<const char*>(data), size).c_str());
    string.Monospace(size % 2 == 1).FullSizeMode(size % 3 == 1);
    string.build(*font);
    return 0;
}
