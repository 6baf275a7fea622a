/*
 * Reads whole files into memory streams, from a plain file, a zip entry or a pack entry, either at
 * once or later in priority order. The caller gets its stream right away; with a queued request
 * that stream is marked ready only once a later Update has read it in full. The manager owns each
 * request and deletes it after a single load attempt. Zip data is held against its CRC-32, pack
 * data against an MD5 digest when verification is on, and plain files against their length alone.
 */
#include "Archive/OrvoLoadManager.h"

#include <zlib.h>

#include <cstring>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoFolderAccess.h"
#include "Archive/OrvoZipFile.h"
#include "pack/OrvoMD5.h"
#include "platform/Path.h"
#include "platform/Report.h"

// ---------------------------------------------------------------------------------------------
// Requests

OrvoFile::OrvoFile(const OrvoString& path, bool verify)
    : m_bVerify(verify), m_nKind(KIND_PLAIN), m_strPath(path), m_pStream(new OrvoMemoryStream()) {}

// Of the path, the zip entry and the pack entry, only the one that m_nKind selects is filled; the
// other two stay default-constructed.
OrvoFile::OrvoFile(const OrvoZipFindData& entry, bool verify)
    : m_bVerify(verify), m_nKind(KIND_ZIP), m_ZipEntry(entry), m_pStream(new OrvoMemoryStream()) {}

OrvoFile::OrvoFile(const OrvoPackFindData& entry, bool verify)
    : m_bVerify(verify), m_nKind(KIND_PACK), m_PackEntry(entry), m_pStream(new OrvoMemoryStream()) {}

OrvoFile::~OrvoFile() {}

// Entry a.txt of archive b.zip gives "b.zip: a.txt"; a plain file gives its path alone.
OrvoString OrvoFile::Describe() const {
    if (m_nKind == KIND_PLAIN) return m_strPath;
    OrvoString text(m_nKind == KIND_ZIP ? m_ZipEntry.m_strZipPath : m_PackEntry.m_strPackPath);
    text += ": ";
    text += m_nKind == KIND_ZIP ? m_ZipEntry.m_strEntryName : m_PackEntry.m_strEntryName;
    return text;
}

int OrvoFile::loadData() {
    // The cast holds because each constructor puts an OrvoMemoryStream into m_pStream.
    OrvoMemoryStream* stream = static_cast<OrvoMemoryStream*>(m_pStream.Get());
    int result = -1;
    if (m_nKind == KIND_PLAIN)
        result = loadPlain(stream);
    else if (m_nKind == KIND_ZIP)
        result = loadZip(stream);
    else if (m_nKind == KIND_PACK)
        result = loadPack(stream);
    // A loader that fails late has already created the buffer and may have filled part of it, so
    // the ready flag, not the buffer or its size, tells whether the data can be used.
    if (result == 0) stream->m_bReady = true;
    return result;
}

int OrvoFile::loadPlain(OrvoMemoryStream* stream) {
    if (!platform::IsRegularFile(m_strPath.c_str())) return -1;
    FILE* file = platform::OpenFile(m_strPath.c_str(), "rb");
    if (file == nullptr) return -1;
    int result = -1;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const off_t length = ftello(file);
        // The upper bound is 2 GiB minus 1, so the cast to unsigned loses nothing. An empty file
        // skips the read and still counts as loaded.
        if (length >= 0 && length <= 0x7FFFFFFF && fseeko(file, 0, SEEK_SET) == 0 &&
            stream->CreateData(unsigned(length))) {
            const size_t got = length == 0 ? 0 : std::fread(stream->Buffer(), 1, size_t(length), file);
            if (got == size_t(length)) result = 0;
        }
    }
    std::fclose(file);
    return result;
}

