// Finding documents by name, the handle accessors and the cursors of the XML element API.

#include <cstdlib>
#include <cstring>

#include "xdb/XdbLoaderState.h"
#include "xdb/XdbPackFormat.h"

namespace xdb {
namespace {

// Counts the added leading '/' and the terminator, so a name may have 258 characters once its
// leading dots are gone.
enum { kNameBufferSize = 260 };

// Searches one pack's bucket table for a document whose two stored hashes (at the given entry
// offset) equal (h0, h1).
XdbDocHandle FindInPack(const XdbPackBlock* b, const uint8_t* buckets, size_t hashOffset, uint32_t h0,
                        uint32_t h1) {
    // A bucket entry is two words: how many documents it has and where their run starts in
    // bucketIndex, which holds document numbers.
    const uint8_t* bucket = buckets + (h0 % XDB_BUCKET_COUNT) * XDB_BUCKET_ENTRY_SIZE;
    const uint32_t count = platform::LoadU32LE(bucket);
    const uint32_t first = platform::LoadU32LE(bucket + 4);
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t doc = platform::LoadU32LE(b->bucketIndex + (size_t(first) + k) * 4);
        const uint8_t* entry = b->docs + size_t(doc) * XDB_DOC_ENTRY_SIZE;
        // Only the two hashes are compared, never the name itself.
        if (platform::LoadU32LE(entry + hashOffset) == h0 &&
            platform::LoadU32LE(entry + hashOffset + 4) == h1)
            return b->docHandles + doc;
    }
    return nullptr;
}

}  // namespace
}  // namespace xdb

// Returns null for a null, overlong or unknown name. Leading dots are dropped, so "./ui/main.xml"
// and "../ui/main.xml" both look for "/ui/main". A name with a slash of either kind is looked up
// by path, one without by its bare name.
XdbDocHandle XdbFindFile(const char* name) {
    if (name == nullptr) return nullptr;
    while (*name == '.') ++name;
    char buffer[xdb::kNameBufferSize];
    const size_t length = std::strlen(name);
    // The normalised name (with a leading '/' put in front) must fit the buffer.
    if (length + 2 > sizeof(buffer)) return nullptr;
    bool separator = false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        if (c == '\\') c = '/';
        if (c == '/') separator = true;
        buffer[i + 1] = c;
    }
    buffer[length + 1] = 0;
    // Slot 0 stays free so that a '/' can be put in front without moving the text: "ui\main.xml"
    // becomes "/ui/main.xml", of which the 8 characters "/ui/main" are hashed.
    const char* text = buffer + 1;
    size_t textLength = length;
    if (separator && text[0] != '/') {
        buffer[0] = '/';
        text = buffer;
        ++textLength;
    }
    // The extension does not count: only a '.' after the last '/' starts one.
    size_t hashed = textLength;
    const char* dot = std::strrchr(text, '.');
    const char* slash = std::strrchr(text, '/');
    // In "/a.b/c" the dot comes before the last slash, so the whole text is hashed.
    if (dot != nullptr && (slash == nullptr || dot > slash)) hashed = size_t(dot - text);
    const uint32_t h0 = XdbHashString(0, text, hashed);
    const uint32_t h1 = XdbHashString(1, text, hashed);

    xdb::LoaderState& state = xdb::State();
    // The lock is held for the whole walk over the pack list.
    std::lock_guard<std::mutex> lock(state.mutex);
    // The first pack in list order with a match wins, so the order of the packs decides between
    // documents of the same name.
    for (const XdbPackBlock* block : state.packs) {
        // A document entry keeps its path hashes at offsets 12 and 16 and its bare-name hashes at
        // 20 and 24.
        XdbDocHandle found = separator ? xdb::FindInPack(block, block->pathBuckets, 12, h0, h1)
                                       : xdb::FindInPack(block, block->nameBuckets, 20, h0, h1);
        if (found != nullptr) return found;
    }
    return nullptr;
}

// A failed open also drops the document held before, leaving the handle null.
bool XdbDocument::Open(const char* name) {
    m_hDoc = XdbFindFile(name);
    return m_hDoc != nullptr;
}

XdbElemHandle XdbDocument::GetRoot() const {
    if (m_hDoc == nullptr) return nullptr;
    const XdbPackBlock* b = xdb::BlockOf(m_hDoc);
    // A handle is an address inside its block's handle array, so its distance from the start is
    // the document number. Offset 8 of that document's entry holds the root's element number.
    const size_t index = size_t(m_hDoc - b->docHandles);
    return b->elemHandles + platform::LoadU32LE(b->docs + index * XDB_DOC_ENTRY_SIZE + 8);
}

