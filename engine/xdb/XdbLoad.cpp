// Loading packs from files and memory images, checking them, and the set of loaded packs.

#include <zlib.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Path.h"
#include "platform/Report.h"
#include "xdb/XdbLoaderState.h"
#include "xdb/XdbPackFormat.h"

namespace xdb {

// Sends the same text to both outputs and drops the message when formatting yields nothing. It
// does not take the state mutex itself, and Queue calls it with that mutex held.
void Log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::optional<std::string> text = platform::FormatBounded(1024, format, args);
    va_end(args);
    if (!text) return;
    platform::WriteConsoleOutput(*text, platform::ReportLevel::Warning);
    platform::WriteDebugOutput(*text, platform::ReportLevel::Warning);
}

namespace {

// The "Code" of a failed file operation: the system error as a result code.
int ErrorCode(int error) {
    // Zero and negative values pass through. A positive one keeps its low 16 bits: 2 becomes
    // 0x80070002, which %d logs as -2147024894.
    if (error <= 0) return error;
    return int(0x80070000u | (uint32_t(error) & 0xFFFFu));
}

// The header fields the loader uses.
struct Header {
    uint32_t version;
    uint32_t dataSize;
    // Table offsets count from the start of the data area, not of the file, and sizes are in
    // bytes.
    uint32_t poolOffset;
    uint32_t userWord;
    uint32_t nameOffset;
    uint32_t docOffset;
    uint32_t docSize;
    uint32_t bucketIndexOffset;
    uint32_t pathBucketOffset;
    uint32_t nameBucketOffset;
    uint32_t elemOffset;
    uint32_t elemSize;
    uint32_t attrOffset;
    uint32_t attrSize;
    // Payload bytes that follow the header in a file; a value equal to dataSize marks an
    // uncompressed payload.
    uint32_t storedSize;
};

// The header fields by their offsets; a version-0 header ends before the stored size.
Header ParseHeader(const uint8_t* bytes, bool hasStoredSize) {
    // The reader covers only the header bytes that were really read: for version 0, LoadFile
    // leaves the last four bytes of its buffer unset.
    platform::ByteReader h(bytes, hasStoredSize ? XDB_HEADER_SIZE_V100 : XDB_HEADER_SIZE_V0);
    Header out;
    out.version = h.U32At(0x04);
    out.dataSize = h.U32At(0x08);
    out.poolOffset = h.U32At(0x0C);
    out.userWord = h.U32At(0x10);
    out.nameOffset = h.U32At(0x18);
    out.docOffset = h.U32At(0x20);
    out.docSize = h.U32At(0x24);
    out.bucketIndexOffset = h.U32At(0x28);
    out.pathBucketOffset = h.U32At(0x30);
    out.nameBucketOffset = h.U32At(0x38);
    out.elemOffset = h.U32At(0x40);
    out.elemSize = h.U32At(0x44);
    out.attrOffset = h.U32At(0x48);
    out.attrSize = h.U32At(0x4C);
    // Equal sizes make LoadFile treat a version-0 payload as plain.
    out.storedSize = hasStoredSize ? h.U32At(0x50) : out.dataSize;
    return out;
}

// Subtracting only after the first test avoids wrap-around. With limit 100, offset 90 and size 20
// fail because 20 > 10; an empty range at offset 100 passes.
inline bool Inside(uint64_t offset, uint64_t size, uint64_t limit) {
    return offset <= limit && size <= limit - offset;
}

// The table layout the header declares, checked before anything is allocated for it.
const char* CheckLayout(const Header& h) {
    const uint64_t ds = h.dataSize;
    if (ds == 0 || ds > XDB_MAX_DATA_SIZE) return "data size";
    // The pool needs at least one byte, so an offset equal to the data size is refused. The name
    // table and bucket index list have no size in Header, so only their starts are tested here;
    // Checker later bounds the entries that records refer to.
    if (h.poolOffset >= ds) return "string pool";
    if (h.nameOffset > ds) return "name table";
    if (h.bucketIndexOffset > ds) return "bucket index list";
    if (!Inside(h.docOffset, h.docSize, ds)) return "document table";
    if (!Inside(h.elemOffset, h.elemSize, ds)) return "element table";
    if (!Inside(h.attrOffset, h.attrSize, ds)) return "attribute table";
    // Both bucket tables have a fixed size of 17 * 8 = 136 bytes, so the header gives only their
    // offsets.
    const uint64_t bucketBytes = uint64_t(XDB_BUCKET_COUNT) * XDB_BUCKET_ENTRY_SIZE;
    if (!Inside(h.pathBucketOffset, bucketBytes, ds)) return "path bucket table";
    if (!Inside(h.nameBucketOffset, bucketBytes, ds)) return "name bucket table";
    return nullptr;
}

// Rounds up to a multiple of `to`: 81 with 4 gives 84 / 4 * 4 = 84, and 84 stays 84.
size_t Align(size_t value, size_t to) {
    return (value + to - 1) / to * to;
}

// One block: the block header, the data area (with a terminating zero byte after it, so that
// every text of the pool ends inside the block) and the three handle areas.
XdbPackBlock* BuildBlock(const Header& h) {
    // Trailing bytes that do not fill an entry are not counted: a docSize of 60 gives two 28-byte
    // documents.
    const uint32_t docs = h.docSize / XDB_DOC_ENTRY_SIZE;
    const uint32_t elems = h.elemSize / XDB_ELEM_ENTRY_SIZE;
    const uint32_t attrs = h.attrSize / XDB_ATTR_ENTRY_SIZE;
    const size_t headSize = Align(sizeof(XdbPackBlock), 16);
    // The extra byte holds the terminator, and the rounding aligns the handle words that follow.
    // Data sizes of 100 and 103 both take 104 bytes.
    const size_t dataRoom = Align(size_t(h.dataSize) + 1, 4);
    const size_t total = headSize + dataRoom + 4 * (size_t(docs) + elems + attrs);
    // A single allocation lets one free release the whole pack and lets a handle reach the block
    // start by a plain distance.
    char* memory = static_cast<char*>(std::malloc(total));
    if (memory == nullptr) return nullptr;
    XdbPackBlock* block = reinterpret_cast<XdbPackBlock*>(memory);
    uint8_t* data = reinterpret_cast<uint8_t*>(memory + headSize);
    // Only the tail is cleared. The data area stays uninitialized until the caller reads, copies
    // or inflates the payload into it.
    std::memset(data + h.dataSize, 0, dataRoom - h.dataSize);
    block->data = data;
    block->dataSize = h.dataSize;
    block->docHandles = reinterpret_cast<uint32_t*>(memory + headSize + dataRoom);
    block->elemHandles = block->docHandles + docs;
    block->attrHandles = block->elemHandles + elems;
    // The table pointers come from the header alone, so nothing may be read through them before
    // block->data has been filled. CheckLayout must have passed, or they could point outside the
    // block.
    block->pool = reinterpret_cast<const char*>(data + h.poolOffset);
    block->names = data + h.nameOffset;
    block->docs = data + h.docOffset;
    block->docCount = docs;
    block->bucketIndex = data + h.bucketIndexOffset;
    block->elems = data + h.elemOffset;
    block->elemCount = elems;
    block->attrs = data + h.attrOffset;
    block->attrCount = attrs;
    block->pathBuckets = data + h.pathBucketOffset;
    block->nameBuckets = data + h.nameBucketOffset;
    block->userWord = h.userWord;
    uint32_t* handle = block->docHandles;
    // The three handle areas lie back to back, so one loop fills them all. With a 128-byte head
    // and 104 bytes of data room, the first handle sits at byte 232 and holds 58; BlockOf goes
    // back 58 * 4 bytes from it.
    const size_t handleCount = size_t(docs) + elems + attrs;
    for (size_t i = 0; i < handleCount; ++i, ++handle)
        *handle = uint32_t((reinterpret_cast<char*>(handle) - memory) / 4);
    return block;
}

// The records of a pack against the invariants of the format; null when they all hold.
class Checker {
public:
    explicit Checker(const XdbPackBlock* b)
        : m_b(b), m_poolStart(uint64_t(reinterpret_cast<const uint8_t*>(b->pool) - b->data)) {}

