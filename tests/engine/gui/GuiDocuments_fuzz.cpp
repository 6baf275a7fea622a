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
#include "OrvoGUIScheme.h"
#include "OrvoGUIScriptModule.h"
#include "engine/gui/GuiFuzzSupport.h"

using namespace guifuzz;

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

void ReleaseEverything() {
    while (!CSchemeManager::GetSingleton().GetSchemes().empty())
        CSchemeManager::GetSingleton().UnloadScheme(
            CString(CSchemeManager::GetSingleton().GetSchemes().begin()->first));
    CFontManager::GetSingleton().DestroyAllFonts();
    CImageSetManager::GetSingleton().DestroyAllImageSets();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_bStarted = [] {
        FuzzGui(new MemoryParser());
        // Dynamic fonts' files lie below a folder that does not exist: no face ever opens.
        CFontManager::GetSingleton().SetCommonFontPath(StringFromUTF8("/nonexistent-orvo-fuzz/"));
        return true;
    }();
    (void)s_bStarted;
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
