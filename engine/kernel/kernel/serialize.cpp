/*
 * Packs a series of objects into one buffer and reads them back. Save lists an object and measures
 * it by running its Serialize in a counting mode; Pack then writes a header and runs Serialize
 * again to copy the bytes. Unpack checks a pack and lists its images, from which Load fills
 * objects, again with a counting pass before the real one. The lists of all serializers draw their
 * records from one registry of fixed size, which must be created first. The extended serializer
 * keeps this course but stores counts and sizes in the narrowest fields that hold them.
 */
#include "kernel/serialize.h"

#include <cstring>
#include <new>

#include "Common/OrvoHeap.h"
#include "common/ORVO_KernelReport.h"
#include "platform/ByteOrder.h"

namespace {

// The same eight bytes open a plain pack and sit in each object, where CheckKey uses them to
// notice overwritten memory or a wrong pointer.
const char kSerialKey[8] = {'_', 'S', 'E', 'R', 'I', 'A', 'L', '\0'};

CSerializeSystem* g_pSerializeSystem = nullptr;

// A little-endian field of one, two or four bytes.
uint32_t FieldAt(platform::ByteReader& in, size_t offset, unsigned width) {
    return width == 1 ? in.U8At(offset) : width == 2 ? in.U16At(offset) : in.U32At(offset);
}

void WriteField(platform::ByteWriter& out, uint32_t value, unsigned width) {
    if (width == 1) {
        out.WriteU8(uint8_t(value));
    } else if (width == 2) {
        out.WriteU16(uint16_t(value));
    } else {
        out.WriteU32(value);
    }
}

// Width codes: 0 one byte, 1 two bytes, 2 four bytes.
const unsigned kWidthBytes[3] = {1, 2, 4};

// The largest value for each code is 255 for 0 and 65535 for 1; 65536 already needs code 2.
uint8_t WidthCode(uint32_t value) {
    return value < 256u ? 0 : value < 65536u ? 1 : 2;
}

}  // namespace

// One serializer's entries, chained through the registry's shared records: head and tail are
// record indices, -1 when the list is empty, and each record's m_nNext leads to the next entry.
struct CSerialEntryList {
    int32_t head;
    int32_t tail;
    unsigned count;
};

// ---------------------------------------------------------------------------------------------
// Registry

CSerializeSystem::CSerializeSystem() : m_nFreeHead(0), m_nFree(RECORD_COUNT) {
    // Chains the records into one free list, 0 to 1 and so on, ended by -1. A pool index of -1
    // marks a record as free; a taken record holds its own index.
    for (int32_t i = 0; i < RECORD_COUNT; ++i)
        m_records[i] = CSerialInfo{-1, nullptr, 0, i + 1 < RECORD_COUNT ? i + 1 : -1};
}

// Has to run before the first serializer is constructed, as that constructor checks for the
// registry. False when the registry already exists.
bool CSerializeSystem::Create() {
    if (g_pSerializeSystem != nullptr) return false;
    void* memory = OrvoMem_Alloc(int(sizeof(CSerializeSystem)));
    ORVO_KERNEL_CHECK(memory != nullptr);
    g_pSerializeSystem = new (memory) CSerializeSystem();
    return true;
}

void CSerializeSystem::Destroy() {
    if (g_pSerializeSystem == nullptr) return;
    g_pSerializeSystem->~CSerializeSystem();
    OrvoMem_Free(g_pSerializeSystem);
    g_pSerializeSystem = nullptr;
}

CSerializeSystem* CSerializeSystem::GetSingletonPtr() {
    return g_pSerializeSystem;
}

CSerializeSystem& CSerializeSystem::GetSingleton() {
    ORVO_KERNEL_CHECK(g_pSerializeSystem != nullptr);
    return *g_pSerializeSystem;
}

CSerialInfo* CSerializeSystem::Take() {
    if (m_nFreeHead < 0) return nullptr;
    CSerialInfo* record = &m_records[m_nFreeHead];
    record->m_nPoolIndex = m_nFreeHead;
    m_nFreeHead = record->m_nNext;
    record->m_nNext = -1;
    record->m_pData = nullptr;
    record->m_nSize = 0;
    --m_nFree;
    return record;
}

