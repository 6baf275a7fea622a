// Feeds arbitrary bytes to the facade document handler as a memory document, with the GUI
// system up (the handler's image lookups and the look manager need it). Every error must be
// one of the GUI's exceptions; looks that complete are registered and dropped again.

#include <cstddef>
#include <cstdint>

#include "OrvoGUIException.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIXmlParser.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietPrinter printer;
    static CSystem* system = [] {
        SetDebugPrinter(&printer);
        return new CSystem(new NullRenderer());
    }();
    static CLibxml2Parser parser;
    CWidgetLookManager& looks = CWidgetLookManager::GetSingleton();
    {
        CXmlFacadeHandler handler(looks);
        try {
            parser.ParseXmlMemory(handler, data, size, StringFromUTF8("fuzz"));
        } catch (const CException&) {
        }
    }
    looks.EraseWidgetLook(StringFromUTF8("a"));
    (void)system;
    return 0;
}
