/*
 * Turns character codes into glyph numbers, texture rectangles and textures, rendering a glyph
 * with FreeType the first time its code is asked for. The code table numbers an unseen code during
 * look-up, and the glyph record with that same number is appended right after, so table and record
 * list must grow in step. A short-lived Renderer opens the face, locks the current texture and
 * draws at the font's pen, which outlives the session. loadEndImpl fills the cache for the codes
 * already in the table; the code and index queries refuse to answer before it has succeeded. Texel
 * writing goes through a table of functions chosen by pixel format.
 */
#include "Font/OrvoTrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cstring>

#include "Common/OrvoAssert.h"
#include "Shader/OrvoTextureManager.h"
#include "platform/ByteOrder.h"

namespace {

const char* const kSource = ".\\Font\\OrvoTrueTypeFont";

// Pixel buffer lock modes: a whole new surface, and one whose texels already written stay.
const OrvoBuffer::LOCK kLockDiscard = OrvoBuffer::LOCK_DISCARD;
const OrvoBuffer::LOCK kLockKeep = static_cast<OrvoBuffer::LOCK>(3);

// Glyph textures stay in the texture manager after their font is gone, so their loader (which
// holds nothing) is one that lives as long as the library.
OrvoManualFontTexLoader& GlyphTextureLoader() {
    static OrvoManualFontTexLoader s_loader;
    return s_loader;
}

// The comparison is made in long, before narrowing, so a huge metric from a font file ends at a
// bound and is not cut to its low bits. Both bounds must fit an int.
int Clamp(long value, long low, long high) {
    return int(value < low ? low : (value > high ? high : value));
}

}  // namespace

// Indexed by m_nImageType, so the order must match the numbers the constructor assigns: 0 for
// A8R8G8B8, 1 for A8L8, 2 for the remaining case.
const OrvoTrueTypeFont::FontImageProc OrvoTrueTypeFont::m_sFontImageProc[3] = {
    {&OrvoTrueTypeFont::InitImageA8R8G8B8, &OrvoTrueTypeFont::SetImageA8R8G8B8},
    {&OrvoTrueTypeFont::InitImageA8L8, &OrvoTrueTypeFont::SetImageA8L8},
    {&OrvoTrueTypeFont::InitImageDXT3, &OrvoTrueTypeFont::SetImageDXT3},
};

// One rendering session: FreeType with the font's face, and the locked pixel buffer of the
// texture that receives glyphs. Everything it opened is closed by its destructor.
class OrvoTrueTypeFont::Renderer {
public:
    // Keeps a reference, so the font must outlive the session. Nothing is opened until Start.
    explicit Renderer(OrvoTrueTypeFont& font) : m_Font(font) {}
    ~Renderer() {
        // The buffer is released first; FT_Done_FreeType then also frees the faces made from the
        // library, which is why m_pFace is not closed on its own.
        Unlock();
        if (m_pLibrary) FT_Done_FreeType(m_pLibrary);
    }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Opens the library, then the face, then sets the character size. After a failure at whichever
    // step the destructor still cleans up what was opened, but the caller must not go on to draw.
    bool Start(const char* function) {
        const unsigned char* data = nullptr;
        unsigned int size = 0;
        // FreeType takes the size as a signed long. Where long has 32 bits a larger file would
        // turn negative; where it has 64 the cast gives the largest unsigned value and the test
        // refuses nothing.
        if (!m_Font.fontData(data, size) || size > unsigned(LONG_MAX)) {
            OrvoAssert::Report("stream", "The font file is not in memory!\n", kSource, function, __LINE__);
            return false;
        }
        // The handle is reset on failure because the destructor closes whatever is not null.
        if (FT_Init_FreeType(&m_pLibrary) != 0) {
            m_pLibrary = nullptr;
            OrvoAssert::Report("library", "FreeType cannot be started!\n", kSource, function, __LINE__);
            return false;
        }
        // FreeType does not copy the data: the face reads from this memory for as long as it is
        // open, so neither the stream's buffer nor m_vecFileCopy may change during a session.
        if (FT_New_Memory_Face(m_pLibrary, data, FT_Long(size), 0, &m_pFace) != 0) {
            m_pFace = nullptr;
            // A damaged file of the installation: the host can name it to the player.
            OrvoAssert::ReportDamaged(
                m_Font.GetSourceFile().c_str(), "FreeType reads no font face from it", "face",
                (OrvoString("Not a usable TrueType font: '") + m_Font.GetName() + "'!\n").c_str(), kSource,
                function, __LINE__);
            return false;
        }
        // FreeType sizes are 26.6 fixed point: 32.0 becomes 2048. The zero height means "same as
        // the width". At 64 dots per inch, 32 points give an em of 32 * 64 / 72, about 28.4
        // pixels, which leaves some room in a 32 pixel cell.
        const FT_F26Dot6 width = FT_F26Dot6(m_Font.m_fFontSize * 64.0f);
        if (FT_Set_Char_Size(m_pFace, width, 0, m_Font.m_nResolution, m_Font.m_nResolution) != 0) {
            OrvoAssert::Report("size", "The font cannot be set to its character size!\n", kSource, function,
                               __LINE__);
            return false;
        }
        return true;
    }

