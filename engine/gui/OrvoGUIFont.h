#pragma once

// Fonts measure and draw GUI text as one image quad per character. A static font takes its
// glyphs from the images of one image set; a dynamic font renders a TrueType face with FreeType:
// its glyph set into one main glyph page (a texture covered by an image set), and any other
// code point on demand into extension pages kept by its CFontEx, which can also preload the
// Chinese characters of GB 2312. Code points of the user range map to images of other sets
// (picture glyphs), which may be animated frame by frame while the font manager links the font.
//
// The font manager owns every font by name and the FreeType library; the first font it creates
// becomes the system's default font. Destroying a font makes every window that used it fall
// back to the default font, and the default font passes to another font (or none).

#include <cstdint>

#include "OrvoGUIBase.h"
#include "OrvoGUIColor.h"
#include "OrvoGUIGeometry.h"
#include "OrvoGUIString.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace ORVOGUI {

class CFont;
class CImage;
class CImageSet;

enum TextFormatting {
    LeftAligned = 0,
    RightAligned = 1,
    CentreAligned = 2,
    Justified = 3,
    WordWrapLeftAligned = 4,
    WordWrapRightAligned = 5,
    WordWrapCentreAligned = 6,
    WordWrapJustified = 7,
};

// Page sizes of extension pages; any other value means 256.
enum ETextureSize { E_TS_32 = 0, E_TS_64 = 1, E_TS_128 = 2, E_TS_256 = 3, E_TS_512 = 4, E_TS_1024 = 5 };
ORVOGUI_EXPORT unsigned TextureSizePixels(std::int32_t size);

struct SGlyphFrame {
    const CImage* m_pImage = nullptr;
    std::uint32_t m_nStayTime = 0;
};

// The animation of one picture glyph.
struct ORVOGUI_EXPORT SGlyphDatExt {
    SGlyphFrame* m_pFrames = nullptr;
    std::uint32_t m_nFrameCount = 0;
    std::uint32_t m_nDefaultStay = 0;
    std::uint32_t m_nCurrentFrame = 0;
    std::uint32_t m_nLastSwitch = 0;
    CFont* m_pFont = nullptr;

    ~SGlyphDatExt();
    void Initialise(CFont* font, std::uint32_t count, std::uint32_t defaultStay);
    SGlyphFrame* GetFrame(std::uint32_t index) const;
    void Update(std::uint32_t now);
    CSize GetFrameSize(float xScale, float yScale) const;
};

// A glyph record: the image of a code point and its advance in pixels.
struct SGlyphDat {
    const CImage* m_pImage = nullptr;
    std::int32_t m_nAdvance = 0;
    std::int32_t m_nUnscaledAdvance = 0;
    std::int32_t m_nLineSpacing = -1;
    SGlyphDatExt* m_pAnimation = nullptr;
};
typedef SGlyphDat SGlyphData;

// The FreeType face a dynamic font renders from; made by the font manager, owned by the font.
struct SFontFace {
    FT_LibraryRec_* m_pLibrary = nullptr;
    FT_FaceRec_* m_pFace = nullptr;
};

// A font's extension pages: glyphs outside the main page, rendered on demand.
class ORVOGUI_EXPORT CFontEx {
public:
    ORVO_HEAP_OPERATORS
    explicit CFontEx(CFont* owner) : m_pOwner(owner) {}
    ~CFontEx();

    // True when a glyph was added (never for printable ASCII, user code points or code points
    // that have a glyph already).
    bool AddCodepointDyn(utf32 codepoint);
    void AddCodepoint(const char16_t* codepoints, std::uint32_t count, std::uint32_t start);
    // How many level-1 GB 2312 glyph cells a page of the size takes; 0 for a size that is 0 or
    // not a multiple of 32.
    std::uint32_t GetGlyphCapacity(std::uint32_t pageSize);
    // Destroys every extension page.
    void Reset();

    const SGlyphDat* GetGlyphData(utf32 codepoint) const;
    const CVector<CImageSet*>& GetPages() const { return m_Pages; }
    std::uint32_t GetDefaultPageSize() const { return m_nDefaultPageSize; }
    void SetDefaultPageSize(std::uint32_t size) { m_nDefaultPageSize = size; }
    void SetCellHeightSource(float height) { m_fCellHeightSource = height; }
    void SetColumnGapAdjEx(std::int32_t adjust) { m_nColumnGapAdjEx = adjust; }
    std::int32_t GetColumnGapAdjEx() const { return m_nColumnGapAdjEx; }
    std::size_t GetGlyphCount() const { return m_Glyphs.size(); }

private:
    bool OpenPage(std::uint32_t size);
    // False when the page is full.
    bool AddGlyphToPage(utf32 codepoint, std::uint32_t size, void* pixels, CImageSet& page);