    // Needs a filled data area. It stops at the first group that fails and returns its name for
    // the log message.
    const char* Run() {
        if (!Documents()) return "documents";
        if (!Buckets(m_b->pathBuckets) || !Buckets(m_b->nameBuckets)) return "buckets";
        if (!Elements()) return "elements";
        if (!Attributes()) return "attributes";
        return nullptr;
    }

private:
    // Only the start of a text has to lie in the data area, because the zero byte behind the area
    // ends even the last one.
    bool Text(uint32_t offset) const { return m_poolStart + offset < m_b->dataSize; }
    // The whole 12-byte entry must fit, and the word at its byte 8 must be a valid pool offset.
    // Entry 5 covers bytes 60 to 71 of the name table.
    bool Name(uint32_t index) const {
        const uint64_t at = uint64_t(m_b->names - m_b->data) + uint64_t(index) * XDB_NAME_ENTRY_SIZE;
        return Inside(at, XDB_NAME_ENTRY_SIZE, m_b->dataSize) &&
               Text(platform::LoadU32LE(m_b->names + size_t(index) * 12 + 8));
    }
    // The word at byte 8 of a document is an element index, so a pack with documents must also
    // have elements.
    bool Documents() const {
        for (uint32_t i = 0; i < m_b->docCount; ++i)
            if (platform::LoadU32LE(m_b->docs + size_t(i) * XDB_DOC_ENTRY_SIZE + 8) >= m_b->elemCount)
                return false;
        return true;
    }
    bool Buckets(const uint8_t* table) const {
        const uint64_t listStart = uint64_t(m_b->bucketIndex - m_b->data);
        for (uint32_t k = 0; k < XDB_BUCKET_COUNT; ++k) {
            const uint32_t count = platform::LoadU32LE(table + k * 8);
            const uint32_t first = platform::LoadU32LE(table + k * 8 + 4);
            // An empty bucket may hold any start value, so readers must test the count before
            // using it.
            if (count == 0) continue;
            // Start and count are in 4-byte entries: start 10 with count 3 covers bytes 40 to 51
            // of the list. The 64-bit arithmetic keeps large values from wrapping back into range.
            if (!Inside(listStart + uint64_t(first) * 4, uint64_t(count) * 4, m_b->dataSize)) return false;
            for (uint32_t j = 0; j < count; ++j)
                if (platform::LoadU32LE(m_b->bucketIndex + (size_t(first) + j) * 4) >= m_b->docCount)
                    return false;
        }
        return true;
    }
    // Children form one consecutive run after their parent, linked in order and ended by -1;
    // no element has two parents. Sibling links only ever point forward, so every walk ends.
    bool Elements() const {
        // One mark per element, set when a parent claims it. Since a second claim fails at once,
        // the child loops together visit an element at most once, whatever counts the records
        // declare.
        std::vector<uint8_t> hasParent(m_b->elemCount, 0);
        for (uint32_t i = 0; i < m_b->elemCount; ++i) {
            const uint8_t* e = ElemEntry(m_b, i);
            if (!Name(ElemName(e))) return false;
            if (ElemText(e) != kNone && !Text(ElemText(e))) return false;
            // A sibling link may only name the very next element; the line after this stops the
            // last element from linking past the table.
            if (ElemNext(e) != kNone && ElemNext(e) != i + 1) return false;
            if (ElemNext(e) != kNone && ElemNext(e) >= m_b->elemCount) return false;
            const uint32_t children = ElemChildCount(e);
            // With a count of zero the first-child field goes unchecked, so readers must look at
            // the count before following it. The attribute fields below work the same way.
            if (children != 0) {
                const uint32_t first = ElemFirstChild(e);
                // A first child after its parent rules out cycles. In a table of 10, element 2 may
                // have two children from 8 on, but three would need 11 entries and are refused.
                if (first <= i || uint64_t(first) + children > m_b->elemCount) return false;
                for (uint32_t k = 0; k < children; ++k) {
                    const uint32_t child = first + k;
                    if (hasParent[child]) return false;
                    hasParent[child] = 1;
                    const uint32_t next = ElemNext(ElemEntry(m_b, child));
                    // Three children at 5, 6 and 7 must carry the links 6, 7 and kNone, so walking
                    // by link and walking by count visit the same elements.
                    if (next != (k + 1 == children ? kNone : child + 1)) return false;
                }
            }
            const uint32_t attrs = ElemAttrCount(e);
            if (attrs != 0) {
                const uint32_t first = ElemFirstAttr(e);
                if (uint64_t(first) + attrs > m_b->attrCount) return false;
                for (uint32_t k = 0; k < attrs; ++k) {
                    // Only the links of the run are compared here; Attributes() checks names and
                    // values.
                    const uint32_t next = AttrNext(AttrEntry(m_b, first + k));
                    if (next != (k + 1 == attrs ? kNone : first + k + 1)) return false;
                }
            }
        }
        return true;
    }
    // Goes through the whole table, so attributes that no element refers to must be valid too.
    bool Attributes() const {
        for (uint32_t i = 0; i < m_b->attrCount; ++i) {
            const uint8_t* a = AttrEntry(m_b, i);
            if (!Name(AttrName(a)) || !Text(AttrValue(a))) return false;
            if (AttrNext(a) != kNone && (AttrNext(a) != i + 1 || AttrNext(a) >= m_b->attrCount)) return false;
        }
        return true;
    }

