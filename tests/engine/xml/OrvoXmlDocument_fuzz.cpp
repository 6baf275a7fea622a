// Fuzz target: any bytes read as XML the guarded way, from memory and from a file; a parsed
// tree is walked whole (every element's attributes read with their entities), as the readers
// built on it walk theirs.

#include <libxml/tree.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "support/FuzzFolder.h"
#include "xml/OrvoXmlDocument.h"

namespace {

void Walk(xmlNode* node, unsigned depth) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            if (value != nullptr) xmlFree(value);
        }
        if (depth < kOrvoXmlMaxDepth) Walk(node->children, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OrvoXmlDocument document;
    if (document.ParseMemory(data, size) == OrvoXmlResult::Parsed) Walk(document.GetRoot(), 0);
    const orvotest::TempFolder* folder = orvotest::FuzzFolder();
    if (folder == nullptr) return 0;
    const std::string path = *folder / "input.xml";
    if (orvotest::WriteFuzzFile(path, data, size)) {
        if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
            document.ParseFile(in);
            std::fclose(in);
        }
    }
    return 0;
}
