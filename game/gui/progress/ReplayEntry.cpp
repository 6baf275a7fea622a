/*
 * Reads and rewrites the info record of a replay file, which is zlib-compressed in the first of
 * the file's sections. The section table is checked before any section is read, and a
 * CReplayReader hides whether the bytes come from memory or from an open file. Examine refuses a
 * file with a bad header but keeps one with an unreadable record, marked as damaged. RewriteInfo
 * builds a complete new file around the recompressed record, replaces the old one and opens the
 * result.
 */
#include "gui/progress/ReplayEntry.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "data/BlockField.h"
#include "platform/TextCodec.h"

namespace {

// The fields lie back to back: 16 version bytes, 14 date digits up to 30, three 4-byte numbers at
// 30, 34 and 38, then the size table from 42.
constexpr size_t kVersionBytes = 16;
constexpr size_t kDateOffset = 16;
constexpr size_t kDateDigits = 14;
constexpr size_t kPlayersOffset = 30;
constexpr size_t kModeOffset = 34;
constexpr size_t kCountOffset = 38;
constexpr size_t kSizesOffset = 42;
constexpr char kVersion[] = "1.5.3.0";
// Compressing the record never needs more than this.
constexpr size_t kMaxCompressed = 8192;

// The version text up to and including its last '.'; empty when it has none.
std::string VersionStem(const std::string& text) {
    const size_t dot = text.rfind('.');
    return dot == std::string::npos ? std::string() : text.substr(0, dot + 1);
}

bool VersionAccepted(const uint8_t* bytes) {
    const void* end = std::memchr(bytes, 0, kVersionBytes);
    const size_t length = end != nullptr ? size_t(static_cast<const uint8_t*>(end) - bytes) : kVersionBytes;
    const std::string stem = VersionStem(std::string(reinterpret_cast<const char*>(bytes), length));
    return !stem.empty() && stem == VersionStem(kVersion);
}

// The section count and sizes, checked against the file: every section lies inside it.
bool ReadSectionTable(const CReplayReader& read, uint64_t fileSize, std::vector<uint32_t>& sizes) {
    uint8_t word[4];
    if (!read(kCountOffset, word, sizeof word)) return false;
    const uint64_t count = Block_ReadU32(word, 0);
    // Tested before the allocation, so a damaged count cannot demand a table larger than the file.
    // Zero is refused because callers use sizes[0] unasked.
    if (count == 0 || kSizesOffset + 4 * count > fileSize) return false;
    std::vector<uint8_t> table(size_t(4 * count));
    if (!read(kSizesOffset, table.data(), table.size())) return false;
    // Summed in 64 bits, so large sizes cannot wrap. Two sections of 100 and 50 bytes need 42 + 8
    // + 150 = 200 bytes; a longer file passes as well.
    uint64_t total = kSizesOffset + 4 * count;
    sizes.resize(size_t(count));
    for (size_t i = 0; i < sizes.size(); ++i) {
        sizes[i] = Block_ReadU32(table.data(), 4 * i);
        total += sizes[i];
    }
    return total <= fileSize;
}

// Inflates at most one record's worth; the stream must be sound up to there.
bool InflateRecord(const std::vector<uint8_t>& section, CReplayInfoRecord& out) {
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(section.data());
    stream.avail_in = uInt(section.size());
    stream.next_out = out.m_Bytes.data();
    stream.avail_out = uInt(out.m_Bytes.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // Z_BUF_ERROR with a full output means the stream holds more than one record, and the surplus
    // is ignored; with room left, the input ended too early. A shorter stream that ends properly
    // is accepted, and the remaining bytes stay as the caller left them.
    return result == Z_STREAM_END || (result == Z_BUF_ERROR && stream.avail_out == 0);
}

}  // namespace

// ---- The info record ----

std::u16string CReplayInfoRecord::Read(size_t offset, size_t units) const {
    std::u16string text;
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = char16_t(Block_ReadU16(m_Bytes.data(), offset + 2 * i));
        // A field without a terminator ends after its given number of units.
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

void CReplayInfoRecord::Write(size_t offset, size_t units, const std::u16string& text) {
    // The last unit is always zero: a field of 8 units keeps at most 7 of the text. Units past the
    // text are zeroed too, which removes the rest of a longer older one.
    for (size_t i = 0; i < units; ++i)
        Block_WriteU16(m_Bytes.data(), offset + 2 * i,
                       i + 1 < units && i < text.size() ? uint16_t(text[i]) : 0);
}

int32_t CReplayInfoRecord::MapId() const {
    return Block_ReadI32(m_Bytes.data(), kMapOffset);
}

void CReplayInfoRecord::SetMapId(int32_t id) {
    Block_WriteI32(m_Bytes.data(), kMapOffset, id);
}

// ---- Reading ----

bool ReplayEntry_ReadHeader(const uint8_t* bytes, size_t size, CReplayHeaderFields& out) {
    // The size test must come first, since VersionAccepted reads its bytes unchecked.
    if (bytes == nullptr || size < kReplayHeaderBytes || !VersionAccepted(bytes)) return false;
    int64_t date = 0;
    // Stops at the first character that is not a digit and keeps what it has, so no digits give 0.
    // Fourteen digits do not fit in 32 bits, hence the 64-bit date.
    for (size_t i = 0; i < kDateDigits; ++i) {
        const uint8_t c = bytes[kDateOffset + i];
        if (c < '0' || c > '9') break;
        date = date * 10 + (c - '0');
    }
    out.date = date;
    out.players = Block_ReadU32(bytes, kPlayersOffset);
    out.mode = Block_ReadU32(bytes, kModeOffset);
    return true;
}

bool ReplayEntry_ReadInfo(const CReplayReader& read, uint64_t fileSize, CReplayInfoRecord& out) {
    out.Clear();
    std::vector<uint32_t> sizes;
    // The limit bounds the buffer below, whose size comes from the file.
    if (!ReadSectionTable(read, fileSize, sizes) || sizes[0] > kReplayMaxInfoSection) return false;
    std::vector<uint8_t> section(sizes[0]);
    // Section 0 starts right behind the table: with 3 sections, at 42 + 12 = 54.
    if (!read(kSizesOffset + 4 * uint64_t(sizes.size()), section.data(), section.size())) return false;
    if (InflateRecord(section, out)) return true;
    // A failed inflate may already have written part of the record.
    out.Clear();
    return false;
}

bool ReplayEntry_ReadBytes(const uint8_t* data, size_t size, CReplayHeaderFields& header,
                           CReplayInfoRecord& info) {
    if (!ReplayEntry_ReadHeader(data, size, header)) return false;
    const CReplayReader read = [data, size](uint64_t offset, void* out, size_t length) {
        // Written as a subtraction, because offset + length could overflow.
        if (offset > size || length > size - offset) return false;
        if (length != 0) std::memcpy(out, data + offset, length);
        return true;
    };
    return ReplayEntry_ReadInfo(read, size, info);
}

// ---- The listed file ----

std::unique_ptr<CReplayEntry> CReplayEntry::Examine(const std::string& folder, const std::string& name) {
    auto entry = std::make_unique<CReplayEntry>();
    entry->m_strFolder = folder;
    entry->m_strName = name;
    if (!entry->m_File.Open(entry->Path())) return nullptr;
    uint8_t header[kReplayHeaderBytes];
    if (!entry->m_File.ReadAt(0, header, sizeof header) ||
        !ReplayEntry_ReadHeader(header, sizeof header, entry->m_Header))
        return nullptr;
    entry->m_FileName = platform::Utf8ToUtf16(name);
    CReplayInfoRecord info;
    entry->m_bDamaged = !entry->ReadInfo(info);
    return entry;
}

uint64_t CReplayEntry::Size() {
    const std::optional<uint64_t> size = m_File.RegularSize();
    return size ? *size : 0;
}

// The reader captures this entry, so it must not be used after the entry is gone.
CReplayReader CReplayEntry::Reader() {
    return [this](uint64_t offset, void* out, size_t length) {
        return length == 0 || m_File.ReadAt(offset, out, length);
    };
}

bool CReplayEntry::ReadInfo(CReplayInfoRecord& out) {
    if (!m_File.IsOpen()) {
        out.Clear();
        return false;
    }
    return ReplayEntry_ReadInfo(Reader(), Size(), out);
}

bool CReplayEntry::ReadAll(std::vector<uint8_t>& out, size_t limit) {
    const uint64_t size = Size();
    if (!m_File.IsOpen() || size > limit) return false;
    out.resize(size_t(size));
    return size == 0 || m_File.ReadAt(0, out.data(), out.size());
}

// Everything is gathered in memory before the write, so a failure up to that point leaves the file
// on disk as it was.
bool CReplayEntry::RewriteInfo(const CReplayInfoRecord& record, std::string* error) {
    auto fail = [error](const char* why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (!m_File.IsOpen()) return fail("the file is not open");
    const uint64_t fileSize = Size();
    std::vector<uint32_t> sizes;
    if (!ReadSectionTable(Reader(), fileSize, sizes)) return fail("its section table is damaged");
    uLongf packedSize = kMaxCompressed;
    std::vector<uint8_t> packed(kMaxCompressed);
    if (compress2(packed.data(), &packedSize, record.m_Bytes.data(), uLong(record.m_Bytes.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return fail("the record does not compress");
    // Header, count, sizes with the new first size, the new section 0, the other sections.
    const uint64_t tableEnd = kSizesOffset + 4 * uint64_t(sizes.size());
    std::vector<uint8_t> bytes(static_cast<size_t>(tableEnd));
    if (!m_File.ReadAt(0, bytes.data(), bytes.size())) return fail("its header cannot be read");
    // The other sizes stay valid although their sections move, because positions follow from
    // adding up the sizes.
    Block_WriteU32(bytes.data(), kSizesOffset, uint32_t(packedSize));
    bytes.insert(bytes.end(), packed.begin(), packed.begin() + long(packedSize));
    // Cannot go below zero, as ReadSectionTable has shown that the table and all sections fit. In
    // a 200-byte file with the table ending at 50 and a first section of 100, 50 bytes are carried
    // over, including any behind the last section.
    const uint64_t rest = fileSize - tableEnd - sizes[0];
    const size_t at = bytes.size();
    bytes.resize(at + size_t(rest));
    if (rest != 0 && !m_File.ReadAt(tableEnd + sizes[0], bytes.data() + at, size_t(rest)))
        return fail("its sections cannot be read");
    int code = 0;
    if (!platform::ReplaceFile(Path(), bytes.data(), bytes.size(), std::nullopt, &code))
        return fail("the new file cannot be written");
    // Opened again by path so that later reads see the new file. If that fails, the result is
    // false although the replacement has already been written.
    m_File.Close();
    if (!m_File.Open(Path())) return fail("the new file cannot be opened");
    return true;
}