void CSerializeSystem::GiveBack(CSerialInfo* record) {
    ORVO_KERNEL_CHECK(record != nullptr && record >= m_records && record < m_records + RECORD_COUNT);
    // Fails for a record given back twice, since a free record's index is -1; otherwise the free
    // list would hold the record twice.
    ORVO_KERNEL_CHECK(record->m_nPoolIndex == int32_t(record - m_records));
    record->m_nPoolIndex = -1;
    record->m_pData = nullptr;
    record->m_nSize = 0;
    record->m_nNext = m_nFreeHead;
    m_nFreeHead = int32_t(record - m_records);
    ++m_nFree;
}

CSerialInfo* CSerializeSystem::Record(int32_t index) {
    ORVO_KERNEL_CHECK(index >= 0 && index < RECORD_COUNT && m_records[index].m_nPoolIndex == index);
    return &m_records[index];
}

// ---------------------------------------------------------------------------------------------
// Objects

ORVO_CSerialObject::ORVO_CSerialObject() : m_pSerializer(nullptr) {
    std::memcpy(m_szKey, kSerialKey, sizeof(m_szKey));
}

ORVO_CSerialObject::~ORVO_CSerialObject() {}

unsigned ORVO_CSerialObject::SelfSize() {
    return sizeof(ORVO_CSerialObject);
}

void ORVO_CSerialObject::CheckKey() const {
    ORVO_KERNEL_CHECK(std::memcmp(m_szKey, kSerialKey, sizeof(m_szKey)) == 0);
}

bool ORVO_CSerialObject::Serialize() {
    CheckKey();
    // The default image is the object's memory behind its ORVO_CSerialObject part, byte for byte.
    // If that part takes 24 bytes and SelfSize returns 40, 16 bytes are written. A pointer member
    // is therefore stored as an address, without what it points to.
    const unsigned size = SelfSize();
    const unsigned image =
        size > sizeof(ORVO_CSerialObject) ? size - unsigned(sizeof(ORVO_CSerialObject)) : 0;
    return Write(reinterpret_cast<const uint8_t*>(this) + sizeof(ORVO_CSerialObject), image);
}

bool ORVO_CSerialObject::Unserialize() {
    CheckKey();
    // The base part is left out here as well, so loading does not overwrite the key or the
    // serializer pointer.
    const unsigned size = SelfSize();
    const unsigned image =
        size > sizeof(ORVO_CSerialObject) ? size - unsigned(sizeof(ORVO_CSerialObject)) : 0;
    return Read(reinterpret_cast<uint8_t*>(this) + sizeof(ORVO_CSerialObject), image);
}

bool ORVO_CSerialObject::Write(const void* source, unsigned length) {
    // Save, Load and SerializeAll set the serializer; an object that has been through none of them
    // fails here.
    ORVO_KERNEL_CHECK(m_pSerializer != nullptr);
    return m_pSerializer->Write(source, length);
}

bool ORVO_CSerialObject::Read(void* destination, unsigned length) {
    ORVO_KERNEL_CHECK(m_pSerializer != nullptr);
    return m_pSerializer->Read(destination, length);
}

// ---------------------------------------------------------------------------------------------
// Serializer

ORVO_CSerialize::ORVO_CSerialize()
    : m_pList(nullptr),
      m_pBase(nullptr),
      m_pCursor(nullptr),
      m_bCounting(false),
      m_nCounted(0),
      m_pLimit(nullptr) {
    CSerializeSystem::GetSingleton();
    m_pList = static_cast<CSerialEntryList*>(OrvoMem_Alloc(int(sizeof(CSerialEntryList))));
    ORVO_KERNEL_CHECK(m_pList != nullptr);
    *m_pList = CSerialEntryList{-1, -1, 0};
}

ORVO_CSerialize::~ORVO_CSerialize() {
    // Records still listed go back to the pool: a serializer destroyed without Clear must
    // not leak them (the pool is shared and small).
    if (m_pList != nullptr && m_pList->count != 0 && CSerializeSystem::GetSingletonPtr() != nullptr)
        ORVO_CSerialize::Clear();
    Release();
}

