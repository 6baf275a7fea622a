/*
 * Adds glyphs to a font on demand: a codepoint is loaded through FreeType, drawn into a page (a
 * square texture wrapped in an image set) and recorded in m_Glyphs, where GetGlyphData finds it.
 * AddCodepointDyn picks or opens the page and holds its pixel buffer open while AddGlyphToPage
 * places the glyph at a cursor that runs left to right, then down. Cursor, glyph count and size
 * describe the current page alone; full pages stay in m_Pages until Reset. The basic level loaders
 * feed whole character tables through the same path in batches.
 */
#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"

namespace ORVOGUI {

// The GB 2312 tables, generated at build time from iconv.
extern const char16_t g_GB2312Level1[];
extern const unsigned g_GB2312Level1Count;
extern const char16_t g_GB2312Level2[];
extern const unsigned g_GB2312Level2Count;

namespace {

// Clears a busy flag on every way out of the operation that set it.
class CBusyGuard {
public:
    // The destructor clears the flag whatever its earlier value, so a nested guard on the same
    // flag would clear it too early. AddCodepointDyn therefore tests the flag before it builds
    // one.
    explicit CBusyGuard(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~CBusyGuard() { m_Flag = false; }

private:
    bool& m_Flag;
};

// Page 2 of a font named "main" becomes "main2_auto_glyph_images".
CString PageName(const CString& font, std::size_t number) {
    return font + StringFromUTF8((std::to_string(number) + "_auto_glyph_images").c_str());
}

}  // namespace

CFontEx::~CFontEx() {
    Reset();
}

// Destroying a page through the manager also makes windows drop its images and frees its texture.
// With no manager left the pointers are just dropped. Page numbers start again at 1 afterwards,
// which works because the old set names are free.
void CFontEx::Reset() {
    CImageSetManager* sets = CImageSetManager::GetSingletonPtr();
    for (CImageSet* page : m_Pages)
        if (sets != nullptr) sets->DestroyImageSet(page);
    m_Pages.clear();
    m_Glyphs.clear();
    m_pOwner->ForgetAllGlyphs();
    m_pCurrentPage = nullptr;
}

const SGlyphDat* CFontEx::GetGlyphData(utf32 codepoint) const {
    auto it = m_Glyphs.find(codepoint);
    return it == m_Glyphs.end() ? nullptr : &it->second;
}

bool CFontEx::OpenPage(std::uint32_t size) {
    CRenderer& renderer = *CSystem::GetSingleton().GetRenderer();
    CTexture* texture = renderer.CreateTexture();
    CImageSet* page = nullptr;
    try {
        page = CImageSetManager::GetSingleton().CreateImageSet(
            PageName(m_pOwner->GetName(), m_Pages.size() + 1), texture);
    } catch (...) {
        renderer.DestroyTexture(texture);
        throw;
    }
    // From here on Reset can destroy the page, even if the buffer below cannot be allocated.
    // m_pCurrentPage is set after the upload, so a page that failed halfway takes no glyphs.
    m_Pages.push_back(page);
    const bool compressed = m_pOwner->IsCompressed();
    CVector<unsigned char> buffer;
    try {
        // One byte per texel when compressed, four otherwise: a page of size 256 needs 65536 or
        // 262144 bytes.
        buffer.assign(std::size_t(size) * size * (compressed ? 1u : 4u), 0);
    } catch (const std::bad_alloc&) {
        throw CMemoryException(
            StringFromUTF8("CFontEx::AddCodepointDyn - failed to allocate required memory buffer."));
    }
    if (compressed) CFont::InitCompressedBuffer(buffer.data(), buffer.size());
    texture->LoadFromMemory(buffer.data(), size, size, compressed);
    m_pCurrentPage = page;
    m_nCurrentPageSize = size;
    m_nCursorX = m_nCursorY = 0;
    m_nGlyphsInPage = 0;
    DebugPrint("Preparing to create the extended glyph image[size=%d*%d][%s] for the font '%s'.", int(size),
               int(size), compressed ? "Compressed" : "No Compressed", StringToUTF8(m_pOwner->GetName()));
    return true;
}

// Returns true once no further page is needed for the codepoint, even if it has no loadable glyph,
// and false when it is not handled here or does not fit. A full page sends the loop round again
// with a fresh page of the default size.
bool CFontEx::AddCodepointDyn(utf32 codepoint) {
    if (m_bBusy) ORVOGUI_FATAL();
    ORVOGUI_ASSERT(m_pOwner != nullptr);
    CBusyGuard busy(m_bBusy);
    if ((codepoint >= 32 && codepoint <= 127) || m_pOwner->IsUserCodepoint(codepoint) ||
        m_pOwner->IsCodepointAvailable(codepoint) || !m_pOwner->IsDynamic())
        return false;
    for (;;) {
        std::uint32_t size = m_pCurrentPage != nullptr ? m_nCurrentPageSize : m_nDefaultPageSize;
        // A page that cannot hold one cell would be opened and found full for ever: refused.
        if (std::uint32_t(m_fCellHeightSource) + 2 >= size) {
            DebugPrint(
                "CFontEx::AddCodepointDyn - the page size %d is too small for the glyph cells of the font "
                "'%s'.",
                int(size), StringToUTF8(m_pOwner->GetName()));
            return false;
        }
        if (m_pCurrentPage == nullptr) OpenPage(size);
        CTexture* texture = m_pCurrentPage->GetTexture();
        void* pixels = texture->OpenBuffer(nullptr);
        ORVOGUI_ASSERT(pixels != nullptr && size != 0);
        bool added;
        try {
            added = AddGlyphToPage(codepoint, size, pixels, *m_pCurrentPage);
        } catch (...) {
            texture->CloseBuffer();
            throw;
        }
        texture->CloseBuffer();
        if (added) return true;
        DebugPrint("Finished to create the extended glyph image[size=%d*%d][cnt=%d] for the font '%s'.",
                   int(size), int(size), int(m_nGlyphsInPage), StringToUTF8(m_pOwner->GetName()));
        // A page that could not take even its first glyph would not take it on the next one.
        if (m_nGlyphsInPage == 0) {
            m_pCurrentPage = nullptr;
            return false;
        }
        m_pCurrentPage = nullptr;
    }
}

// False asks the caller for another page. A glyph that cannot be loaded or is wider than a page
// gives true, since a new page would not help.
bool CFontEx::AddGlyphToPage(utf32 codepoint, std::uint32_t size, void* pixels, CImageSet& page) {
    m_nCellHeight = std::uint32_t(m_fCellHeightSource) + 2;
    if (m_nCursorY + m_nCellHeight >= size) return false;
    if (!m_pOwner->LoadFreetypeGlyph(codepoint)) return true;
    const CFont::SSlotBitmap b = m_pOwner->GetSlotBitmap();
    const std::uint32_t w = b.width + 2;
    if (w >= size) {
        DebugPrint("CFontEx::AddGlyphToPage - the glyph of codepoint %u is wider than a page.",
                   unsigned(codepoint));
        return true;
    }
    // With a cell height of 18 on a page of 256, rows start at 0, 18 and so on up to 234. The next
    // would start at 252, and 252 + 18 = 270 does not fit, so the page is full.
    if (m_nCursorX + w >= size) {
        m_nCursorX = 0;
        m_nCursorY += m_nCellHeight;
        if (m_nCursorY + m_nCellHeight >= size) return false;
    }
    if (m_pOwner->IsCompressed())
        m_pOwner->DrawGlyphToCompressedBuffer(static_cast<unsigned char*>(pixels), size, m_nCursorX,
                                              m_nCursorY);
    else
        m_pOwner->DrawGlyphToBuffer(static_cast<std::uint32_t*>(pixels), size, m_nCursorX, m_nCursorY);
    const CString name = StringFromUTF8(std::to_string(m_nGlyphsInPage).c_str());
    // The area leaves out the two spare texels to the right and below that keep neighbours apart.
    // The top bearing counts upwards from the baseline while y grows downwards, hence the minus
    // sign.
    const CRect area(float(m_nCursorX), float(m_nCursorY), float(m_nCursorX + b.width),
                     float(m_nCursorY + m_nCellHeight - 2));
    page.DefineImage(name, area, CVector2(float(b.left), float(-b.top)));
    m_nCursorX += w;
    if (m_Glyphs.count(codepoint) != 0) ORVOGUI_FATAL();
    m_Glyphs[codepoint] = SGlyphDat{page.GetImage(name), m_nColumnGapAdjEx + b.advance, 0, -1, nullptr};
    m_pOwner->ForgetGlyph(codepoint);
    ++m_nGlyphsInPage;
    return true;
}

// The count is an end index, not a length from start: start 2 and count 5 add entries 2, 3 and 4.
void CFontEx::AddCodepoint(const char16_t* codepoints, std::uint32_t count, std::uint32_t start) {
    for (std::uint32_t i = start; i < count; ++i) AddCodepointDyn(codepoints[i]);
}

// Estimates how many glyphs fit a page from the widest and tallest level 1 bitmaps. Bitmaps of at
// most 14 by 14 give cells of 16, so a page of 256 has 16 rows of 16, less one glyph per row: 240.
// A size of 0 or one not divisible by 32 gives 0.
std::uint32_t CFontEx::GetGlyphCapacity(std::uint32_t pageSize) {
    if (pageSize == 0 || pageSize % 32 != 0) return 0;
    std::uint32_t widest = 0, tallest = 0;
    for (unsigned i = 0; i < g_GB2312Level1Count; ++i) {
        if (!m_pOwner->LoadFreetypeGlyph(g_GB2312Level1[i])) continue;
        const CFont::SSlotBitmap b = m_pOwner->GetSlotBitmap();
        if (b.width > widest) widest = b.width;
        if (b.rows > tallest) tallest = b.rows;
    }
    const std::uint32_t w = widest + 2, h = tallest + 2;
    ORVOGUI_ASSERT(w != 0 && h != 0);
    const std::uint32_t rows = pageSize / h, columns = pageSize / w;
    std::uint32_t capacity = rows * columns;
    if (capacity > rows) capacity -= rows;
    return capacity;
}

bool CFont::LoadBasicLevel(std::int32_t size, const char16_t* table, std::uint32_t count) {
    CBusyGuard busy(m_bPreloadBusy);
    const std::uint32_t pixels = TextureSizePixels(size);
    struct SRestore {
        CFontEx& ex;
        // Runs on exceptions too, so a preload's page size does not leak into later on-demand
        // pages.
        ~SRestore() { ex.SetDefaultPageSize(256); }
    } restore{*m_pFontEx};
    m_pFontEx->SetDefaultPageSize(pixels);
    const std::uint32_t capacity = m_pFontEx->GetGlyphCapacity(pixels);
    // A capacity of zero would keep the loop below from advancing.
    ORVOGUI_ASSERT(capacity != 0 && capacity < 0x4000);
    // With a capacity of 240, a table of 500 goes in as 240, 240 and 20.
    for (std::uint32_t first = 0; first < count; first += capacity) {
        const std::uint32_t n = count - first < capacity ? count - first : capacity;
        m_pFontEx->AddCodepoint(table + first, n, 0);
    }
    return true;
}

bool CFont::LoadBasicFontLevel1(std::int32_t size) {
    // If the load throws, the flag keeps its former value.
    m_bLevel1Loaded = LoadBasicLevel(size, g_GB2312Level1, g_GB2312Level1Count);
    return m_bLevel1Loaded;
}

bool CFont::LoadBasicFontLevel2(std::int32_t size) {
    m_bLevel2Loaded = LoadBasicLevel(size, g_GB2312Level2, g_GB2312Level2Count);
    return m_bLevel2Loaded;
}

}  // namespace ORVOGUI
