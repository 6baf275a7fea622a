#pragma once

// Object serialisation: a group of objects turned into one byte block (a pack) and read back.
//
// Objects derive from ORVO_CSerialObject. By default an object's image is the raw bytes of the
// members that follow the base part, up to SelfSize(); a class with pointers, padding or
// anything else that must not travel as raw memory writes and reads its own fields through
// Write and Read instead.
//
// A serializer collects objects with Save, sizes the pack with CalculateSize and writes it with
// Pack (the objects are read when Pack runs, so they must stay alive and keep their image size
// until then). On the other side Unpack splits a pack into entries, which point into the
// caller's pack, and Load fills objects from them.
//
// Two pack formats: ORVO_CSerialize writes the keyed format
//     "_SERIAL\0", N, data start (16 + 4N), N end offsets, the images   (32-bit little-endian)
// and ORVO_CSerializeX the compact one
//     flags (count width code * 16 + size width code), N, N image sizes, the images
// with widths of 1, 2 or 4 bytes (codes 0, 1, 2), the smallest that fit.
//
// Entries come from one registry pool of CSerializeSystem::RECORD_COUNT records shared by all
// serializers. Soft refusals print an "ORVO: " line and give false or 0; broken invariants are
// fatal errors of the kernel.

#include <cstdint>

#include "common/ORVO_Export.h"

class ORVO_CSerialize;
struct CSerialEntryList;

// Unpack without a known pack length reads the pack as far as its own fields say.
inline constexpr uint32_t ORVO_SERIAL_UNBOUNDED = 0xFFFFFFFFu;

class ORVO_KERNEL_EXPORT ORVO_CSerialObject {
public:
    ORVO_CSerialObject();
    virtual ~ORVO_CSerialObject();

    // Default image transfer: the bytes from the end of this base part up to SelfSize().
    virtual bool Serialize();
    virtual bool Unserialize();
    // Size of the object's memory image including this base part; the base part alone is an
    // empty image.
    virtual unsigned SelfSize();

protected:
    // Forward to the serializer currently using the object (none: fatal).
    bool Write(const void* source, unsigned length);
    bool Read(void* destination, unsigned length);

private:
    friend class ORVO_CSerialize;
    void CheckKey() const;

    ORVO_CSerialize* m_pSerializer;
    char m_szKey[8];
};

class ORVO_KERNEL_EXPORT ORVO_CSerialize {
public:
    ORVO_CSerialize();
    // Returns the entries' records to the registry.
    virtual ~ORVO_CSerialize();
    ORVO_CSerialize(const ORVO_CSerialize&) = delete;
    ORVO_CSerialize& operator=(const ORVO_CSerialize&) = delete;

    virtual bool Save(ORVO_CSerialObject* object);
    virtual unsigned CalculateSize();
    // length must equal CalculateSize() (else fatal).
    virtual bool Pack(void* buffer, unsigned length);
    // Number of objects in the pack, 0 when it is refused. With a length every field and image
    // must lie inside it.
    virtual unsigned Unpack(const void* pack, unsigned length = ORVO_SERIAL_UNBOUNDED);
    virtual bool Load(unsigned index, ORVO_CSerialObject* object);
    virtual void Clear();

    unsigned GetEntryCount() const;

protected:
    friend class ORVO_CSerialObject;

    bool Write(const void* source, unsigned length);
    bool Read(void* destination, unsigned length);
    // Frees the entry list (its records must have been returned).
    void Release();

    // Entry list helpers for the serializers.
    void AppendEntry(const void* data, uint32_t size);
    bool EntryAt(unsigned index, const void*& data, uint32_t& size) const;
    // Calls Serialize of every saved object in order, from the cursor.
    void SerializeAll();
    static unsigned FreeRecords();

    CSerialEntryList* m_pList;
    uint8_t* m_pBase;
    uint8_t* m_pCursor;
    bool m_bCounting;
    uint32_t m_nCounted;
    // End of the pack or entry being written or read: a transfer past it is fatal.
    uint8_t* m_pLimit;
};

class ORVO_KERNEL_EXPORT ORVO_CSerializeX : public ORVO_CSerialize {
public:
    ORVO_CSerializeX();
    ~ORVO_CSerializeX() override;

    bool Save(ORVO_CSerialObject* object) override;
    unsigned CalculateSize() override;
    bool Pack(void* buffer, unsigned length) override;
    unsigned Unpack(const void* pack, unsigned length = ORVO_SERIAL_UNBOUNDED) override;
    void Clear() override;

    uint8_t GetCountWidthCode() const { return m_nCountWidth; }
    uint8_t GetSizeWidthCode() const { return m_nSizeWidth; }

protected:
    uint8_t m_nCountWidth;
    uint8_t m_nSizeWidth;
};

// One entry record of the registry's pool.
struct CSerialInfo {
    int32_t m_nPoolIndex;  // -1 while free
    const void* m_pData;   // the object (saved) or its image in the pack (unpacked)
    uint32_t m_nSize;
    int32_t m_nNext;  // the next record of the owning list, -1 at its end
};

// The serialisation registry: the pool of entry records. The kernel's system start creates it
// and its end destroys it; a serializer needs it (fatal without).
class ORVO_KERNEL_EXPORT CSerializeSystem {
public:
    enum { RECORD_COUNT = 1000 };

    // False when it exists already.
    static bool Create();
    static void Destroy();
    static CSerializeSystem* GetSingletonPtr();
    // Fatal when it does not exist.
    static CSerializeSystem& GetSingleton();

    // A free record (its pool index set), or null when the pool is exhausted.
    CSerialInfo* Take();
    // Fatal for a record that is not in use.
    void GiveBack(CSerialInfo* record);
    CSerialInfo* Record(int32_t index);
    unsigned FreeCount() const { return m_nFree; }

private:
    CSerializeSystem();

    CSerialInfo m_records[RECORD_COUNT];
    int32_t m_nFreeHead;
    unsigned m_nFree;
};
