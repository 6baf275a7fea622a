// Fuzz target: a document from outside parsed by the XML element API in file mode (through the
// bounded parse), then every element of the tree walked with its attributes read by index and
// by name.

#include <cstdint>
#include <string>

#include "kernel/parsexml.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

// Elements and attributes of the list, depth first, with an explicit bound on the work.
void Walk(ORVO_CXmlElemList& list, int depth) {
    if (depth > 16) return;
    for (unsigned i = 0; i < list.GetElemNum() && i < 256; ++i) {
        ORVO_CXmlElem elem;
        if (!list.GetElem(i, elem)) continue;
        for (unsigned a = 0; a < elem.AttrNum() && a < 64; ++a) (void)elem.Attr(a);
        (void)elem.Attr("id");
        (void)elem.GetLine();
        ORVO_CXmlElemList children;
        if (list.GetChildElemList(i, nullptr, children)) Walk(children, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::ReportCapture quiet;
    const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr) return 0;
    const std::string path = *folder / "input.xml";
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;
    ORVO_SetLoadXmlFromPack(false);
    ORVO_CXmlElemList root;
    if (root.ParseFile(path.c_str())) Walk(root, 0);
    std::remove(path.c_str());
    return 0;
}