    const XdbPackBlock* m_b;
    uint64_t m_poolStart;
};

// The most a compressed payload may claim to expand, as a multiple of its stored size. zlib
// reaches a little over 1000 to 1, but only on long runs of one byte: the tables of a pack
// (records of indices over a pool of distinct texts) deflate 3 to 10 to 1. A payload that
// claims more is padding, and believing it would let a small file take a great deal of memory
// and time before anything in it was checked.
constexpr uint64_t kMaxInflateRatio = 64;

// Closes the file on every way out of LoadFile, so its error returns only have to free memory.
class FileCloser {
public:
    explicit FileCloser(std::FILE* file) : m_file(file) {}
    ~FileCloser() {
        if (m_file) std::fclose(m_file);
    }

private:
    std::FILE* m_file;
};

bool ReadExact(std::FILE* file, void* into, size_t size) {
    return std::fread(into, 1, size, file) == size;
}

// Returns 0 when the file merely ended early, which tells truncation from a read error in the log.
// A read error with no errno is reported as EIO.
int FileError(std::FILE* file) {
    return std::ferror(file) ? ErrorCode(errno ? errno : EIO) : 0;
}

}  // namespace

// Checks the header and the declared sizes before allocating, then fills the block by a plain read
// or by inflating, runs Checker on it and only then adds it to the set. A failure is logged, frees
// what was allocated and returns null. On success the set owns the block, so callers release it
// with XdbUnloadPack, not free.
XdbPackBlock* LoadFile(const char* path) {
    if (path == nullptr) path = "";
    // Cleared so that a value left by an earlier call is not logged as the cause of this failure.
    errno = 0;
    std::FILE* file = platform::OpenFile(path, "rb");
    if (file == nullptr) {
        Log("Xdb: Can't open file '%s' (Code:%d)\n", path, ErrorCode(errno ? errno : ENOENT));
        return nullptr;
    }
    FileCloser closer(file);
    uint8_t head[XDB_HEADER_SIZE_V100];
    if (!ReadExact(file, head, 4)) {
        Log("Xdb: Read Magic error in file '%s' (Code:%d)\n", path, FileError(file));
        return nullptr;
    }
    if (platform::LoadU32LE(head) != XDB_MAGIC) {
        Log("Xdb: Invalid Magic in file '%s'", path);
        return nullptr;
    }
    if (!ReadExact(file, head + 4, 4)) {
        Log("Xdb: Read Version error in file '%s' (Code:%d)\n", path, FileError(file));
        return nullptr;
    }
    const uint32_t version = platform::LoadU32LE(head + 4);
    if (version != XDB_VERSION_PLAIN && version != XDB_VERSION_PACKED) {
        Log("Xdb: Invalid Version number in file '%s' (%08x)\n", path, version);
        return nullptr;
    }
    const uint32_t headSize = version == XDB_VERSION_PLAIN ? XDB_HEADER_SIZE_V0 : XDB_HEADER_SIZE_V100;
    // The header length is known only once the version has been read, so the file is rewound and
    // the 80 or 84 bytes are read in one go.
    if (std::fseek(file, 0, SEEK_SET) != 0 || !ReadExact(file, head, headSize)) {
        Log("Xdb: Read Head error in file '%s' (Code:%d)\n", path, FileError(file));
        return nullptr;
    }
    const Header h = ParseHeader(head, version == XDB_VERSION_PACKED);
    if (const char* what = CheckLayout(h)) {
        Log("Xdb: Invalid table layout in file '%s' (%s)\n", path, what);
        return nullptr;
    }
    // The payload must be in the file, and a compressed one cannot claim to expand beyond
    // what a pack's tables do: a lying size never leads to a large allocation.
    const long here = std::ftell(file);
    // Stays 0 if the file position or end cannot be found, and the size test below then refuses
    // the file.
    uint64_t remaining = 0;
    if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        if (end >= here) remaining = uint64_t(end - here);
        // Returns to the first payload byte, where the reads below continue.
        std::fseek(file, here, SEEK_SET);
    }
    // A compressed payload of 1000 bytes may declare at most 64000 bytes of data. Plain payloads
    // skip the ratio test because their sizes are equal.
    if (h.storedSize > remaining ||
        (h.storedSize != h.dataSize && uint64_t(h.storedSize) * kMaxInflateRatio < h.dataSize)) {
        Log("Xdb: Invalid Data size in file '%s'\n", path);
        return nullptr;
    }
    XdbPackBlock* block = BuildBlock(h);
    if (block == nullptr) {
        Log("Xdb: Out of memory loading file '%s'\n", path);
        return nullptr;
    }
    if (h.storedSize == h.dataSize) {
        const size_t got = std::fread(block->data, 1, h.dataSize, file);
        if (got != h.dataSize) {
            if (std::ferror(file))
                Log("Xdb: Read Data error in file '%s' (Code:%d)\n", path, FileError(file));
            else
                Log("Xdb: Invalid Data size in file '%s'\n", path);
            std::free(block);
            return nullptr;
        }
    } else {
        uint8_t* packed = static_cast<uint8_t*>(std::malloc(h.storedSize ? h.storedSize : 1));
        if (packed == nullptr) {
            Log("Xdb: Out of memory loading file '%s'\n", path);
            std::free(block);
            return nullptr;
        }
        const size_t got = std::fread(packed, 1, h.storedSize, file);
        if (got != h.storedSize) {
            if (std::ferror(file))
                Log("Xdb: Read Data error in file '%s' (Code:%d)\n", path, FileError(file));
            else
                Log("Xdb: Invalid Data size in file '%s'\n", path);
            std::free(packed);
            std::free(block);
            return nullptr;
        }
        z_stream stream;
        // Zeroed allocator fields make zlib use its default memory functions.
        std::memset(&stream, 0, sizeof(stream));
        int result = inflateInit(&stream);
        if (result == Z_OK) {
            stream.next_in = packed;
            stream.avail_in = h.storedSize;
            stream.next_out = block->data;
            // The output limit is the data area itself, so a longer stream cannot run on into the
            // handle words behind it.
            stream.avail_out = h.dataSize;
            result = inflate(&stream, Z_SYNC_FLUSH);
            // The whole data area must be filled: a short stream would leave it undefined.
            if (result == Z_OK && stream.avail_out != 0) result = Z_BUF_ERROR;
            inflateEnd(&stream);
        }
        std::free(packed);
        if (result != Z_OK) {
            Log("Xdb: Decompress data error in file '%s' (Code:%d)\n", path, result);
            std::free(block);
            return nullptr;
        }
    }
    // Has to wait until the payload is in place, since it reads the records themselves.
    if (const char* what = Checker(block).Run()) {
        Log("Xdb: Invalid table layout in file '%s' (%s)\n", path, what);
        std::free(block);
        return nullptr;
    }
    // Comes last because other threads can reach a block as soon as it is in the set.
    AddToSet(block);
    return block;
}

