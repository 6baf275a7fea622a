// Fonts and 2D strings over the headless back end, with a CJK font from Debian:
// - adding glyphs to a TrueType font's cache (GetWordIndexList with characters it does not hold
//   yet, one and sixteen per call), against FreeType alone: FT_Load_Char with rendering plus a
//   copy of the bitmap into a 256 x 256 coverage buffer, once with one face for the whole run and
//   once starting FreeType for every glyph as one-character additions do;
// - rebuilding a 2D string of 16, 64 and 256 cached glyphs (layout, grouping by texture, vertex
//   streams, submeshes), against writing the same vertex data into three vertex buffers.
// Items per second count glyphs: those are what to compare.

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Buffer/OrvoBuffer.h"
#include "Engine/OrvoRenderManager.h"
#include "Font/OrvoFontManager.h"
#include "Font/OrvoTrueTypeFont.h"
#include "Object/Orvo2DString.h"
#include "Object/Orvo2DView.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTextureManager.h"
#include "platform/Report.h"

namespace {

const char* const kFontFolder = "/usr/share/fonts/truetype/wqy";
const char* const kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const kFontName = "wqy-microhei.ttc";
const unsigned short kFirstCode = 0x4E00, kLastCode = 0x9FA5;

std::vector<unsigned char> ReadFile(const char* path) {
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        unsigned char block[65536];
        size_t n;
        while ((n = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.insert(bytes.end(), block, block + n);
        std::fclose(file);
    }
    return bytes;
}

// The engine over the headless back end with Debian's CJK font folder as a location.
class Stage {
public:
    Stage() {
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend();
        m_pBackend->Register();
        OrvoResourceGroupManager::GetSingleton().AddResourceLocation(OrvoString(kFontFolder), "", false);
    }
    ~Stage() {
        DropFont();
        delete m_pManager;
        delete m_pBackend;
    }
    // A fresh font over the file, with an empty glyph cache; the previous one and its glyph
    // textures go.
    OrvoTrueTypeFont* NewFont() {
        DropFont();
        OrvoFontManager& fonts = OrvoFontManager::GetSingleton();
        OrvoTrueTypeFont* font = new OrvoTrueTypeFont(&fonts, OrvoString(kFontName), 99999, OrvoString(),
                                                      fonts.GetMemCodeTab(), ORVOPF_DXT3);
        m_pFont = OrvoFontPtr(font);
        font->Load(0xFFFFFFFFu);
        return font;
    }
    void DropFont() {
        if (m_pFont.IsNull()) return;
        OrvoTrueTypeFont* font = static_cast<OrvoTrueTypeFont*>(m_pFont.Get());
        const OrvoTextureList textures = font->GetTextures();
        m_pFont.SetNull();
        for (const OrvoTexturePtr& texture : textures)
            OrvoTextureManager::GetSingleton().Remove(texture.ToResource());
    }

    platform::ReportSilencer quiet;  // no Resources.xml here
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoFontPtr m_pFont;
};

void GlyphAddition(benchmark::State& state) {
    const int batch = int(state.range(0));
    Stage stage;
    OrvoTrueTypeFont* font = stage.NewFont();
    if (!font->IsInitialised()) {
        state.SkipWithError("no font (fonts-wqy-microhei)");
        return;
    }
    std::vector<unsigned short> codes(static_cast<size_t>(batch)), indices(static_cast<size_t>(batch));
    unsigned int next = kFirstCode;
    for (auto _ : state) {
        if (next + unsigned(batch) > kLastCode) {
            state.PauseTiming();
            font = stage.NewFont();
            next = kFirstCode;
            state.ResumeTiming();
        }
        for (int i = 0; i < batch; ++i) codes[size_t(i)] = static_cast<unsigned short>(next++);
        font->GetWordIndexList(codes.data(), indices.data(), batch);
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * batch);
}

// FreeType's glyph and a copy of its rows into a coverage buffer at a moving pen.
struct BareCache {
    std::vector<unsigned char> texels = std::vector<unsigned char>(256 * 256);
    int penX = 0, penY = 0;
    void Add(FT_Face face, unsigned short code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int width = std::min(int(bitmap.width), 32), rows = std::min(int(bitmap.rows), 32);
        for (int r = 0; r < rows; ++r)
            std::memcpy(&texels[size_t(penY + r) * 256 + size_t(penX)], bitmap.buffer + r * bitmap.pitch,
                        size_t(width));
        penX += 34;
        if (penX + 32 > 255) {
            penX = 0;
            penY = penY + 34 + 32 > 255 ? 0 : penY + 34;
        }
    }
};

void BareLoadCharAndCopy(benchmark::State& state) {
    const std::vector<unsigned char> file = ReadFile(kFontFile);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0 ||
        FT_New_Memory_Face(library, file.data(), FT_Long(file.size()), 0, &face) != 0) {
        state.SkipWithError("no font (fonts-wqy-microhei)");
        return;
    }
    FT_Set_Char_Size(face, 32 * 64, 0, 64, 64);
    BareCache cache;
    unsigned int next = kFirstCode;
    for (auto _ : state) {
        if (next > kLastCode) next = kFirstCode;
        cache.Add(face, static_cast<unsigned short>(next++));
        benchmark::DoNotOptimize(cache.texels.data());
    }
    FT_Done_FreeType(library);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BareLoadCharStartingFreeTypeEachTime(benchmark::State& state) {
    const std::vector<unsigned char> file = ReadFile(kFontFile);
    if (file.empty()) {
        state.SkipWithError("no font (fonts-wqy-microhei)");
        return;
    }
    BareCache cache;
    unsigned int next = kFirstCode;
    for (auto _ : state) {
        if (next > kLastCode) next = kFirstCode;
        FT_Library library = nullptr;
        FT_Face face = nullptr;
        FT_Init_FreeType(&library);
        FT_New_Memory_Face(library, file.data(), FT_Long(file.size()), 0, &face);
        FT_Set_Char_Size(face, 32 * 64, 0, 64, 64);
        cache.Add(face, static_cast<unsigned short>(next++));
        FT_Done_FreeType(library);
        benchmark::DoNotOptimize(cache.texels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// A text of `glyphs` CJK and Latin characters, without blanks.
OrvoString Text(int glyphs) {
    std::u16string units;
    for (int i = 0; i < glyphs; ++i)
        units += i % 3 == 2 ? char16_t(u'a' + i % 26) : char16_t(kFirstCode + (i * 7) % 200);
    std::string utf8;
    for (char16_t u : units) {
        if (u < 0x80) {
            utf8 += char(u);
        } else {
            utf8 += char(0xE0 | (u >> 12));
            utf8 += char(0x80 | ((u >> 6) & 0x3F));
            utf8 += char(0x80 | (u & 0x3F));
        }
    }
    return OrvoString(utf8.c_str());
}

void StringRebuild(benchmark::State& state) {
    const int glyphs = int(state.range(0));
    Stage stage;
    OrvoFontPtr font(OrvoFontManager::GetSingleton().Get(OrvoString(kFontName), OrvoString()));
    if (font.IsNull()) {
        state.SkipWithError("no font (fonts-wqy-microhei)");
        return;
    }
    font->Load(0xFFFFFFFFu);
    Orvo2DView view;
    Orvo2DString* string = new Orvo2DString();
    view.AddChild(string);
    string->Font(OrvoString(kFontName));
    *string = Text(glyphs);
    string->Update(0.0f, false, true);  // the glyphs are cached from here on
    for (auto _ : state) {
        string->Spacing(0.0f);
        string->Update(0.0f, false, true);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * glyphs);
}

void VertexWriteOfTheSameGlyphs(benchmark::State& state) {
    const int glyphs = int(state.range(0));
    Stage stage;
    OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
    const unsigned int vertices = unsigned(glyphs) * 4;
    OrvoVertexBufferPtr positions =
        buffers.CreateVertexBuffer(12, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    OrvoVertexBufferPtr coords =
        buffers.CreateVertexBuffer(8, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    OrvoVertexBufferPtr colors =
        buffers.CreateVertexBuffer(4, vertices, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    std::vector<float> p(size_t(vertices) * 3, 1.0f), t(size_t(vertices) * 2, 0.5f);
    std::vector<unsigned int> c(vertices, 0xFFFFFFFFu);
    for (auto _ : state) {
        positions->Write(0, vertices * 12, p.data(), true);
        coords->Write(0, vertices * 8, t.data(), true);
        colors->Write(0, vertices * 4, c.data(), true);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * glyphs);
}

}  // namespace

BENCHMARK(GlyphAddition)->Arg(1)->Arg(16);
BENCHMARK(BareLoadCharAndCopy);
BENCHMARK(BareLoadCharStartingFreeTypeEachTime);
BENCHMARK(StringRebuild)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(VertexWriteOfTheSameGlyphs)->Arg(16)->Arg(64)->Arg(256);
