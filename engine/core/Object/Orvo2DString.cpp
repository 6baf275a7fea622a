/*
 * Turns a UTF-8 text into textured quads placed from a font's glyph rectangles. Setters only store
 * text and style; Update does the work, when the built flag is down or the text differs from the
 * one last built, and only with a loaded font. A build looks up glyph indices, lays out four
 * vertices per glyph in scratch arrays, groups the glyphs by texture, copies the arrays into the
 * entity's streams and makes the submeshes. The scratch arrays and the glyph count hold data only
 * during a build, so layout, sort and pack must run in that order between reserve and the last
 * release.
 */
#include "Object/Orvo2DString.h"

#include <algorithm>

#include "Buffer/OrvoBuffer.h"
#include "Common/OrvoStringUtil.h"
#include "Common/OrvoTextCodec.h"
#include "Font/OrvoFont.h"
#include "Font/OrvoFontManager.h"
#include "Math/OrvoColor.h"
#include "Mesh/OrvoSubmesh.h"
#include "Shader/OrvoTextureManager.h"

ORVO_IMPLEMENT_DYNCREATE(Orvo2DString, Orvo2DEntity)

namespace {

const unsigned short kTab = 9;
const unsigned short kLineFeed = 10;
const unsigned short kSpace = 32;
const unsigned short kWideSpace = 0x4E02;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The text as UTF-16, at most `capacity` units, cut before a pair it would split.
int ToUnits(const OrvoString& text, char16_t* out, int capacity) {
    const int needed = OrvoUtf8ToUtf16(text.c_str(), text.Length(), out, capacity);
    // The converter's result may exceed the capacity. With capacity 1023, 1022 letters and one
    // surrogate pair need 1024 units; out[1022] then holds the pair's first half, so 1022 is
    // returned.
    if (needed <= capacity) return needed;
    return IsHighSurrogate(out[capacity - 1]) ? capacity - 1 : capacity;
}

}  // namespace

Orvo2DString::Orvo2DString() {
    init();
}

Orvo2DString::Orvo2DString(const OrvoString& name) : Orvo2DEntity(name) {
    init();
}

Orvo2DString::Orvo2DString(const Orvo2DString& other)
    : Orvo2DEntity(other),
      m_strFontName(other.m_strFontName),
      m_bFullSizeMode(other.m_bFullSizeMode),
      m_bMonospace(other.m_bMonospace),
      m_fSize(other.m_fSize),
      m_fHalfSize(other.m_fHalfSize),
      m_fLineHeight(other.m_fLineHeight),
      m_fLeading(other.m_fLeading),
      m_fSpacing(other.m_fSpacing),
      m_bBuilt(false),
      m_nGlyphCount(0) {
    // A string's mesh holds its own text: a copy that shared it would rebuild the source's
    // glyphs with its own.
    m_pMesh = OrvoMeshPtr(new OrvoMesh(GetName()));
    // The fresh mesh has no buffers, so the count must say 0. The base makes buffers for a new
    // count; a count kept from the source, say 20 for five glyphs, would equal that of this
    // string's first five-glyph text.
    m_nPrimitiveCount = 0;
    SetPrimitiveType(ORVOPT_POINTLIST);
}

Orvo2DString& Orvo2DString::operator=(const Orvo2DString& other) {
    if (this == &other) return *this;
    // The mesh stays this string's own (see the copy constructor); it is rebuilt from the text.
    const OrvoMeshPtr own = m_pMesh;
    // Mesh and count are saved and restored as a pair, because the count describes the buffers
    // bound in that mesh and the base assignment takes both from the source.
    const unsigned int ownCount = m_nPrimitiveCount;
    Orvo2DEntity::operator=(other);
    m_pMesh = own;
    m_nPrimitiveCount = ownCount;
    m_strText = other.m_strText;
    m_strFontName = other.m_strFontName;
    m_strBuiltText = other.m_strBuiltText;
    m_bFullSizeMode = other.m_bFullSizeMode;
    m_bMonospace = other.m_bMonospace;
    m_fSize = other.m_fSize;
    m_fHalfSize = other.m_fHalfSize;
    m_fLineHeight = other.m_fLineHeight;
    m_fLeading = other.m_fLeading;
    m_fSpacing = other.m_fSpacing;
    // The text and the built text may now be equal, so this flag alone makes the next update
    // rebuild.
    m_bBuilt = false;
    return *this;
}

Orvo2DString::~Orvo2DString() {
    release();
}

void Orvo2DString::init() {
    SetPrimitiveType(ORVOPT_POINTLIST);
    m_strFontName = "simhei";
    m_bFullSizeMode = false;
    m_bMonospace = false;
    m_fLeading = 0.0f;
    m_fSpacing = 0.0f;
    m_bBuilt = false;
    m_nGlyphCount = 0;
    // Comes last because it sets the three sizes to their defaults and also zeroes width and
    // height through invalidate.
    Size(-1.0f, -1.0f, -1.0f);
}

