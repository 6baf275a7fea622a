/*
 * Turns an XML font description into glyph rectangles and answers glyph queries from them. Loading
 * empties the font, reads the cell sizes, counts the characters of the blocks, sizes the glyph
 * array once and then walks the blocks again in the same order to fill it. A query goes from
 * character code to glyph index, from there to the glyph record, and from the record to a position
 * in the texture list. Parse errors are not thrown: they set a shared flag that ends the block
 * loops and finally empties the font.
 */
#include "Font/OrvoImageFont.h"

#include <libxml/tree.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/OrvoAssert.h"
#include "Common/OrvoTextCodec.h"
#include "Shader/OrvoTextureManager.h"
#include "xml/OrvoXmlDocument.h"

namespace {

const char* const kSource = ".\\Font\\OrvoImageFont";

bool IsElement(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->name &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The search includes the starting node itself, so a caller that wants the following match has to
// pass the sibling after the last one.
xmlNode* NextElement(xmlNode* node, const char* name) {
    for (; node; node = node->next)
        if (IsElement(node, name)) return node;
    return nullptr;
}

// The text of an element and its descendants, as libxml2's node content would give it, except
// that entity references add nothing: a description never needs them, and expanding them on
// read would let a small file ask for unbounded text. Stops as soon as more than `limit`
// bytes are gathered.
void GatherText(const xmlNode* node, std::string& text, size_t limit) {
    // The limit is tested between children, so one long text node can carry the result past it;
    // callers still have to compare the size.
    for (const xmlNode* child = node->children; child && text.size() <= limit; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content) text += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE) {
            GatherText(child, text, limit);
        }
    }
}

}  // namespace

// A cursor over the sibling elements of one name: the name looked for and the node where the
// search resumes. Whoever gets one from parseFirstNode must hand it to parseClose.
struct OrvoImageFont::ParseRecord {
    ORVO_HEAP_OPERATORS
    char m_szName[80];
    xmlNode* m_pNext;
};

OrvoImageFont::OrvoImageFont(OrvoResourceManager* manager, const OrvoString& name, unsigned int handle,
                             const OrvoString& group)
    : OrvoFont(manager, name, handle, group),
      mCharTexDataNum(0),
      m_pCodeTab(new OrvoImageFontCodeTab()),
      m_nFullWidth(0),
      m_nHalfWidth(0),
      m_nHeight(0),
      m_bParseFailed(false) {}

// The table pointer starts as null because copyFrom deletes the old table before storing the new
// one.
OrvoImageFont::OrvoImageFont(const OrvoImageFont& other) : OrvoFont(other), m_pCodeTab(nullptr) {
    copyFrom(other);
}

OrvoImageFont& OrvoImageFont::operator=(const OrvoImageFont& other) {
    if (this != &other) {
        OrvoFont::operator=(other);
        copyFrom(other);
    }
    return *this;
}

void OrvoImageFont::copyFrom(const OrvoImageFont& other) {
    mCharTexData = other.mCharTexData;
    mCharTexDataNum = other.mCharTexDataNum;
    // The new table is made before the old one is deleted. Each font owns its table, while the
    // textures are shared through their handles.
    OrvoImageFontCodeTab* table = other.m_pCodeTab ? new OrvoImageFontCodeTab(*other.m_pCodeTab) : nullptr;
    delete m_pCodeTab;
    m_pCodeTab = table;
    mFontTexVec = other.mFontTexVec;
    m_nFullWidth = other.m_nFullWidth;
    m_nHalfWidth = other.m_nHalfWidth;
    m_nHeight = other.m_nHeight;
    m_bParseFailed = other.m_bParseFailed;
}

OrvoImageFont::~OrvoImageFont() {
    delete m_pCodeTab;
}

// The array and its count are emptied together, since the queries test the count and not the
// array's size. The cell sizes and the failure flag stay as they are.
void OrvoImageFont::clear() {
    mCharTexData.clear();
    mCharTexDataNum = 0;
    if (m_pCodeTab) m_pCodeTab->Clear();
    mFontTexVec.clear();
}