void ORVO_CSerialize::Release() {
    OrvoMem_Free(m_pList);
    m_pList = nullptr;
}

unsigned ORVO_CSerialize::GetEntryCount() const {
    return m_pList ? m_pList->count : 0;
}

unsigned ORVO_CSerialize::FreeRecords() {
    return CSerializeSystem::GetSingleton().FreeCount();
}

// The record keeps the pointer, not a copy of the data: a saved object must live until Pack, and
// an unpacked buffer until the last Load.
void ORVO_CSerialize::AppendEntry(const void* data, uint32_t size) {
    ORVO_KERNEL_CHECK(m_pList != nullptr);
    CSerializeSystem& registry = CSerializeSystem::GetSingleton();
    CSerialInfo* record = registry.Take();
    ORVO_KERNEL_CHECK(record != nullptr);
    record->m_pData = data;
    record->m_nSize = size;
    if (m_pList->tail < 0)
        m_pList->head = record->m_nPoolIndex;
    else
        registry.Record(m_pList->tail)->m_nNext = record->m_nPoolIndex;
    m_pList->tail = record->m_nPoolIndex;
    ++m_pList->count;
}

bool ORVO_CSerialize::EntryAt(unsigned index, const void*& data, uint32_t& size) const {
    if (m_pList == nullptr || index >= m_pList->count) return false;
    CSerializeSystem& registry = CSerializeSystem::GetSingleton();
    int32_t at = m_pList->head;
    for (unsigned i = 0; i < index; ++i) at = registry.Record(at)->m_nNext;
    const CSerialInfo* record = registry.Record(at);
    data = record->m_pData;
    size = record->m_nSize;
    return true;
}

void ORVO_CSerialize::Clear() {
    ORVO_KERNEL_CHECK(m_pList != nullptr);
    if (m_pList->count != 0) {
        CSerializeSystem& registry = CSerializeSystem::GetSingleton();
        int32_t at = m_pList->head;
        while (at >= 0) {
            CSerialInfo* record = registry.Record(at);
            // Read before GiveBack, which uses m_nNext for the free list.
            at = record->m_nNext;
            registry.GiveBack(record);
            --m_pList->count;
        }
    }
    ORVO_KERNEL_CHECK(m_pList->count == 0);
    m_pList->head = m_pList->tail = -1;
}

bool ORVO_CSerialize::Write(const void* source, unsigned length) {
    if (source == nullptr) return false;
    // The counting pass adds up the lengths and copies nothing, so one Serialize serves both to
    // measure an object and to write it.
    if (m_bCounting) {
        m_nCounted += length;
        return true;
    }
    // Fails when neither Pack nor Load has set the cursor; both place it behind m_pBase.
    ORVO_KERNEL_CHECK(m_pCursor > m_pBase);
    ORVO_KERNEL_CHECK(length <= size_t(m_pLimit - m_pCursor));
    std::memcpy(m_pCursor, source, length);
    m_pCursor += length;
    return true;
}

bool ORVO_CSerialize::Read(void* destination, unsigned length) {
    if (destination == nullptr) return false;
    // The destination stays unchanged in the counting pass, so the lengths an Unserialize asks for
    // must not depend on bytes it has just read.
    if (m_bCounting) {
        m_nCounted += length;
        return true;
    }
    ORVO_KERNEL_CHECK(m_pCursor > m_pBase);
    ORVO_KERNEL_CHECK(length <= size_t(m_pLimit - m_pCursor));
    std::memcpy(destination, m_pCursor, length);
    m_pCursor += length;
    return true;
}

// Measures the object and lists it, but stores none of its bytes yet. Pack takes the contents as
// they are then, while the size must still be the one counted here. An object that fails to
// serialize is not listed.
bool ORVO_CSerialize::Save(ORVO_CSerialObject* object) {
    if (object == nullptr) return false;
    ORVO_KERNEL_CHECK(m_pList != nullptr);
    object->m_pSerializer = this;
    m_bCounting = true;
    m_nCounted = 0;
    const bool ok = object->Serialize();
    m_bCounting = false;
    if (!ok) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Save - can't serialize object.\n");
        return false;
    }
    if (m_nCounted == 0) ORVO_KernelPrint("ORVO: ORVO_CSerialize::Save - serialize empty object.\n");
    AppendEntry(object, m_nCounted);
    return true;
}