// ---- text and style

Orvo2DString& Orvo2DString::operator=(const char* text) {
    // Null counts as empty. The built flag stays up: Update compares the texts, so setting the
    // same text again costs no rebuild, and width and height keep the last build's values until
    // then.
    m_strText = text != nullptr ? text : "";
    return *this;
}

Orvo2DString& Orvo2DString::operator=(char c) {
    m_strText = c;
    return *this;
}

Orvo2DString& Orvo2DString::operator=(const OrvoString& text) {
    m_strText = text;
    return *this;
}

Orvo2DString& Orvo2DString::Clear() {
    m_strText.Clear();
    return *this;
}

// Width and height read 0 until the next build, even while the previous mesh stays in place
// because the font is still loading.
void Orvo2DString::invalidate() {
    m_bBuilt = false;
    m_fWidth = 0.0f;
    m_fHeight = 0.0f;
}

Orvo2DString& Orvo2DString::Font(const OrvoString& name) {
    m_strFontName = name;
    invalidate();
    return *this;
}

Orvo2DString& Orvo2DString::Size(float size, float height, float half) {
    // The size is settled first because the other two defaults derive from it: Size(24, -1, -1)
    // gives half size 12 and line height 24, replacing values set earlier. Zero is taken as given.
    m_fSize = size >= 0.0f ? size : static_cast<float>(DEFAULT_SIZE);
    m_fHalfSize = half >= 0.0f ? half : m_fSize * 0.5f;
    m_fLineHeight = height >= 0.0f ? height : m_fSize;
    invalidate();
    return *this;
}

Orvo2DString& Orvo2DString::Leading(float leading) {
    m_fLeading = leading;
    invalidate();
    return *this;
}

Orvo2DString& Orvo2DString::Spacing(float spacing) {
    m_fSpacing = spacing;
    invalidate();
    return *this;
}

Orvo2DString& Orvo2DString::FullSizeMode(bool on) {
    // Only a real change invalidates here and in Monospace; Font, Size, Leading and Spacing
    // invalidate even when given the value already held.
    if (m_bFullSizeMode != on) {
        m_bFullSizeMode = on;
        invalidate();
    }
    return *this;
}

Orvo2DString& Orvo2DString::Monospace(bool on) {
    if (m_bMonospace != on) {
        m_bMonospace = on;
        invalidate();
    }
    return *this;
}

// ---- building

int Orvo2DString::Update(float time, bool originOnly, bool descend) {
    if (!m_bBuilt || m_strText != m_strBuiltText) {
        OrvoFontManager* fonts = OrvoFontManager::GetSingletonPtr();
        OrvoFontPtr font;
        if (fonts != nullptr) font = OrvoFontPtr(fonts->Get(m_strFontName, OrvoString()));
        // A font that is missing builds nothing; one that is not loaded yet is asked to load
        // and the string keeps its previous mesh until it is.
        if (!font.IsNull()) {
            if (!font->IsLoaded())
                font->Load(OrvoResource::RESUME_FLAGS);
            else
                build(*font);
        }
    }
    // Runs after the build, so the base update works on the new mesh and size. Without a loaded
    // font the flag stays down and each later update tries again.
    return Orvo2DEntity::Update(time, originOnly, descend);
}

void Orvo2DString::build(OrvoFont& font) {
    char16_t text[MAX_TEXT_UNITS + 1];
    const int n = ToUnits(m_strText, text, MAX_TEXT_UNITS);
    unsigned short codes[MAX_TEXT_UNITS + 1];
    unsigned short indices[MAX_TEXT_UNITS + 1];
    for (int i = 0; i < n; ++i) {
        codes[i] = static_cast<unsigned short>(text[i]);
        // An entry the lookup leaves untouched then draws nothing.
        indices[i] = OrvoFont::NO_GLYPH;
    }
    // Looks up every unit, control characters and directives included, so that indices[i] belongs
    // to text[i].
    if (n > 0) font.GetWordIndexList(codes, indices, n);
    release();
    if (n > 0 && reserve(static_cast<unsigned int>(n))) {
        layout(font, text, indices, n);
        sort();
    } else {
        m_fWidth = 0.0f;
        m_fHeight = 0.0f;
    }
    // Also runs with no glyphs, since that is what clears the mesh of the previous text.
    pack();
    release();
    // Stores the whole text, not the cut one; otherwise a text over the limit would differ at
    // every update and be rebuilt each time.
    m_strBuiltText = m_strText;
    m_bBuilt = true;
}