    CMap<std::uint32_t, SGlyphDat> m_Glyphs;
    CVector<CImageSet*> m_Pages;
    CImageSet* m_pCurrentPage = nullptr;
    std::uint32_t m_nCursorX = 0, m_nCursorY = 0;
    std::uint32_t m_nGlyphsInPage = 0;
    std::uint32_t m_nCurrentPageSize = 0;
    std::uint32_t m_nDefaultPageSize = 256;
    float m_fCellHeightSource = 0.0f;
    std::uint32_t m_nCellHeight = 0;
    CFont* m_pOwner;
    std::int32_t m_nColumnGapAdjEx = 0;
    bool m_bBusy = false;
};

class ORVOGUI_EXPORT CFont {
public:
    ORVO_HEAP_OPERATORS
    // A font built by code: no file, glyphs defined with DefineGlyph.
    explicit CFont(const CString& name);
    // From a font document; the face record is the font's from then on (also when loading
    // throws, when the caller frees it).
    CFont(const CString& fileName, const CString& resourceGroup, SFontFace* face);
    ~CFont();

    void Load(const CString& fileName, const CString& resourceGroup);
    void Unload();
    // Opens the face and builds the main page of a dynamic font; render flag 1 turns
    // antialiasing off.
    void ConstructorImpl(const CString& name, const CString& path, const CString& resourceGroup,
                         std::uint32_t pointSize, std::uint32_t renderFlags, const CString& glyphSet);
    void DefineFontGlyphs(const CString& glyphSet);
    void SetNativeResolution(const CSize& size);
    void CalculateStaticMetrics();
    // Records a glyph (the font document's mappings, and fonts built by code).
    void DefineGlyph(utf32 codepoint, const CImage* image, std::int32_t advance,
                     std::int32_t lineSpacing = -1);
    void SetGlyphRecord(utf32 codepoint, const SGlyphDat& record);
    bool HasOwnGlyph(utf32 codepoint) const { return m_Glyphs.count(codepoint) != 0; }
    SGlyphDatExt* CreateGlyphDatExt(utf32 codepoint);
    void DestroyGlyphDatExts();

    // The font's own glyph, else its extension pages'; null when neither has one.
    const SGlyphDat* GetGlyphData(utf32 codepoint) const {
        if (codepoint < 0x10000) {
            const SGlyphDat* const* page = m_pGlyphPages[codepoint / E_GLYPH_PAGE];
            const SGlyphDat* entry = page != nullptr ? page[codepoint % E_GLYPH_PAGE] : nullptr;
            if (entry != nullptr) return entry != &s_NoGlyph ? entry : nullptr;
        }
        return FindGlyphData(codepoint);
    }
    bool IsCodepointAvailable(utf32 codepoint) const { return GetGlyphData(codepoint) != nullptr; }
    // Tell the glyph lookup that the glyph of a code point (or every glyph) was added or went;
    // the font's own changes and its extension store's call them.
    void ForgetGlyph(utf32 codepoint) const;
    void ForgetAllGlyphs() const;
    // Adds an on-demand glyph when the font can make one; true when it did.
    bool PreloadCodepoint(utf32 codepoint);
    bool LoadBasicFontLevel1(std::int32_t size);
    bool LoadBasicFontLevel2(std::int32_t size);
    // Fonts built by code set their line metrics directly.
    void SetLineSpacing(float spacing) { m_fLineSpacing = spacing; }
    void SetBaseline(float baseline) { m_fBaseline = baseline; }

    // Draws the text into area, clipped to clip; returns the number of lines (at least 1). A
    // format above 7 throws CInvalidRequestException.
    unsigned DrawText(const CString& text, const CRect& area, float z, const CRect& clip,
                      std::uint32_t format, const CColorRect& colours, float xScale = 1.0f,
                      float yScale = 1.0f) const;
    void DrawTextLine(const CString& text, float x, float y, float z, const CRect& clip,
                      const CColorRect& colours, float xScale = 1.0f, float yScale = 1.0f) const;
    float GetTextExtent(const CString& text, float xScale = 1.0f) const;
    std::size_t GetCharAtPixel(const CString& text, std::size_t start, float pixel, float xScale = 1.0f,
                               float* offset = nullptr) const;
    std::size_t GetCharAtPixel(const CString& text, float pixel, float xScale = 1.0f) const {
        return GetCharAtPixel(text, 0, pixel, xScale);
    }
    std::size_t GetFormattedLineCount(const CString& text, const CRect& area, std::uint32_t format,
                                      float xScale = 1.0f) const;
    void UpdateGlyphDatExts(std::uint32_t now);