    // Starts a further texture and locks it whole as a new surface.
    bool StartTexture(const char* function) {
        // The session tracks one locked buffer at a time, so the previous texture must be released
        // before the members are reused.
        Unlock();
        OrvoTrueTypeFont& f = m_Font;
        OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
        if (!textures) {
            OrvoAssert::Report("OrvoTextureManager::GetSingletonPtr()",
                               "No texture manager for the glyph textures!\n", kSource, function, __LINE__);
            return false;
        }
        // The index the texture will have once it is pushed, also used in its name, as in
        // "FontTex0_" plus the font's name. If creation fails, the index stays one past the list;
        // lock() refuses such an index and the texture queries answer it with no texture.
        f.m_nCurTex = int(f.m_vecTextures.size());
        OrvoString name;
        name.Format("%s%d_", "FontTex", f.m_nCurTex);
        name += f.GetName();
        OrvoTexturePtr texture(textures->Create(name, f.GetGroup(), &GlyphTextureLoader(), nullptr));
        if (texture.IsNull()) {
            OrvoAssert::Report("texture", "The glyph texture cannot be made!\n", kSource, function, __LINE__);
            return false;
        }
        texture->SetWidth(unsigned(f.m_nTexSize));
        texture->SetHeight(unsigned(f.m_nTexSize));
        texture->SetNumMipmaps(0);
        texture->SetPixelFormat(f.m_ePixelFormat);
        // Must come before lock(), which finds the texture through m_vecTextures[m_nCurTex].
        f.m_vecTextures.push_back(texture);
        texture->CreateInternalResources();
        if (!lock(kLockDiscard, function)) return false;
        // A discarding lock promises nothing about the old contents, so the whole surface is set
        // to transparent before a glyph is drawn.
        f.InitImageData(m_pTexels, m_nLockedSize);
        return true;
    }

    // Does nothing while a texture is still locked, so a run of new glyphs costs a single lock.
    // The keeping mode is needed here because earlier glyphs share the surface.
    bool LockCurrent(const char* function) {
        if (m_pTexels) return true;
        return lock(kLockKeep, function);
    }

    // May be called repeatedly. Clearing m_pTexels makes Draw refuse until the next lock.
    void Unlock() {
        if (!m_pBuffer.IsNull() && m_pBuffer->IsLocked()) m_pBuffer->Unlock();
        m_pBuffer.SetNull();
        m_pTexels = nullptr;
    }

    // Renders the code at the pen into the locked texture and fills its record; false (and the
    // record untouched) when the glyph cannot be loaded or has no usable bitmap.
    bool Draw(unsigned short code, OrvoCharTexCoordData& record, int& advance) {
        // The tests that can refuse a glyph come before the first write to texels, record or
        // advance; the callers rely on this to substitute a placeholder without moving the pen.
        if (!m_pFace || !m_pTexels) return false;
        // A code the font does not contain is no error to FreeType: it loads glyph 0, the font's
        // missing-character shape. The slot's bitmap is overwritten by the next load, so it is
        // consumed at once.
        if (FT_Load_Char(m_pFace, code, FT_LOAD_RENDER) != 0) return false;
        const FT_GlyphSlot slot = m_pFace->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Glyphs without ink, such as blanks, end here and take no texture space.
        if (!bitmap.buffer || bitmap.width == 0 || bitmap.rows == 0) return false;
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && !mono) return false;
        // Monochrome bitmaps pack eight pixels to a byte: a width of 12 needs (12 + 7) / 8 = 2
        // bytes. A pitch shorter than the row would make the loop below read into other rows or
        // past the bitmap.
        const long rowBytes = mono ? (long(bitmap.width) + 7) / 8 : long(bitmap.width);
        const long pitch = bitmap.pitch;
        if ((pitch < 0 ? -pitch : pitch) < rowBytes) return false;

