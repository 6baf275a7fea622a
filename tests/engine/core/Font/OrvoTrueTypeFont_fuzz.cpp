// Fuzz target: a TrueType (or TrueType collection) file as a font of the engine reads it: the
// file found in the font folder, opened by FreeType from memory, and glyphs of Latin, Greek,
// Chinese and private-use characters rendered into the glyph textures of the headless back end
// (more than one texture's worth, so that the pen moves on to a new texture).

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Engine/OrvoRenderManager.h"
#include "Font/OrvoFontManager.h"
#include "Font/OrvoTrueTypeFont.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "platform/Report.h"
#include "support/FuzzFolder.h"

namespace {

struct Engine {
    Engine() {
        if (orvotest::FuzzFolder() == nullptr) std::abort();
        folder = orvotest::FuzzFolder()->Path();
        Write("Resources.xml", "<Resources/>");
        fontPath = folder + "/fonts/fuzz.ttf";
        ::mkdir((folder + "/fonts").c_str(), 0700);
        Write("fonts/fuzz.ttf", "");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((folder + "/Resources.xml").c_str()));
        OrvoFontManager::SetFontFolder(OrvoString((folder + "/fonts").c_str()));
        manager = new OrvoRenderManager(nullptr);
        backend = new OrvoHeadlessBackend();
        backend->Register();
        OrvoFontManager::GetSingleton().Get(OrvoString("fuzz"), OrvoString());  // indexes the folder
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (file == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    platform::ReportSilencer quiet;
    std::string folder, fontPath;
    OrvoRenderManager* manager = nullptr;
    OrvoHeadlessBackend* backend = nullptr;
};

// Enough characters to fill the first 256 x 256 texture of 32 x 32 cells and start a second.
std::vector<unsigned short> Codes() {
    std::vector<unsigned short> codes;
    for (unsigned short c = 0x20; c < 0x7F; ++c) codes.push_back(c);
    for (unsigned short c : {0xC9, 0x192, 0x3A9, 0x4E2D, 0x6587, 0xAC00, 0xE000, 0xFFFD, 0xFFFF})
        codes.push_back(c);
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = new Engine();
    static const std::vector<unsigned short> codes = Codes();
    if (size > (1u << 22)) return 0;
    engine->Write("fonts/fuzz.ttf", std::string(reinterpret_cast<const char*>(data), size));
    OrvoFontManager& fonts = OrvoFontManager::GetSingleton();
    OrvoTrueTypeFont* font =
        new OrvoTrueTypeFont(&fonts, OrvoString("fuzz.ttf"), 9999, OrvoString(OrvoFontManager::FONT_GROUP),
                             fonts.GetMemCodeTab(), ORVOPF_A8R8G8B8);
    OrvoFontPtr keep(font);
    font->Load(0xFFFFFFFFu);
    if (!font->IsInitialised()) return 0;
    std::vector<unsigned short> indices(codes.size());
    font->GetWordIndexList(codes.data(), indices.data(), int(codes.size()));
    float left, top, right, bottom, ratio;
    for (unsigned short code : codes) {
        font->GetCharTexCoord(code, left, top, right, bottom, ratio);
        font->GetTextureHandle(code);
        float aspect;
        font->GetGlyphAspectRatio(code, aspect);
    }
    return 0;
}