    // A run of a text's units, measured and drawn in place.
    struct CTextRange {
        const utf32* first;
        const utf32* last;
        const utf32* begin() const { return first; }
        const utf32* end() const { return last; }
    };
    void DrawTextLine(const CTextRange& line, float x, float y, float z, const CRect& clip,
                      const CColorRect& colours, float xScale = 1.0f, float yScale = 1.0f) const;
    float GetTextExtent(const CTextRange& text, float xScale = 1.0f) const;

    // Settings; negative pads, non-positive scales and bad ranges are refused.
    bool SetLinePad(float pad);
    bool SetTopPad(float pad);
    float GetLinePad() const { return m_fLinePad; }
    float GetTopPad() const { return m_fTopPad; }
    void SetGlyphScale(float x, float y);
    void SetGlyphScaleOverride(bool enabled) { m_bGlyphScaleOverride = enabled; }
    bool IsGlyphScaleOverride() const { return m_bGlyphScaleOverride; }
    float GetGlyphScaleX() const { return m_fGlyphScaleX; }
    float GetGlyphScaleY() const { return m_fGlyphScaleY; }
    bool SetUserCodepointRange(std::uint32_t first, std::uint32_t last);
    bool IsUserCodepoint(utf32 codepoint) const;
    std::uint32_t GetUserCodepointFirst() const { return m_nUserFirst; }
    std::uint32_t GetUserCodepointLast() const { return m_nUserLast; }
    void SetColumnGapAdj(std::int32_t adjust) { m_nColumnGapAdj = adjust; }
    void SetColumnGapAdjEx(std::int32_t adjust) { m_pFontEx->SetColumnGapAdjEx(adjust); }
    void SetCompressed(bool compressed) { m_bCompressed = compressed; }
    void SetName(const CString& name) { m_strName = name; }
    void SetFileName(const CString& file) { m_strFileName = file; }
    void SetPageSet(CImageSet* set) { m_pPageSet = set; }

    const CString& GetName() const { return m_strName; }
    const CString& GetFileName() const { return m_strFileName; }
    bool IsDynamic() const { return m_bDynamic; }
    bool IsAntialiased() const { return m_bAntialiased; }
    bool IsCompressed() const { return m_bCompressed; }
    float GetLineSpacing() const { return m_fLineSpacing; }
    float GetBaseline() const { return m_fBaseline; }
    float GetFontHeight() const { return m_fHeight; }
    std::uint32_t GetCellHeight() const { return m_nCellHeight; }
    std::uint32_t GetPointSize() const { return m_nPointSize; }
    CImageSet* GetPageSet() const { return m_pPageSet; }
    CFontEx& GetFontEx() const { return *m_pFontEx; }
    bool IsChanged() const { return m_bChanged; }
    void SetChanged() { m_bChanged = true; }
    bool IsLevel1Loaded() const { return m_bLevel1Loaded; }
    bool IsLevel2Loaded() const { return m_bLevel2Loaded; }
    std::size_t GetGlyphCount() const { return m_Glyphs.size(); }
    const CMap<std::uint32_t, SGlyphDatExt*>& GetExtendedGlyphs() const { return m_ExtendedGlyphs; }

    // FreeType access for the extension store: the last loaded glyph's slot. A code point the
    // font's face has no glyph for is loaded from the first of the font manager's fallback faces
    // that has one, at this font's size, so that no text shows boxes for the letters of another
    // script.
    bool LoadFreetypeGlyph(utf32 codepoint) const;
    struct SSlotBitmap {
        std::uint32_t width, rows;
        std::int32_t pitch, left, top, advance;
        unsigned char pixelMode;
        const unsigned char* buffer;
    };
    SSlotBitmap GetSlotBitmap() const;
    void DrawGlyphToBuffer(std::uint32_t* buffer, std::uint32_t pageWidth, std::uint32_t x,
                           std::uint32_t y) const;
    void DrawGlyphToCompressedBuffer(unsigned char* buffer, std::uint32_t pageWidth, std::uint32_t x,
                                     std::uint32_t y) const;
    static void SetCompressedPixel(unsigned char* buffer, std::uint32_t pageWidth, std::uint32_t x,
                                   std::uint32_t y, unsigned coverage);
    static void InitCompressedBuffer(unsigned char* buffer, std::size_t bytes);

private:
    void CreateFontFromFTFace(std::uint32_t pointSize, unsigned horzDpi, unsigned vertDpi);
    void DefineFontGlyphsImpl();
    std::uint32_t GetRequiredTextureSize(const CString& glyphSet);
    void CloseFace();
    void DestroyPageSet();
    const SGlyphDat* LookUpGlyph(utf32 codepoint) const;
    // GetGlyphData past the table: fills the table's entry.
    const SGlyphDat* FindGlyphData(utf32 codepoint) const;
    bool LoadBasicLevel(std::int32_t size, const char16_t* table, std::uint32_t count);

