// Feeds arbitrary bytes to the GUI's XML parser as a memory document and walks every element
// and attribute through a handler that reads them the way the document handlers do.

#include <cstddef>
#include <cstdint>

#include "OrvoGUIException.h"
#include "OrvoGUIXmlParser.h"

using namespace ORVOGUI;

namespace {

class ReadingHandler : public CXmlHandler {
public:
    void ElementStart(const CString& element, const CXmlAttributes& attributes) override {
        static const CString names[] = {StringFromUTF8("Name"), StringFromUTF8("Value"),
                                        StringFromUTF8("Size")};
        for (const CString& name : names) {
            try {
                attributes.GetValueAsInteger(name, 0);
                attributes.GetValueAsFloat(name, 0.0f);
                attributes.GetValueAsBool(name, false);
            } catch (const CException&) {
            }
        }
        StringToUTF8(element);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CLibxml2Parser parser;
    ReadingHandler handler;
    try {
        parser.ParseXmlMemory(handler, data, size, StringFromUTF8("fuzz"));
    } catch (const CException&) {
    }
    return 0;
}