unsigned ORVO_CSerialize::CalculateSize() {
    if (m_pList == nullptr || m_pList->count == 0) return 0;
    CSerializeSystem& registry = CSerializeSystem::GetSingleton();
    // 16 bytes of header, then a 4-byte end offset and the image for each entry: images of 10 and
    // 6 bytes give 16 + 14 + 10 = 40.
    unsigned size = 16;
    for (int32_t at = m_pList->head; at >= 0;) {
        const CSerialInfo* record = registry.Record(at);
        size += 4 + record->m_nSize;
        at = record->m_nNext;
    }
    return size;
}

void ORVO_CSerialize::SerializeAll() {
    CSerializeSystem& registry = CSerializeSystem::GetSingleton();
    for (int32_t at = m_pList->head; at >= 0;) {
        const CSerialInfo* record = registry.Record(at);
        at = record->m_nNext;
        ORVO_CSerialObject* object = static_cast<ORVO_CSerialObject*>(const_cast<void*>(record->m_pData));
        // The object may have been saved into another serializer since.
        object->m_pSerializer = this;
        ORVO_KERNEL_CHECK(object->Serialize());
    }
}

// The layout is the key, the count, the start of the data, one end offset per object and then the
// images without gaps. For images of 10 and 6 bytes the data starts at 24 and the ends are 34 and
// 40. The length must equal CalculateSize exactly; a larger buffer fails as well.
bool ORVO_CSerialize::Pack(void* buffer, unsigned length) {
    if (buffer == nullptr || length == 0) return false;
    if (GetEntryCount() == 0) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Pack - not save any serial object.\n");
        return false;
    }
    // The length is checked before anything is written, so a short buffer is never overrun.
    ORVO_KERNEL_CHECK(length == CalculateSize());
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const unsigned count = m_pList->count;
    const uint32_t dataStart = 16 + 4 * count;
    platform::ByteWriter header(out, length);
    header.WriteBytes(kSerialKey, 8);
    header.WriteU32(count);
    header.WriteU32(dataStart);
    CSerializeSystem& registry = CSerializeSystem::GetSingleton();
    uint32_t end = dataStart;
    for (int32_t at = m_pList->head; at >= 0;) {
        const CSerialInfo* record = registry.Record(at);
        end += record->m_nSize;
        header.WriteU32(end);
        at = record->m_nNext;
    }
    ORVO_KERNEL_CHECK(header.Ok() && header.Position() == dataStart);
    ORVO_KERNEL_CHECK(end == length);
    m_pBase = out;
    m_pCursor = out + dataStart;
    m_pLimit = out + length;
    SerializeAll();
    // Catches objects that together wrote fewer bytes than were counted in Save; too many fail
    // earlier, at the limit in Write.
    ORVO_KERNEL_CHECK(m_pCursor == out + length);
    return true;
}

// Returns the number of entries, or 0 for a refused pack, which leaves the list empty. The entries
// point into the pack, and bytes behind the last end offset are accepted.
unsigned ORVO_CSerialize::Unpack(const void* pack, unsigned length) {
    // Earlier entries go back first, so their records count as free in the test below.
    Clear();
    if (pack == nullptr) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(pack);
    m_pBase = const_cast<uint8_t*>(in);
    if (length < 16) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(truncated).\n");
        return 0;
    }
    if (std::memcmp(in, kSerialKey, 8) != 0) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(error key).\n");
        return 0;
    }
    platform::ByteReader fields(in, length);
    const uint32_t count = fields.U32At(8);
    if (count == 0) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(no object).\n");
        return 0;
    }
    const uint32_t dataStart = fields.U32At(12);
    // Computed in 64 bits because the product can wrap in 32: a count of 0x40000000 would give 16
    // + 0, and a pack with a data start of 16 would pass.
    if (uint64_t(dataStart) != 16 + 4 * uint64_t(count)) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(bad format)[0].\n");
        return 0;
    }
    // A lying count must not exhaust the shared pool (which would be fatal).
    if (count > FreeRecords()) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(too many objects)[%u].\n", count);
        return 0;
    }
    // The whole offset table must lie inside the pack before the loop reads it.
    if (dataStart > length) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(truncated).\n");
        return 0;
    }
    uint32_t previous = dataStart;
    for (uint32_t i = 1; i <= count; ++i) {
        const uint32_t end = fields.U32At(16 + 4 * size_t(i - 1));
        // A smaller end would make the subtraction below wrap to a huge size. An equal end is an
        // empty image and is allowed.
        if (end < previous) {
            ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(bad format)[%d].\n", int(i));
            Clear();
            return 0;
        }
        if (end > length) {
            ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(truncated).\n");
            Clear();
            return 0;
        }
        AppendEntry(in + previous, end - previous);
        previous = end;
    }
    return count;
}