        OrvoTrueTypeFont& f = m_Font;
        const int S = f.m_nTexSize;
        // Metrics are in 1/64 pixel, so the shift gives whole pixels. The clamp keeps the later
        // sum of pen, bearing and column within an int.
        const int bx = Clamp(long(slot->metrics.horiBearingX) >> 6, -S, S);
        // The cell row of the bitmap's first line. With the baseline at 1600 / 64 = row 25, a
        // glyph rising 20 pixels above it starts at row 5. The wide bounds leave room to add the
        // row number without overflow.
        const int ty = Clamp(long(f.m_nBaseline >> 6) - (long(slot->metrics.horiBearingY) >> 6), INT_MIN / 4,
                             INT_MAX / 4);
        // An advance beyond the texture would only push the pen out of it.
        advance = Clamp(long(slot->metrics.horiAdvance) >> 6, 0, S);

        // The pitch is the step from one row to the one below it: negative for a bitmap stored
        // bottom row first, and wider than the row when rows are padded.
        const unsigned char* top = bitmap.buffer;
        // Moves from the row stored first to the visually top one: a pitch of -16 with 10 rows
        // advances the pointer by 144 bytes, and adding the pitch then walks back through memory.
        if (pitch < 0) top -= pitch * (long(bitmap.rows) - 1);
        // Ink is written into the glyph's own rectangle only (the cell's rows, the advance's
        // columns), so nothing reaches the neighbouring glyphs or the free texels between them.
        const int columnEnd = std::min(f.m_nPenX + advance, S);
        for (int i = 0; i < int(bitmap.rows); ++i) {
            const int cellRow = ty + i;
            if (cellRow < 0 || cellRow >= f.m_nCellHeight) continue;
            const int y = f.m_nPenY + cellRow;
            if (y < 0 || y >= S) continue;
            const unsigned char* source = top + pitch * long(i);
            for (int j = 0; j < int(bitmap.width); ++j) {
                const int x = f.m_nPenX + bx + j;
                if (x < f.m_nPenX || x < 0 || x >= columnEnd) continue;
                // Monochrome bits run from the most significant down: column 10 is byte 1, shifted
                // right by 5. A set bit counts as full coverage.
                const unsigned char coverage =
                    mono ? ((source[j >> 3] >> (7 - (j & 7))) & 1 ? 255 : 0) : source[j];
                f.SetImageData(m_pTexels, x, y, coverage);
            }
        }

        // The rectangle spans the advance and the full cell height, not the ink, so glyphs laid
        // side by side keep their spacing and baseline. Pen (34, 0) with advance 20 gives left
        // 34/256, right 54/256, bottom 32/256 and ratio 20/32 = 0.625. The texture is square, so
        // the aspect comes to the same value apart from rounding.
        record.m_nTexIndex = f.m_nCurTex;
        record.m_fLeft = float(f.m_nPenX) / float(S);
        record.m_fTop = float(f.m_nPenY) / float(S);
        record.m_fRight = float(f.m_nPenX + advance) / float(S);
        record.m_fBottom = float(f.m_nPenY + f.m_nCellHeight) / float(S);
        record.m_fTexAspect = (record.m_fRight - record.m_fLeft) / (record.m_fBottom - record.m_fTop);
        record.m_fRatio = float(advance) / float(f.m_nCellHeight);
        return true;
    }

private:
    // Locks the first level of the current texture. On success m_pBuffer and m_pTexels are both
    // set; on failure both are null.
    bool lock(OrvoBuffer::LOCK mode, const char* function) {
        OrvoTrueTypeFont& f = m_Font;
        if (f.m_nCurTex < 0 || f.m_nCurTex >= int(f.m_vecTextures.size())) return false;
        OrvoTexturePtr& texture = f.m_vecTextures[f.m_nCurTex];
        m_pBuffer = texture.IsNull() ? OrvoSharedPtr<OrvoPixelBuffer>() : texture->GetBuffer(0, 0);
        // The size the texel writers address: 4 * 256 * 256 = 262144 bytes for A8R8G8B8. For DXT3
        // one byte per texel gives 65536, the same as 64 * 64 blocks of 16 bytes. A smaller buffer
        // is refused because the writers do no bounds checks of their own.
        const unsigned int needed = unsigned(f.m_nBytesPerTexel * f.m_nTexSize * f.m_nTexSize);
        if (m_pBuffer.IsNull() || m_pBuffer->GetSizeInBytes() < needed) {
            m_pBuffer.SetNull();
            OrvoAssert::Report("buffer", "The glyph texture has no pixel buffer to draw into!\n", kSource,
                               function, __LINE__);
            return false;
        }
        const OrvoPixelBox& box = m_pBuffer->Lock(OrvoBox<unsigned int>(f.m_nTexSize, f.m_nTexSize, 1), mode);
        m_pTexels = static_cast<unsigned char*>(box.m_pData);
        m_nLockedSize = needed;
        if (!m_pTexels) {
            Unlock();
            OrvoAssert::Report("texels", "The glyph texture cannot be locked!\n", kSource, function,
                               __LINE__);
            return false;
        }
        return true;
    }

    OrvoTrueTypeFont& m_Font;
    FT_Library m_pLibrary = nullptr;
    FT_Face m_pFace = nullptr;
    OrvoSharedPtr<OrvoPixelBuffer> m_pBuffer;
    // Points into m_pBuffer's locked memory and is valid only until Unlock.
    unsigned char* m_pTexels = nullptr;
    unsigned int m_nLockedSize = 0;
};

