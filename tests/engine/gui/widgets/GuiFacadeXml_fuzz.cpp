// Feeds arbitrary bytes to the facade document handler as a memory document, with the GUI
// system up (the handler's image lookups and the look manager need it). Every error must be
// one of the GUI's exceptions; looks that complete are registered, each of their states drawn
// into a window's render cache, and dropped again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "OrvoGUIException.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "engine/gui/GuiFuzzSupport.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIXmlFacadeHandler.h"

using namespace guifuzz;

namespace {

// Remembers the looks a document names, so that each run leaves the manager as it found it.
class ForgetfulHandler : public CXmlFacadeHandler {
public:
    using CXmlFacadeHandler::CXmlFacadeHandler;
    void ElementStart(const CString& element, const CXmlAttributes& attributes) override {
        if (StringEqualsText(element, "WidgetLook")) names.push_back(attributes.GetValueAsString("name"));
        CXmlFacadeHandler::ElementStart(element, attributes);
    }
    std::vector<CString> names;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzGui();
    static CLibxml2Parser parser;
    CWidgetLookManager& looks = CWidgetLookManager::GetSingleton();
    ForgetfulHandler handler(looks);
    try {
        parser.ParseXmlMemory(handler, data, size, StringFromUTF8("fuzz"));
    } catch (const CException&) {
    }
    static CWindow* window = [] {
        CWindow* made = CWindowManager::GetSingleton().CreateWindow(StringFromUTF8("DefaultWindow"),
                                                                    StringFromUTF8("fuzz"));
        made->SetArea(CURect(CUVector2(CUDim(0, 0), CUDim(0, 0)), CUVector2(CUDim(0, 100), CUDim(0, 40))));
        return made;
    }();
    for (const CString& name : handler.names) {
        if (!looks.IsWidgetLookAvailable(name)) continue;
        for (const auto& state : looks.GetWidgetLook(name).Records().m_States) {
            try {
                state.second.Render(*window);
                state.second.Render(*window, CRect(5, 5, 50, 20));
            } catch (const CException&) {
            }
        }
        window->GetRenderCache().ClearCachedImagery();
    }
    for (const CString& name : handler.names) looks.EraseWidgetLook(name);
    return 0;
}