// Copies the payload into a new block, so the image is no longer needed once this returns. Images
// of 84 bytes or fewer, and null ones, are refused without a log message.
XdbPackBlock* LoadMemory(const void* image, uint32_t size) {
    if (image == nullptr || size <= XDB_HEADER_SIZE_V100) return nullptr;
    const uint8_t* bytes = static_cast<const uint8_t*>(image);
    if (platform::LoadU32LE(bytes) != XDB_MAGIC) {
        Log("Xdb: Invalid xdb magic\n");
        return nullptr;
    }
    const Header h = ParseHeader(bytes, true);
    // The test above keeps this subtraction from wrapping. The payload is copied as it is, so an
    // image of 1084 bytes must declare exactly 1000 bytes of data.
    if (h.dataSize != size - XDB_HEADER_SIZE_V100) {
        Log("Xdb: Invalid xdb size '%d' in memroy\n", int(size));
        return nullptr;
    }
    if (const char* what = CheckLayout(h)) {
        Log("Xdb: Invalid table layout in memory (%s)\n", what);
        return nullptr;
    }
    XdbPackBlock* block = BuildBlock(h);
    if (block == nullptr) {
        Log("Xdb: Out of memory loading a pack from memory\n");
        return nullptr;
    }
    std::memcpy(block->data, bytes + XDB_HEADER_SIZE_V100, h.dataSize);
    if (const char* what = Checker(block).Run()) {
        Log("Xdb: Invalid table layout in memory (%s)\n", what);
        std::free(block);
        return nullptr;
    }
    AddToSet(block);
    return block;
}

// Takes the mutex itself, so the caller must not hold it. From here on the block belongs to the
// set and is freed by an unload call or by the LoaderState destructor.
void AddToSet(XdbPackBlock* block) {
    LoaderState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.packs.insert(block);
}

}  // namespace xdb

// Handles and texts taken from the pack point into its block and must not be used after this.
void XdbUnloadPack(XdbPackBlock* block) {
    if (block == nullptr) return;
    xdb::LoaderState& state = xdb::State();
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Whoever erases the entry frees the block, so of two threads unloading the same pack only
        // one gets found == true.
        found = state.packs.erase(block) != 0;
    }
    // A block this library does not hold is left alone rather than freed twice.
    if (found) std::free(block);
}

void XdbUnloadAllPacks() {
    xdb::LoaderState& state = xdb::State();
    xdb::PackSet packs;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Swapping the set out keeps the lock short, as the frees happen after it is released. A
        // pack that the worker adds meanwhile lands in the emptied set and stays loaded.
        packs.swap(state.packs);
    }
    for (XdbPackBlock* block : packs) std::free(block);
}

size_t XdbLoadedPackCount() {
    xdb::LoaderState& state = xdb::State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.packs.size();
}