namespace {

// Turns a handle into its packed entry and also sets b, which callers need because the numbers in
// an entry only have meaning within that block. The handle must not be null.
const uint8_t* ElemOf(XdbElemHandle h, const XdbPackBlock*& b) {
    b = xdb::BlockOf(h);
    return xdb::ElemEntry(b, uint32_t(h - b->elemHandles));
}
const uint8_t* AttrOf(XdbAttrHandle h, const XdbPackBlock*& b) {
    b = xdb::BlockOf(h);
    return xdb::AttrEntry(b, uint32_t(h - b->attrHandles));
}

}  // namespace

const char* XdbElemGetName(XdbElemHandle element) {
    if (element == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint8_t* e = ElemOf(element, b);
    return xdb::NameText(b, xdb::ElemName(e));
}

const char* XdbElemGetText(XdbElemHandle element) {
    if (element == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint32_t text = xdb::ElemText(ElemOf(element, b));
    return text == xdb::kNone ? nullptr : xdb::PoolText(b, text);
}

// The child count decides whether there is a child; the first-child field is read only when it is
// not 0.
XdbElemHandle XdbElemGetFirstChild(XdbElemHandle element) {
    if (element == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint8_t* e = ElemOf(element, b);
    return xdb::ElemChildCount(e) == 0 ? nullptr : b->elemHandles + xdb::ElemFirstChild(e);
}

// Siblings are linked by element number, and kNone ends the chain.
XdbElemHandle XdbElemGetNextSibling(XdbElemHandle element) {
    if (element == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint32_t next = xdb::ElemNext(ElemOf(element, b));
    return next == xdb::kNone ? nullptr : b->elemHandles + next;
}

XdbAttrHandle XdbElemGetFirstAttr(XdbElemHandle element) {
    if (element == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint8_t* e = ElemOf(element, b);
    return xdb::ElemAttrCount(e) == 0 ? nullptr : b->attrHandles + xdb::ElemFirstAttr(e);
}

const char* XdbAttrGetName(XdbAttrHandle attribute) {
    if (attribute == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint8_t* a = AttrOf(attribute, b);
    return xdb::NameText(b, xdb::AttrName(a));
}

const char* XdbAttrGetValue(XdbAttrHandle attribute) {
    if (attribute == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint8_t* a = AttrOf(attribute, b);
    return xdb::PoolText(b, xdb::AttrValue(a));
}

XdbAttrHandle XdbAttrGetNext(XdbAttrHandle attribute) {
    if (attribute == nullptr) return nullptr;
    const XdbPackBlock* b;
    const uint32_t next = xdb::AttrNext(AttrOf(attribute, b));
    return next == xdb::kNone ? nullptr : b->attrHandles + next;
}

unsigned XdbElemCursor::GetAttrCount() const {
    return m_pElem ? xdb::ElemAttrCount(m_pElem) : 0;
}

// An element's attributes lie one after another, so the index is simply added to the number of the
// first. An unset cursor or an index past the end gives null.
const char* XdbElemCursor::GetAttrValue(unsigned index) const {
    if (m_pElem == nullptr || index >= xdb::ElemAttrCount(m_pElem)) return nullptr;
    return xdb::PoolText(m_pBlock,
                         xdb::AttrValue(xdb::AttrEntry(m_pBlock, xdb::ElemFirstAttr(m_pElem) + index)));
}

const char* XdbElemCursor::FindAttrValue(const char* name) const {
    if (name == nullptr || m_pElem == nullptr) return nullptr;
    const uint32_t count = xdb::ElemAttrCount(m_pElem);
    if (count == 0) return nullptr;
    // The wanted name is hashed once and the hash passed to each comparison. If a name occurs
    // twice, the first attribute wins.
    const uint32_t hash = XdbNameHash(name);
    const uint32_t first = xdb::ElemFirstAttr(m_pElem);
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* a = xdb::AttrEntry(m_pBlock, first + k);
        if (xdb::NameEquals(m_pBlock, xdb::AttrName(a), hash, name))
            return xdb::PoolText(m_pBlock, xdb::AttrValue(a));
    }
    return nullptr;
}

// The list owns only its array of pointers; the entries they point to belong to the pack block.
XdbListCursor::~XdbListCursor() {
    std::free(m_ppElems);
}

void XdbListCursor::Reset() {
    std::free(m_ppElems);
    m_ppElems = nullptr;
    m_pBlock = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
}

// Growing discards the old contents, as the array is freed before the new one is allocated.
// m_nCount is not touched, so callers must set it to 0 first, or a failure would leave a count
// with no array behind it.
bool XdbListCursor::Reserve(unsigned count) {
    if (m_nCapacity >= count) return true;
    std::free(m_ppElems);
    m_nCapacity = 0;
    m_ppElems = static_cast<const uint8_t**>(std::malloc(sizeof(const uint8_t*) * count));
    if (m_ppElems == nullptr) {
        xdb::Log("Xdb: Out of memory for a list of %u elements\n", count);
        return false;
    }
    m_nCapacity = count;
    return true;
}

// Makes a list of one element, the document's root. If the document is not found the list keeps
// its old contents; after that point they are gone.
bool XdbListCursor::ParseFile(const char* name) {
    XdbDocument document;
    if (!document.Open(name)) return false;
    XdbElemHandle root = document.GetRoot();
    const XdbPackBlock* b = xdb::BlockOf(root);
    Reset();
    if (!Reserve(1)) return false;
    m_pBlock = b;
    m_ppElems[0] = xdb::ElemEntry(b, uint32_t(root - b->elemHandles));
    m_nCount = 1;
    return true;
}

bool XdbListCursor::GetElem(unsigned index, XdbElemCursor& element) const {
    if (index >= m_nCount) return false;
    element.Set(m_pBlock, m_ppElems[index]);
    return true;
}

// Returns the first element of that name in list order, or null.
const uint8_t* XdbListCursor::FindElem(const char* name) const {
    if (name == nullptr || m_nCount == 0) return nullptr;
    const uint32_t hash = XdbNameHash(name);
    for (unsigned i = 0; i < m_nCount; ++i)
        if (xdb::NameEquals(m_pBlock, xdb::ElemName(m_ppElems[i]), hash, name)) return m_ppElems[i];
    return nullptr;
}

bool XdbListCursor::GetElem(const char* name, XdbElemCursor& element) const {
    const uint8_t* found = FindElem(name);
    if (found == nullptr) return false;
    element.Set(m_pBlock, found);
    return true;
}

// Fills out with the children of one element, all of them when tag is null. It returns false with
// out empty when nothing matches. The element points into the pack block, not into the list's
// array, so out may be this same list, which allows stepping down a tree with one cursor.
bool XdbListCursor::FillChildren(const uint8_t* element, const char* tag, XdbListCursor& out) const {
    const XdbPackBlock* b = m_pBlock;
    out.m_pBlock = b;
    out.m_nCount = 0;
    if (element == nullptr) return false;
    const uint32_t children = xdb::ElemChildCount(element);
    if (children == 0) return false;
    const uint32_t first = xdb::ElemFirstChild(element);
    // Room is made for every child, even if the tag will match only a few, so the loops below need
    // no bounds check.
    if (!out.Reserve(children)) return false;
    if (tag == nullptr) {
        for (uint32_t k = 0; k < children; ++k) out.m_ppElems[k] = xdb::ElemEntry(b, first + k);
        out.m_nCount = children;
        return true;
    }
    const uint32_t hash = XdbNameHash(tag);
    // Names are compared in full only up to the first match; after that comparing name indices is
    // enough. For children a, b, a, c, b and tag "b", k stops at 1 and the loop below stores
    // children 1 and 4.
    uint32_t k = 0;
    while (k < children && !xdb::NameEquals(b, xdb::ElemName(xdb::ElemEntry(b, first + k)), hash, tag)) ++k;
    if (k == children) return false;
    // Later children of the same name share its name index.
    const uint32_t nameIndex = xdb::ElemName(xdb::ElemEntry(b, first + k));
    unsigned stored = 0;
    for (; k < children; ++k) {
        const uint8_t* child = xdb::ElemEntry(b, first + k);
        if (xdb::ElemName(child) == nameIndex) out.m_ppElems[stored++] = child;
    }
    out.m_nCount = stored;
    return true;
}

// An index out of range returns before out is touched, so out keeps its old contents, unlike when
// no child matches.
bool XdbListCursor::GetChildList(unsigned index, const char* tag, XdbListCursor& out) const {
    if (index >= m_nCount) return false;
    return FillChildren(m_ppElems[index], tag, out);
}

// Only the first element called name is searched, even if it has no matching children and a later
// one of that name does.
bool XdbListCursor::GetChildList(const char* name, const char* tag, XdbListCursor& out) const {
    const uint8_t* found = FindElem(name);
    if (found == nullptr) return false;
    return FillChildren(found, tag, out);
}