// Runs Unserialize twice. The first pass counts the bytes it asks for without copying any, so an
// entry that is too small is refused before Read changes the object; the second pass copies.
// Entries can be loaded in any order and more than once.
bool ORVO_CSerialize::Load(unsigned index, ORVO_CSerialObject* object) {
    ORVO_KERNEL_CHECK(m_pList != nullptr);
    if (object == nullptr) return false;
    object->m_pSerializer = this;
    if (index >= m_pList->count) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Load - only %d objects in pack.\n", int(m_pList->count));
        return false;
    }
    m_bCounting = true;
    m_nCounted = 0;
    const bool ok = object->Unserialize();
    m_bCounting = false;
    if (!ok) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Load - can't unserialize object.\n");
        return false;
    }
    if (m_nCounted == 0) ORVO_KernelPrint("ORVO: ORVO_CSerialize::Load - unserialize empty object.\n");
    const void* data = nullptr;
    uint32_t size = 0;
    EntryAt(index, data, size);
    // Asking for less than the entry holds is reported but accepted, and the remaining bytes are
    // ignored.
    if (m_nCounted < size) ORVO_KernelPrint("ORVO: ORVO_CSerialize::Load - unserialize incompletely.\n");
    if (m_nCounted > size) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Load - not enough data to unserialize.\n");
        return false;
    }
    // Cursor and limit enclose this one entry, so the second pass cannot read into the next image.
    m_pCursor = static_cast<uint8_t*>(const_cast<void*>(data));
    m_pLimit = m_pCursor + size;
    // An entry of an unpacked pack always lies after the pack's first byte.
    if (m_pBase == nullptr || m_pBase >= m_pCursor) m_pBase = m_pCursor - 1;
    ORVO_KERNEL_CHECK(object->Unserialize());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Extended serializer

ORVO_CSerializeX::ORVO_CSerializeX() : m_nCountWidth(0), m_nSizeWidth(0) {}

ORVO_CSerializeX::~ORVO_CSerializeX() {}

// One width serves all size fields, so it only grows: sizes of 10 and 300 make both fields two
// bytes wide. m_nCounted still holds this object's size from the base Save.
bool ORVO_CSerializeX::Save(ORVO_CSerialObject* object) {
    if (!ORVO_CSerialize::Save(object)) return false;
    const uint8_t size = WidthCode(m_nCounted);
    const uint8_t count = WidthCode(m_pList->count);
    if (size > m_nSizeWidth) m_nSizeWidth = size;
    if (count > m_nCountWidth) m_nCountWidth = count;
    return true;
}

unsigned ORVO_CSerializeX::CalculateSize() {
    const unsigned base = ORVO_CSerialize::CalculateSize();
    if (base == 0) return 0;
    // Bytes saved against the plain layout, by width code. The 16-byte header shrinks to a flag
    // byte and a count of 1, 2 or 4 bytes, and each 4-byte offset to a size field of 1, 2 or 4.
    // Images of 10 and 6 bytes take 40 - 14 - 2 * 3 = 20.
    const unsigned headerSaving[3] = {14, 13, 11};
    const unsigned sizeSaving[3] = {3, 2, 0};
    return base - headerSaving[m_nCountWidth] - m_pList->count * sizeSaving[m_nSizeWidth];
}

