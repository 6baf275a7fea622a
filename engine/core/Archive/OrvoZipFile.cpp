/*
 * Reads the directory of a zip file into memory and finds entries in it by pattern. The
 * constructor locates the end record, loads the central directory and fills two shared tables: the
 * index records and one block of names they point into. A find walks the index through scan, which
 * reads the local header of a matching entry only then and fills the caller's result. The manager
 * at the end keeps a small set of these objects open and closes the one used longest ago when
 * another is needed.
 */
#include "Archive/OrvoZipFile.h"

#include <cstring>

#include "Archive/OrvoEntryFind.h"
#include "Archive/OrvoFolderAccess.h"
#include "Common/OrvoStringUtil.h"
#include "platform/ByteOrder.h"
#include "platform/Path.h"
#include "platform/Report.h"

namespace {

// Both sizes count only the fixed part of a header; the name and the extra field follow it.
const unsigned int kCentralHeaderSize = 46;
const unsigned int kLocalHeaderSize = 30;
// The end record must start within this many bytes of the file's end, so a zip with a longer
// trailing comment is rejected.
const unsigned int kTailScan = 1024;
const uint16_t kFlagDataDescriptor = 0x0008;

// Deflate cannot expand data by more than about 1032 to 1; a declared size beyond that is a lie.
bool PlausibleSizes(uint32_t method, uint32_t compressed, uint32_t uncompressed) {
    if (method == ORVO_ZIP_STORED) return uncompressed == compressed;
    // Computed in 64 bits so that a large compressed size cannot wrap. Ten compressed bytes allow
    // at most 10 * 1032 + 1024 = 11344 bytes.
    if (method == ORVO_ZIP_DEFLATED) return uint64_t(uncompressed) <= uint64_t(compressed) * 1032 + 1024;
    // Other methods pass here; OrvoZipStream reports them when the entry is opened.
    return true;
}

}  // namespace

OrvoZipFile::OrvoZipFile(const OrvoString& path) : m_nFileSize(0), m_nEntryCount(0), m_bValid(true) {
    m_strPath = path;
    m_pFile = OrvoFileHandle::OpenArchive(path, "Zip");
    if (m_pFile->GetFileHandle() == nullptr) {
        m_bValid = false;
        return;
    }
    // A failure may come after some records were stored. The tables are emptied so that an invalid
    // zip has no entries, which FindNext relies on because it does not test m_bValid.
    if (!readDirectory()) {
        m_bValid = false;
        m_nEntryCount = 0;
        m_vecIndex.clear();
        m_vecNames.clear();
    }
}