OrvoTrueTypeFont::OrvoTrueTypeFont(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                                   const OrvoString& group, const OrvoCodeTabFilePtr& codeTable,
                                   ORVOPIXELFMT format)
    : OrvoFont(manager, name, handle, group),
      m_nImageType(2),
      m_eFontType(ORVOFONTTYPE_TRUETYPE),
      m_fFontSize(32.0f),
      m_nResolution(64),
      m_bAntialiasColor(false),
      m_pCodeTab(new OrvoFontCodeTab(codeTable)),
      m_nCurTex(0),
      m_nPenX(0),
      m_nPenY(0),
      m_nTexSize(256),
      m_nBytesPerTexel(1),
      m_nCellHeight(0),
      m_nCellWidth(0),
      m_nBaseline(0),
      m_nSpacing(2),
      m_bInitialised(false),
      m_ePixelFormat(format) {
    // The file stays in memory: glyphs are added whenever new text asks for them.
    m_bKeepDataStream = true;
    // Formats other than these two keep the defaults from the initialiser list: image type 2,
    // written as DXT3 blocks, at one byte per texel.
    if (format == ORVOPF_A8R8G8B8) {
        m_nImageType = 0;
        m_nBytesPerTexel = 4;
    } else if (format == ORVOPF_A8L8) {
        m_nImageType = 1;
        m_nBytesPerTexel = 2;
    }
}

// The table pointer must be null before copyFrom, which deletes the one it finds.
OrvoTrueTypeFont::OrvoTrueTypeFont(const OrvoTrueTypeFont& other) : OrvoFont(other), m_pCodeTab(nullptr) {
    copyFrom(other);
}

OrvoTrueTypeFont& OrvoTrueTypeFont::operator=(const OrvoTrueTypeFont& other) {
    if (this != &other) {
        OrvoFont::operator=(other);
        copyFrom(other);
    }
    return *this;
}

void OrvoTrueTypeFont::copyFrom(const OrvoTrueTypeFont& other) {
    m_nImageType = other.m_nImageType;
    m_eFontType = other.m_eFontType;
    m_fFontSize = other.m_fFontSize;
    m_nResolution = other.m_nResolution;
    m_bAntialiasColor = other.m_bAntialiasColor;
    mCharTexCoordDataVec = other.mCharTexCoordDataVec;
    // Each font deletes its own table, so the copy must be a deep one. It is made before the old
    // table is deleted, so an exception while copying leaves this font with its table.
    OrvoFontCodeTab* table = other.m_pCodeTab ? new OrvoFontCodeTab(*other.m_pCodeTab) : nullptr;
    delete m_pCodeTab;
    m_pCodeTab = table;
    m_vecTextures = other.m_vecTextures;
    m_nCurTex = other.m_nCurTex;
    m_nPenX = other.m_nPenX;
    m_nPenY = other.m_nPenY;
    m_nTexSize = other.m_nTexSize;
    m_nBytesPerTexel = other.m_nBytesPerTexel;
    m_nCellHeight = other.m_nCellHeight;
    m_nCellWidth = other.m_nCellWidth;
    m_nBaseline = other.m_nBaseline;
    m_nSpacing = other.m_nSpacing;
    m_bInitialised = other.m_bInitialised;
    m_ePixelFormat = other.m_ePixelFormat;
    m_vecFileCopy = other.m_vecFileCopy;
}

OrvoTrueTypeFont::~OrvoTrueTypeFont() {
    delete m_pCodeTab;
}

// The pointer goes stale when a glyph is added, since the list may move as it grows.
const OrvoCharTexCoordData* OrvoTrueTypeFont::GetCharTexData(unsigned int index) const {
    return index < mCharTexCoordDataVec.size() ? &mCharTexCoordDataVec[index] : nullptr;
}

