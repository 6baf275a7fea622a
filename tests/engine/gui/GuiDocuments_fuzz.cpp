// Feeds arbitrary bytes to the readers of the GUI's documents: image sets, fonts, script sets
// and schemes. The input holds up to four documents separated by lines "----", named "a" to "d";
// the first byte picks the kind read from "a". Documents are served from memory only, so a name
// inside a document never reaches a file; everything a reading created is released again.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUIScriptModule.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIXmlParser.h"

using namespace ORVOGUI;

namespace {

std::map<std::string, std::string> g_Documents;

class MemoryParser : public CXmlParser {
public:
    void ParseXmlFile(CXmlHandler& handler, const CString& fileName, const CString&,
                      const CString&) override {
        auto it = g_Documents.find(StringToUTF8(fileName));
        if (it == g_Documents.end()) throw CFileIOException(StringFromUTF8("no such document"));
        m_Parser.ParseXmlMemory(handler, it->second.data(), it->second.size(), fileName);
    }

protected:
    bool InitializeImpl() override { return true; }
    void CleanupImpl() override {}

private:
    CLibxml2Parser m_Parser;
};

class FuzzTexture : public CTexture {
public:
    explicit FuzzTexture(CRenderer* owner) : CTexture(owner) {}
    void LoadFromFile(const CString&, const CString&) override {}
    void LoadFromMemory(const void*, unsigned, unsigned, bool) override {}
    std::uint16_t GetWidth() const override { return 64; }
    std::uint16_t GetHeight() const override { return 64; }
    void* OpenBuffer(std::int32_t*) override { return nullptr; }
    void CloseBuffer() override {}
};

class FuzzRenderer : public CRenderer {
public:
    void AddQuad(const CRect&, float, const CTexture*, const CRect&, const CColorRect&,
                 std::int32_t) override {}
    void DrawQuads() override {}
    void ClearQuads() override {}
    void EnableQueueing(bool) override {}
    bool IsQueueing() const override { return true; }
    CTexture* CreateBlankTexture(float) override { return new FuzzTexture(this); }
    CTexture* CreateTextureFromFile(const CString&, const CString&) override { return new FuzzTexture(this); }
    CTexture* CreateTexture() override { return new FuzzTexture(this); }
    void DestroyTexture(CTexture* texture) override { delete texture; }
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

void ReleaseEverything() {
    while (!CSchemeManager::GetSingleton().GetSchemes().empty())
        CSchemeManager::GetSingleton().UnloadScheme(
            CString(CSchemeManager::GetSingleton().GetSchemes().begin()->first));
    CFontManager::GetSingleton().DestroyAllFonts();
    CImageSetManager::GetSingleton().DestroyAllImageSets();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietPrinter s_Printer;
    static CSystem* s_pSystem = [] {
        SetDebugPrinter(&s_Printer);
        CSystem* system = new CSystem(new FuzzRenderer(), nullptr, new MemoryParser());
        // Dynamic fonts' files lie below a folder that does not exist: no face ever opens.
        CFontManager::GetSingleton().SetCommonFontPath(StringFromUTF8("/nonexistent-orvo-fuzz/"));
        return system;
    }();
    (void)s_pSystem;
    if (size == 0) return 0;
    const std::uint8_t kind = data[0] % 4;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    g_Documents.clear();
    std::size_t start = 0;
    for (char name = 'a'; name <= 'd' && start <= input.size(); ++name) {
        std::size_t end = input.find("\n----\n", start);
        if (end == std::string::npos) end = input.size();
        g_Documents[std::string(1, name)] = input.substr(start, end - start);
        start = end + 6;
    }
    const CString a = StringFromUTF8("a"), group;
    try {
        switch (kind) {
            case 0:
                CImageSetManager::GetSingleton().CreateImageSet(a, group);
                break;
            case 1:
                CFontManager::GetSingleton().CreateFont(a, group);
                break;
            case 2:
                CScriptSetManager::GetSingleton().CreateScriptSet(a, group);
                break;
            default:
                CSchemeManager::GetSingleton().LoadScheme(a, group);
                break;
        }
    } catch (const CException&) {
    }
    ReleaseEverything();
    return 0;
}