bool OrvoZipFile::readDirectory() {
    m_nFileSize = m_pFile->MeasureSize();
    const unsigned int tailSize = unsigned(m_nFileSize < kTailScan ? m_nFileSize : kTailScan);
    uint8_t tail[kTailScan];
    const uint64_t tailStart = m_nFileSize - tailSize;
    int hit = -1;
    if (tailSize >= 20 && m_pFile->ReadAt(tailStart, tail, tailSize)) {
        // Searches backwards, so the signature nearest the end wins. In a 22-byte file holding
        // just an end record, i starts at 2 and the hit is at 0.
        for (int i = int(tailSize) - 20; i >= 0; --i) {
            if (tail[i] == 'P' && tail[i + 1] == 'K' && tail[i + 2] == 5 && tail[i + 3] == 6) {
                hit = i;
                break;
            }
        }
    }
    if (hit < 0) {
        OrvoString text(m_strPath);
        text += " is not a zip file or error format!\n";
        platform::WriteDebugOutput(text.c_str(), platform::ReportLevel::Warning);
        return false;
    }
    // The end record's fixed part (20 bytes) lies inside the tail read.
    platform::ByteReader end(tail + hit, tailSize - unsigned(hit));
    const uint32_t count = end.U16At(8);
    const uint32_t directorySize = end.U32At(12);
    const uint32_t directoryOffset = end.U32At(16);
    const uint64_t endRecordAt = tailStart + uint64_t(hit);
    // The directory has to end at or before the end record. The 64-bit sum cannot wrap, and the
    // test also bounds directorySize by the file's size before that much memory is allocated.
    if (uint64_t(directoryOffset) + directorySize > endRecordAt) {
        OrvoString text(m_strPath);
        text += ": central directory lies past its end record!\n";
        platform::WriteDebugOutput(text.c_str(), platform::ReportLevel::Warning);
        return false;
    }
    OrvoStdVector<uint8_t> directory(directorySize);
    if (directorySize != 0 && !m_pFile->ReadAt(directoryOffset, directory.data(), directorySize)) {
        platform::WriteDebugOutput("Error Zip Central Directory Structure Header!\n",
                                   platform::ReportLevel::Warning);
        return false;
    }
    // The declared count is not taken at its word: a 100-byte directory that claims 60000 entries
    // reserves 100 / 46 + 1 = 3 records.
    m_vecIndex.reserve(
        count < directorySize / kCentralHeaderSize + 1 ? count : directorySize / kCentralHeaderSize + 1);
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        platform::ByteReader h(directory.data() + at, directory.size() - at);
        // The fixed part is checked first because the three lengths that give the full record size
        // are read from it. A count larger than the records present ends here too, with no bytes
        // left.
        if (!h.Fits(0, kCentralHeaderSize) || h.U32At(0) != 0x02014B50u) {
            platform::WriteDebugOutput("Error Zip Central Directory Structure Header!\n",
                                       platform::ReportLevel::Warning);
            return false;
        }
        const uint16_t nameLength = h.U16At(28);
        const size_t recordSize = size_t(kCentralHeaderSize) + nameLength + h.U16At(30) + h.U16At(32);
        if (!h.Fits(0, recordSize)) {
            platform::WriteDebugOutput("Error Zip Central Directory Structure Header!\n",
                                       platform::ReportLevel::Warning);
            return false;
        }
        OrvoZipIndexRecord record;
        record.m_nFlags = h.U16At(8);
        record.m_nMethod = h.U8At(10);
        record.m_nCrc = h.U32At(16);
        record.m_nCompressedSize = h.U32At(20);
        record.m_nUncompressedSize = h.U32At(24);
        record.m_nNameLength = nameLength;
        record.m_nLocalOffset = h.U32At(42);
        const uint8_t* name = h.Data() + kCentralHeaderSize;
        // An offset is kept rather than a pointer, as m_vecNames may move when it grows.
        record.m_nNameOffset = uint32_t(m_vecNames.size());
        m_vecNames.insert(m_vecNames.end(), name, name + nameLength);
        // The terminator lets scan and the warnings use the name as a C string.
        m_vecNames.push_back('\0');
        m_vecIndex.push_back(record);
        // Moves over the fixed part, name, extra field and comment: 46 + 9 = 55 bytes for a
        // nine-letter name without the other two. The Fits test above keeps this within the
        // directory.
        at += recordSize;
    }
    m_nEntryCount = count;
    return true;
}

// Reads the local header of a record. Sizes and CRC come from the local header, except for
// entries that put them in a data descriptor after their data, whose local fields are zero:
// those take the central directory's.
bool OrvoZipFile::readLocal(const OrvoZipIndexRecord& record, OrvoZipEntryData& entry) const {
    uint8_t bytes[kLocalHeaderSize];
    platform::ByteReader local(bytes, sizeof bytes);
    if (uint64_t(record.m_nLocalOffset) + kLocalHeaderSize > m_nFileSize ||
        !m_pFile->ReadAt(record.m_nLocalOffset, bytes, kLocalHeaderSize) || local.U32At(0) != 0x04034B50u) {
        platform::WriteDebugOutput("Unrecognized file header!\n", platform::ReportLevel::Warning);
        return false;
    }
    const uint16_t flags = local.U16At(6);
    entry.m_nMethod = local.U16At(8);
    // The flag in either header is enough to choose the central directory's values.
    if ((flags & kFlagDataDescriptor) != 0 || (record.m_nFlags & kFlagDataDescriptor) != 0) {
        entry.m_nCrc = record.m_nCrc;
        entry.m_nCompressedSize = record.m_nCompressedSize;
        entry.m_nUncompressedSize = record.m_nUncompressedSize;
    } else {
        entry.m_nCrc = local.U32At(14);
        entry.m_nCompressedSize = local.U32At(18);
        entry.m_nUncompressedSize = local.U32At(22);
    }
    // Uses the local header's own name and extra lengths, since its extra field may differ in size
    // from the central one. A header at 100 with a nine-byte name and no extra field puts the data
    // at 100 + 30 + 9 = 139.
    const uint64_t dataOffset =
        uint64_t(record.m_nLocalOffset) + kLocalHeaderSize + local.U16At(26) + local.U16At(28);
    if (dataOffset + entry.m_nCompressedSize > m_nFileSize) {
        OrvoString text(m_strPath);
        text += ": entry ";
        text += m_vecNames.data() + record.m_nNameOffset;
        text += " has data past the end of the file!\n";
        platform::WriteDebugOutput(text.c_str(), platform::ReportLevel::Warning);
        return false;
    }
    if (!PlausibleSizes(entry.m_nMethod, entry.m_nCompressedSize, entry.m_nUncompressedSize)) {
        OrvoString text(m_strPath);
        text += ": entry ";
        text += m_vecNames.data() + record.m_nNameOffset;
        text += " declares a size its data cannot hold!\n";
        platform::WriteDebugOutput(text.c_str(), platform::ReportLevel::Warning);
        return false;
    }
    entry.m_nDataOffset = uint32_t(dataOffset);
    entry.m_nReserved = 0;
    return true;
}

