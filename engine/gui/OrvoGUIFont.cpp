/*
 * Loads fonts from XML documents and measures and draws text with them. A static font takes its
 * glyph images from a ready image set, while a dynamic one opens a FreeType face and draws its
 * glyphs into one texture. Both end as records in m_Glyphs, which text code reaches through lazily
 * filled pages of cached pointers, so whatever changes a record must also clear its cached entry.
 * Loading undoes its own steps when one fails, and Unload and the destructor release the records,
 * the page set and the face in an order that leaves no pointer in use behind.
 */
#include "OrvoGUIFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderer.h"
#include "OrvoGUISystem.h"
#include "OrvoGUIUtility.h"
#include "OrvoGUIXmlParser.h"
#include "platform/Path.h"

namespace ORVOGUI {

namespace {

CRenderer& Renderer() {
    return *CSystem::GetSingleton().GetRenderer();
}

CString Concat(const CString& a, const char* b) {
    return a + StringFromUTF8(b);
}

std::string HexLower(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// Resolves "set:<image set> image:<image>" (each at most 127 characters); null when it names
// nothing.
const CImage* ResolveImageReference(const CString& reference) {
    // Each buffer holds the 127 characters the format allows plus the terminator. "%127s" stops at
    // white space, so "set:Faces image:Smile" gives "Faces" and "Smile", and anything that does
    // not fill both fields is no reference.
    char set[128] = {0}, image[128] = {0};
    if (std::sscanf(StringToUTF8(reference), "set:%127s image:%127s", set, image) != 2) return nullptr;
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    const CString setName = StringFromUTF8(set), imageName = StringFromUTF8(image);
    // Set and image are both asked for before they are fetched, so an unknown name ends as null
    // here and the caller decides how to report it.
    if (!sets.IsImageSetPresent(setName)) return nullptr;
    CImageSet* imageSet = sets.GetImageSet(setName);
    return imageSet->IsImageDefined(imageName) ? imageSet->GetImage(imageName) : nullptr;
}

// The lines of a text cut at every newline: none for an empty text, and a trailing newline
// gives a last empty line.
CVector<CString> SplitLines(const CString& text) {
    CVector<CString> lines;
    if (text.empty()) return lines;
    std::size_t start = 0;
    for (;;) {
        // For "a\nb\n" the cuts give "a", "b" and, with start at the text's size, an empty last
        // line, since substr accepts a start equal to the size.
        const std::size_t end = text.find(U'\n', start);
        if (end == CString::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Reads a font document into its font.
class CXmlFontHandler : public CXmlHandler {
public:
    explicit CXmlFontHandler(CFont& font) : m_Font(font) {}

    // The three Glyph elements are accepted in silence and have no effect here. An unknown element
    // is only logged, so the rest of the document is still read.
    void ElementStart(const CString& element, const CXmlAttributes& a) override {
        if (StringEqualsText(element, "Font"))
            StartFont(a);
        else if (StringEqualsText(element, "Mapping"))
            StartMapping(a);
        else if (StringEqualsText(element, "ImageExt"))
            StartImageExt(a);
        else if (!StringEqualsText(element, "Glyph") && !StringEqualsText(element, "GlyphRange") &&
                 !StringEqualsText(element, "GlyphSet"))
            DebugPrintString(MakeMessage(
                "CXmlFontHandler::StartElement - Unexpected data was found while parsing the Font file: '",
                element, "' is unknown."));
    }
    void ElementEnd(const CString& element) override {
        if (StringEqualsText(element, "Mapping"))
            EndMapping();
        else if (StringEqualsText(element, "Font"))
            EndFont();
    }

private:
    std::int32_t Integer(const CXmlAttributes& a, const char* name, std::int32_t fallback) const {
        return a.GetValueAsInteger(StringFromUTF8(name), fallback);
    }
    bool Bool(const CXmlAttributes& a, const char* name, bool fallback) const {
        return a.GetValueAsBool(StringFromUTF8(name), fallback);
    }

    void StartFont(const CXmlAttributes& a) {
        const CString type = a.GetValueAsString("Type");
        const CString group = a.GetValueAsString("ResourceGroup");
        const CString file = a.GetValueAsString("Filename");
        const CString name = a.GetValueAsString("Name");
        // Asked before the font is touched or an image set is created, so a duplicate name leaves
        // nothing to undo.
        if (CFontManager::GetSingleton().IsFontPresent(name))
            throw CAlreadyExistsException(
                MakeMessage("CFontManager::CreateFont - A font named '", name, "' already exists."));
        if (StringEqualsText(type, "Static")) {
            m_Font.SetName(a.GetValueAsString("Name"));
            m_Font.SetFileName(file);
            m_Font.SetPageSet(CImageSetManager::GetSingleton().CreateImageSet(file, group));
        } else if (StringEqualsText(type, "Dynamic")) {
            // The gap is set ahead of the glyphs because DefineFontGlyphsImpl adds it into each
            // advance while it makes the records; a later change would not reach them.
            m_Font.SetCompressed(Bool(a, "CompressedTex", false));
            m_Font.SetColumnGapAdj(Integer(a, "ColumnGapAdj", 0));
            m_Font.SetColumnGapAdjEx(Integer(a, "ColumnGapAdjEx", 0));
            // The font folder leads a file name of the folder's own; an absolute name stands alone.
            const CString path = platform::IsAbsolutePath(StringToUTF8(file))
                                     ? file
                                     : CFontManager::GetSingleton().GetCommonFontPath() + file;
            // The empty glyph set opens the face and makes the page set with a blank 32-pixel
            // page; the real glyphs are drawn by DefineFontGlyphs below. An AntiAlias value of
            // false becomes render flag 1.
            m_Font.ConstructorImpl(a.GetValueAsString("Name"), path, group,
                                   std::uint32_t(Integer(a, "Size", 12)),
                                   Bool(a, "AntiAlias", true) ? 0u : 1u, CString());
            m_Font.SetFileName(path);
            // The defaults 32 and 127 give 96 code points. A last code point below the first gives
            // an empty set.
            const std::uint32_t first = std::uint32_t(Integer(a, "FirstCodepoint", 32));
            const std::uint32_t last = std::uint32_t(Integer(a, "LastCodepoint", 127));
            CString glyphs;
            // The range is one of 16-bit code units: a larger last code point is cut there.
            for (std::uint32_t cp = first; cp <= last && cp <= 0xFFFF; ++cp) glyphs.push_back(utf32(cp));
            m_Font.DefineFontGlyphs(glyphs);
        } else {
            throw CFileIOException(
                MakeMessage("CXmlFontHandler::StartElement - The unknown Font:Type attribute "
                            "value '",
                            type, "' was encountered while processing the Font file."));
        }
        Bool(a, "AutoScaled", false);  // accepted, and checked as a boolean, but it changes nothing
        // This follows both branches because the native size is also passed to the page set, which
        // exists only now.
        m_Font.SetNativeResolution(
            CSize(float(Integer(a, "NativeHorzRes", 640)), float(Integer(a, "NativeVertRes", 480))));
        m_bDynamic = m_Font.IsDynamic();
    }

    // Prepares the glyph record in m_Pending without storing it. The ImageExt children still have
    // to fill its frames, and EndMapping stores it once they are complete.
    void StartMapping(const CXmlAttributes& a) {
        std::uint32_t cp = 0;
        if (Bool(a, "Radix16", false)) {
            // Up to four hexadecimal digits are read, so "E001" gives 57345. Text without a
            // readable number gives 0xFFFF.
            unsigned value = 0xFFFF;
            if (std::sscanf(StringToUTF8(a.GetValueAsString("Codepoint")), "%4X", &value) != 1)
                value = 0xFFFF;
            cp = value;
        } else {
            cp = std::uint32_t(Integer(a, "Codepoint", 0));
        }
        const CString imageName = a.GetValueAsString("Image");
        std::int32_t advance = Integer(a, "HorzAdvance", -1);
        const std::int32_t autoAdjust = Integer(a, "AutoHorzAdjust", 0);
        const std::int32_t lineSpacing = Integer(a, "LineSpacing", -1);
        const std::int32_t frames = Integer(a, "ImageExtNum", 0);
        std::int32_t stay = Integer(a, "StayTime", 40);
        // A negative time would turn into a huge one when converted to unsigned below, and the
        // frame would practically never change.
        if (stay < 0) stay = 0;
        const CImage* image = nullptr;
        // In a dynamic font a mapping adds an image from any image set and may only use the user
        // code point range. The image is marked as extended, which makes DrawTextLine draw it in
        // white instead of the text colours. In a static font the image comes from the font's own
        // page set.
        if (m_bDynamic) {
            image = ResolveImageReference(imageName);
            ORVOGUI_ASSERT(image != nullptr);
            const_cast<CImage*>(image)->SetExtendedGlyphImage(true);
            if (!m_Font.IsUserCodepoint(cp))
                throw CGenericException(StringFromUTF8(
                    ("CXmlFontHandler::ElementMappingStart - Mapping element fail, invalid codepoint '0x" +
                     HexLower(cp) + "' - '" + std::to_string(cp) + "'.")
                        .c_str()));
        } else {
            CImageSet* set = m_Font.GetPageSet();
            ORVOGUI_ASSERT(set != nullptr);
            image = set->GetImage(imageName);
        }
        // An advance of -1 means it is derived from the image: width 12, x offset 1 and
        // AutoHorzAdjust 2 give 15. AutoHorzAdjust has no effect on an advance given in the
        // document.
        if (advance == -1)
            advance = std::int32_t(std::lround(image->GetWidth() + image->GetOffsetX())) + autoAdjust;
        // Mappings do not nest: the open one would lose its glyph.
        ORVOGUI_ASSERT(!m_bPending);
        m_Pending = SGlyphDat{image, advance, advance, lineSpacing, nullptr};
        m_bPending = true;
        m_nCodepoint = cp;
        m_nFrames = frames > 0 ? std::uint32_t(frames) : 0;
        m_nFramesGiven = 0;
        // The font owns the animation record from here on, under its code point, and m_Pending
        // only points at it. Creating a second one for the same code point throws.
        if (m_nFrames > 0) {
            m_Pending.m_pAnimation = m_Font.CreateGlyphDatExt(cp);
            m_Pending.m_pAnimation->Initialise(&m_Font, m_nFrames, std::uint32_t(stay));
        }
    }

    // Fills the next frame of the open mapping, in document order. With ImageExtNum 3 the first
    // three elements are taken and a fourth is refused, as is any element outside a mapping or in
    // one that announced no frames.
    void StartImageExt(const CXmlAttributes& a) {
        if (!m_bPending)
            throw CXmlException(
                StringFromUTF8("CXmlFontHandler::ElementImageExtStart - can't get glyph data."));
        if (m_Pending.m_pAnimation == nullptr)
            throw CXmlException(
                StringFromUTF8("CXmlFontHandler::ElementImageExtStart - can't get extended glyph data."));
        if (m_nFramesGiven >= m_nFrames)
            throw CXmlException(
                StringFromUTF8("CXmlFontHandler::ElementImageExtStart - invalid extended image."));
        SGlyphFrame* frame = m_Pending.m_pAnimation->GetFrame(m_nFramesGiven++);
        frame->m_pImage = ResolveImageReference(a.GetValueAsString("Image"));
        ORVOGUI_ASSERT(frame->m_pImage != nullptr);
        // Without a StayTime the frame keeps the default that Initialise gave it from the mapping;
        // 0 is a valid time of its own.
        const std::int32_t stay = a.GetValueAsInteger(StringFromUTF8("StayTime"), -1);
        if (stay >= 0) frame->m_nStayTime = std::uint32_t(stay);
    }

    void EndMapping() {
        if (!m_bPending) return;
        m_bPending = false;
        // Every announced frame must have arrived, because drawing asserts that the current frame
        // has an image.
        if (m_nFramesGiven < m_nFrames)
            throw CXmlException(
                StringFromUTF8("CXmlFontHandler::ElementMappingEnd - can't get enough extended image."));
        // A second mapping of a code point is refused rather than replacing the first, unlike
        // DefineGlyph, which overwrites.
        if (m_Font.HasOwnGlyph(m_nCodepoint))
            throw CAlreadyExistsException(StringFromUTF8(
                ("CXmlFontHandler::ElementMappingEnd - Mapping element fail, this codepoint '0x" +
                 HexLower(m_nCodepoint) + "' - '" + std::to_string(m_nCodepoint) + "' has been existent.")
                    .c_str()));
        m_Font.SetGlyphRecord(m_nCodepoint, m_Pending);
    }

    void EndFont() {
        // Static metrics are taken from the page set's images. A dynamic font already has its own
        // from DefineFontGlyphsImpl.
        if (!m_bDynamic) m_Font.CalculateStaticMetrics();
        DebugPrintString(
            Concat(MakeMessage("Finished creation of Font '", m_Font.GetName(), "' via XML file."),
                   m_bDynamic ? " [FreeType]" : ""));
    }

    CFont& m_Font;
    bool m_bDynamic = false;
    // True between the start and the end of a Mapping element; m_Pending and the counters below
    // have meaning only then.
    bool m_bPending = false;
    SGlyphDat m_Pending;
    std::uint32_t m_nCodepoint = 0;
    std::uint32_t m_nFrames = 0, m_nFramesGiven = 0;
};

}  // namespace

// Maps a size code to pixels; a code not listed counts as 256.
unsigned TextureSizePixels(std::int32_t size) {
    switch (size) {
        case E_TS_32:
            return 32;
        case E_TS_64:
            return 64;
        case E_TS_128:
            return 128;
        case E_TS_256:
            return 256;
        case E_TS_512:
            return 512;
        case E_TS_1024:
            return 1024;
        default:
            return 256;
    }
}

// ---- animated glyphs

SGlyphDatExt::~SGlyphDatExt() {
    // The array came from OrvoMem_AllocSize in Initialise, so it has to go back to the same
    // allocator.
    if (m_pFrames != nullptr) OrvoMem_Free(m_pFrames);
}

void SGlyphDatExt::Initialise(CFont* font, std::uint32_t count, std::uint32_t defaultStay) {
    m_pFont = font;
    m_nLastSwitch = 0;
    m_nDefaultStay = defaultStay;
    // The array is replaced only when the count changes; with the same count the old one is
    // reused. Either way every frame is reset below to no image and the default time, and a count
    // of 0 leaves no array.
    if (count != m_nFrameCount) {
        if (m_pFrames != nullptr) OrvoMem_Free(m_pFrames);
        m_pFrames = nullptr;
        m_nFrameCount = count;
        if (count > 0) {
            m_pFrames = static_cast<SGlyphFrame*>(OrvoMem_AllocSize(sizeof(SGlyphFrame) * count));
            ORVOGUI_ASSERT(m_pFrames != nullptr);
        }
    }
    for (std::uint32_t i = 0; i < m_nFrameCount; ++i) m_pFrames[i] = SGlyphFrame{nullptr, defaultStay};
}

SGlyphFrame* SGlyphDatExt::GetFrame(std::uint32_t index) const {
    return index < m_nFrameCount ? &m_pFrames[index] : nullptr;
}

// Moves on by at most one frame per call. With a stay time of 40 and the last switch at 1000, a
// call at 1039 does nothing and one at 1040 switches; after a long pause it still moves one frame
// and counts anew from now. The last frame is followed by frame 0.
void SGlyphDatExt::Update(std::uint32_t now) {
    if (m_nFrameCount == 0) return;
    // The times are unsigned, so a clock that ran backwards would make the difference below huge.
    ORVOGUI_ASSERT(now >= m_nLastSwitch && m_nCurrentFrame < m_nFrameCount);
    if (now - m_nLastSwitch < m_pFrames[m_nCurrentFrame].m_nStayTime) return;
    m_nCurrentFrame = m_nCurrentFrame + 1 < m_nFrameCount ? m_nCurrentFrame + 1 : 0;
    m_nLastSwitch = now;
    // Raises the flag that UpdateGlyphDatExts clears before its pass.
    if (m_pFont != nullptr) m_pFont->SetChanged();
}

// No current frame, or one without an image, measures 0 by 0.
CSize SGlyphDatExt::GetFrameSize(float xScale, float yScale) const {
    const SGlyphFrame* frame = GetFrame(m_nCurrentFrame);
    if (frame == nullptr || frame->m_pImage == nullptr) return CSize(0.0f, 0.0f);
    return CSize(frame->m_pImage->GetWidth() * xScale, frame->m_pImage->GetHeight() * yScale);
}

// ---- construction and loading

CFont::CFont(const CString& name) : m_pFontEx(NewObject<CFontEx>(this)), m_strName(name) {}

CFont::CFont(const CString& fileName, const CString& resourceGroup, SFontFace* face)
    : m_pFontEx(NewObject<CFontEx>(this)), m_pFace(face) {
    try {
        Load(fileName, resourceGroup);
    } catch (...) {
        // The destructor does not run when a constructor throws, so what it would release is
        // released here by hand. Load has already unloaded the glyphs, the page set and the face.
        // The manager is told because CreateGlyphDatExt may have linked this font to it during the
        // load.
        if (CFontManager* fonts = CFontManager::GetSingletonPtr()) fonts->ForgetFont(this);
        DestroyGlyphDatExts();
        delete m_pFontEx;
        for (const SGlyphDat** page : m_pGlyphPages) OrvoMem_Free(page);
        m_pFace = nullptr;  // the caller frees the face record of a font that did not load
        throw;
    }
    // The line spacing of a dynamic font is known only after Load has drawn the glyphs, so the
    // cell height source cannot be set earlier.
    if (m_bDynamic)
        m_pFontEx->SetCellHeightSource(m_fLineSpacing);
    else
        CalculateStaticMetrics();
}

// The order matters. Animation records go while the glyph records pointing at them can still be
// cleared, Unload wipes the lookup pages and so must run before they are freed, and the FreeType
// face is closed through its record before that record is destroyed.
CFont::~CFont() {
    DestroyGlyphDatExts();
    delete m_pFontEx;
    m_pFontEx = nullptr;
    Unload();
    for (const SGlyphDat** page : m_pGlyphPages) OrvoMem_Free(page);
    if (m_pFace != nullptr) {
        m_pFace->~SFontFace();
        OrvoMem_Free(m_pFace);
    }
}

// Empties the font before anything else, so even a refused file name leaves it without glyphs. A
// failure during parsing unloads again, which removes whatever the handler had already put in, and
// the exception goes on to the caller.
void CFont::Load(const CString& fileName, const CString& resourceGroup) {
    Unload();
    if (fileName.empty())
        throw CInvalidRequestException(
            StringFromUTF8("CFont::Load - Filename supplied for Font loading must be valid"));
    CXmlFontHandler handler(*this);
    try {
        CSystem::GetSingleton().GetXmlParser()->ParseXmlFile(handler, fileName, StringFromUTF8("Font.xsd"),
                                                             resourceGroup);
    } catch (...) {
        Unload();
        DebugPrintString(MakeMessage("CFont::Load - loading of Font from file '", fileName, "' failed."));
        throw;
    }
}

void CFont::DestroyPageSet() {
    if (m_pPageSet == nullptr) return;
    CImageSet* set = m_pPageSet;
    // The pointer is cleared before the set is destroyed, so nothing can reach the set through
    // this font during that call. If the manager is already gone, the set is left alone.
    m_pPageSet = nullptr;
    if (CImageSetManager* sets = CImageSetManager::GetSingletonPtr()) sets->DestroyImageSet(set);
}

void CFont::CloseFace() {
    // The slot face may be the very face closed below, and GetSlotBitmap would read through it.
    // Clearing m_pFace->m_pFace makes a second call harmless; the record and its library stay.
    m_pSlotFace = nullptr;
    if (m_pFace != nullptr && m_pFace->m_pFace != nullptr) {
        FT_Done_Face(m_pFace->m_pFace);
        m_pFace->m_pFace = nullptr;
    }
}

// Glyph records point at images of the page set and the lookup pages point at the records, so all
// three are dropped together. Animation records are not part of this; DestroyGlyphDatExts frees
// them.
void CFont::Unload() {
    m_Glyphs.clear();
    ForgetAllGlyphs();
    DestroyPageSet();
    if (m_bDynamic) {
        CloseFace();
        m_bDynamic = false;
    }
}

void CFont::ConstructorImpl(const CString& name, const CString& path, const CString&, std::uint32_t pointSize,
                            std::uint32_t renderFlags, const CString& glyphSet) {
    // The caller must supply a face record that already has its FreeType library.
    ORVOGUI_ASSERT(m_pFace != nullptr && m_pFace->m_pLibrary != nullptr);
    m_bAntialiased = renderFlags != 1;
    CRenderer& renderer = Renderer();
    CTexture* texture = renderer.CreateTexture();
    // Until the image set has taken the texture, this method must destroy it itself. The later
    // failure paths destroy only the page set.
    try {
        m_pPageSet =
            CImageSetManager::GetSingleton().CreateImageSet(Concat(name, "_auto_glyph_images"), texture);
    } catch (...) {
        renderer.DestroyTexture(texture);
        throw;
    }
    const unsigned horzDpi = renderer.GetHorizontalDpi(), vertDpi = renderer.GetVerticalDpi();
    CString message;
    FT_Face face = nullptr;
    // Both failures below only note a message, so that the page set is released in one place.
    // FreeType selects a Unicode charmap on opening if the font has one, hence a null charmap
    // means there is none to look characters up in.
    if (FT_New_Face(m_pFace->m_pLibrary, StringToUTF8(path), 0, &face) != 0) {
        message = MakeMessage(
            "CFont::ConstructorImpl - An error occurred while trying to create a FreeType face from source "
            "font '",
            path, "'.");
    } else if (face->charmap == nullptr) {
        FT_Done_Face(face);
        m_bDynamic = false;
        message = MakeMessage("CFont::ConstructorImpl - The source font '", path,
                              "' does not have a Unicode charmap, and cannot be used.");
    }
    if (!message.empty()) {
        DestroyPageSet();
        throw CGenericException(message);
    }
    m_pFace->m_pFace = face;
    m_strGlyphSet = glyphSet;
    m_strName = name;
    // Must be set before the glyphs are drawn, because DefineFontGlyphsImpl refuses a font that is
    // not dynamic. The handler below takes it back, along with the page set and the face.
    m_bDynamic = true;
    try {
        CreateFontFromFTFace(pointSize, horzDpi, vertDpi);
    } catch (...) {
        DestroyPageSet();
        CloseFace();
        m_bDynamic = false;
        throw;
    }
}

void CFont::CreateFontFromFTFace(std::uint32_t pointSize, unsigned horzDpi, unsigned vertDpi) {
    // Size and resolution are kept because LoadFreetypeGlyph applies them again to fallback faces.
    m_nPointSize = pointSize;
    m_nHorzDpi = horzDpi;
    m_nVertDpi = vertDpi;
    // FreeType takes the size in 64ths of a point: 12 points are 768, which is 16 pixels at 96
    // dpi. The width of 0 means the same as the height.
    if (FT_Set_Char_Size(m_pFace->m_pFace, 0, FT_F26Dot6(pointSize) * 64, horzDpi, vertDpi) != 0)
        throw CGenericException(
            StringFromUTF8("CFont::CreateFontFromFTFace - An error occurred while creating a source font "
                           "with the requested size."));
    DefineFontGlyphsImpl();
}

// Replaces the whole set and does not add to it: all glyph records go, mapped ones included, and
// the page is drawn anew.
void CFont::DefineFontGlyphs(const CString& glyphSet) {
    m_strGlyphSet = glyphSet;
    DefineFontGlyphsImpl();
}

// Loads one glyph into the slot of the face used and remembers that face for GetSlotBitmap. The
// next load into that face overwrites the slot, so its bitmap must be used first. On false the
// callers skip the code point.
bool CFont::LoadFreetypeGlyph(utf32 codepoint) const {
    if (m_pFace == nullptr || m_pFace->m_pFace == nullptr) return false;
    FT_Face face = m_pFace->m_pFace;
    // Index 0 is FreeType's sign that the face lacks the character. If no fallback face has it
    // either, or the fallback cannot take this size, the font's own face is loaded and gives its
    // missing-glyph picture.
    if (FT_Get_Char_Index(face, FT_ULong(codepoint)) == 0) {
        const CFontManager* fonts = CFontManager::GetSingletonPtr();
        FT_Face fallback = fonts != nullptr ? fonts->FindFallbackFace(codepoint) : nullptr;
        // A fallback face serves fonts of every size: it takes this one's first.
        if (fallback != nullptr &&
            FT_Set_Char_Size(fallback, 0, FT_F26Dot6(m_nPointSize) * 64, m_nHorzDpi, m_nVertDpi) == 0)
            face = fallback;
    }
    m_pSlotFace = face;
    // The load must also render the glyph, since the callers read the slot's bitmap straight
    // afterwards.
    const FT_Int32 flags = m_bAntialiased ? 0x24 : 0x21024;
    if (FT_Load_Char(face, FT_ULong(codepoint), flags) != 0) {
        DebugPrint("CFont::LoadFreetypeGlyph - Failed to load glyph for codepoint: %u", unsigned(codepoint));
        return false;
    }
    return true;
}

// The result points into the slot's own buffer and copies no pixels, so it is good only until the
// next glyph load. The advance comes in 64ths of a pixel and is cut to whole ones: 650 gives 10.
CFont::SSlotBitmap CFont::GetSlotBitmap() const {
    const FT_GlyphSlot slot = (m_pSlotFace != nullptr ? m_pSlotFace : m_pFace->m_pFace)->glyph;
    return SSlotBitmap{slot->bitmap.width,      slot->bitmap.rows,  slot->bitmap.pitch,
                       slot->bitmap_left,       slot->bitmap_top,   std::int32_t(slot->advance.x >> 6),
                       slot->bitmap.pixel_mode, slot->bitmap.buffer};
}

// Runs the layout of DefineFontGlyphsImpl without drawing, and starts over whenever the cell
// height grows or the page doubles. With glyphs 16 high and 8 wide, cells are 18 by 10: on a
// 32-pixel page the fourth glyph opens a row at y 18, whose end at 36 does not fit, so 64 is tried
// next. The wrapping rule must stay the same in both methods, or glyphs would run off the page.
std::uint32_t CFont::GetRequiredTextureSize(const CString& glyphSet) {
    m_nCellHeight = 0;
    std::uint32_t size = 32;
    for (;;) {
        std::uint32_t x = 0, y = 0;
        bool early = false;
        for (utf32 cp : glyphSet) {
            if (!LoadFreetypeGlyph(cp)) continue;
            const SSlotBitmap b = GetSlotBitmap();
            // The two extra pixels keep neighbouring glyphs apart. A taller glyph changes the
            // height of every row, so the pass begins again with the new height.
            if (b.rows + 2 > m_nCellHeight) {
                m_nCellHeight = b.rows + 2;
                early = true;
                break;
            }
            const std::uint32_t w = b.width + 2;
            // Every cell fits its page: a cell as wide as the page asks for a larger one.
            if (w >= size) {
                size *= 2;
                early = true;
                break;
            }
            x += w;
            if (x >= size) {
                y += m_nCellHeight;
                x = w;
                if (y >= size || y + m_nCellHeight >= size) {
                    size *= 2;
                    early = true;
                    break;
                }
            }
        }
        // Also catches a single row taller than the page: a cell height of 40 moves 32 on to 64. A
        // pass that ended early has not placed all glyphs and must be repeated.
        if (y + m_nCellHeight >= size) {
            size *= 2;
            continue;
        }
        if (!early) return size;
    }
}

void CFont::DefineFontGlyphsImpl() {
    if (!m_bDynamic)
        throw CInvalidRequestException(
            StringFromUTF8("CFont::DefineFontGlyphsImpl - operation not supported on bitmap based fonts."));
    // Size check and buffer come before any clearing, so a page too large for the renderer or the
    // memory leaves the existing records and images in place.
    const std::uint32_t size = GetRequiredTextureSize(m_strGlyphSet);
    DebugPrint("CFont::DefineFontGlyphsImpl - texture_size[%d]\n", int(size));
    if (size > Renderer().GetMaxTextureSize())
        throw CRendererException(StringFromUTF8(
            "CFont::DefineFontGlyphsImpl - operation requires a texture larger than the supported maximum."));
    CVector<std::uint32_t> buffer;
    try {
        buffer.assign(std::size_t(size) * size, 0u);
    } catch (const std::bad_alloc&) {
        throw CMemoryException(
            StringFromUTF8("CFont::DefineFontGlyphsImpl - failed to allocate required memory buffer."));
    }
    // The records point at the page set's images and the lookup pages at the records, so both are
    // dropped before the images are undefined.
    m_Glyphs.clear();
    ForgetAllGlyphs();
    m_pPageSet->UndefineAllImages();
    std::uint32_t x = 0, y = 0;
    for (utf32 cp : m_strGlyphSet) {
        if (!LoadFreetypeGlyph(cp)) continue;
        const SSlotBitmap b = GetSlotBitmap();
        const std::uint32_t w = b.width + 2;
        // The cell must end before the page edge, the same test as in GetRequiredTextureSize;
        // otherwise it starts the next row.
        if (x + w >= size) {
            y += m_nCellHeight;
            x = 0;
        }
        DrawGlyphToBuffer(buffer.data(), size, x, y);
        const CString name(1, cp);
        // Every image gets the full cell height less the margin, whatever the glyph's own height.
        // FreeType counts the bitmap's top upwards from the baseline while y grows downwards here,
        // so a top of 12 becomes an offset of -12.
        const CRect area(float(x), float(y), float(x + b.width), float(y + m_nCellHeight - 2));
        m_pPageSet->DefineImage(name, area, CVector2(float(b.left), float(-b.top)));
        m_Glyphs[cp] = SGlyphDat{m_pPageSet->GetImage(name), m_nColumnGapAdj + b.advance, 0, -1, nullptr};
        ForgetGlyph(cp);
        x += w;
    }
    // The page is uploaded once, after all glyphs are in the buffer.
    m_pPageSet->GetTexture()->LoadFromMemory(buffer.data(), size, size, false);
    const FT_Face face = m_pFace->m_pFace;
    m_fHeight = float(m_nCellHeight);
    // The face's metrics are in font units and are scaled to pixels: an ascender of 1900 at 2048
    // units per em and 16 pixels per em gives a baseline of about 14.8.
    m_fBaseline = float(double(face->ascender) * face->size->metrics.y_ppem / face->units_per_EM);
    m_fLineSpacing = float(double(face->height) * face->size->metrics.y_ppem / face->units_per_EM);
}

void CFont::DrawGlyphToBuffer(std::uint32_t* buffer, std::uint32_t pageWidth, std::uint32_t x,
                              std::uint32_t y) const {
    // The glyph must just have been loaded, since the pixels come from the slot. Rows and columns
    // beyond the page are cut off by the loop conditions.
    const SSlotBitmap b = GetSlotBitmap();
    if (b.pixelMode != FT_PIXEL_MODE_GRAY && b.pixelMode != FT_PIXEL_MODE_MONO)
        throw CInvalidRequestException(
            StringFromUTF8("CFont::DrawGlyphToBuffer - The glyph could not be drawn because the pixel mode "
                           "is unsupported."));
    for (std::uint32_t row = 0; row < b.rows && y + row < pageWidth; ++row) {
        // Rows are stepped by the pitch because FreeType may pad them beyond the glyph's width.
        const unsigned char* src = b.buffer + std::ptrdiff_t(row) * b.pitch;
        std::uint32_t* dst = buffer + std::size_t(y + row) * pageWidth + x;
        for (std::uint32_t col = 0; col < b.width && x + col < pageWidth; ++col) {
            // Coverage goes into the alpha byte over white, so 0x80 becomes 0x80FFFFFF and the
            // text colour can tint it. One-bit glyphs hold eight pixels a byte, highest bit first:
            // column 10 is bit 0x20 of byte 1.
            if (b.pixelMode == FT_PIXEL_MODE_GRAY)
                dst[col] = std::uint32_t(src[col]) << 24 | 0x00FFFFFFu;
            else
                dst[col] = (src[col / 8] & (0x80 >> (col % 8))) != 0 ? 0xFFFFFFFFu : 0u;
        }
    }
}

void CFont::SetCompressedPixel(unsigned char* buffer, std::uint32_t pageWidth, std::uint32_t x,
                               std::uint32_t y, unsigned coverage) {
    // The page is stored as blocks of 4 by 4 pixels and 16 bytes, so its width must be a multiple
    // of 4. On a 64-pixel page, pixel (5, 6) lies in block 17, at byte 272.
    unsigned char* block = buffer + (std::size_t(y / 4) * (pageWidth / 4) + x / 4) * 16;
    // Brings coverage from 0..255 down to four bits: 255 gives 15 and 128 gives 7.
    const unsigned alpha = unsigned(float(coverage) * 0.05882353f) & 0xF;
    // Each row of a block has two bytes of alpha, four bits per pixel, lowest bits leftmost. For
    // pixel (5, 6) that is the word at byte 4 with a shift of 4. Only those bits are replaced, so
    // the row's other three pixels keep their values.
    unsigned char* word = block + (y % 4) * 2;
    std::uint16_t value = std::uint16_t(word[0] | word[1] << 8);
    const unsigned shift = (x % 4) * 4;
    value = std::uint16_t((value & ~(0xF << shift)) | alpha << shift);
    word[0] = std::uint8_t(value & 0xFF);
    word[1] = std::uint8_t(value >> 8);
}

// Prepares blank blocks: alpha 0 throughout and white as the colour. It has to run before glyphs
// are drawn, because SetCompressedPixel writes alpha only and keeps the bits around it.
void CFont::InitCompressedBuffer(unsigned char* buffer, std::size_t bytes) {
    ORVOGUI_ASSERT(bytes % 16 == 0);
    for (std::size_t i = 0; i < bytes; i += 16) {
        std::memset(buffer + i, 0, 16);
        buffer[i + 8] = buffer[i + 9] = buffer[i + 10] = buffer[i + 11] = 0xFF;
    }
}

void CFont::DrawGlyphToCompressedBuffer(unsigned char* buffer, std::uint32_t pageWidth, std::uint32_t x,
                                        std::uint32_t y) const {
    const SSlotBitmap b = GetSlotBitmap();
    if (b.pixelMode != FT_PIXEL_MODE_GRAY && b.pixelMode != FT_PIXEL_MODE_MONO)
        throw CInvalidRequestException(
            StringFromUTF8("CFont::DrawGlyphToCompressedBuffer - The glyph could not be drawn because the "
                           "pixel mode is unsupported."));
    for (std::uint32_t row = 0; row < b.rows && y + row < pageWidth; ++row) {
        const unsigned char* src = b.buffer + std::ptrdiff_t(row) * b.pitch;
        for (std::uint32_t col = 0; col < b.width && x + col < pageWidth; ++col) {
            // One-bit pixels become full or no coverage, so both kinds of glyph go through the
            // same four-bit conversion.
            const unsigned coverage = b.pixelMode == FT_PIXEL_MODE_GRAY
                                          ? src[col]
                                          : ((src[col / 8] & (0x80 >> (col % 8))) != 0 ? 255u : 0u);
            SetCompressedPixel(buffer, pageWidth, x + col, y + row, coverage);
        }
    }
}

// Takes the tallest image as the height and line spacing, and the furthest reach above the
// baseline as the baseline: a y offset of -14 counts as 14. Without a page set or images all of
// them are 0.
void CFont::CalculateStaticMetrics() {
    m_fHeight = 0.0f;
    m_fBaseline = 0.0f;
    if (m_pPageSet != nullptr)
        for (const auto& entry : m_pPageSet->GetImages()) {
            if (entry.second.GetHeight() > m_fHeight) m_fHeight = entry.second.GetHeight();
            if (-entry.second.GetOffsetY() > m_fBaseline) m_fBaseline = -entry.second.GetOffsetY();
        }
    m_fLineSpacing = m_fHeight;
    m_nCellHeight = std::uint32_t(m_fHeight);
}

void CFont::SetNativeResolution(const CSize& size) {
    m_fNativeHorz = size.width;
    m_fNativeVert = size.height;
    const CSize display = Renderer().GetDisplaySize();
    if (m_pPageSet != nullptr) {
        // Only a static font's images were made for the native size. Dynamic glyphs are rendered
        // at the renderer's own resolution, so their page set is told the display size alone.
        if (!m_bDynamic) m_pPageSet->SetNativeResolution(size);
        m_pPageSet->NotifyDisplaySize(display);
    }
    // A native width of 640 on a display 1280 wide gives a scale of 2; a size of 0 or less gives 1
    // and avoids the division.
    m_fHorzScale = size.width > 0.0f ? display.width / size.width : 1.0f;
    m_fVertScale = size.height > 0.0f ? display.height / size.height : 1.0f;
}

void CFont::DefineGlyph(utf32 codepoint, const CImage* image, std::int32_t advance,
                        std::int32_t lineSpacing) {
    m_Glyphs[codepoint] = SGlyphDat{image, advance, advance, lineSpacing, nullptr};
    // The cached entry may still say that there is no glyph, or point at one from m_pFontEx, and
    // would hide the new record.
    ForgetGlyph(codepoint);
}

SGlyphDatExt* CFont::CreateGlyphDatExt(utf32 codepoint) {
    // One animation record per code point: overwriting the entry would lose the only pointer by
    // which the first one is freed.
    if (m_ExtendedGlyphs.count(codepoint) != 0)
        throw CAlreadyExistsException(MakeMessage(
            "CFont::CreateGlyphDatExt - A extended codepoint already exists in the font '", m_strName, "'."));
    SGlyphDatExt* record = NewObject<SGlyphDatExt>();
    m_ExtendedGlyphs[codepoint] = record;
    if (CFontManager* fonts = CFontManager::GetSingletonPtr()) fonts->LinkFont(this);
    return record;
}

void CFont::DestroyGlyphDatExts() {
    for (auto& entry : m_ExtendedGlyphs) {
        // The record's memory comes from the library's allocator, so its destructor is called by
        // hand before the memory goes back.
        entry.second->~SGlyphDatExt();
        OrvoMem_Free(entry.second);
    }
    m_ExtendedGlyphs.clear();
    // Glyph records of this font may point at the records just freed.
    for (auto& entry : m_Glyphs) entry.second.m_pAnimation = nullptr;
}

// What a table entry holds for a code point the font has no glyph for.
const SGlyphDat CFont::s_NoGlyph{};

// The font's own records win over those m_pFontEx supplies. The pointer is null while the
// destructor unloads, hence the check.
const SGlyphDat* CFont::LookUpGlyph(utf32 codepoint) const {
    auto it = m_Glyphs.find(codepoint);
    if (it != m_Glyphs.end()) return &it->second;
    return m_pFontEx != nullptr ? m_pFontEx->GetGlyphData(codepoint) : nullptr;
}

// Looks a code point up through a table of pages made on first use. A null entry means not asked
// yet, and s_NoGlyph means asked and absent, so a missing glyph is searched for only once. Code
// points from 0x10000 on bypass the table. The entries are addresses of records, so a record must
// not move or go while it is cached.
const SGlyphDat* CFont::FindGlyphData(utf32 codepoint) const {
    if (codepoint >= 0x10000) return LookUpGlyph(codepoint);
    const SGlyphDat**& page = m_pGlyphPages[codepoint / E_GLYPH_PAGE];
    if (page == nullptr) {
        page = static_cast<const SGlyphDat**>(OrvoMem_AllocSize(E_GLYPH_PAGE * sizeof(const SGlyphDat*)));
        // Without memory for the page the lookup still works, only uncached.
        if (page == nullptr) return LookUpGlyph(codepoint);
        std::memset(page, 0, E_GLYPH_PAGE * sizeof(const SGlyphDat*));
    }
    const SGlyphDat*& entry = page[codepoint % E_GLYPH_PAGE];
    if (entry == nullptr) {
        const SGlyphDat* found = LookUpGlyph(codepoint);
        entry = found != nullptr ? found : &s_NoGlyph;
    }
    return entry == &s_NoGlyph ? nullptr : entry;
}

// Makes the next lookup of this code point search again. It must follow every change of a record;
// a page never made has nothing to forget.
void CFont::ForgetGlyph(utf32 codepoint) const {
    if (codepoint >= 0x10000) return;
    if (const SGlyphDat** page = m_pGlyphPages[codepoint / E_GLYPH_PAGE])
        page[codepoint % E_GLYPH_PAGE] = nullptr;
}

void CFont::ForgetAllGlyphs() const {
    // The pages are wiped but stay allocated for the next lookups; the destructor frees them.
    for (const SGlyphDat** page : m_pGlyphPages)
        if (page != nullptr) std::memset(page, 0, E_GLYPH_PAGE * sizeof(const SGlyphDat*));
}

void CFont::SetGlyphRecord(utf32 codepoint, const SGlyphDat& record) {
    m_Glyphs[codepoint] = record;
    ForgetGlyph(codepoint);
}

void CFont::UpdateGlyphDatExts(std::uint32_t now) {
    // Cleared first, so that after the pass the flag tells whether a frame switched during it.
    m_bChanged = false;
    for (auto& entry : m_ExtendedGlyphs) entry.second->Update(now);
}

// ---- settings

bool CFont::SetLinePad(float pad) {
    // A negative pad is refused and the old value kept; 0 is allowed.
    if (pad < 0.0f) return false;
    m_fLinePad = pad;
    return true;
}

bool CFont::SetTopPad(float pad) {
    if (pad < 0.0f) return false;
    m_fTopPad = pad;
    return true;
}

void CFont::SetGlyphScale(float x, float y) {
    // Both factors must be positive; if either is not, neither is changed.
    if (x <= 0.0f || y <= 0.0f) return;
    m_fGlyphScaleX = x;
    m_fGlyphScaleY = y;
}

bool CFont::SetUserCodepointRange(std::uint32_t first, std::uint32_t last) {
    // The range may not be reversed or reach into the first 256 code points: 0xE000 to 0xF8FF is
    // accepted, 200 to 300 is refused. A refusal keeps the old range.
    if (last < first || first < 256 || last <= 255) return false;
    m_nUserFirst = first;
    m_nUserLast = last;
    return true;
}

bool CFont::IsUserCodepoint(utf32 codepoint) const {
    ORVOGUI_ASSERT(m_nUserFirst <= m_nUserLast);
    // Both ends belong to the range.
    return m_nUserFirst <= codepoint && codepoint <= m_nUserLast;
}

// ---- text

unsigned CFont::DrawText(const CString& text, const CRect& area, float z, const CRect& clip,
                         std::uint32_t format, const CColorRect& colours, float xScale, float yScale) const {
    if (m_bGlyphScaleOverride) yScale = m_fGlyphScaleY;
    // This y is the baseline of the first line, not its top: top pad 2, baseline 12 and scale 1 in
    // an area starting at 100 give 114.
    float y = (m_fTopPad + m_fBaseline) * yScale + area.top;
    const float left = RoundHalfAway(area.left), right = RoundHalfAway(area.right);
    unsigned lines = 0;
    // Each line is drawn from the text in place, none copied out: the lines are those of
    // SplitLines (none for an empty text; a trailing newline gives a last empty line).
    std::size_t start = 0;
    bool last = text.empty();
    while (!last) {
        std::size_t end = text.find(U'\n', start);
        last = end == CString::npos;
        if (last) end = text.size();
        // The range only points into the text, which therefore must not change while its lines are
        // drawn.
        const CTextRange line{text.data() + start, text.data() + end};
        start = end + 1;
        // Tested per line, so an empty text returns without the format being looked at.
        if (format > WordWrapJustified)
            throw CInvalidRequestException(
                StringFromUTF8("CFont::DrawText - Unknown or unsupported TextFormatting value specified."));
        if (format == LeftAligned)
            DrawTextLine(line, left, y, z, clip, colours, xScale, yScale);
        else if (format == RightAligned)
            DrawTextLine(line, right - GetTextExtent(line, xScale), y, z, clip, colours, xScale, yScale);
        else if (format == CentreAligned)
            DrawTextLine(line, RoundHalfAway((right - left - GetTextExtent(line, xScale)) * 0.5f + left), y,
                         z, clip, colours, xScale, yScale);
        if (format <= Justified) {
            y += (m_fLinePad + m_fLineSpacing) * yScale;
            ++lines;
        }
    }
    // Even an empty text reports one line.
    return lines > 0 ? lines : 1;
}

void CFont::DrawTextLine(const CString& text, float x, float y, float z, const CRect& clip,
                         const CColorRect& colours, float xScale, float yScale) const {
    DrawTextLine(CTextRange{text.data(), text.data() + text.size()}, x, y, z, clip, colours, xScale, yScale);
}

void CFont::DrawTextLine(const CTextRange& line, float x, float y, float z, const CRect& clip,
                         const CColorRect& colours, float xScale, float yScale) const {
    // The font's own scale replaces the caller's here too, so it also holds for lines drawn
    // without DrawText.
    if (m_bGlyphScaleOverride) {
        xScale = m_fGlyphScaleX;
        yScale = m_fGlyphScaleY;
    }
    static const CColorRect s_White(CColor(0xFFFFFFFFu));
    for (utf32 cp : line) {
        const SGlyphDat* glyph = GetGlyphData(cp);
        // A code point without a glyph or image draws nothing and does not move the pen.
        if (glyph == nullptr || glyph->m_pImage == nullptr) continue;
        const CImage* image = glyph->m_pImage;
        if (image->IsExtendedGlyphImage()) {
            float width = image->GetWidth() * xScale, height = image->GetHeight() * yScale;
            // An animated glyph takes image and size from its current frame, while the pen still
            // moves by the record's advance, so the text after it stays put as frames change.
            if (glyph->m_pAnimation != nullptr) {
                const SGlyphFrame* frame =
                    glyph->m_pAnimation->GetFrame(glyph->m_pAnimation->m_nCurrentFrame);
                ORVOGUI_ASSERT(frame != nullptr && frame->m_pImage != nullptr);
                image = frame->m_pImage;
                const CSize size = glyph->m_pAnimation->GetFrameSize(xScale, yScale);
                width = size.width;
                height = size.height;
            }
            const float top = y - (image->GetOffsetY() - image->GetOffsetY() * yScale);
            image->Draw(CRect(x, top, x + width, top + height), z, clip, s_White);
        } else {
            // Shifts the top by the difference between the scaled and the unscaled offset: an
            // offset of -12 at scale 2 moves it up by 12, and scale 1 moves nothing.
            const float top = y - (image->GetOffsetY() - image->GetOffsetY() * yScale);
            image->Draw(CRect(x, top, x + image->GetWidth() * xScale, top + image->GetHeight() * yScale), z,
                        clip, colours);
        }
        x += float(glyph->m_nAdvance) * xScale;
    }
}

float CFont::GetTextExtent(const CString& text, float xScale) const {
    return GetTextExtent(CTextRange{text.data(), text.data() + text.size()}, xScale);
}

float CFont::GetTextExtent(const CTextRange& text, float xScale) const {
    float pen = 0.0f, widest = 0.0f;
    for (utf32 cp : text) {
        const SGlyphDat* glyph = GetGlyphData(cp);
        if (glyph == nullptr) continue;
        if (glyph->m_pImage != nullptr) {
            // An image may reach beyond its advance: with advance 8, offset 1 and width 10, a
            // single glyph measures 11, not 8. The result is the larger of the pen position and
            // the furthest image edge.
            const float extent = pen + (glyph->m_pImage->GetOffsetX() + glyph->m_pImage->GetWidth()) * xScale;
            if (extent > widest) widest = extent;
        }
        pen += float(glyph->m_nAdvance) * xScale;
    }
    return pen > widest ? pen : widest;
}

std::size_t CFont::GetCharAtPixel(const CString& text, std::size_t start, float pixel, float xScale,
                                  float* offset) const {
    // Reported as the offset when no character was hit.
    const float none = -999999.875f;
    if (pixel <= 0.0f || start >= text.size()) {
        if (offset != nullptr) *offset = none;
        return start;
    }
    float pen = 0.0f;
    for (std::size_t i = start; i < text.size(); ++i) {
        const SGlyphDat* glyph = GetGlyphData(text[i]);
        if (glyph == nullptr) continue;
        const float advance = float(glyph->m_nAdvance) * xScale;
        pen += advance;
        // The comparison is strict, so a pixel on a border belongs to the next character. With
        // advances of 10, pixel 13 hits the second one; its offset is measured from the middle of
        // the advance, here -2, and a negative value means the left half.
        if (pixel < pen) {
            if (offset != nullptr) *offset = (pixel - (pen - advance)) - advance * 0.5f;
            return i;
        }
    }
    if (offset != nullptr) *offset = none;
    return text.size();
}

std::size_t CFont::GetFormattedLineCount(const CString& text, const CRect& area, std::uint32_t format,
                                         float xScale) const {
    // Formats without wrapping have one line more than newlines, so an empty text counts as 1.
    // With wrapping it has no paragraphs and counts as 0.
    if (format <= Justified) return std::size_t(std::count(text.begin(), text.end(), U'\n')) + 1;
    const float wrapWidth = area.right - area.left;
    const CString delimiters = StringFromUTF8(" \n\t\r");
    std::size_t lines = 0;
    for (const CString& paragraph : SplitLines(text)) {
        CString line = GetNextWord(paragraph, 0, delimiters);
        std::size_t pos = line.size();
        // Stops once only delimiters are left, so trailing blanks never open another line.
        while (paragraph.find_first_not_of(delimiters, pos) != CString::npos) {
            CString word = GetNextWord(paragraph, pos, delimiters);
            pos += word.size();
            // With a wrap width of 100, a line of 70 and a word of 40 break, while a sum of
            // exactly 100 still fits. The word then starts the new line without its leading
            // delimiters. A word wider than the area is not cut.
            if (GetTextExtent(line, xScale) + GetTextExtent(word, xScale) > wrapWidth) {
                ++lines;
                const std::size_t first = word.find_first_not_of(delimiters);
                word = first == CString::npos ? CString() : word.substr(first);
                line.clear();
            }
            line += word;
        }
        // Counts the line still open at the paragraph's end, which also makes an empty paragraph
        // one line.
        ++lines;
    }
    return lines;
}

// ---- glyphs on demand

bool CFont::PreloadCodepoint(utf32 codepoint) {
    // Refuses a request made while another is running, such as one coming back through
    // AddCodepointDyn. The flag is taken back on success and on an exception alike; left set, it
    // would make every later request fail.
    if (m_bRequestBusy || m_bPreloadBusy) return false;
    m_bRequestBusy = true;
    try {
        const bool added = m_pFontEx->AddCodepointDyn(codepoint);
        m_bRequestBusy = false;
        return added;
    } catch (...) {
        m_bRequestBusy = false;
        throw;
    }
}

}  // namespace ORVOGUI