bool ORVO_CSerializeX::Pack(void* buffer, unsigned length) {
    if (buffer == nullptr || length == 0) return false;
    if (GetEntryCount() == 0) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Pack - not save any serial object.\n");
        return false;
    }
    ORVO_KERNEL_CHECK(length == CalculateSize());
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const unsigned countBytes = kWidthBytes[m_nCountWidth];
    const unsigned sizeBytes = kWidthBytes[m_nSizeWidth];
    platform::ByteWriter header(out, length);
    // The count's code goes into the high four bits and the sizes' code into the low four: 300
    // objects with images below 256 bytes give 0x10.
    header.WriteU8(uint8_t(m_nCountWidth * 16 + m_nSizeWidth));
    WriteField(header, m_pList->count, countBytes);
    CSerializeSystem& registry = CSerializeSystem::GetSingleton();
    // Sizes are stored here, not end offsets, so small images keep one-byte fields however long
    // the pack grows.
    for (int32_t index = m_pList->head; index >= 0;) {
        const CSerialInfo* record = registry.Record(index);
        WriteField(header, record->m_nSize, sizeBytes);
        index = record->m_nNext;
    }
    ORVO_KERNEL_CHECK(header.Ok());
    m_pBase = out;
    m_pCursor = out + header.Position();
    m_pLimit = out + length;
    SerializeAll();
    ORVO_KERNEL_CHECK(m_pCursor == out + length);
    return true;
}

unsigned ORVO_CSerializeX::Unpack(const void* pack, unsigned length) {
    Clear();
    if (pack == nullptr) return 0;
    const uint8_t* in = static_cast<const uint8_t*>(pack);
    m_pBase = const_cast<uint8_t*>(in);
    if (length < 1) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(truncated).\n");
        return 0;
    }
    const uint8_t flags = in[0];
    // Both codes must lie between 0 and 2, because they index kWidthBytes below.
    if (flags >= 0x30 || (flags & 0x0F) > 2) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(error flag).\n");
        return 0;
    }
    const uint8_t countCode = flags >> 4;
    const uint8_t sizeCode = flags & 0x0F;
    const unsigned countBytes = kWidthBytes[countCode];
    const unsigned sizeBytes = kWidthBytes[sizeCode];
    if (uint64_t(1) + countBytes > length) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(truncated).\n");
        return 0;
    }
    platform::ByteReader fields(in, length);
    const uint32_t count = FieldAt(fields, 1, countBytes);
    // A count stored wider than it needs is a damaged pack, refused like any other.
    if (WidthCode(count) != countCode && count != 0) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(bad count).\n");
        return 0;
    }
    if (count == 0) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(no object).\n");
        return 0;
    }
    if (count > FreeRecords()) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(too many objects)[%u].\n", count);
        return 0;
    }
    const uint64_t tableEnd = uint64_t(1) + countBytes + uint64_t(count) * sizeBytes;
    if (tableEnd > length) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(truncated).\n");
        return 0;
    }
    // The sizes are summed in 64 bits, so the sum does not wrap, and checked before anything is
    // appended; a refusal here leaves no entries to give back.
    uint64_t total = tableEnd;
    for (uint32_t i = 0; i < count; ++i)
        total += FieldAt(fields, 1 + countBytes + size_t(i) * sizeBytes, sizeBytes);
    if (total > length) {
        ORVO_KernelPrint("ORVO: ORVO_CSerialize::Unpack - invalid pack(truncated).\n");
        return 0;
    }
    // Each image starts where the one before it ends. With two one-byte sizes of 10 and 6, the
    // table ends at 4 and the images start at 4 and 14.
    const uint8_t* image = in + tableEnd;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t size = FieldAt(fields, 1 + countBytes + size_t(i) * sizeBytes, sizeBytes);
        AppendEntry(image, size);
        image += size;
    }
    // Stored last: Clear has set both to 0, and a refused pack leaves them so.
    m_nCountWidth = countCode;
    m_nSizeWidth = sizeCode;
    return count;
}

// The widths go with the entries, since Save does not narrow them and would otherwise carry an old
// width into the next pack.
void ORVO_CSerializeX::Clear() {
    ORVO_CSerialize::Clear();
    m_nCountWidth = 0;
    m_nSizeWidth = 0;
}