// Used while loading; the glyph queries report directly and leave the flag alone, so a bad query
// does not mark the font as failed. Control returns to the caller, which has to stop by itself.
void OrvoImageFont::fail(const char* expression, const char* message, const char* function,
                         unsigned int line) {
    OrvoAssert::Report(expression, message, kSource, function, line);
    m_bParseFailed = true;
}

// The pointer refers into the glyph array, so it must not be kept across a reload, a clear or an
// assignment to this font.
const OrvoCharTexCoordData* OrvoImageFont::GetCharTexData(int index) const {
    return index >= 0 && index < mCharTexDataNum ? &mCharTexData[index] : nullptr;
}

// ---- loading ----

void OrvoImageFont::loadEndImpl() {
    if (m_pDataStream.IsNull()) {
        fail("doc", "Failed Parse Memory!\n", "OrvoImageFont::loadEndImpl", __LINE__);
        clear();
        return;
    }
    OrvoDataStream& stream = *m_pDataStream;
    const void* bytes = stream.Buffer();
    // Used when the stream offers no direct buffer. It is declared at function level because the
    // parser reads from it after the block that fills it, and the size becomes the number of bytes
    // really read.
    std::vector<char, OrvoAllocator<char>> copy;
    unsigned int size = stream.Size();
    if (!bytes && size > 0) {
        copy.resize(size);
        stream.Seek(0, SEEK_SET);
        size = stream.Read(copy.data(), size);
        bytes = copy.data();
    }
    LoadFromMemory(bytes, bytes ? size : 0);
}

bool OrvoImageFont::LoadFromMemory(const void* data, unsigned int size) {
    clear();
    // Reset first, so that a font whose last load failed can be loaded again.
    m_bParseFailed = false;
    const char* function = "OrvoImageFont::loadEndImpl";
    // The upper bound is there because libxml2 takes the size of a memory document as an int.
    if (!data || size == 0 || size > unsigned(INT_MAX)) {
        fail("doc", "Failed Parse Memory!\n", function, __LINE__);
        return false;
    }
    // Read the guarded way (no network, nothing external, bounded); libxml2's errors come back
    // through the reports below rather than its own output.
    OrvoXmlDocument document;
    if (document.ParseMemory(data, size) != OrvoXmlResult::Parsed)
        fail("doc", "Failed Parse Memory!\n", function, __LINE__);
    else
        parseFontXml(document.GetDocument());
    // A failure in a later block would otherwise leave the glyphs and textures of the earlier
    // blocks behind.
    if (m_bParseFailed) clear();
    return !m_bParseFailed;
}

// Looks at direct children, not deeper. A null parent gives null, so calls can be chained and a
// missing element is reported when its value is read.
xmlNode* OrvoImageFont::parseNode(const char* name, xmlNode* parent) {
    if (!parent || !name) return nullptr;
    return NextElement(parent->children, name);
}

// Without a match both the result and the output are null; the block loops then do not run, and
// parseClose accepts the null record.
OrvoImageFont::ParseRecord* OrvoImageFont::parseFirstNode(const char* name, xmlNode* parent, xmlNode*& out) {
    out = parseNode(name, parent);
    if (!out) return nullptr;
    ParseRecord* record = new ParseRecord;
    if (!record) return nullptr;
    // strncpy adds no terminator when the name fills the space, hence the explicit one on the next
    // line.
    std::strncpy(record->m_szName, name, sizeof record->m_szName - 1);
    record->m_szName[sizeof record->m_szName - 1] = '\0';
    record->m_pNext = out->next;
    return record;
}

// Moves the cursor behind each match, so repeated calls visit the siblings in document order until
// it returns false.
bool OrvoImageFont::parseNextNode(ParseRecord* record, xmlNode*& out) {
    if (!record) return false;
    out = NextElement(record->m_pNext, record->m_szName);
    if (!out) return false;
    record->m_pNext = out->next;
    return true;
}

void OrvoImageFont::parseClose(ParseRecord* record) {
    delete record;
}