// Prefers the stream's own buffer. A stream without one is read once into m_vecFileCopy, which
// later sessions reuse. False when there is no stream or no data.
bool OrvoTrueTypeFont::fontData(const unsigned char*& data, unsigned int& size) {
    if (m_pDataStream.IsNull()) return false;
    data = static_cast<const unsigned char*>(m_pDataStream->Buffer());
    size = m_pDataStream->Size();
    if (data) return size > 0;
    if (m_vecFileCopy.empty() && size > 0) {
        m_vecFileCopy.resize(size);
        m_pDataStream->Seek(0, SEEK_SET);
        // The second resize trims the copy to the bytes actually read, so FreeType is not given
        // the unread rest.
        m_vecFileCopy.resize(m_pDataStream->Read(m_vecFileCopy.data(), size));
    }
    data = m_vecFileCopy.data();
    size = unsigned(m_vecFileCopy.size());
    return size > 0;
}

// Record for a code that could not be drawn; it keeps glyph numbers and records in step. It covers
// half a cell at the current texture's corner, right 16/256 and bottom 32/256 with 32 pixel cells,
// and reserves no space there.
OrvoCharTexCoordData OrvoTrueTypeFont::placeholder() const {
    OrvoCharTexCoordData record;
    record.m_nTexIndex = m_nCurTex;
    record.m_fLeft = 0.0f;
    record.m_fTop = 0.0f;
    record.m_fRight = (float(m_nCellHeight) * 0.5f) / float(m_nTexSize);
    record.m_fBottom = float(m_nCellHeight) / float(m_nTexSize);
    record.m_fTexAspect = 0.5f;
    record.m_fRatio = 0.5f;
    return record;
}

// ---- the initial fill ----

void OrvoTrueTypeFont::loadEndImpl() {
    if (m_bInitialised) return;  // the cache is made once; glyphs are added from then on
    const char* function = "OrvoTrueTypeFont::loadEndImpl";
    Renderer renderer(*this);
    // Leaving early keeps m_bInitialised false, so the queries go on refusing and a later call
    // tries again.
    if (!renderer.Start(function)) return;
    // These must be set before drawing starts: Draw, placeholder and the wrap tests all use the
    // cell size. The baseline is in 1/64 pixel, so 1600 means row 25.
    m_nCellHeight = 32;
    m_nCellWidth = 32;
    m_nBaseline = 1600;
    m_nCurTex = int(m_vecTextures.size());
    if (!renderer.StartTexture(function)) return;
    const int S = m_nTexSize;
    m_nPenX = 0;
    m_nPenY = 0;
    const unsigned int count = m_pCodeTab ? m_pCodeTab->GetUniCodeCnt() : 0;
    // Records are appended in table order, a placeholder for each failure, so that record k
    // belongs to code number k.
    for (unsigned int k = 0; k < count; ++k) {
        OrvoCharTexCoordData record;
        int advance = 0;
        if (!renderer.Draw(m_pCodeTab->GetUniCodeChar(int(k)), record, advance)) {
            mCharTexCoordDataVec.push_back(placeholder());
            continue;
        }
        mCharTexCoordDataVec.push_back(record);
        m_nPenX += advance + m_nSpacing;
        // The next glyph's advance is not known yet, so a whole cell must still fit. With advances
        // of 16 the pen steps by 18: glyphs start at 0 to 216, and at 234 the sum 32 + 234 exceeds
        // 255 and the row ends. Rows step by 34, from 0 to 204, so a texture holds seven.
        if (m_nCellWidth + m_nPenX > S - 1) {
            m_nPenY += m_nSpacing + m_nCellHeight;
            if (m_nCellHeight + m_nPenY > S - 1) {
                // On failure the pen stays below the last row, so the next glyph added later asks
                // for a texture again. Code k already has its record, hence the increment before
                // the remaining ones are filled.
                if (!renderer.StartTexture(function)) {
                    // Without a texture the remaining codes keep placeholders.
                    for (++k; k < count; ++k) mCharTexCoordDataVec.push_back(placeholder());
                    break;
                }
                m_nPenY = 0;
            }
            m_nPenX = 0;
        }
    }
    renderer.Unlock();
    m_bInitialised = true;
}

// ---- adding glyphs ----

int OrvoTrueTypeFont::AddNewCode(unsigned short code, OrvoCharTexCoordData& record) {
    // Goes through the list version with a single code. The result is 0 even when the record is a
    // placeholder; recordOf therefore also checks the record count.
    unsigned short index = 0;
    AddNewCodeList(&code, &index, 1);
    if (index < mCharTexCoordDataVec.size()) record = mCharTexCoordDataVec[index];
    return 0;
}