bool Orvo2DString::reserve(unsigned int count) {
    // The count is an upper bound: a unit yields at most one glyph, while spaces and directives
    // yield none.
    m_vecTexHandles.resize(count);
    m_vecPositions.resize(size_t(count) * 4);
    m_vecTexCoords.resize(size_t(count) * 4);
    m_vecColors.resize(size_t(count) * 4);
    m_nGlyphCount = 0;
    return true;
}

void Orvo2DString::release() {
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    decltype(m_vecTexHandles)().swap(m_vecTexHandles);
    decltype(m_vecPositions)().swap(m_vecPositions);
    decltype(m_vecTexCoords)().swap(m_vecTexCoords);
    decltype(m_vecColors)().swap(m_vecColors);
    m_nGlyphCount = 0;
}

// The pen starts at (0, 0), the top-left of the first line, and moves down with negative y. The
// colour starts white in each build and, once a directive changes it, holds across line feeds
// until the next one.
void Orvo2DString::layout(OrvoFont& font, const char16_t* text, const unsigned short* indices, int count) {
    float penX = 0.0f, penY = 0.0f, width = 0.0f;
    unsigned int color = 0xFFFFFFFFu;
    const float blank = m_bFullSizeMode ? m_fSize : m_fHalfSize;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[i];
        if (c == kTab) {
            // With half size 16 and spacing 2 a tab moves the pen by 72; it is a fixed step, not a
            // jump to a tab stop.
            penX += (blank + m_fSpacing) * 4.0f;
        } else if (c == kLineFeed) {
            // Takes off the spacing added after the line's last character.
            width = std::max(width, penX - m_fSpacing);
            penX = 0.0f;
            penY -= m_fLeading + m_fLineHeight;
        } else if (c == kSpace) {
            penX += blank + m_fSpacing;
        } else if (c == kWideSpace) {
            penX += m_fSize + m_fSpacing;
        } else {
            // A directive counts only when its closing mark is found; otherwise the slash is drawn
            // like any other character.
            int close = -1;
            if (c == u'/' && i + 1 < count && text[i + 1] == u'*') {
                for (int j = i + 2; j + 1 < count; ++j) {
                    if (text[j] == u'*' && text[j + 1] == u'/') {
                        close = j;
                        break;
                    }
                }
            }
            if (close >= 0) {
                readDirective(text + i + 2, close - (i + 2), color);
                i = close + 1;
            } else {
                addGlyph(font, indices[i], penX, penY, color);
            }
        }
    }
    m_fWidth = std::max(width, penX - m_fSpacing);
    // penY is zero or negative for positive steps: two lines of height 32 with leading 4 end at
    // penY -36, giving 68.
    m_fHeight = m_fLineHeight - penY;
}

void Orvo2DString::readDirective(const char16_t* body, int count, unsigned int& color) const {
    if (count <= 0 || count > MAX_DIRECTIVE_UNITS) return;
    char bytes[MAX_DIRECTIVE_BYTES + 1];
    const int length = OrvoUtf16ToUtf8(body, count, bytes, MAX_DIRECTIVE_BYTES);
    // The unit limit does not cover this, as 255 units can take up to 765 bytes. Leaving here also
    // keeps the terminator inside the buffer.
    if (length > MAX_DIRECTIVE_BYTES) return;
    bytes[length] = '\0';
    for (const OrvoString& token : OrvoStringUtil::Split(OrvoString(bytes), OrvoString(" \t"))) {
        // Other tokens are skipped; with several colours the last one wins.
        if (token.Length() < 2 || token[0] != '-' || token[1] != 'c') continue;
        const int abgr = OrvoStringConverter::ToInt(token.Mid(2, token.Length() - 2));
        color = OrvoColor::ABGR2ARGB(static_cast<unsigned int>(abgr));
    }
}

