/*
 * Gathers files into one padded data area and lays out the whole pack in memory. Add appends an
 * entry's bytes and keeps its place, size and digest; Build copies that area and puts the tables
 * behind it. Both rely on entry order: name offset, entry record and block number i belong
 * together. The trailer goes last because it holds the offsets noted while the tables were
 * written.
 */
#include "packwriter/PackWriter.h"

#include <algorithm>
#include <cstring>

#include "pack/OrvoHashString.h"
#include "pack/OrvoMD5.h"
#include "pack/OrvoPackLayout.h"
#include "platform/ByteOrder.h"

namespace packwriter {

namespace {

// Room left for the tables after the data area.
const uint64_t kDataLimit = 0xF0000000ull;

}  // namespace

bool PackWriter::Add(const std::string& path, const std::vector<uint8_t>& data) {
    const uint64_t unit = OrvoPackLayout::UNIT;
    // Rounds up to whole units; with 512-byte units, 0 and 512 bytes both take 512, and 513 take
    // 1024.
    const uint64_t length = std::max<uint64_t>(unit, (uint64_t(data.size()) + unit - 1) / unit * unit);
    // Checked before anything changes, so a refused entry leaves no trace, and the 32-bit casts
    // below lose nothing.
    if (m_vecData.size() + length > kDataLimit) return false;
    Entry entry;
    entry.path = path;
    entry.size = uint32_t(data.size());
    entry.blockOffset = uint32_t(m_vecData.size());
    entry.blockLength = uint32_t(length);
    // The digest covers the file's own bytes, not the padding.
    MD5Digest(data.data(), unsigned(data.size()), entry.digest);
    m_vecData.insert(m_vecData.end(), data.begin(), data.end());
    m_vecData.resize(m_vecData.size() + (length - data.size()), 0);
    m_vecEntries.push_back(entry);
    return true;
}

std::vector<uint8_t> PackWriter::Build() const {
    std::vector<uint8_t> out(m_vecData);
    platform::ByteWriter w(out);
    OrvoPackLayout::Trailer trailer = {};
    std::memcpy(trailer.magic, OrvoPackLayout::MAGIC, sizeof trailer.magic);
    trailer.dataEnd = uint32_t(w.Position());
    trailer.extraOffset = trailer.dataEnd;
    trailer.extraSize = 1;
    w.WriteU8(0);

    // The name table starts with an empty name.
    trailer.nameOffset = uint32_t(w.Position());
    std::vector<uint32_t> nameOffsets;
    // Offset 0 is the empty name, so with "a/b.txt" and "c" the names start at 1 and 9 and the
    // table is 11 bytes long.
    uint32_t at = 1;
    w.WriteU8(0);
    for (const Entry& entry : m_vecEntries) {
        nameOffsets.push_back(at);
        w.WriteBytes(entry.path.data(), entry.path.size());
        w.WriteU8(0);
        at += uint32_t(entry.path.size() + 1);
    }
    trailer.nameSize = at;

    trailer.entryOffset = uint32_t(w.Position());
    trailer.entryCount = uint32_t(m_vecEntries.size());
    for (size_t i = 0; i < m_vecEntries.size(); ++i) {
        const Entry& entry = m_vecEntries[i];
        const size_t slash = entry.path.rfind('/');
        OrvoPackLayout::Entry record = {};
        record.hash0 = OrvoHashString(0, entry.path.c_str());
        record.hash1 = OrvoHashString(1, entry.path.c_str());
        // Works as a block index only because the block table below is written in the same order,
        // one block per entry.
        record.firstBlock = uint32_t(i);
        record.size = entry.size;
        record.sizeCopy = entry.size;
        record.capacity = entry.blockLength;
        record.nameOffset = nameOffsets[i];
        // Points at the file name inside the full path: "a/b.txt" at 1 has its last slash at index
        // 1, giving 3, the "b".
        record.baseOffset = nameOffsets[i] + (slash == std::string::npos ? 0 : uint32_t(slash + 1));
        std::memcpy(record.digest, entry.digest, sizeof record.digest);
        OrvoPackLayout::WriteEntry(w, record);
    }

    trailer.blockOffset = uint32_t(w.Position());
    trailer.blockCount = uint32_t(m_vecEntries.size());
    for (const Entry& entry : m_vecEntries)
        OrvoPackLayout::WriteBlock(w, {entry.blockOffset, entry.blockLength, OrvoPackLayout::END_OF_CHAIN});

    // The trailer is not written yet, so its own size is added.
    trailer.fileSize = uint32_t(w.Position() + OrvoPackLayout::TRAILER_SIZE);
    OrvoPackLayout::WriteTrailer(w, trailer);
    return out;
}

}  // namespace packwriter
