#pragma once

// Xdb data packs: many XML documents in one file, already parsed into tables of fixed-size
// records (documents, elements, attributes, names) over one string pool.
//
// This library is linked into each engine library on its own: every instance has its own set
// of loaded packs, its own loader lists and its own worker thread. Its symbols are hidden, so
// the instances never merge.
//
// Packs are checked when they are loaded: every offset, index, count and link must stay inside
// its table, children and attributes must form the consecutive linked runs the format
// describes, and every element has at most one parent, with its children after it. A pack
// that breaks any of this is refused as a whole; after a successful load every read below is
// in bounds without further checks.
//
// Problems are logged by the library's own log ("Xdb: ..."), to standard output and to the
// debugger output.

#include <cstddef>
#include <cstdint>

// Header sizes of the two file versions.
enum : uint32_t {
    XDB_MAGIC = 0x00424458u,
    XDB_VERSION_PLAIN = 0u,
    XDB_VERSION_PACKED = 0x100u,
    XDB_HEADER_SIZE_V0 = 80u,
    XDB_HEADER_SIZE_V100 = 84u,
    XDB_DOC_ENTRY_SIZE = 28u,
    XDB_ELEM_ENTRY_SIZE = 24u,
    XDB_ATTR_ENTRY_SIZE = 12u,
    XDB_NAME_ENTRY_SIZE = 12u,
    XDB_BUCKET_COUNT = 17u,
    XDB_BUCKET_ENTRY_SIZE = 8u,
};

// The result of a failed background load (a synchronous load gives null).
inline constexpr uintptr_t XDB_LOAD_ERROR = 0x7FFFFFF7u;

// The largest data area a pack may declare (its payload once expanded).
inline constexpr uint32_t XDB_MAX_DATA_SIZE = 0x40000000u;

// Handles: the address of the entry's word in its pack's handle area. Each handle word holds
// its own distance from the pack's block start in words, so a handle leads back to its pack.
typedef const uint32_t* XdbDocHandle;
typedef const uint32_t* XdbElemHandle;
typedef const uint32_t* XdbAttrHandle;

// One loaded pack: a single block holding this header, the data area and the handle areas.
struct XdbPackBlock {
    uint32_t* docHandles;
    uint32_t* elemHandles;
    uint32_t* attrHandles;
    const char* pool;
    const uint8_t* names;
    const uint8_t* docs;
    uint32_t docCount;
    const uint8_t* bucketIndex;
    const uint8_t* elems;
    uint32_t elemCount;
    const uint8_t* attrs;
    uint32_t attrCount;
    const uint8_t* pathBuckets;
    const uint8_t* nameBuckets;
    uint32_t userWord;  // the word at header offset 0x10, kept and not read
    // Bookkeeping of this library.
    uint32_t dataSize;
    uint8_t* data;
};

// A finished background load: called on the worker thread without the library's lock.
// source: the request's path copy (freed right after the call) or the image address.
typedef void (*XdbLoadCallback)(uintptr_t result, const void* source, uint32_t user);

// Loading and unloading. The async forms queue a request (the image must stay valid until
// its completion) and return null.
XdbPackBlock* XdbLoadPackFile(const char* path, bool async, XdbLoadCallback callback, uint32_t user);
XdbPackBlock* XdbLoadPackMemory(const void* image, uint32_t size, bool async, XdbLoadCallback callback,
                                uint32_t user);
// Takes the oldest completion record: its result (a block or XDB_LOAD_ERROR), its user value
// through `user` when given; 0 when none waits (user untouched).
uintptr_t XdbPollLoadedPack(uint32_t* user);
void XdbUnloadPack(XdbPackBlock* block);
void XdbUnloadAllPacks();
// Number of packs in the set (for tests and diagnostics).
size_t XdbLoadedPackCount();
// Waits until no worker runs and the request list is empty (tests, library shut-down).
void XdbWaitForLoader();

// Names and hashes.
XdbDocHandle XdbFindFile(const char* name);
uint32_t XdbHashString(int seed, const char* text, size_t length);
uint32_t XdbHashString(int seed, const char* text);
uint32_t XdbNameHash(const char* text);
uint32_t XdbNameHash(const char16_t* text);
// The 512-word table of the table hash (rows for seeds 0 and 1).
const uint32_t* XdbHashTable();

// Accessor API over handles.
class XdbDocument {
public:
    XdbDocument() : m_hDoc(nullptr) {}
    bool Open(const char* name);
    XdbElemHandle GetRoot() const;
    bool Close() { return true; }

private:
    XdbDocHandle m_hDoc;
};

const char* XdbElemGetName(XdbElemHandle element);
const char* XdbElemGetText(XdbElemHandle element);
XdbElemHandle XdbElemGetFirstChild(XdbElemHandle element);
XdbElemHandle XdbElemGetNextSibling(XdbElemHandle element);
XdbAttrHandle XdbElemGetFirstAttr(XdbElemHandle element);
const char* XdbAttrGetName(XdbAttrHandle attribute);
const char* XdbAttrGetValue(XdbAttrHandle attribute);
XdbAttrHandle XdbAttrGetNext(XdbAttrHandle attribute);

// Cursors of the XML element API; element pointers are addresses of element entries.
class XdbElemCursor {
public:
    XdbElemCursor() : m_pBlock(nullptr), m_pElem(nullptr) {}
    void Set(const XdbPackBlock* block, const uint8_t* element) {
        m_pBlock = block;
        m_pElem = element;
    }
    bool IsEmpty() const { return m_pElem == nullptr; }
    unsigned GetAttrCount() const;
    const char* GetAttrValue(unsigned index) const;
    const char* FindAttrValue(const char* name) const;

    const XdbPackBlock* m_pBlock;
    const uint8_t* m_pElem;
};

class XdbListCursor {
public:
    XdbListCursor() : m_pBlock(nullptr), m_ppElems(nullptr), m_nCount(0), m_nCapacity(0) {}
    ~XdbListCursor();
    XdbListCursor(const XdbListCursor&) = delete;
    XdbListCursor& operator=(const XdbListCursor&) = delete;

    bool ParseFile(const char* name);
    unsigned GetCount() const { return m_nCount; }
    bool GetElem(unsigned index, XdbElemCursor& element) const;
    const uint8_t* FindElem(const char* name) const;
    bool GetElem(const char* name, XdbElemCursor& element) const;
    bool FillChildren(const uint8_t* element, const char* tag, XdbListCursor& out) const;
    bool GetChildList(unsigned index, const char* tag, XdbListCursor& out) const;
    bool GetChildList(const char* name, const char* tag, XdbListCursor& out) const;
    // Empties the cursor and frees its array.
    void Reset();

    const XdbPackBlock* m_pBlock;
    const uint8_t** m_ppElems;
    unsigned m_nCount;
    unsigned m_nCapacity;

private:
    bool Reserve(unsigned count);
};