void Orvo2DString::addGlyph(OrvoFont& font, unsigned short index, float& penX, float penY,
                            unsigned int color) {
    float left = 0, top = 0, right = 0, bottom = 0, ratio = 0;
    // A character the font has no glyph for draws nothing and keeps the pen.
    if (index == OrvoFont::NO_GLYPH ||
        font.GetCharTexCoordByIndex(index, left, top, right, bottom, ratio) != 0)
        return;
    if (m_nGlyphCount >= m_vecTexHandles.size()) return;
    const bool half = ratio <= 0.5f;
    // A narrow glyph's ratio is restated against a half-width cell. Ratio 0.4 becomes 0.8, which
    // gives a width of 12.8 in a half cell of 16, or 25.6 in a full cell of 32 in full-size mode.
    if (half) ratio *= 2.0f;
    const float cell = half && !m_bFullSizeMode ? m_fHalfSize : m_fSize;
    float x0 = penX, x1 = penX + ratio * cell, advance = ratio * cell;
    if (m_bMonospace) {
        // Centres the glyph in its cell: ratio 0.8 in a cell of 16 leaves 1.6 on each side, and
        // the pen advances the full 16.
        const float pad = (1.0f - ratio) * 0.5f * cell;
        x0 = penX + pad;
        x1 = penX + cell - pad;
        advance = cell;
    }
    const float y1 = penY - m_fLineHeight;
    const size_t v = size_t(m_nGlyphCount) * 4;
    // Corners go top-left, top-right, bottom-left, bottom-right; the texture coordinates below
    // must keep the same order.
    m_vecPositions[v + 0] = OrvoVec3(x0, penY, 0.0f);
    m_vecPositions[v + 1] = OrvoVec3(x1, penY, 0.0f);
    m_vecPositions[v + 2] = OrvoVec3(x0, y1, 0.0f);
    m_vecPositions[v + 3] = OrvoVec3(x1, y1, 0.0f);
    m_vecTexCoords[v + 0] = OrvoVec2(left, top);
    m_vecTexCoords[v + 1] = OrvoVec2(right, top);
    m_vecTexCoords[v + 2] = OrvoVec2(left, bottom);
    m_vecTexCoords[v + 3] = OrvoVec2(right, bottom);
    for (size_t k = 0; k < 4; ++k) m_vecColors[v + k] = color;
    penX += advance + m_fSpacing;
    m_vecTexHandles[m_nGlyphCount] = font.GetTextureHandleByIndex(index);
    ++m_nGlyphCount;
}

// Moves a glyph whole, handle and four vertices, because the arrays are matched by position alone.
void Orvo2DString::swap(unsigned int a, unsigned int b) {
    std::swap(m_vecTexHandles[a], m_vecTexHandles[b]);
    for (size_t k = 0; k < 4; ++k) {
        std::swap(m_vecPositions[size_t(a) * 4 + k], m_vecPositions[size_t(b) * 4 + k]);
        std::swap(m_vecTexCoords[size_t(a) * 4 + k], m_vecTexCoords[size_t(b) * 4 + k]);
        std::swap(m_vecColors[size_t(a) * 4 + k], m_vecColors[size_t(b) * 4 + k]);
    }
}

// Gathers equal handles into runs, in order of first appearance: 7 9 7 9 becomes 7 7 9 9. Text
// order may be lost, which is harmless to the layout since each quad carries its own position.
void Orvo2DString::sort() {
    unsigned int start = 0;
    while (start < m_nGlyphCount) {
        const unsigned int handle = m_vecTexHandles[start];
        unsigned int next = start + 1;
        for (unsigned int k = start + 1; k < m_nGlyphCount; ++k) {
            if (m_vecTexHandles[k] != handle) continue;
            if (k != next) swap(k, next);
            ++next;
        }
        start = next;
    }
}

void Orvo2DString::pack() {
    if (m_nGlyphCount == 0) {
        SetPrimitiveCount(0);
        if (!m_pMesh.IsNull()) m_pMesh->RemoveAllSubmeshes();
        return;
    }
    // The primitive type is a point list, so the count equals the number of vertices. It must
    // precede the three copies, which fill the buffers it sizes.
    SetPrimitiveCount(m_nGlyphCount * 4);
    SetPositions(m_vecPositions.data());
    SetTextureCoords(0, m_vecTexCoords.data());
    SetColors(m_vecColors.data());
    if (m_pMesh.IsNull()) return;
    OrvoMesh& mesh = *m_pMesh;
    // The old submeshes refer to index ranges of the previous text.
    mesh.RemoveAllSubmeshes();
    OrvoBufferManager* buffers = OrvoBufferManager::GetSingletonPtr();
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    if (buffers == nullptr || textures == nullptr) return;
    const OrvoIndexBufferPtr& quads = buffers->GetSeqRectListIndexBuffer();
    for (unsigned int a = 0; a < m_nGlyphCount;) {
        // a is the run's first glyph and b its length; sort has made equal handles adjacent, so
        // each texture gives one run.
        unsigned int b = 1;
        while (a + b < m_nGlyphCount && m_vecTexHandles[a + b] == m_vecTexHandles[a]) ++b;
        // A run whose texture the texture manager does not hold is not drawn.
        const OrvoTexturePtr texture(textures->Get(m_vecTexHandles[a]));
        const OrvoShaderPtr shader = TextureShader("Orvo2DString/", texture);
        if (!shader.IsNull() && !quads.IsNull()) {
            if (OrvoSubmesh* submesh = mesh.CreateSubmesh()) {
                submesh->SetPrimitiveType(ORVOPT_TRIANGLELIST);
                // Each quad takes six indices and four vertices: a run of 3 glyphs from glyph 2
                // passes 12 and 18, then 8 and 12.
                submesh->SetIndexBuffer(quads, a * 6, b * 6, false, a * 4, b * 4);
                submesh->SetShader(shader);
            }
        }
        a += b;
    }
}