// Appends exactly one record per code, even when the face cannot be opened, because the codes have
// already been numbered by the table. They must be new, free of duplicates and in the order of
// their numbers.
void OrvoTrueTypeFont::AddNewCodeList(const unsigned short* codes, unsigned short* indices, int count) {
    if (!codes || count <= 0) return;
    const char* function = "OrvoTrueTypeFont::AddNewCodeList";
    Renderer renderer(*this);
    const bool started = renderer.Start(function);
    const int S = m_nTexSize;
    for (int j = 0; j < count; ++j) {
        if (indices) indices[j] = static_cast<unsigned short>(mCharTexCoordDataVec.size());
        OrvoCharTexCoordData record = placeholder();
        bool ready = started;
        if (ready) {
            // The column test comes first because starting a row can push the pen out of the
            // texture: from (234, 204) it moves to (0, 238), and 32 + 238 then exceeds 255, so a
            // new texture begins at (0, 0).
            if (m_nCellWidth + m_nPenX > S - 1) {
                m_nPenX = 0;
                m_nPenY += m_nSpacing + m_nCellHeight;
            }
            if (m_nCellHeight + m_nPenY > S - 1) {
                ready = renderer.StartTexture(function);
                m_nPenX = 0;
                m_nPenY = 0;
            } else {
                ready = renderer.LockCurrent(function);
            }
        }
        int advance = 0;
        // The pen moves only for a drawn glyph. The placeholder is made anew because StartTexture
        // may have changed the current texture since the first one.
        if (ready && renderer.Draw(codes[j], record, advance))
            m_nPenX += advance + m_nSpacing;
        else
            record = placeholder();
        mCharTexCoordDataVec.push_back(record);
    }
}

// ---- queries ----

void OrvoTrueTypeFont::GetWordIndexList(const unsigned short* codes, unsigned short* indices, int count) {
    // Works in two passes: the first numbers the codes and collects the unseen ones, the second
    // renders those in one session, so FreeType is started once per call and not once per glyph.
    if (!codes || !indices || count <= 0) return;
    if (!m_bInitialised) {
        OrvoAssert::Report("0", "OrvoTrueTypeFont Is Not Initialize!", kSource,
                           "OrvoTrueTypeFont::GetWordIndexList", __LINE__);
        for (int i = 0; i < count; ++i) indices[i] = NO_GLYPH;
        return;
    }
    std::vector<unsigned short, OrvoAllocator<unsigned short>> fresh;
    std::vector<int, OrvoAllocator<int>> positions;
    for (int i = 0; i < count; ++i) {
        const unsigned short code = codes[i];
        // Tab, line feed, space and 0x4E02 are filtered before the look-up, so they use up no
        // glyph number.
        if (code == 9 || code == 10 || code == 32 || code == 0x4E02) {
            indices[i] = NO_GLYPH;
            continue;
        }
        // The count must be read before the look-up, which itself numbers an unseen code. With 100
        // codes known, a new one gets 100 and counts as fresh; its second occurrence sees 101
        // known and takes 100 directly, so it is not rendered twice.
        const unsigned int known = m_pCodeTab->GetUniCodeCnt();
        const unsigned int g = m_pCodeTab->GetUniCodeIdx(code);
        if (g == NO_GLYPH) {
            indices[i] = NO_GLYPH;  // the table is full
        } else if (g < known) {
            // Known before, or met earlier in this run and waiting for its glyph.
            indices[i] = static_cast<unsigned short>(g);
        } else {
            fresh.push_back(code);
            positions.push_back(i);
        }
    }
    if (!fresh.empty()) {
        std::vector<unsigned short, OrvoAllocator<unsigned short>> made(fresh.size());
        // The numbers returned are positions in the record list. They equal the table's numbers
        // only if both had the same length on entry, which the check at the end confirms.
        AddNewCodeList(fresh.data(), made.data(), int(fresh.size()));
        for (size_t k = 0; k < fresh.size(); ++k) indices[positions[k]] = made[k];
    }
    if (m_pCodeTab->GetUniCodeCnt() != mCharTexCoordDataVec.size())
        OrvoAssert::Report("0", "Fatal Error in Font Load!\n", kSource, "OrvoTrueTypeFont::GetWordIndexList",
                           __LINE__);
}