bool OrvoImageFont::GetValString(xmlNode* node, char* buffer, int size) {
    const char* function = "OrvoImageFont::GetValString";
    if (!node) {
        fail("node", "node is null\n", function, __LINE__);
        return false;
    }
    if (!buffer || size <= 0) {
        fail("buffer", "no buffer\n", function, __LINE__);
        return false;
    }
    buffer[0] = '\0';
    std::string text;
    // Gathering may stop once the text is longer than the buffer, as that already proves it does
    // not fit.
    GatherText(node, text, size_t(size));
    // The terminator counts too: a buffer of 8 bytes takes 7 bytes of text, while 8 bytes are
    // refused rather than cut. An empty element is accepted and gives an empty string.
    if (int(text.size() + 1) > size) {
        fail("(int)(strlen(p)+1)<=maxlen", "buffer size is insufficiency\n", function, __LINE__);
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// A missing element fails the load, but text that is no number gives 0 without a failure, so
// callers have to check the range themselves.
int OrvoImageFont::GetValInt(xmlNode* node) {
    if (!node) {
        fail("node", "node is null\n", "OrvoImageFont::GetValInt", __LINE__);
        return 0;
    }
    char text[64];
    std::string gathered;
    GatherText(node, gathered, sizeof text - 1);
    std::strncpy(text, gathered.c_str(), sizeof text - 1);
    text[sizeof text - 1] = '\0';
    // A leading number, else 0; values beyond the int range are clamped instead of wrapping.
    const long long value = std::strtoll(text, nullptr, 10);
    // For example, "3000000000" gives 2147483647.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

void OrvoImageFont::parseFontSize(xmlNode* root) {
    xmlNode* sizes = parseNode("FontSize", root);
    if (!sizes) {
        fail("node", "node is null\n", "OrvoImageFont::GetValInt", __LINE__);
        return;
    }
    // Zero or negative sizes pass here and are refused in parseFontData, once a block is laid out
    // with them.
    m_nFullWidth = GetValInt(parseNode("FontFullWidth", sizes));
    m_nHalfWidth = GetValInt(parseNode("FontHalfWidth", sizes));
    m_nHeight = GetValInt(parseNode("FontHeight", sizes));
}

int OrvoImageFont::getFontTableSize(xmlNode* block) {
    char table[MAX_TEXT + 1];
    // The 0 on failure is not taken for an empty block, because GetValString has set the failure
    // flag and the counting loop ends on it.
    if (!GetValString(parseNode("FontTable", block), table, sizeof table)) return 0;
    // With no output buffer the call just counts UTF-16 units, so a character that needs a
    // surrogate pair takes two glyph entries.
    return OrvoUtf8ToUtf16(table, int(std::strlen(table)), nullptr, 0);
}

// Fills the records from firstIndex on and returns the next free index. On failure it returns
// firstIndex unchanged with the failure flag set, which ends the caller's loop.
int OrvoImageFont::parseFontData(xmlNode* block, int cellWidth, int cellHeight, int firstIndex) {
    const char* function = "OrvoImageFont::parseFontData";
    xmlNode* image = parseNode("FontImage", block);
    const int texWidth = GetValInt(parseNode("TexWidth", image));
    const int texHeight = GetValInt(parseNode("TexHeight", image));
    char texName[MAX_TEXT + 1];
    if (!GetValString(parseNode("TexName", image), texName, sizeof texName)) return firstIndex;
    // A cell wider than its texture, or of no size, leaves the block without a column.
    if (cellWidth <= 0 || cellHeight <= 0 || texWidth < cellWidth || texHeight <= 0) {
        fail("cellWidth > 0 && cellWidth <= texWidth",
             "The block's cells do not fit its texture (cell and texture sizes must be positive)!\n",
             function, __LINE__);
        return firstIndex;
    }

    OrvoTexturePtr texture;
    if (OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr())
        texture = textures->Get(OrvoString(texName), OrvoString());
    // The block's texture goes to the end of the list, so the old size is its position. A null
    // handle is stored as well, which keeps the positions right; its glyphs then answer texture
    // handle 0.
    const int texIndex = int(mFontTexVec.size());
    mFontTexVec.push_back(texture);

    char table[MAX_TEXT + 1];
    if (!GetValString(parseNode("FontTable", block), table, sizeof table)) return firstIndex;
    char16_t characters[MAX_TEXT + 1];
    const int needed = OrvoUtf8ToUtf16(table, int(std::strlen(table)), nullptr, 0);
    if (needed > MAX_TEXT) {
        fail("(int)(strlen(p)+1)<=maxlen", "buffer size is insufficiency\n", function, __LINE__);
        return firstIndex;
    }
    const int n = OrvoUtf8ToUtf16(table, int(std::strlen(table)), characters, MAX_TEXT);
    // The array was sized by the counting pass, and a block must not write past that size.
    if (firstIndex < 0 || firstIndex + n > mCharTexDataNum) {
        fail("idx<mCharTexDataNum", "Code Index Overflow!\n", function, __LINE__);
        return firstIndex;
    }

    const float du = float(cellWidth) / float(texWidth);
    const float dv = float(cellHeight) / float(texHeight);
    // Integer division drops a partial cell at the right edge: a 250 wide texture with 16 wide
    // cells has 15 columns.
    const int columns = texWidth / cellWidth;
    const float ratio = float(cellWidth) / float(cellHeight);
    for (int i = 0; i < n; ++i) {
        OrvoCharTexCoordData& record = mCharTexData[firstIndex + i];
        record.m_nTexIndex = texIndex;
        record.m_fLeft = float(i % columns) * du;
        // Rows run downwards from 1. With 16x32 cells on a 256x256 texture, du is 0.0625, dv 0.125
        // and there are 16 columns; i = 18 is column 2, row 1, so left is 0.125, top 0.875, right
        // 0.1875 and bottom 0.75.
        record.m_fTop = 1.0f - float(i / columns) * dv;
        record.m_fRight = record.m_fLeft + du;
        record.m_fBottom = record.m_fTop - dv;
        record.m_fTexAspect = ratio;
        record.m_fRatio = ratio;
        // A character listed twice keeps its first glyph, but the second record still uses up its
        // index, so the following indices match the count.
        m_pCodeTab->AddUniCodeIdx(static_cast<unsigned short>(characters[i]),
                                  static_cast<unsigned short>(firstIndex + i));
    }
    return firstIndex + n;
}

void OrvoImageFont::parseFontXml(xmlDoc* document) {
    // The search passes over comments and other nodes that may stand before the root element.
    xmlNode* fontroot = document ? NextElement(document->children, "TexFont") : nullptr;
    if (!fontroot) {
        fail("fontroot", "Parse TexFont Error!\n", "OrvoImageFont::parseFontXml", __LINE__);
        return;
    }
    parseFontSize(fontroot);
    if (m_bParseFailed) return;

    static const char* const kBlocks[2] = {"HankakuFont", "ZenkakuFont"};
    // Wider than the glyph index, so that the sum over many blocks can be compared with the limit
    // before it is narrowed.
    long long count = 0;
    for (const char* kind : kBlocks) {
        xmlNode* block = nullptr;
        ParseRecord* record = parseFirstNode(kind, fontroot, block);
        for (bool more = block != nullptr; more && !m_bParseFailed; more = parseNextNode(record, block))
            count += getFontTableSize(block);
        parseClose(record);
    }
    if (m_bParseFailed) return;
    // Glyph indices are 16 bits and 0xFFFF means "none".
    if (count >= 0xFFFF) {
        fail("mCharTexDataNum < 0xFFFF", "Too many characters in the font description!\n",
             "OrvoImageFont::parseFontXml", __LINE__);
        return;
    }
    // At most 65534 glyphs get here, so the highest index is 65533 and the casts to int and to 16
    // bits lose nothing.
    mCharTexData.resize(size_t(count));
    mCharTexDataNum = int(count);

    // The index runs on across blocks and kinds: half-width blocks of 95 and 63 characters
    // followed by a full-width one of 200 get 0 to 94, 95 to 157 and 158 to 357.
    int next = 0;
    // Must stay in the order of kBlocks, as both are indexed by kind.
    const int widths[2] = {m_nHalfWidth, m_nFullWidth};
    for (int kind = 0; kind < 2 && !m_bParseFailed; ++kind) {
        xmlNode* block = nullptr;
        ParseRecord* record = parseFirstNode(kBlocks[kind], fontroot, block);
        for (bool more = block != nullptr; more && !m_bParseFailed; more = parseNextNode(record, block))
            next = parseFontData(block, widths[kind], m_nHeight, next);
        parseClose(record);
    }
}

// ---- glyph queries ----

void OrvoImageFont::GetWordIndexList(const unsigned short* codes, unsigned short* indices, int count) {
    if (!codes || !indices) return;
    // A code without a glyph gets NO_GLYPH in its place, so the output lines up with the input; it
    // needs room for count entries.
    for (int i = 0; i < count; ++i) indices[i] = m_pCodeTab ? m_pCodeTab->GetUniCodeIdx(codes[i]) : NO_GLYPH;
}

int OrvoImageFont::GetCharTexCoord(unsigned short code, float& left, float& top, float& right, float& bottom,
                                   float& ratio) {
    const unsigned short idx = m_pCodeTab ? m_pCodeTab->GetUniCodeIdx(code) : NO_GLYPH;
    // A character the font lacks is an ordinary answer and is not reported, unlike an index beyond
    // the array, which means the code table and the glyphs disagree.
    if (idx == NO_GLYPH) return -1;
    if (idx >= mCharTexDataNum) {
        OrvoAssert::Report("idx<mCharTexDataNum", "Code Index Overflow!\n", kSource,
                           "OrvoImageFont::GetCharTexCoord", __LINE__);
        return -1;
    }
    return GetCharTexCoordByIndex(idx, left, top, right, bottom, ratio);
}

int OrvoImageFont::GetCharTexCoordByIndex(unsigned short index, float& left, float& top, float& right,
                                          float& bottom, float& ratio) {
    // NO_GLYPH is refused here too, because the glyph count stays below 0xFFFF.
    if (index >= mCharTexDataNum) return -1;
    const OrvoCharTexCoordData& record = mCharTexData[index];
    left = record.m_fLeft;
    top = record.m_fTop;
    right = record.m_fRight;
    bottom = record.m_fBottom;
    ratio = record.m_fRatio;
    return 0;
}

unsigned int OrvoImageFont::GetTextureHandle(unsigned short code) {
    const unsigned short idx = m_pCodeTab ? m_pCodeTab->GetUniCodeIdx(code) : NO_GLYPH;
    if (idx == NO_GLYPH) return 0;
    if (idx >= mCharTexDataNum) {
        OrvoAssert::Report("idx<mCharTexDataNum", "Code Index Overflow!\n", kSource,
                           "OrvoImageFont::GetTextureHandle", __LINE__);
        return 0;
    }
    const int texidx = mCharTexData[idx].m_nTexIndex;
    if (texidx < 0 || texidx >= int(mFontTexVec.size())) {
        OrvoAssert::Report("texidx<(int)mFontTexVec.size()", "Texture Index Overflow!\n", kSource,
                           "OrvoImageFont::GetTextureHandle", __LINE__);
        return 0;
    }
    // A block whose texture was not found has a null entry, which gives the same 0 as a missing
    // glyph.
    return mFontTexVec[texidx].IsNull() ? 0 : mFontTexVec[texidx]->GetHandle();
}

unsigned int OrvoImageFont::GetTextureHandleByIndex(unsigned short index) {
    // Not reported, since the caller may pass on a NO_GLYPH received from GetWordIndexList.
    if (index >= mCharTexDataNum) return 0;
    const int texidx = mCharTexData[index].m_nTexIndex;
    if (texidx < 0 || texidx >= int(mFontTexVec.size())) {
        OrvoAssert::Report("texidx<(int)mFontTexVec.size()", "Texture Index Overflow!\n", kSource,
                           "OrvoImageFont::GetTextureHandleByIndex", __LINE__);
        return 0;
    }
    return mFontTexVec[texidx].IsNull() ? 0 : mFontTexVec[texidx]->GetHandle();
}
