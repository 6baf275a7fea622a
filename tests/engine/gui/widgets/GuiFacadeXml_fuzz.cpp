// Feeds arbitrary bytes to the facade document handler as a memory document, with the GUI
// system up (the handler's image lookups and the look manager need it). Every error must be
// one of the GUI's exceptions; looks that complete are registered, each of their states drawn
// into a window's render cache, and dropped again.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "OrvoGUIException.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindow.h"
#include "OrvoGUIWindowManager.h"
#include "OrvoGUIXmlParser.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIXmlFacadeHandler.h"

using namespace ORVOGUI;

namespace {

class NullRenderer : public CRenderer {
public:
    void AddQuad(const CRect&, float, const CTexture*, const CRect&, const CColorRect&,
                 std::int32_t) override {}
    void DrawQuads() override {}
    void ClearQuads() override {}
    void EnableQueueing(bool) override {}
    bool IsQueueing() const override { return false; }
    CTexture* CreateBlankTexture(float) override { return nullptr; }
    CTexture* CreateTextureFromFile(const CString&, const CString&) override { return nullptr; }
    CTexture* CreateTexture() override { return nullptr; }
    void DestroyTexture(CTexture*) override {}
    void DestroyAllTextures() override {}
    float GetDisplayWidth() const override { return 640; }
    float GetDisplayHeight() const override { return 480; }
    CSize GetDisplaySize() const override { return CSize(640, 480); }
    CRect GetDisplayRect() const override { return CRect(0, 0, 640, 480); }
    unsigned GetMaxTextureSize() const override { return 1024; }
    unsigned GetHorizontalDpi() const override { return 96; }
    unsigned GetVerticalDpi() const override { return 96; }
};

class QuietPrinter : public CDebugPrinter {
public:
    void BeginException() override {}
    void EndException() override {}
    void Print(const char*) override {}
};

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
    static QuietPrinter printer;
    static CSystem* system = [] {
        SetDebugPrinter(&printer);
        return new CSystem(new NullRenderer());
    }();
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
    (void)system;
    return 0;
}