int OrvoFile::loadZip(OrvoMemoryStream* stream) {
    const OrvoZipEntryData& entry = m_ZipEntry.m_Entry;
    // A handle object can exist without an open file: OpenArchive returns one when the archive
    // could not be opened.
    if (m_ZipEntry.m_pFile.IsNull() || m_ZipEntry.m_pFile->GetFileHandle() == nullptr) return -1;
    const OrvoFileHandle& file = *m_ZipEntry.m_pFile;
    // The zip reader only hands out entries whose compressed bytes lie inside the file and whose
    // declared size those bytes can hold, so the block below is bounded by the file's size.
    if (entry.m_nMethod == ORVO_ZIP_STORED) {
        // Stored bytes are copied as they are, so a declared size above the stored size would read
        // on into whatever follows the entry.
        if (entry.m_nUncompressedSize > entry.m_nCompressedSize) return -1;
        if (!stream->CreateData(entry.m_nUncompressedSize)) return -1;
        if (entry.m_nUncompressedSize != 0 &&
            !file.ReadAt(entry.m_nDataOffset, stream->Buffer(), entry.m_nUncompressedSize)) {
            return -1;
        }
    } else if (entry.m_nMethod == ORVO_ZIP_DEFLATED) {
        // Deflate cannot expand data much beyond 1032 to 1, so a larger claim is refused before
        // memory is taken for it. Ten compressed bytes may declare at most 10 * 1032 + 1024 =
        // 11344 bytes. The 64-bit product cannot wrap.
        if (uint64_t(entry.m_nUncompressedSize) > uint64_t(entry.m_nCompressedSize) * 1032 + 1024) return -1;
        OrvoStdVector<uint8_t> scratch(entry.m_nCompressedSize);
        if (!scratch.empty() && !file.ReadAt(entry.m_nDataOffset, scratch.data(), unsigned(scratch.size()))) {
            return -1;
        }
        if (!stream->CreateData(entry.m_nUncompressedSize)) return -1;
        z_stream inflater;
        std::memset(&inflater, 0, sizeof(inflater));
        // Negative window bits tell zlib to expect raw deflate data, which is what zip entries
        // hold, without a zlib header or checksum.
        if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK) return -1;
        inflater.next_in = scratch.data();
        inflater.avail_in = uInt(scratch.size());
        // An empty entry has no block to inflate into, and zlib refuses a null output even
        // with no room asked for: it inflates into a byte of its own, which must stay unused.
        Bytef none = 0;
        inflater.next_out = stream->Buffer() != nullptr ? static_cast<Bytef*>(stream->Buffer()) : &none;
        inflater.avail_out = entry.m_nUncompressedSize;
        // Input and output are both complete in memory, so one call must finish the stream. Data
        // that would expand past the declared size runs out of room and does not reach
        // Z_STREAM_END; data that ends early fails the total_out test.
        const int status = inflate(&inflater, Z_FINISH);
        const bool whole = status == Z_STREAM_END && inflater.total_out == entry.m_nUncompressedSize;
        // The inflater's memory is released before the result is judged, so both outcomes free it.
        inflateEnd(&inflater);
        if (!whole) return -1;
    } else {
        return -1;
    }
    // The CRC-32 is checked on every whole load: a damaged entry is never marked ready.
    const uint32_t crc = uint32_t(
        crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(stream->Buffer()), uInt(stream->Size())));
    // For an empty entry with a null buffer crc32 returns 0, which is also the CRC-32 of no bytes,
    // so such an entry passes if its recorded value is 0.
    if (crc != entry.m_nCrc) return -1;
    return 0;
}

int OrvoFile::loadPack(OrvoMemoryStream* stream) {
    const OrvoPackEntryData& entry = m_PackEntry.m_Entry;
    if (m_PackEntry.m_pFile.IsNull() || m_PackEntry.m_pFile->GetFileHandle() == nullptr ||
        entry.m_pBlocks.IsNull()) {
        return -1;
    }
    const OrvoStdVector<OrvoPackBlock>& blocks = entry.m_pBlocks->m_vecBlocks;
    // The pack reader checked that the chain ends and holds the size; count the blocks anyway.
    if (!stream->CreateData(entry.m_nSize)) return -1;
    uint8_t* out = static_cast<uint8_t*>(stream->Buffer());
    OrvoMD5Context context;
    MD5Init(&context);
    uint32_t wanted = entry.m_nSize;
    uint32_t index = entry.m_nFirstBlock;
    // Blocks of length 0 leave wanted unchanged, so the byte count alone would not end a chain
    // that loops through them; the step limit does.
    size_t steps = blocks.size() + 1;
    while (wanted > 0 && index < blocks.size() && steps-- > 0) {
        const OrvoPackBlock& block = blocks[index];
        const uint32_t length = block.m_nLength < 0 ? 0 : uint32_t(block.m_nLength);
        // The last block may be longer than what is left of the entry. With a size of 150 and two
        // blocks of 100, the loop takes 100 and then 50.
        const uint32_t take = length < wanted ? length : wanted;
        if (take > 0 && !m_PackEntry.m_pFile->ReadAt(block.m_nOffset, out, take)) return -1;
        // Hashing each piece as it arrives saves a second pass over the buffer. The digest covers
        // the entry's size, not the unused end of its last block.
        if (m_bVerify) MD5Update(&context, out, take);
        out += take;
        wanted -= take;
        index = block.m_nNext;
    }
    // The chain ended before the declared size was reached.
    if (wanted != 0) return -1;
    if (m_bVerify) {
        uint8_t digest[16];
        MD5Final(&context, digest);
        if (std::memcmp(digest, entry.m_Digest, 16) != 0) return -1;
    }
    return 0;
}

OrvoAsyncFile::OrvoAsyncFile(const OrvoString& path, bool verify, const OrvoLoadClientPtr& resource)
    : OrvoFile(path, verify), m_pResource(resource) {}
OrvoAsyncFile::OrvoAsyncFile(const OrvoZipFindData& entry, bool verify, const OrvoLoadClientPtr& resource)
    : OrvoFile(entry, verify), m_pResource(resource) {}
OrvoAsyncFile::OrvoAsyncFile(const OrvoPackFindData& entry, bool verify, const OrvoLoadClientPtr& resource)
    : OrvoFile(entry, verify), m_pResource(resource) {}
OrvoAsyncFile::~OrvoAsyncFile() {}