    CFontEx* m_pFontEx;
    CMap<std::uint32_t, SGlyphDat> m_Glyphs;
    CString m_strName;
    CImageSet* m_pPageSet = nullptr;
    CString m_strFileName;
    bool m_bDynamic = false;
    float m_fHeight = 0.0f;
    float m_fLineSpacing = 0.0f;
    float m_fBaseline = 0.0f;
    std::uint32_t m_nCellHeight = 0;
    SFontFace* m_pFace = nullptr;
    std::uint32_t m_nPointSize = 0;
    unsigned m_nHorzDpi = 96, m_nVertDpi = 96;
    // The face whose slot holds the glyph loaded last: the font's own or a fallback face.
    mutable FT_FaceRec_* m_pSlotFace = nullptr;
    CString m_strGlyphSet;
    float m_fHorzScale = 1.0f, m_fVertScale = 1.0f;
    float m_fNativeHorz = 640.0f, m_fNativeVert = 480.0f;
    bool m_bAntialiased = true;
    bool m_bCompressed = false;
    bool m_bGlyphScaleOverride = false;
    float m_fGlyphScaleX = 1.0f, m_fGlyphScaleY = 1.0f;
    float m_fLinePad = 0.0f;
    float m_fTopPad = 0.0f;
    std::int32_t m_nColumnGapAdj = 0;
    std::uint32_t m_nUserFirst = 0xE000, m_nUserLast = 0xF8FF;
    bool m_bLevel1Loaded = false, m_bLevel2Loaded = false;
    CMap<std::uint32_t, SGlyphDatExt*> m_ExtendedGlyphs;
    bool m_bChanged = false;
    bool m_bRequestBusy = false, m_bPreloadBusy = false;
    // Measuring and drawing text looks a glyph up per character: the glyphs of code points
    // below 0x10000 (every script's common range) are found through a flat table, pages of 256
    // entries made on first use. An entry is null until looked up, then the record or the
    // absent mark; ForgetGlyph and ForgetAllGlyphs empty entries when glyphs change.
    enum { E_GLYPH_PAGE = 256, E_GLYPH_PAGES = 0x10000 / E_GLYPH_PAGE };
    mutable const SGlyphDat** m_pGlyphPages[E_GLYPH_PAGES] = {};
    static const SGlyphDat s_NoGlyph;
};

class ORVOGUI_EXPORT CFontManager : public CSingleton<CFontManager> {
public:
    ORVO_HEAP_OPERATORS
    CFontManager();
    ~CFontManager() override;

    // From a font document; a name already registered throws CAlreadyExistsException (the new
    // font is destroyed). The first font becomes the system's default font.
    CFont* CreateFont(const CString& fileName, const CString& resourceGroup);
    // Takes ownership of a font built by code, with the same rules.
    CFont* AddFont(CFont* font);
    void DestroyFont(const CString& name);
    void DestroyFont(CFont* font);
    void DestroyAllFonts();
    // An unknown name throws CUnknownObjectException.
    CFont* GetFont(const CString& name) const;
    bool IsFontPresent(const CString& name) const;
    const CMap<CString, CFont*>& GetFonts() const { return m_Fonts; }
    // Once per frame with the GUI time in milliseconds: the animated glyphs of linked fonts.
    void Update(std::uint32_t now);
    void LinkFont(CFont* font);
    void UnlinkFont(const CString& name);
    // Drops the links of a font that failed to load.
    void ForgetFont(const CFont* font);
    bool IsFontLinked(const CString& name) const { return m_LinkedFonts.count(name) != 0; }

    // Font files whose faces give the glyphs that a font's own face lacks, tried in the order
    // added (the letters of another script: Chinese or Japanese in a mail). A file that cannot be
    // opened, or one already added, is left out; false then.
    bool AddFallbackFont(const CString& path);
    // The first fallback face with a glyph for the code point, or null.
    FT_FaceRec_* FindFallbackFace(utf32 codepoint) const;
    std::size_t GetFallbackFontCount() const { return m_FallbackFaces.size(); }

    void SetCommonFontPath(const CString& path) { m_strCommonFontPath = path; }
    const CString& GetCommonFontPath() const { return m_strCommonFontPath; }
    FT_LibraryRec_* GetFreeTypeLibrary() const { return m_pLibrary; }

private:
    CFont* Register(CFont* font);

    CMap<CString, CFont*> m_Fonts;
    FT_LibraryRec_* m_pLibrary = nullptr;
    CMap<CString, CFont*> m_LinkedFonts;
    CString m_strCommonFontPath;
    CVector<CString> m_FallbackPaths;
    CVector<FT_FaceRec_*> m_FallbackFaces;
};

}  // namespace ORVOGUI
