// Fuzz target: an Xdb pack read from a file and as a memory image; every document found by
// its name is walked through the accessors and the cursors.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Report.h"
#include "support/FuzzFolder.h"
#include "xdb/XdbPack.h"

namespace {

void Walk(XdbElemHandle element, int depth) {
    if (element == nullptr || depth > 64) return;
    (void)XdbElemGetName(element);
    (void)XdbElemGetText(element);
    for (XdbAttrHandle a = XdbElemGetFirstAttr(element); a; a = XdbAttrGetNext(a)) {
        (void)XdbAttrGetName(a);
        (void)XdbAttrGetValue(a);
    }
    for (XdbElemHandle c = XdbElemGetFirstChild(element); c; c = XdbElemGetNextSibling(c)) Walk(c, depth + 1);
}

void ReadAll() {
    for (const char* name : {"/a", "a", "data/items/items.xml", "items", "settings"}) {
        XdbDocument document;
        if (document.Open(name)) Walk(document.GetRoot(), 0);
        XdbListCursor list, children;
        if (!list.ParseFile(name)) continue;
        XdbElemCursor elem;
        list.GetElem(0u, elem);
        for (unsigned i = 0; i < elem.GetAttrCount(); ++i) (void)elem.GetAttrValue(i);
        (void)elem.FindAttrValue("id");
        list.GetChildList(0u, nullptr, children);
        list.GetChildList(0u, "item", children);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A capture per input keeps the reports quiet without piling them up.
    platform::ReportCapture quiet;
    const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr) return 0;
    const std::string path = *folder / "input.dll";
    if (!orvotest::WriteFuzzFile(path, data, size)) return 0;
    if (XdbLoadPackFile(path.c_str(), false, nullptr, 0) != nullptr) ReadAll();
    XdbUnloadAllPacks();
    if (size <= 0xFFFFFFFFu && XdbLoadPackMemory(data, uint32_t(size), false, nullptr, 0) != nullptr)
        ReadAll();
    XdbUnloadAllPacks();
    std::remove(path.c_str());
    return 0;
}