// Shared by the queries by code, which may therefore render a glyph and move the pen. The returned
// pointer holds only until another glyph is added.
const OrvoCharTexCoordData* OrvoTrueTypeFont::recordOf(unsigned short code, const char* function,
                                                       const char* fatalMessage) {
    const unsigned int g = m_pCodeTab->GetUniCodeIdx(code);
    if (g == NO_GLYPH) return nullptr;  // the table is full (reported)
    if (g < mCharTexCoordDataVec.size()) return &mCharTexCoordDataVec[g];
    // A new code must get exactly the next free number. A larger one means table and records are
    // out of step, and appending would give the code another glyph's record.
    if (g != mCharTexCoordDataVec.size()) {
        OrvoAssert::Report("idx == mCharTexCoordDataVec.size()", fatalMessage, kSource, function, __LINE__);
        return nullptr;
    }
    OrvoCharTexCoordData record;
    if (AddNewCode(code, record) == -1 || g >= mCharTexCoordDataVec.size()) {
        OrvoAssert::Report("0", "Add New Unicode Font Failed!", kSource, function, __LINE__);
        return nullptr;
    }
    // Indexed afresh, since adding the record may have moved the list.
    return &mCharTexCoordDataVec[g];
}

// Returns -1 with the outputs untouched when there is no record. A placeholder counts as success.
// The codes that GetWordIndexList filters out are not filtered here.
int OrvoTrueTypeFont::GetCharTexCoord(unsigned short code, float& left, float& top, float& right,
                                      float& bottom, float& ratio) {
    const char* function = "OrvoTrueTypeFont::GetCharTexCoord";
    if (!m_bInitialised) {
        OrvoAssert::Report("0", "OrvoTrueTypeFont Is Not Initialize!", kSource, function, __LINE__);
        return -1;
    }
    const OrvoCharTexCoordData* record =
        recordOf(code, function, "OrvoTrueTypeFont::GetCharTexCoord Fatal Error!");
    if (!record) return -1;
    left = record->m_fLeft;
    top = record->m_fTop;
    right = record->m_fRight;
    bottom = record->m_fBottom;
    ratio = record->m_fRatio;
    return 0;
}

// Zero stands for "no texture". The index is checked because a record can name a texture that
// could not be created.
unsigned int OrvoTrueTypeFont::GetTextureHandle(unsigned short code) {
    if (!m_bInitialised) return 0;
    const OrvoCharTexCoordData* record = recordOf(code, "OrvoTrueTypeFont::GetTextureHandle",
                                                  "OrvoTrueTypeFont::GetTextureHandle Fatal Error!");
    if (!record || record->m_nTexIndex < 0 || record->m_nTexIndex >= int(m_vecTextures.size())) return 0;
    const OrvoTexturePtr& texture = m_vecTextures[record->m_nTexIndex];
    return texture.IsNull() ? 0 : texture->GetHandle();
}

int OrvoTrueTypeFont::GetGlyphAspectRatio(unsigned short code, float& aspect) {
    if (!m_bInitialised) return -1;
    const OrvoCharTexCoordData* record = recordOf(code, "OrvoTrueTypeFont::GetGlyphAspectRatio",
                                                  "OrvoTrueTypeFont::GetGlyphAspectRatio Fatal Error!");
    if (!record) return -1;
    aspect = record->m_fTexAspect;
    return 0;
}

OrvoTexturePtr OrvoTrueTypeFont::GetTexture(unsigned short code) {
    const char* function = "OrvoTrueTypeFont::GetTexture";
    if (!m_bInitialised) {
        OrvoAssert::Report("0", "OrvoTrueTypeFont Is Not Initialize!", kSource, function, __LINE__);
        return OrvoTexturePtr();
    }
    const OrvoCharTexCoordData* record =
        recordOf(code, function, "OrvoTrueTypeFont::GetTexture Fatal Error!");
    if (!record || record->m_nTexIndex < 0 || record->m_nTexIndex >= int(m_vecTextures.size()))
        return OrvoTexturePtr();
    return m_vecTextures[record->m_nTexIndex];
}

// Unlike the look-up by code, this never renders: an index without a record gives -1 and leaves
// the outputs as they were.
int OrvoTrueTypeFont::GetCharTexCoordByIndex(unsigned short index, float& left, float& top, float& right,
                                             float& bottom, float& ratio) {
    if (!m_bInitialised || index >= mCharTexCoordDataVec.size()) return -1;
    const OrvoCharTexCoordData& record = mCharTexCoordDataVec[index];
    left = record.m_fLeft;
    top = record.m_fTop;
    right = record.m_fRight;
    bottom = record.m_fBottom;
    ratio = record.m_fRatio;
    return 0;
}

unsigned int OrvoTrueTypeFont::GetTextureHandleByIndex(unsigned short index) {
    if (!m_bInitialised || index >= mCharTexCoordDataVec.size()) return 0;
    const int texidx = mCharTexCoordDataVec[index].m_nTexIndex;
    if (texidx < 0 || texidx >= int(m_vecTextures.size()) || m_vecTextures[texidx].IsNull()) return 0;
    return m_vecTextures[texidx]->GetHandle();
}