// Finds the first entry at or after `from` that matches and whose local header reads. An entry
// with a bad local header is passed over after its warning, so it does not end the find. The
// result and `matched` are written only on success; `matched` is the index the entry was found at.
bool OrvoZipFile::scan(uint32_t from, const OrvoString& pattern, OrvoZipFindData& result,
                       uint32_t& matched) const {
    for (uint32_t i = from; i < m_vecIndex.size(); ++i) {
        const OrvoZipIndexRecord& record = m_vecIndex[i];
        const OrvoString name(m_vecNames.data() + record.m_nNameOffset);
        if (!OrvoStringUtil::Match(name, pattern, false)) continue;
        OrvoZipEntryData entry;
        if (!readLocal(record, entry)) continue;
        result.m_pFile = m_pFile;
        result.m_strZipPath = m_strPath;
        result.m_strEntryName = name;
        result.m_Entry = entry;
        matched = i;
        return true;
    }
    return false;
}

OrvoHandle* OrvoZipFile::FindFirst(OrvoZipFindData& result, const char* pattern) {
    if (!m_bValid) return nullptr;
    return OrvoEntryFind_First(ORVO_ZIP_FIND_TAG, pattern,
                               [&](uint32_t from, const OrvoString& text, uint32_t& matched) {
                                   return scan(from, text, result, matched);
                               });
}

bool OrvoZipFile::FindNext(OrvoHandle* handle, OrvoZipFindData& result) {
    return OrvoEntryFind_Next(handle, ORVO_ZIP_FIND_TAG, "Zip", uint32_t(m_vecIndex.size()),
                              [&](uint32_t from, const OrvoString& text, uint32_t& matched) {
                                  return scan(from, text, result, matched);
                              });
}

bool OrvoZipFile::FindClose(OrvoHandle* handle) {
    return OrvoEntryFind_Close(handle, ORVO_ZIP_FIND_TAG, "Zip");
}

// ---------------------------------------------------------------------------------------------
// Zip file manager

OrvoZipFileManager::~OrvoZipFileManager() {
    // The list is emptied before its nodes are deleted, so it is not left linking to freed nodes.
    m_listOpen.Clear();
    for (auto& entry : m_mapNodes) delete entry.second;
    m_mapNodes.clear();
}

// Returns the zip of the path, opening it when needed. The manager keeps ownership, and the
// pointer is good only until a later call for another path closes that zip, so callers should not
// store it.
OrvoZipFile* OrvoZipFileManager::GetZipFile(const OrvoString& path) {
    // A reference into the map, so a new node is stored there as soon as it is assigned.
    OrvoZipFileNode*& node = m_mapNodes[path];
    if (node == nullptr) node = new OrvoZipFileNode();
    if (node->m_pZipFile != nullptr) {
        // The end of the list is the most recently used place.
        if (m_listOpen.Last() != node) m_listOpen.PushBack(node);
        return node->m_pZipFile;
    }
    // Room is made before the new zip is opened: with five open, a sixth path closes the first in
    // the list. The closed zip's node stays in the map with a null pointer, and a later request
    // opens the file again. Streams and infos share the file handle, so they can go on reading
    // after this.
    if (m_listOpen.GetCount() >= MAX_OPEN) {
        OrvoZipFileNode* oldest = m_listOpen.First()->GetObjectA();
        m_listOpen.Remove(oldest);
        delete oldest->m_pZipFile;
        oldest->m_pZipFile = nullptr;
    }
    node->m_pZipFile = new OrvoZipFile(path);
    m_listOpen.PushBack(node);
    return node->m_pZipFile;
}

bool OrvoZipFileManager::IsOpen(const OrvoString& path) const {
    auto it = m_mapNodes.find(path);
    // A known path may have been closed since, hence the second test. A zip that failed to open
    // counts as open while its object exists.
    return it != m_mapNodes.end() && it->second->m_pZipFile != nullptr;
}