int OrvoAsyncFile::Load() {
    // Without a resource there is nobody to notify, so the file is not even read. Otherwise the
    // resource is called only after loadData has marked the stream ready.
    if (m_pResource.IsNull()) return -1;
    if (loadData() != 0) return -1;
    m_pResource->Load(0xF0000);  // the resources' RESUME_FLAGS
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Load manager

OrvoLoadManager::OrvoLoadManager()
    : m_OrderTable(true), m_pLoadedCallback(nullptr), m_pUserData(nullptr), m_bVerify(false) {}

OrvoLoadManager::~OrvoLoadManager() {
    // Requests still queued are discarded unloaded.
    while (OrvoOrderTable<OrvoFile*, unsigned int>::Node* node = m_OrderTable.First()) {
        auto* element = node->FirstValue();
        // The table stores bare pointers and frees only its own elements, so the request has to be
        // deleted here.
        delete element->m_Value;
        m_OrderTable.Remove(node, element);
    }
}

// Takes ownership of the file. Any mode other than ORVO_OPEN_WHOLE is itself the priority key, so
// mode 2 runs before mode 5. In the immediate case the callback runs after a failed load too,
// while Update calls it only after a successful one.
void OrvoLoadManager::run(OrvoFile* file, OrvoDataStreamPtr& stream, unsigned int mode) {
    if (mode == ORVO_OPEN_WHOLE) {
        if (file->Load() != 0) reportFailure(*file);
        if (m_pLoadedCallback != nullptr) m_pLoadedCallback(m_pUserData);
        // The stream pointer is shared, so the stream outlives the request deleted next.
        stream = file->GetStream();
        delete file;
        return;
    }
    stream = file->GetStream();
    m_OrderTable.Insert(file, mode);
}

void OrvoLoadManager::Load(OrvoDataStreamPtr& stream, const OrvoString& path,
                           const OrvoLoadClientPtr& resource, unsigned int mode) {
    // An immediate load does not use the resource: the caller has its answer in the stream when
    // this returns.
    if (mode == ORVO_OPEN_WHOLE)
        run(new OrvoSyncFile(path, m_bVerify), stream, mode);
    else
        run(new OrvoAsyncFile(path, m_bVerify, resource), stream, mode);
}

void OrvoLoadManager::Load(OrvoDataStreamPtr& stream, const OrvoZipFindData& entry,
                           const OrvoLoadClientPtr& resource, unsigned int mode) {
    if (mode == ORVO_OPEN_WHOLE)
        run(new OrvoSyncFile(entry, m_bVerify), stream, mode);
    else
        run(new OrvoAsyncFile(entry, m_bVerify, resource), stream, mode);
}

void OrvoLoadManager::Load(OrvoDataStreamPtr& stream, const OrvoPackFindData& entry,
                           const OrvoLoadClientPtr& resource, unsigned int mode) {
    if (mode == ORVO_OPEN_WHOLE)
        run(new OrvoSyncFile(entry, m_bVerify), stream, mode);
    else
        run(new OrvoAsyncFile(entry, m_bVerify, resource), stream, mode);
}

void OrvoLoadManager::Update() {
    OrvoOrderTable<OrvoFile*, unsigned int>::Node* node = m_OrderTable.First();
    if (node == nullptr) return;
    auto* element = node->FirstValue();
    OrvoFile* file = element->m_Value;
    // The pointer was copied out above because this frees the element, and possibly its node.
    // Taking the request out before it runs also means that a resource or callback which queues
    // more work finds it already gone.
    m_OrderTable.Remove(node, element);
    // Only queued requests are in the table; one without a resource is dropped unloaded.
    const bool dropped = !static_cast<OrvoAsyncFile*>(file)->HasResource();
    if (file->Load() == 0) {
        if (m_pLoadedCallback != nullptr) m_pLoadedCallback(m_pUserData);
    } else if (!dropped) {
        reportFailure(*file);
    }
    delete file;
}

// A failed whole-file load leaves its stream not ready; the debug output says which file.
void OrvoLoadManager::reportFailure(const OrvoFile& file) {
    OrvoString text("Whole-file load failed: ");
    text += file.Describe();
    text += "\n";
    platform::WriteDebugOutput(text.c_str(), platform::ReportLevel::Warning);
}

// ---------------------------------------------------------------------------------------------
// Load process

OrvoLoadProcess::OrvoLoadProcess()
    : m_pZipFileManager(new OrvoZipFileManager()),
      m_pPacketManager(new OrvoPacketManager()),
      m_pLoadManager(new OrvoLoadManager()),
      m_pArchiveManager(new OrvoArchiveManager()) {}

// Reverse order of construction.
OrvoLoadProcess::~OrvoLoadProcess() {
    delete m_pArchiveManager;
    delete m_pLoadManager;
    delete m_pPacketManager;
    delete m_pZipFileManager;
}

void OrvoLoadProcess::Update() {
    // Goes through the singleton pointer and does nothing while no load manager is registered
    // there.
    if (OrvoLoadManager* manager = OrvoLoadManager::GetSingletonPtr()) manager->Update();
}