// ---- texel formats ----

void OrvoTrueTypeFont::InitImageData(unsigned char* texels, unsigned int size) {
    if (texels && m_nImageType >= 0 && m_nImageType < 3)
        m_sFontImageProc[m_nImageType].m_pInit(*this, texels, size);
}

// Called once per texel. The writers trust x and y to lie inside the texture, which Draw's
// clipping ensures.
void OrvoTrueTypeFont::SetImageData(unsigned char* texels, int x, int y, unsigned char coverage) {
    if (texels && m_nImageType >= 0 && m_nImageType < 3)
        m_sFontImageProc[m_nImageType].m_pSet(*this, texels, x, y, coverage);
}

// White with zero alpha, so texture filtering at a glyph's edge blends towards white and not
// towards a dark fringe. The loop condition leaves out an incomplete last texel.
void OrvoTrueTypeFont::InitImageA8R8G8B8(OrvoTrueTypeFont&, unsigned char* texels, unsigned int size) {
    for (unsigned int i = 0; i + 3 < size; i += 4) {
        texels[i] = texels[i + 1] = texels[i + 2] = 255;
        texels[i + 3] = 0;
    }
}

// Coverage goes to the fourth byte, alpha; the colour stays white unless m_bAntialiasColor asks
// for coverage there too. Texel (3, 2) is at 2 * 1024 + 12 = byte 2060.
void OrvoTrueTypeFont::SetImageA8R8G8B8(OrvoTrueTypeFont& font, unsigned char* texels, int x, int y,
                                        unsigned char c) {
    unsigned char* texel = texels + size_t(y) * size_t(4 * font.m_nTexSize) + size_t(x) * 4;
    const unsigned char colour = font.m_bAntialiasColor ? c : 255;
    texel[0] = texel[1] = texel[2] = colour;
    texel[3] = c;
}

void OrvoTrueTypeFont::InitImageA8L8(OrvoTrueTypeFont&, unsigned char* texels, unsigned int size) {
    for (unsigned int i = 0; i + 1 < size; i += 2) {
        texels[i] = 255;
        texels[i + 1] = 0;
    }
}

// Two bytes per texel, luminance then alpha: texel (3, 2) is at 2 * 512 + 6 = byte 1030.
void OrvoTrueTypeFont::SetImageA8L8(OrvoTrueTypeFont& font, unsigned char* texels, int x, int y,
                                    unsigned char c) {
    unsigned char* texel = texels + size_t(y) * size_t(2 * font.m_nTexSize) + size_t(x) * 2;
    texel[0] = font.m_bAntialiasColor ? c : 255;
    texel[1] = c;
}

void OrvoTrueTypeFont::InitImageDXT3(OrvoTrueTypeFont&, unsigned char* texels, unsigned int size) {
    std::memset(texels, 0, size);
    // White end-point colours (all colour indices 0); the explicit alpha starts transparent.
    for (unsigned int block = 0; block + 15 < size; block += 16) std::memset(texels + block + 8, 0xFF, 4);
}

// Changes only the explicit alpha, so m_bAntialiasColor has no effect in this format. Each 4 x 4
// block takes 16 bytes and opens with four 16-bit words, one per texel row, holding 4 bits per
// texel.
void OrvoTrueTypeFont::SetImageDXT3(OrvoTrueTypeFont& font, unsigned char* texels, int x, int y,
                                    unsigned char c) {
    const int pitch = font.m_nBytesPerTexel * font.m_nTexSize;
    // With one byte per texel, pitch / 4 is the number of blocks in a row, 64. Texel (5, 6) lies
    // in block 1 * 64 + 1 = 65, and its word is at 65 * 16 + 2 * 2 = byte 1044.
    const size_t block = size_t(y / 4) * size_t(pitch / 4) + size_t(x / 4);
    unsigned char* word = texels + block * 16 + size_t(y % 4) * 2;
    // Four texels share the word, so it is read, changed in one place and written back; this needs
    // the lock to preserve what was drawn before.
    unsigned int alpha = platform::LoadU16LE(word);
    const unsigned int shift = 4u * unsigned(x % 4);
    // Scales 0..255 to 0..15, rounded to the nearest step: 128 gives (1920 + 127) / 255 = 8, and
    // 255 gives 15, so the value never spills into the neighbouring texel's bits.
    const unsigned int value = (unsigned(c) * 15u + 127u) / 255u;
    alpha = (alpha & ~(0xFu << shift)) | (value << shift);
    platform::StoreU16LE(word, static_cast<uint16_t>(alpha));
}
